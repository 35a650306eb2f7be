/*
 * Tests the upload client CSonarUploadWBS against three kinds of service. A node SOAP
 * implementation checks whole uploads end to end. A raw TCP peer captures the exact request bytes
 * and plays scripted or broken answers. A port with nobody listening checks connection failure.
 * Each test points the client at its service through ARDVANE_UPLOAD_URL before sending, and init
 * clears the credential variables so each test starts from the default account. Helpers build HTTP
 * and SOAP answers, split captured requests into header and XML parts, and compare the received
 * calls with the texts that the source or the document produces.
 */
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarUploadWBS.h"
#include "DocumentRecording.h"
#include "FakeUploadSource.h"
#include "NodeSoapPeer.h"
#include "RawSoapPeer.h"
#include "UploadServiceAddress.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QXmlStreamReader>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The namespaces that the service and the station agree on.
const QString SoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
// The two namespaces must stay distinct. requestOnTheWire expects them declared as Sonar and
// Sonar2, and answerTable expects an answer element placed in ServiceNs to be refused.
const QString ServiceNs = "http://impl.webservice.sonar.inspection";
const QString MessageNs = "http://webservice.sonar.inspection/";

// These operation names serve as the SOAP element names and as the prefix of the client's status
// text, as in ProjectOp + " ok".
const QString ProjectOp = "sendSonarProjectParam";
const QString PipelineOp = "sendSonarPipelineParam";
const QString FrameOp = "sendSonarFrame";
const QString EndOp = "sendSonarEndMsg";

// Starts the raw peer and points the client at it.
bool Listen(RawSoapPeer &peer)
{
    // A failed Start still writes port 0 into the variable, so callers must check the result
    // before sending.
    const quint16 port = peer.Start();
    UploadServiceAddress::PointAt(port);
    return port != 0;
}

QByteArray Http(const QByteArray &body, const QByteArray &status = "200 OK")
{
    // Content-Length is the exact body size, and the answer also says Connection: close, so a
    // well-formed answer ends both by its length and by the peer closing.
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/xml; charset=utf-8\r\n"
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
           "Connection: close\r\n\r\n" + body;
}

