#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class ComMessage;
class ICom;
class XymodemFile;

// Sends a firmware image to the sonar head: the update-mode command, the
// head's "C", a header, 1024-byte data packets, EOT and an end packet, each
// packet carrying a CRC over all its bytes. One blocking call, start, runs a
// whole update and returns 0 or a negative code; the last message and the
// run's log say what happened.
class Xymodem
{
public:
    // Waits in ms and numbers of tries of one run. The defaults are the
    // values proven against the head; tests shorten them.
    struct Timing
    {
        int nUpdateCmdWaitMs = 3000;
        int nUpdateCmdTries = 3;
        int nReadyWaitMs = 2000;     // each wait for the head's first "C"
        int nReadyTries = 10;
        int nReconnectBeforeTry = 5; // the head may have restarted its link
        int nHeaderWaitMs = 10000;
        int nHeaderTries = 3;
        int nBodyWaitMs = 1000;
        int nBodyRetries = 3;        // NAKs and silences over the whole file
        int nBodyOtherReplies = 10;  // replies neither ACK nor NAK, per block
        int nEotWaitMs = 1000;       // each EOT, and each wait for "C" after it
        int nEotTries = 10;
        int nEndReadyTries = 10;
        int nEndWaitMs = 1000;
    };

    enum Result {
        Ok = 0,
        NoCom = -1,
        ConnectFailed = -2,
        NoUpdateMode = -3,     // also: the head never sent its first "C"
        NoFile = -4,
        NameTooLong = -5,      // name and size do not fit the header's field
        HeaderTimeout = -7,
        BodyRejected = -8,
        BodyTimeout = -9,
        BodyBadReplies = -10,  // a block answered too often with neither ACK nor NAK
        EndNotAcked = -11,
        EotNotAcked = -12,
        NoReadyAfterEot = -13,
    };

    static constexpr char SOH = 0x01;
    static constexpr char STX = 0x02;
    static constexpr char EOT = 0x04;
    static constexpr char ACK = 0x06;
    static constexpr char NAK = 0x15;
    static constexpr char CAN = 0x18;
    static constexpr char READY = 'C';
    static constexpr int kNoReply = 255; // RecvByte's code when nothing came
    static constexpr int kHeaderFieldSize = 128;

    Xymodem();
    explicit Xymodem(ICom *com);
    ~Xymodem();
    Xymodem(const Xymodem &) = delete;
    Xymodem &operator=(const Xymodem &) = delete;

    void SetCom(ICom *com);
    void SetFile(QString name);
    void SetMode(QString mode);
    void SetTiming(const Timing &timing);
    int start(bool sendUpdateCmd);

    QByteArray make_head_packet() const;
    QByteArray make_body_packet(int n);
    QByteArray make_end_packet() const;
    QByteArray make_eot_packet() const;
    QByteArray make_cancel_packet() const;

    void Send(ComMessage &msg, QByteArray data);
    int SendAndWait(ComMessage &msg, QByteArray data, int ms);
    // The reply's first (or last) byte as a signed value, kNoReply when none came.
    int RecvByte(ComMessage &msg, bool last, int ms);
    bool CloseCom();

    void SetLastErrorInfo(QString message);
    QString GetLastErrorInfo() const;
    QString GetLog() const;

private:
    int EnterUpdateMode(ComMessage &msg);
    int WaitForReady(ComMessage &msg);
    int SendHeader(ComMessage &msg, const QByteArray &header);
    int SendBody(ComMessage &msg);
    int EndTransfer(ComMessage &msg);
    // Fails with code after sending CAN CAN and logging message.
    int Abort(ComMessage &msg, int code, const QString &message);
    static bool TryUpTo(int tries, const std::function<bool()> &attempt);

    QString strLastErrorInfo;
    QString strLog;
    ICom *pCom = nullptr;
    XymodemFile *pFile = nullptr;
    int nMode = 0;
    Timing timing;
};
