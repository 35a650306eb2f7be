#include "CSonarUploadWBS.h"

#include "CSonarDocUploadSource.h"
#include "CSonarModelDoc.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/socket.h>
#include <utility>

// The runtime library refers to one global namespace table, the one a
// context holds before the proxy installs its own; both are the service's.
#include "WebServiceDemoServiceSoapBinding.nsmap"

namespace {

// Used when the environment names no account or password; the service has
// always known the station by these.
const char *const DefaultCredential = "zeder";

const int DefaultConnectTimeoutMs = 10000;
const int DefaultSendRecvTimeoutMs = 30000;
// One frame's text is 3.9 MB at 400 x 466 samples and 16.7 MB at the
// largest frames: about 3 and 9.5 minutes with these, time enough for a
// mobile uplink of 32 KB/s.
const int DefaultTransferBaseSeconds = 60;
const int DefaultTransferBytesPerSecond = 32 * 1024;

std::string EnvironmentOr(const char *name, const char *fallback)
{
    if (!qEnvironmentVariableIsSet(name))
        return fallback;
    return qEnvironmentVariable(name).toStdString();
}

// The runtime takes a positive time-out as seconds and a negative one as
// microseconds; milliseconds always go the second way.
int RuntimeTimeout(int nMs)
{
    return -nMs * 1000;
}

std::string Utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace

CSonarUploadWBS::CSonarUploadWBS()
    : m_OwnSource(std::make_unique<CSonarDocUploadSource>(g_SonarDoc)),
      m_Source(*m_OwnSource)
{
    Setup();
}

CSonarUploadWBS::CSonarUploadWBS(const ISonarUploadSource &source)
    : m_Source(source)
{
    Setup();
}

void CSonarUploadWBS::Setup()
{
    m_strAccount = EnvironmentOr("ARDVANE_UPLOAD_ACCOUNT", DefaultCredential);
    m_strPassword = EnvironmentOr("ARDVANE_UPLOAD_PASSWORD", DefaultCredential);

    // Strings go on the wire as UTF-8 text and come back as UTF-8, instead
    // of bytes taken for Latin-1 characters.
    soap_set_imode(&m_Proxy, SOAP_C_UTFSTRING);
    soap_set_omode(&m_Proxy, SOAP_C_UTFSTRING);

    // A peer that hangs up while the request is written must end the call
    // with an error, not end the program with SIGPIPE.
    m_Proxy.socket_flags = MSG_NOSIGNAL;
    SetTimeOuts(DefaultConnectTimeoutMs, DefaultSendRecvTimeoutMs);
    // Each read and write has its time-out, but a service that answers a
    // byte now and then would hold the station for ever without this.
    SetTransferLimit(DefaultTransferBaseSeconds, DefaultTransferBytesPerSecond);

    // Without an address of our own the proxy's default endpoint is used.
    if (!qEnvironmentVariableIsEmpty("ARDVANE_UPLOAD_URL")) {
        m_strEndpoint = qEnvironmentVariable("ARDVANE_UPLOAD_URL").toStdString();
        m_Proxy.soap_endpoint = m_strEndpoint.c_str();
    }
}

void CSonarUploadWBS::SetTimeOuts(int nConnectMs, int nSendRecvMs)
{
    m_Proxy.connect_timeout = RuntimeTimeout(nConnectMs);
    m_Proxy.send_timeout = RuntimeTimeout(nSendRecvMs);
    m_Proxy.recv_timeout = RuntimeTimeout(nSendRecvMs);
}

void CSonarUploadWBS::SetTransferLimit(int nBaseSeconds, int nBytesPerSecond)
{
    m_nTransferBaseSeconds = nBaseSeconds;
    m_nTransferBytesPerSecond = nBytesPerSecond;
}

int CSonarUploadWBS::TransferLimitSeconds(qint64 nTextBytes) const
{
    // Positive: whole seconds, as the runtime measures the transfer.
    return m_nTransferBaseSeconds + static_cast<int>(nTextBytes / m_nTransferBytesPerSecond);
}

void CSonarUploadWBS::SetExchangeRunner(ExchangeRunner runner)
{
    m_RunExchange = std::move(runner);
}

QString CSonarUploadWBS::GetLastErrorInfo() const
{
    return m_strLastMessage;
}

QString CSonarUploadWBS::strFromErrorCode(int nCode)
{
    // What the service's code means, for the operator.
    const char *text = nullptr;
    switch (nCode) {
    case -10: text = QT_TRANSLATE_NOOP("CSonarUploadWBS", "设备商账号验证失败，未知的设备"); break;
    case -3: text = QT_TRANSLATE_NOOP("CSonarUploadWBS", "数据库操作失败，联系数据库管理员"); break;
    case -2: text = QT_TRANSLATE_NOOP("CSonarUploadWBS", "缺少参数包"); break;
    case -1: text = QT_TRANSLATE_NOOP("CSonarUploadWBS", "数据格式错误"); break;
    case 0: return QString();
    case 1: text = QT_TRANSLATE_NOOP("CSonarUploadWBS", "数据包重复"); break;
    case 2: text = QT_TRANSLATE_NOOP("CSonarUploadWBS", "重复的历史数据"); break;
    default: text = QT_TRANSLATE_NOOP("CSonarUploadWBS", "未知错误"); break;
    }
    return QCoreApplication::translate("CSonarUploadWBS", text);
}

template <class Request>
void CSonarUploadWBS::FillCredentials(Request &request)
{
    request.account = &m_strAccount;
    request.pwd = &m_strPassword;
}

template <class Request, class Answer>
bool CSonarUploadWBS::CallService(const QString &strOp, const QString &strLogText, qint64 nTextBytes,
                                  ProxyCall<Request, Answer> call, Request &request)
{
    Answer answer;
    answer.return_ = NoAnswerCode;
    m_Proxy.transfer_timeout = TransferLimitSeconds(nTextBytes);

    qDebug().noquote() << strLogText;
    const std::function<int()> exchange = [&] { return (m_Proxy.*call)(&request, answer); };
    const int nStatus = m_RunExchange ? m_RunExchange(exchange) : exchange();
    qDebug().noquote() << strOp + " ret:" + QString::number(nStatus);

    const int nCode = nStatus == SOAP_OK ? answer.return_ : NoAnswerCode;
    // What the runtime read for this call is no longer needed; without this
    // a long recording would pile up every answer until the client ends.
    m_Proxy.destroy();

    if (nCode != 0) {
        m_strLastMessage = strOp + " error:" + strFromErrorCode(nCode);
        return false;
    }
    m_strLastMessage = strOp + " ok";
    return true;
}

template <class Request, class Answer>
bool CSonarUploadWBS::SendOneText(const QString &strOp, ProxyCall<Request, Answer> call,
                                  std::string strJson)
{
    Request request;
    FillCredentials(request);
    request.json = &strJson;
    return CallService(strOp, strOp + "...", static_cast<qint64>(strJson.size()), call, request);
}

bool CSonarUploadWBS::sendSonarProjectParam()
{
    const QString uuid = m_Source.GetUploadUUID();
    return SendOneText(QStringLiteral("sendSonarProjectParam"),
                       &WebServiceDemoServiceSoapBindingProxy::sendSonarProjectParam,
                       Utf8(m_Source.ProjectJson(uuid)));
}

bool CSonarUploadWBS::sendSonarPipelineParam()
{
    const QString uuid = m_Source.GetUploadUUID();
    return SendOneText(QStringLiteral("sendSonarPipelineParam"),
                       &WebServiceDemoServiceSoapBindingProxy::sendSonarPipelineParam,
                       Utf8(m_Source.PipelineJson(uuid)));
}

bool CSonarUploadWBS::sendSonarFrame()
{
    const QString strOp = QStringLiteral("sendSonarFrame");
    const QString uuid = m_Source.GetUploadUUID();
    // The count is read again before every frame: frames recorded during
    // the upload are sent too.
    for (int i = 0; i < m_Source.SonarFrameCount(); ++i) {
        QString frameJson;
        QString defectJson;
        if (!m_Source.SonarFrameJson(i, uuid, frameJson, defectJson))
            continue;
        std::string json = Utf8(frameJson);
        std::string defectInfo = Utf8(defectJson);
        Sonar2__sendSonarFrame request;
        FillCredentials(request);
        request.json = &json;
        request.defectInfo = &defectInfo;
        if (!CallService(strOp, strOp + "... :" + QString::number(i),
                         static_cast<qint64>(json.size() + defectInfo.size()),
                         &WebServiceDemoServiceSoapBindingProxy::sendSonarFrame, request))
            return false;
    }
    return true;
}

bool CSonarUploadWBS::sendSonarEndMsg()
{
    QJsonObject end;
    end.insert(QStringLiteral("uuid"), m_Source.GetUploadUUID());
    end.insert(QStringLiteral("state"), 1);
    return SendOneText(QStringLiteral("sendSonarEndMsg"),
                       &WebServiceDemoServiceSoapBindingProxy::sendSonarEndMsg,
                       QJsonDocument(end).toJson().toStdString());
}