QByteArray Envelope(const QByteArray &content)
{
    // Declares three prefixes: SOAP-ENV for the envelope, m for MessageNs and s for ServiceNs.
    // AnswerOf picks which prefix wraps the answer element.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" + SoapEnvelopeNs.toUtf8() + "\" "
           "xmlns:m=\"" + MessageNs.toUtf8() + "\" xmlns:s=\"" + ServiceNs.toUtf8() + "\">"
           "<SOAP-ENV:Body>" + content + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// An HTTP answer holding the answer element of op with the given children.
QByteArray AnswerOf(const QString &op, const QByteArray &children, const QByteArray &prefix = "m")
{
    // Example: AnswerOf("sendSonarFrame", "<return>0</return>") gives
    // <m:sendSonarFrameResponse><return>0</return></m:sendSonarFrameResponse> inside the envelope
    // and the HTTP header.
    const QByteArray element = prefix + ":" + op.toUtf8() + "Response";
    return Http(Envelope("<" + element + ">" + children + "</" + element + ">"));
}

// Maps an operation name to the matching client call and returns that call's result.
bool Send(CSonarUploadWBS &client, const QString &op)
{
    if (op == ProjectOp)
        return client.sendSonarProjectParam();
    if (op == PipelineOp)
        return client.sendSonarPipelineParam();
    if (op == FrameOp)
        return client.sendSonarFrame();
    // Any name other than the first three falls through to the end message.
    return client.sendSonarEndMsg();
}

QJsonObject Parsed(const QString &json)
{
    // Text that is not JSON yields an empty object, so the comparison that follows fails rather
    // than the test stopping.
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// One HTTP request as the raw peer caught it.
struct CapturedRequest
{
    QByteArray requestLine;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    explicit CapturedRequest(const QByteArray &raw)
    {
        // Each header line split on '\n' keeps its trailing '\r', which trimmed removes. The body
        // starts 4 bytes past the blank line.
        const int nHeaderEnd = raw.indexOf("\r\n\r\n");
        QList<QByteArray> lines = raw.left(nHeaderEnd).split('\n');
        requestLine = lines.takeFirst().trimmed();
        for (const QByteArray &line : lines) {
            const int colon = line.indexOf(':');
            // Header names are lower-cased, so lookups such as "soapaction" match whatever case
            // the client writes.
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        body = raw.mid(nHeaderEnd + 4);
    }
};

// What the SOAP body of a request holds.
struct RequestContent
{
    QString envelopeNs;
    QMap<QString, QString> declarations; // prefix -> namespace on the envelope
    QString elementName;
    QString elementNs;
    QStringList childNames;
    QStringList childNamespaces;
    QMap<QString, QString> values;
    int bodyElements = 0;
    bool wellFormed = false;

    explicit RequestContent(const QByteArray &xml)
    {
        // The first element is taken as the envelope, and its namespace and its prefix
        // declarations are recorded.
        QXmlStreamReader reader(xml);
        if (!reader.readNextStartElement())
            return;
        envelopeNs = reader.namespaceUri().toString();
        for (const QXmlStreamNamespaceDeclaration &d : reader.namespaceDeclarations())
            declarations.insert(d.prefix().toString(), d.namespaceUri().toString());
        while (reader.readNextStartElement()) {
            // Elements other than Body, such as a SOAP header, are skipped whole.
            if (reader.name() != QLatin1String("Body")) {
                reader.skipCurrentElement();
                continue;
            }
            // Every top-level child of Body is counted, but the name kept is the last one's.
            // bodyElements therefore shows whether the body held exactly one operation.
            while (reader.readNextStartElement()) {
                ++bodyElements;
                elementName = reader.name().toString();
                elementNs = reader.namespaceUri().toString();
                // Only direct children of the operation element are read. A repeated name appears
                // twice in childNames, but values keeps only the later text.
                while (reader.readNextStartElement()) {
                    childNames << reader.name().toString();
                    childNamespaces << reader.namespaceUri().toString();
                    values.insert(childNames.last(), reader.readElementText());
                }
            }
        }
        // Any reader error met along the way leaves wellFormed false. So does a body with no first
        // element, through the early return.
        wellFormed = !reader.hasError();
    }
};

bool SendWholeRecording(CSonarUploadWBS &client)
{
    // && stops at the first failing step. The final check also requires the end message's status
    // text.
    return client.sendSonarProjectParam() && client.sendSonarPipelineParam()
           && client.sendSonarFrame() && client.sendSonarEndMsg()
           && client.GetLastErrorInfo() == EndOp + " ok";
}

QList<QJsonObject> FrameCalls(const QList<QJsonObject> &received)
{
    // Keeps only frame calls, in log order, and drops the project, pipeline and end calls.
    QList<QJsonObject> frames;
    for (const QJsonObject &call : received) {
        if (call["op"].toString() == FrameOp)
            frames << call;
    }
    return frames;
}

// The texts one whole upload must deliver, in order.
struct ExpectedUpload
{
    QString uuid;
    QString project;
    QString pipeline;
    QStringList frames;
    QStringList defects;
};

// What the service received, compared with the expected texts as parsed
// JSON: the project, the pipeline, every frame with its defect judgement,
// the end message, each under the default credentials and the same uuid.
void VerifyWholeUpload(const QList<QJsonObject> &received, const ExpectedUpload &expected)
{
    // There are three calls besides the frames, so 100 frames mean 103 calls.
    QCOMPARE(received.size(), expected.frames.size() + 3);
    for (const QJsonObject &call : received) {
        const QJsonObject args = call["args"].toObject();
        // Every call, frames included, must carry the default account and password and the same
        // uuid inside its json.
        QCOMPARE(args["account"].toString(), QString("zeder"));
        QCOMPARE(args["pwd"].toString(), QString("zeder"));
        QCOMPARE(Parsed(args["json"].toString())["uuid"].toString(), expected.uuid);
    }
    QCOMPARE(received.first()["op"].toString(), ProjectOp);
    // All texts are compared as parsed JSON, so key order and indentation in what the service
    // logged do not matter.
    QCOMPARE(Parsed(received.first()["args"].toObject()["json"].toString()), Parsed(expected.project));
    QCOMPARE(received[1]["op"].toString(), PipelineOp);
    QCOMPARE(Parsed(received[1]["args"].toObject()["json"].toString()), Parsed(expected.pipeline));
    for (int i = 0; i < expected.frames.size(); ++i) {
        // Frames are expected directly after the project and pipeline calls, from position 2
        // onward, in list order.
        const QJsonObject call = received[2 + i];
        QCOMPARE(call["op"].toString(), FrameOp);
        const QJsonObject args = call["args"].toObject();
        QCOMPARE(Parsed(args["json"].toString()), Parsed(expected.frames[i]));
        const QJsonObject defect = Parsed(args["defectInfo"].toString());
        QCOMPARE(defect, Parsed(expected.defects[i]));
        QCOMPARE(defect["uuid"].toString(), expected.uuid);
    }
    QCOMPARE(received.last()["op"].toString(), EndOp);
    const QJsonObject end = Parsed(received.last()["args"].toObject()["json"].toString());
    // The end message holds only the uuid and state 1.
    QCOMPARE(end, QJsonObject({{"uuid", expected.uuid}, {"state", 1}}));
}

QStringList g_LogLines;

// Collects every Qt log line for later checks, ignoring the message type and context.
void CollectLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_LogLines << text;
}

} // namespace

class TestUpload : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void wholeRecordingReachesService();
    void documentRecordingReachesService();
    void uploadWhileRecording();
    void refusedFrameStopsUpload();

    void requestOnTheWire_data();
    void requestOnTheWire();
    void credentialsFromEnvironment();
    void answerTable_data();
    void answerTable();
    void frameWalk_data();
    void frameWalk();
    void serviceNotListening();
    void silentServiceEndsWithinTimeOut();
    void tricklingServiceEndsWithinLimit_data();
    void tricklingServiceEndsWithinLimit();
    void serviceHangsUpWhileWriting();
};

