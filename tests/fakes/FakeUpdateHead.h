#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

class QTcpServer;
class QTcpSocket;
class QThread;
class QTimer;

// A sonar head in update mode, on 127.0.0.1 (a free port unless one is
// asked for) and its own thread. It answers
// "ZEKUPDATE", sends "C", takes the header, the data packets, EOT and the end
// packet, checks every block number and every whole-packet CRC with its own
// CRC code, and keeps what it received. A script makes it misbehave.
class FakeUpdateHead : public QObject
{
    Q_OBJECT
public:
    struct Script
    {
        bool bAnswerUpdateCmd = true;
        QByteArray updateReply = "ZEKSETOK";
        bool bEnterUpdateMode = true;        // false: stays out of update mode whatever it replies
        bool bRestartAfterUpdateCmd = false; // drop the link after answering
        bool bSendReady = true;              // send "C" when ready for the header
        int nReadyDelayMs = 100;
        int nReadyResendMs = 1000;
        int nNakHeaders = 0;        // NAK the first headers
        int nNakBlocks = 0;         // NAK the first data packets
        int nSilentFromBlock = -1;  // no answer from this block index on
        int nCloseAtBlock = -1;     // drop the link when this block arrives
        int nCancelAtBlock = -1;    // answer this block with CAN CAN, every time
        bool bAckEot = true;
        bool bReadyAfterEot = true;
        bool bAckEnd = true;
    };

    FakeUpdateHead();
    explicit FakeUpdateHead(const Script &script, quint16 port = 0);
    ~FakeUpdateHead() override;

    quint16 Port();
    bool IsListening(); // false when the port asked for was taken
    // The file as it was received: the data packets cut to the header's size.
    QByteArray ReceivedImage();
    QByteArray HeaderField();
    QString HeaderName();
    qint64 HeaderSize();
    QStringList Faults();
    QList<int> BlockNumbers(); // of every data packet that came, repeats included
    int Connections();
    int UpdateCommands();
    qint64 BytesReceived();
    bool Finished();  // the end packet was acknowledged
    bool Cancelled(); // the sender sent CAN CAN

    // CRC-16/XMODEM, written apart from the sender's.
    static quint16 Crc(const QByteArray &data);

private:
    void Listen(quint16 port);
    void TakeConnection();
    void ReadLink();
    bool HandleNext(); // false when the buffer holds no whole packet
    bool HandleCommand();
    void HandleHeaderOrEnd(const QByteArray &packet);
    void HandleData(const QByteArray &packet);
    void HandleEot();
    void StartReady(int delayMs);
    void Reply(const QByteArray &bytes);
    void Fault(const QString &what);
    bool PacketIsSound(const QByteArray &packet);
    template <typename T> T Ask(const std::function<T()> &read);

    enum class Phase { Command, Header, Data, AfterEot, Done };

    Script script;
    QThread *pThread;
    QTcpServer *pServer = nullptr;
    QTcpSocket *pLink = nullptr;
    QTimer *pReadyTimer = nullptr;
    QByteArray baPending;
    Phase phase = Phase::Command;
    bool bInUpdateMode = false;
    QByteArray baHeaderField;
    QByteArray baData;
    int nAccepted = 0; // data blocks taken so far
    QStringList faults;
    QList<int> blockNumbers;
    int nConnections = 0;
    int nUpdateCommands = 0;
    qint64 nBytes = 0;
    bool bFinished = false;
    bool bCancelled = false;
};
