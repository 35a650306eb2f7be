#ifndef CSONARUPLOADWBS_H
#define CSONARUPLOADWBS_H

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "ISonarUploadSource.h"
#include "soapWebServiceDemoServiceSoapBindingProxy.h"

// Sends one recording to the inspection data service: the project, the
// pipeline, every frame with its defect judgement, and an end message, one
// operation each. Every operation turns the service's answer into a verdict
// and a one-line message for the operator (GetLastErrorInfo).
//
// The service speaks plain HTTP, so the account and password travel in
// clear text inside every request; that is the service's protocol, not a
// choice made here.
class CSonarUploadWBS
{
public:
    // Sends the open recording of g_SonarDoc.
    CSonarUploadWBS();
    // The texts come from the source, which must outlive the client.
    explicit CSonarUploadWBS(const ISonarUploadSource &source);
    CSonarUploadWBS(const CSonarUploadWBS &) = delete;
    CSonarUploadWBS &operator=(const CSonarUploadWBS &) = delete;

    bool sendSonarProjectParam();
    bool sendSonarPipelineParam();
    // Stops at the first frame the service does not accept.
    bool sendSonarFrame();
    bool sendSonarEndMsg();

    QString GetLastErrorInfo() const;
    static QString strFromErrorCode(int nCode);

    // Limits of every exchange, in milliseconds: establishing the connection,
    // and each wait while writing the request or reading the answer.
    void SetTimeOuts(int nConnectMs, int nSendRecvMs);
    // Limit of writing the whole request, and of reading the whole answer,
    // however the bytes trickle: nBaseSeconds plus one second for every
    // nBytesPerSecond bytes of the texts sent, so that a slow uplink
    // carrying a large frame is not cut off.
    void SetTransferLimit(int nBaseSeconds, int nBytesPerSecond);

    // Runs one blocking exchange with the service and returns its status.
    // Without a runner the exchange runs on the calling thread; a window
    // passes one that keeps its event loop turning while the exchange
    // waits. Building the texts stays on the calling thread either way.
    using ExchangeRunner = std::function<int(const std::function<int()> &exchange)>;
    void SetExchangeRunner(ExchangeRunner runner);

    // The result code of a call that did not get an answer from the service.
    static constexpr int NoAnswerCode = -99;

private:
    void Setup();

    template <class Request, class Answer>
    using ProxyCall = int (WebServiceDemoServiceSoapBindingProxy::*)(Request *, Answer &);

    template <class Request>
    void FillCredentials(Request &request);

    template <class Request, class Answer>
    bool CallService(const QString &strOp, const QString &strLogText, qint64 nTextBytes,
                     ProxyCall<Request, Answer> call, Request &request);
    int TransferLimitSeconds(qint64 nTextBytes) const;

    template <class Request, class Answer>
    bool SendOneText(const QString &strOp, ProxyCall<Request, Answer> call,
                     std::string strJson);

    std::string m_strAccount;
    std::string m_strPassword;
    WebServiceDemoServiceSoapBindingProxy m_Proxy;
    QString m_strLastMessage;
    ExchangeRunner m_RunExchange;
    int m_nTransferBaseSeconds = 0;
    int m_nTransferBytesPerSecond = 1;

    // The document reader when the client was built to send g_SonarDoc.
    std::unique_ptr<const ISonarUploadSource> m_OwnSource;
    const ISonarUploadSource &m_Source;
    // Keeps the overriding service address alive for the proxy, which holds
    // only a pointer to it.
    std::string m_strEndpoint;
};

#endif // CSONARUPLOADWBS_H