// Runs before every test function. Only credentialsFromEnvironment sets these variables, so every
// other test sends the default account.
void TestUpload::init()
{
    qunsetenv("ARDVANE_UPLOAD_ACCOUNT");
    qunsetenv("ARDVANE_UPLOAD_PASSWORD");
}

void TestUpload::wholeRecordingReachesService()
{
    NodeSoapPeer peer;
    QVERIFY2(peer.Start(), qPrintable(peer.Errors()));
    UploadServiceAddress::PointAt(peer.Url());

    // 100 frames with no holes and no growth, so every position is sent.
    FakeUploadSource source(100);
    CSonarUploadWBS client(source);
    QVERIFY(SendWholeRecording(client));

    ExpectedUpload expected;
    expected.uuid = source.GetUploadUUID();
    expected.project = source.ProjectJson(expected.uuid);
    expected.pipeline = source.PipelineJson(expected.uuid);
    // The expected texts come from the same source calls the client reads, asked again after the
    // upload.
    for (int i = 0; i < 100; ++i) {
        expected.frames << source.FrameJson(i, expected.uuid);
        expected.defects << source.DefectJson(i, expected.uuid);
    }
    VerifyWholeUpload(peer.Received(), expected);
}

void TestUpload::documentRecordingReachesService()
{
    NodeSoapPeer peer;
    QVERIFY2(peer.Start(), qPrintable(peer.Errors()));
    UploadServiceAddress::PointAt(peer.Url());

    DocumentRecording recording;
    recording.Append(100);
    const QString uuid = g_SonarDoc.GetUploadUUID();
    // The document recording must give the same uuid text as FakeUploadSource::GetUploadUUID.
    QCOMPARE(uuid, QString("城东<干管>&复测-Y01-Y02"));
    // The texts are captured before sending, so the check after the upload can show the document
    // was not changed.
    const DocumentRecording::Texts before = DocumentRecording::DocumentTexts(uuid);

    // A client built without a source is expected to send the texts of g_SonarDoc, which the
    // checks below compare against.
    CSonarUploadWBS client;
    QVERIFY(SendWholeRecording(client));

    ExpectedUpload expected;
    expected.uuid = uuid;
    expected.project = before.project;
    expected.pipeline = before.pipeline;
    expected.frames = before.frames;
    expected.defects = before.defects;
    VerifyWholeUpload(peer.Received(), expected);
    // Sending reads the document and leaves it as it was.
    QVERIFY(DocumentRecording::DocumentTexts(uuid) == before);
}

