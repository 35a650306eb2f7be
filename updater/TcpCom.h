#pragma once

#include "ThreadedCom.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>

#include <atomic>
#include <functional>

class QEventLoop;
class QTcpSocket;

// TCP client link to the sonar head. The receive thread keeps only the
// newest chunk; the caller waits for it on its own event loop, so windows
// stay live and no core spins while the head is silent.
class TcpCom : public ThreadedCom
{
    Q_OBJECT
public:
    explicit TcpCom(const QString &host = QStringLiteral("127.0.0.1"),
                    const QString &port = QStringLiteral("8000"));
    ~TcpCom() override;

    void SetPeer(QString host, int port);
    bool IsOpen() override;
    bool Connect(const char *host, const char *port) override;
    int GetPacket(ComMessage &msg, int ms) override;
    // Drops what is still in the receive buffer before writing: a reply can
    // only answer this request, and an answer that comes fast is kept.
    void PutPacket(ComMessage &msg) override;

    // How long Connect waits for the connection (3000 ms).
    void SetConnectWait(int ms);
    // Whether every received chunk is written to the debug output, byte by
    // byte (off by default: a head streaming beams would flood the terminal).
    void SetTrace(bool on);

public slots:
    void Tcp_ReadyRead();

protected:
    void ReleaseSocket() override;

private:
    void OpenSocket(const QHostAddress &address, quint16 port);
    void SocketStateChanged(QAbstractSocket::SocketState state);
    // Runs the caller's event loop until ready() (evaluated under mLock)
    // holds or the deadline passes; the receive thread wakes it early.
    bool WaitUntil(const std::function<bool()> &ready, QDeadlineTimer deadline);
    void WakeWaiter();
    void WakeWaiterLocked(); // mLock held

    QTcpSocket *pSocket = nullptr; // lives on the receive thread
    std::atomic_int nSocketState{QAbstractSocket::UnconnectedState};
    QEventLoop *pWaitLoop = nullptr; // guarded by mLock
    int nConnectWaitMs = 3000;
    std::atomic_bool bTrace{false}; // set by the GUI thread, read by the receive thread
};