void TestUpload::uploadWhileRecording()
{
    NodeSoapPeer peer;
    QVERIFY2(peer.Start(), qPrintable(peer.Errors()));
    UploadServiceAddress::PointAt(peer.Url());

    const int nAtStart = 30;
    const int nTotal = 100;
    DocumentRecording recording;
    recording.Append(nAtStart);
    // Frames 30 to 99 are built in advance and owned by unique_ptr until they are handed to the
    // document.
    std::vector<std::unique_ptr<CSonarFrame>> later;
    for (int i = nAtStart; i < nTotal; ++i)
        later.emplace_back(DocumentRecording::BuildFrame(i));

    // Plays the sonar link: once the walk over the list has begun, frames
    // keep arriving, each appended under the frame-list lock. Appending is
    // far quicker than sending, so every frame is in the list before the
    // walk could reach its end.
    std::thread recorder([&peer, &later] {
        QDeadlineTimer deadline(20000);
        // Waits until the peer has logged one frame call, which shows the walk is under way. It
        // gives up after 20 s so the thread still ends.
        while (FrameCalls(peer.Received()).isEmpty() && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (std::unique_ptr<CSonarFrame> &frame : later) {
            {
                auto lock = g_SonarDoc.LockSonarVideo();
                // release hands ownership to the frame list. The lock is dropped at the end of the
                // block, before the pause.
                g_SonarDoc.m_SonarVideo.InsertFrame(frame.release(), false);
            }
            // The pause spaces the insertions out, so the lock is free most of the time while the
            // walk runs.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    CSonarUploadWBS client;
    // Only sendSonarFrame is called here. The peer must end up with all 100 frame calls, including
    // those inserted during the walk.
    const bool sent = client.sendSonarFrame();
    // The thread is joined before the result is checked. A failing QVERIFY returns early, and
    // destroying a still-joinable std::thread would terminate the program.
    recorder.join();
    QVERIFY(sent);

    const QString uuid = g_SonarDoc.GetUploadUUID();
    const DocumentRecording::Texts texts = DocumentRecording::DocumentTexts(uuid);
    QCOMPARE(texts.frames.size(), nTotal);
    const QList<QJsonObject> frames = FrameCalls(peer.Received());
    QCOMPARE(frames.size(), nTotal);
    for (int i = 0; i < nTotal; ++i) {
        const QJsonObject args = frames[i]["args"].toObject();
        QCOMPARE(Parsed(args["json"].toString()), Parsed(texts.frames[i]));
        QCOMPARE(Parsed(args["defectInfo"].toString()), Parsed(texts.defects[i]));
    }
}

void TestUpload::refusedFrameStopsUpload()
{
    NodeSoapPeer peer;
    // Scripted answer: the 40th sendSonarFrame call is answered with -3.
    QVERIFY2(peer.Start({"sendSonarFrame:40:-3"}), qPrintable(peer.Errors()));
    UploadServiceAddress::PointAt(peer.Url());

    FakeUploadSource source(100);
    CSonarUploadWBS client(source);
    QVERIFY(client.sendSonarProjectParam());
    QVERIFY(client.sendSonarPipelineParam());
    QVERIFY(!client.sendSonarFrame());
    // Code -3 maps to its own Chinese text, placed after "error:".
    QCOMPARE(client.GetLastErrorInfo(),
             QString("sendSonarFrame error:数据库操作失败，联系数据库管理员"));

    const QList<QJsonObject> received = peer.Received();
    // Frames 0 to 39 are sent and the 40th is refused. With the project and pipeline calls that
    // makes 42 calls, the last of them frame 39; nothing after the refusal is sent.
    QCOMPARE(FrameCalls(received).size(), 40);
    QCOMPARE(received.size(), 42);
    QCOMPARE(Parsed(received.last()["args"].toObject()["json"].toString())["nFrameIndex"].toInt(), 39);
}

void TestUpload::requestOnTheWire_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("children");

    // Every operation sends account, pwd and json, in that order. The frame call adds defectInfo.
    const QStringList three{"account", "pwd", "json"};
    QTest::newRow("project") << ProjectOp << three;
    QTest::newRow("pipeline") << PipelineOp << three;
    QTest::newRow("frame") << FrameOp << (three + QStringList{"defectInfo"});
    QTest::newRow("end") << EndOp << three;
}

void TestUpload::requestOnTheWire()
{
    QFETCH(QString, op);
    QFETCH(QStringList, children);

    RawSoapPeer peer;
    QVERIFY(Listen(peer));
    // Every request for op is answered with return 0.
    peer.SetReaction(RawSoapPeer::Answer, AnswerOf(op, "<return>0</return>"));

    // The source holds two frames, so the frame operation makes two calls and the others make one.
    FakeUploadSource source(2);
    CSonarUploadWBS client(source);
    QVERIFY(Send(client, op));
    QCOMPARE(client.GetLastErrorInfo(), op + " ok");

    const QList<QByteArray> requests = peer.Requests();
    QCOMPARE(requests.size(), op == FrameOp ? 2 : 1);
    // Every call has a connection of its own.
    QCOMPARE(peer.Connections(), requests.size());

    const QString uuid = source.GetUploadUUID();
    for (int n = 0; n < requests.size(); ++n) {
        const CapturedRequest request(requests[n]);
        QCOMPARE(request.requestLine, QByteArray("POST /webservice/service HTTP/1.1"));
        QCOMPARE(request.headers.value("soapaction"), QByteArray("\"\""));
        QCOMPARE(request.headers.value("content-type"), QByteArray("text/xml; charset=utf-8"));
        // Content-Length must equal the body's byte count, because the peer relied on it to know
        // where the request ended.
        QCOMPARE(request.headers.value("content-length").toInt(), request.body.size());

        QVERIFY(request.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // Markup characters escaped, Chinese as UTF-8 bytes, not as references.
        QVERIFY(request.body.contains("&lt;"));
        QVERIFY(request.body.contains("&amp;"));
        QVERIFY(request.body.contains(QString("城东").toUtf8()));
        QVERIFY(!request.body.contains("&#"));
        // No numeric character references and no xsi:type attributes may appear in the body.
        QVERIFY(!request.body.contains("xsi:type"));

        const RequestContent content(request.body);
        QVERIFY(content.wellFormed);
        QCOMPARE(content.envelopeNs, SoapEnvelopeNs);
        QCOMPARE(content.declarations.value("Sonar"), ServiceNs);
        QCOMPARE(content.declarations.value("Sonar2"), MessageNs);
        QCOMPARE(content.declarations.value("SOAP-ENC"),
                 QString("http://schemas.xmlsoap.org/soap/encoding/"));
        QCOMPARE(content.declarations.value("xsi"),
                 QString("http://www.w3.org/2001/XMLSchema-instance"));
        QCOMPARE(content.declarations.value("xsd"), QString("http://www.w3.org/2001/XMLSchema"));
        // Body must hold exactly one operation element, in MessageNs, with children in no
        // namespace.
        QCOMPARE(content.bodyElements, 1);
        QCOMPARE(content.elementName, op);
        QCOMPARE(content.elementNs, MessageNs);
        QCOMPARE(content.childNames, children);
        for (const QString &ns : content.childNamespaces)
            QVERIFY(ns.isEmpty());

        QCOMPARE(content.values["account"], QString("zeder"));
        QCOMPARE(content.values["pwd"], QString("zeder"));
        QString expected;
        if (op == ProjectOp)
            expected = source.ProjectJson(uuid);
        else if (op == PipelineOp)
            expected = source.PipelineJson(uuid);
        else if (op == FrameOp)
            expected = source.FrameJson(n, uuid);
        // Only the end message has no source text, so its json is compared as parsed JSON. The
        // others must match the source text byte for byte, indentation included.
        if (expected.isEmpty()) {
            QCOMPARE(Parsed(content.values["json"]), QJsonObject({{"uuid", uuid}, {"state", 1}}));
        } else {
            QCOMPARE(content.values["json"], expected);
        }
        if (op == FrameOp)
            QCOMPARE(content.values["defectInfo"], source.DefectJson(n, uuid));
    }
}

void TestUpload::credentialsFromEnvironment()
{
    // Both values hold markup characters, and the account holds Chinese, so the credentials must
    // be escaped as well.
    const QString account = "站点<7>&1";
    const QString password = "pw-Zq9&<Xk>";
    qputenv("ARDVANE_UPLOAD_ACCOUNT", account.toUtf8());
    qputenv("ARDVANE_UPLOAD_PASSWORD", password.toUtf8());

    RawSoapPeer peer;
    QVERIFY(Listen(peer));

    FakeUploadSource source(1);
    g_LogLines.clear();
    // Collects the log from building the client through both calls, so the check below can show
    // the password never appears.
    const QtMessageHandler previous = qInstallMessageHandler(CollectLog);
    CSonarUploadWBS client(source);
    peer.SetReaction(RawSoapPeer::Answer, AnswerOf(ProjectOp, "<return>0</return>"));
    const bool sent = client.sendSonarProjectParam();
    // The answer is switched between the calls. Each call opens a new connection, which picks up
    // the reaction current at that moment.
    peer.SetReaction(RawSoapPeer::Answer, AnswerOf(FrameOp, "<return>-10</return>"));
    const bool refused = !client.sendSonarFrame();
    qInstallMessageHandler(previous);

    QVERIFY(sent);
    QVERIFY(refused);
    QCOMPARE(client.GetLastErrorInfo(), QString("sendSonarFrame error:设备商账号验证失败，未知的设备"));
    const QList<QByteArray> requests = peer.Requests();
    QCOMPARE(requests.size(), 2);
    for (const QByteArray &raw : requests) {
        const RequestContent content(CapturedRequest(raw).body);
        QCOMPARE(content.values["account"], account);
        QCOMPARE(content.values["pwd"], password);
    }
    // Something must have been logged, so an empty log cannot pass the password check.
    QVERIFY(!g_LogLines.isEmpty());
    for (const QString &line : qAsConst(g_LogLines))
        QVERIFY2(!line.contains(password), qPrintable(line));
}

void TestUpload::answerTable_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");

    // Each row is a raw HTTP answer to the project call, whether the client accepts it, and the
    // status text it leaves.
    const QString error = ProjectOp + " error:";
    auto answer = [](const QByteArray &children) { return AnswerOf(ProjectOp, children); };
    QTest::newRow("return 0") << answer("<return>0</return>") << true << ProjectOp + " ok";
    QTest::newRow("return 1") << answer("<return>1</return>") << false << error + "数据包重复";
    QTest::newRow("return 2") << answer("<return>2</return>") << false << error + "重复的历史数据";
    QTest::newRow("return -1") << answer("<return>-1</return>") << false << error + "数据格式错误";
    QTest::newRow("return -2") << answer("<return>-2</return>") << false << error + "缺少参数包";
    QTest::newRow("return -3") << answer("<return>-3</return>") << false
                               << error + "数据库操作失败，联系数据库管理员";
    QTest::newRow("return -10") << answer("<return>-10</return>") << false
                                << error + "设备商账号验证失败，未知的设备";
    // Codes outside the known set fall back to the unknown-error text, as do all the broken
    // answers below.
    QTest::newRow("unknown code") << answer("<return>7</return>") << false << error + "未知错误";
    // An answer element with no return child counts as success.
    QTest::newRow("return missing") << answer("") << true << ProjectOp + " ok";
    // Only a direct return child of the answer element counts, and the first one wins: -2 here,
    // and 1 in the next row.
    QTest::newRow("extra child, return twice: first wins")
        << answer("<note>已收到</note><return>-2</return><return>0</return>") << false
        << error + "缺少参数包";
    QTest::newRow("return nested in an extra child is not the answer")
        << answer("<info><return>0</return></info><return>1</return>") << false
        << error + "数据包重复";
    QTest::newRow("return not a number") << answer("<return>ok</return>") << false
                                         << error + "未知错误";
    // The same element name placed in ServiceNs instead of MessageNs is not accepted.
    QTest::newRow("answer in the service namespace")
        << AnswerOf(ProjectOp, "<return>0</return>", "s") << false << error + "未知错误";
    QTest::newRow("answer of another operation")
        << AnswerOf(FrameOp, "<return>0</return>") << false << error + "未知错误";
    QTest::newRow("SOAP fault")
        << Http(Envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                         "<faultstring>数据库不可用</faultstring></SOAP-ENV:Fault>"),
                "500 Internal Server Error")
        << false << error + "未知错误";
    QTest::newRow("HTTP error without body")
        << QByteArray("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                      "Connection: close\r\n\r\n")
        << false << error + "未知错误";
    // Drops the last 40 bytes, cutting into the closing tags, while Content-Length still announces
    // the full size.
    QTest::newRow("answer cut short")
        << answer("<return>0</return>").left(answer("<return>0</return>").size() - 40) << false
        << error + "未知错误";
}

void TestUpload::answerTable()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, message);

    RawSoapPeer peer;
    QVERIFY(Listen(peer));
    peer.SetReaction(RawSoapPeer::Answer, answer);

    // No frames are needed, because only the project call is made.
    FakeUploadSource source(0);
    CSonarUploadWBS client(source);
    QCOMPARE(client.sendSonarProjectParam(), accepted);
    QCOMPARE(client.GetLastErrorInfo(), message);
    // Exactly one request for every row: none of these answers leads to a second attempt.
    QCOMPARE(peer.Requests().size(), 1);
}

void TestUpload::frameWalk_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<int>("growAt");
    QTest::addColumn<int>("growTo");
    QTest::addColumn<QList<int>>("sent");

    // Columns: the starting count, positions without a frame, the GrowAfter arguments, and the
    // nFrameIndex values expected on the wire, in order.
    QTest::newRow("empty list") << 0 << QList<int>{} << -1 << 0 << QList<int>{};
    QTest::newRow("missing frames skipped") << 6 << QList<int>{0, 2, 5} << -1 << 0
                                            << QList<int>{1, 3, 4};
    // Reading frame 1 grows the list from 3 to 5, and the walk must then pick up positions 3 and 4
    // as well.
    QTest::newRow("frames recorded meanwhile") << 3 << QList<int>{} << 1 << 5
                                               << QList<int>{0, 1, 2, 3, 4};
}

void TestUpload::frameWalk()
{
    QFETCH(int, frames);
    QFETCH(QList<int>, missing);
    QFETCH(int, growAt);
    QFETCH(int, growTo);
    QFETCH(QList<int>, sent);

    RawSoapPeer peer;
    QVERIFY(Listen(peer));

    FakeUploadSource source(frames);
    source.SetMissing(QSet<int>(missing.begin(), missing.end()));
    source.GrowAfter(growAt, growTo);
    CSonarUploadWBS client(source);
    // The pipeline call comes first, so the status text has a known value when no frame is sent.
    peer.SetReaction(RawSoapPeer::Answer, AnswerOf(PipelineOp, "<return>0</return>"));
    QVERIFY(client.sendSonarPipelineParam());
    peer.SetReaction(RawSoapPeer::Answer, AnswerOf(FrameOp, "<return>0</return>"));
    QVERIFY(client.sendSonarFrame());
    // With nothing to send the message stays that of the step before.
    QCOMPARE(client.GetLastErrorInfo(), sent.isEmpty() ? PipelineOp + " ok" : FrameOp + " ok");

    // Skips the pipeline request; the remaining requests are frame requests in arrival order.
    const QList<QByteArray> requests = peer.Requests().mid(1);
    QList<int> indices;
    for (const QByteArray &raw : requests)
        indices << Parsed(RequestContent(CapturedRequest(raw).body).values["json"])["nFrameIndex"].toInt();
    QCOMPARE(indices, sent);
}

void TestUpload::serviceNotListening()
{
    // The probe binds a free port and frees it when it goes out of scope, leaving a port on which
    // nothing listens.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    UploadServiceAddress::PointAt(port);

    FakeUploadSource source(3);
    CSonarUploadWBS client(source);
    // A refused connection ends both the plain call and the frame walk as failures with the
    // unknown-error text.
    QVERIFY(!client.sendSonarProjectParam());
    QCOMPARE(client.GetLastErrorInfo(), QString("sendSonarProjectParam error:未知错误"));
    QVERIFY(!client.sendSonarFrame());
    QCOMPARE(client.GetLastErrorInfo(), QString("sendSonarFrame error:未知错误"));
}

void TestUpload::silentServiceEndsWithinTimeOut()
{
    RawSoapPeer peer;
    QVERIFY(Listen(peer));
    peer.SetReaction(RawSoapPeer::Silent);

    FakeUploadSource source(1);
    CSonarUploadWBS client(source);
    // With SetTimeOuts(1000, 1000), the 10 s bound below leaves room for a loaded machine while
    // still catching a client that waits on the silent peer indefinitely.
    client.SetTimeOuts(1000, 1000);
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!client.sendSonarProjectParam());
    QVERIFY2(elapsed.elapsed() < 10000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(client.GetLastErrorInfo(), QString("sendSonarProjectParam error:未知错误"));
    // The peer read the whole request before falling silent, so exactly one request was recorded.
    QCOMPARE(peer.Requests().size(), 1);
}

void TestUpload::tricklingServiceEndsWithinLimit_data()
{
    QTest::addColumn<int>("textBytes");       // the frame's text
    QTest::addColumn<int>("bytesPerSecond");  // one second more for every so many bytes
    QTest::addColumn<bool>("answered");

    // The answer takes RawSoapPeer::TricklePieces x TricklePauseMs (6 s):
    // the small frame's limit ends it long before, the large frame's leaves
    // it 11 s more than it needs.
    QTest::newRow("small frame: 1 s") << 1000 << 32 * 1024 << false;
    QTest::newRow("large frame: 1 s + 16 s") << 8 * 1024 << 512 << true;
}

// A service that answers a little now and then stays within every per-read
// time-out; the limit on the whole answer ends the step as a failure of the
// service. The limit grows with the text sent, so a large frame on a slow
// line gets its answer.
void TestUpload::tricklingServiceEndsWithinLimit()
{
    QFETCH(int, textBytes);
    QFETCH(int, bytesPerSecond);
    QFETCH(bool, answered);
    RawSoapPeer peer;
    QVERIFY(Listen(peer));
    peer.SetReaction(RawSoapPeer::Trickle, AnswerOf(FrameOp, "<return>0</return>"));

    class OneFrame : public FakeUploadSource
    {
    public:
        explicit OneFrame(int nBytes) : FakeUploadSource(1), m_nBytes(nBytes) {}
        // Frame text of m_nBytes - 2 characters. Together with the two-character defect text, the
        // pair totals m_nBytes. The frame position is ignored.
        bool SonarFrameJson(int, const QString &, QString &frameJson, QString &defectJson) const override
        {
            frameJson = QString(m_nBytes - 2, QChar('x'));
            defectJson = "{}";
            return true;
        }

    private:
        int m_nBytes;
    } source(textBytes);
    CSonarUploadWBS client(source);
    client.SetTimeOuts(1000, 1000);
    // SetTransferLimit(1, bytesPerSecond) is the limit that the row labels describe: 1 s plus one
    // second for every bytesPerSecond bytes.
    client.SetTransferLimit(1, bytesPerSecond);
    g_LogLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectLog);
    QElapsedTimer elapsed;
    elapsed.start();
    const bool sent = client.sendSonarFrame();
    const qint64 ms = elapsed.elapsed();
    qInstallMessageHandler(previous);
    // Goes to the handler restored just above, so the measured time appears in the test output.
    qInfo("%s after %lld ms", sent ? "answered" : "failed", ms);

    QCOMPARE(sent, answered);
    const int fullAnswerMs = RawSoapPeer::TricklePieces * RawSoapPeer::TricklePauseMs;
    if (answered) {
        // An answered call cannot return before most of the 30 pauses have passed. For example,
        // 6000 - 2 x 200 = 5600 ms is the lower bound.
        QVERIFY2(ms >= fullAnswerMs - 2 * RawSoapPeer::TricklePauseMs, qPrintable(QString::number(ms)));
        QCOMPARE(client.GetLastErrorInfo(), QString("sendSonarFrame ok"));
        return;
    }
    // Counted in whole seconds by the runtime: over after one, before two
    // and a pause, and a loaded machine's delay on top, still well before
    // the whole answer would have come.
    const int loadedMachineMs = 2500;
    // A failed call must end between 1000 ms and 2000 + 200 + 2500 = 4700 ms.
    QVERIFY2(ms >= 1000 && ms < 2000 + RawSoapPeer::TricklePauseMs + loadedMachineMs, qPrintable(QString::number(ms)));
    // Checks the constants themselves. If the pieces or pauses were reduced, the failure window
    // would no longer show that the answer was cut off.
    QVERIFY(2000 + RawSoapPeer::TricklePauseMs + loadedMachineMs < fullAnswerMs);
    QCOMPARE(client.GetLastErrorInfo(), QString("sendSonarFrame error:未知错误"));
    // Exactly one logged line may start with "sendSonarFrame ret:" followed by a nonzero code. A
    // line reporting ret:0 does not match.
    const QStringList ret = g_LogLines.filter(QRegularExpression("^sendSonarFrame ret:-?[1-9]"));
    QVERIFY2(ret.size() == 1, qPrintable(g_LogLines.join('|')));
}

void TestUpload::serviceHangsUpWhileWriting()
{
    RawSoapPeer peer;
    QVERIFY(Listen(peer));
    peer.SetReaction(RawSoapPeer::HangUp);

    // Far more than the socket buffers take, so writing meets the closed
    // connection.
    class LargeFrames : public FakeUploadSource
    {
    public:
        LargeFrames() : FakeUploadSource(2) {}
        bool SonarFrameJson(int, const QString &, QString &frameJson,
                            QString &defectJson) const override
        {
            // 8 M characters per frame. HangUp aborts without reading, so writing meets the closed
            // connection partway through.
            frameJson = QString(8 * 1024 * 1024, QChar('x'));
            defectJson = "{}";
            return true;
        }
    } source;
    CSonarUploadWBS client(source);
    client.SetTimeOuts(2000, 2000);
    QVERIFY(!client.sendSonarFrame());
    QCOMPARE(client.GetLastErrorInfo(), QString("sendSonarFrame error:未知错误"));
    // Only one connection is made: the failure on the first frame ends the walk before the second
    // frame is tried.
    QCOMPARE(peer.Connections(), 1);
}

QTEST_GUILESS_MAIN(TestUpload)
#include "tst_upload.moc"
