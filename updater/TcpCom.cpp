/*
 * Carries the updater's requests to the sonar head over TCP and hands back the head's answers. The
 * QTcpSocket is created, connected and written only inside functions passed to RunOnThread or
 * PostToThread, while the caller blocks in WaitUntil, a nested event loop that a queued quit from
 * the socket's signals ends early. recvMsg and pWaitLoop are shared under mLock, alongside
 * nSocketState. Connect opens the socket; each PutPacket drops any unread answer, so the GetPacket
 * after it sees only bytes that arrive later.
 */
#include "TcpCom.h"

#include <QDebug>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

TcpCom::TcpCom(const QString &host, const QString &port) : ThreadedCom(host, port) {}

TcpCom::~TcpCom()
{
    Close();
}

// The port is kept as text; Connect falls back to these when given null arguments.
void TcpCom::SetPeer(QString host, int port)
{
    strHost = host;
    strPort = QString::number(port);
}

bool TcpCom::IsOpen()
{
    // Also true while looking up or connecting, not only once connected.
    return nSocketState != QAbstractSocket::UnconnectedState;
}

bool TcpCom::Connect(const char *host, const char *port)
{
    QHostAddress address;
    quint16 nPort = 0;
    const bool usable = TakePeer(host, port, address, nPort);
    qDebug() << "tcp com:" << QStringLiteral("connectToHost %1 port:%2").arg(strHost).arg(strPort.toInt(nullptr, 10));
    // A port of 0 means no usable peer, so no thread is started.
    if (!usable || nPort == 0)
        return false;

    // Raised first so Tcp_ReadyRead accepts data from the moment the socket exists.
    bRunning = true;
    StartThread();
    RunOnThread([this, address, nPort]() { OpenSocket(address, nPort); });
    // Ends on success, on a failed attempt falling back to Unconnected, or after nConnectWaitMs.
    WaitUntil(
        [this]() {
            return nSocketState == QAbstractSocket::ConnectedState
                || nSocketState == QAbstractSocket::UnconnectedState;
        },
        QDeadlineTimer(nConnectWaitMs));
    if (nSocketState == QAbstractSocket::ConnectedState)
        return true;
    // A connection that comes up after we gave up must not linger half-used.
    RunOnThread([this]() { pSocket->abort(); });
    return false;
}

int TcpCom::GetPacket(ComMessage &msg, int ms)
{
    if (ms == -1)
        ms = nTimeout;
    const bool received = WaitUntil(
        [this, &msg]() {
            if (recvMsg.byteData.isEmpty())
                return false;
            msg.byteData = recvMsg.byteData;
            recvMsg.byteData.clear();
            return true;
        },
        QDeadlineTimer(ms, Qt::PreciseTimer));
    if (received) {
        qDebug() << "TcpCom::GetPacket() recv data!";
        return 0;
    }
    qDebug() << "TcpCom::GetPacket() recv timeout!";
    return -1;
}

void TcpCom::PutPacket(ComMessage &msg)
{
    qDebug() << "tcp PutPacket message.size:" << msg.byteData.size();
    {
        QMutexLocker locker(&mLock);
        // A late answer to an earlier request would otherwise be returned for this one.
        recvMsg.byteData.clear();
    }
    const QByteArray data = msg.byteData;
    // The bytes are captured by value, so the write does not depend on msg staying alive.
    PostToThread([this, data]() {
        if (pSocket)
            pSocket->write(data);
    });
}

void TcpCom::SetConnectWait(int ms)
{
    nConnectWaitMs = ms;
}

void TcpCom::SetTrace(bool on)
{
    bTrace = on;
}

void TcpCom::Tcp_ReadyRead()
{
    const QByteArray chunk = pSocket->readAll();
    // Chunks arriving after Close has cleared bRunning are dropped.
    if (chunk.isEmpty() || !bRunning)
        return;
    if (bTrace) {
        qDebug() << "tcp Rec:" << chunk.size();
        // qstrnlen stops at the first zero byte; the list below prints signed values, so 0xFF
        // shows as -1.
        qDebug() << "tcp Rec:" << QString::fromLatin1(chunk.constData(), int(qstrnlen(chunk.constData(), uint(chunk.size()))));
        QString bytes;
        for (char c : chunk)
            bytes += QString::number(int(qint8(c))) + QLatin1Char(',');
        qDebug() << "tcp Rec data:" << bytes;
    }

    QMutexLocker locker(&mLock);
    // The newest chunk replaces one not yet taken: the head answers each
    // request once, so only the latest answer matters.
    recvMsg.byteData = chunk;
    WakeWaiterLocked();
}

void TcpCom::ReleaseSocket()
{
    // Abort before delete drops pending data instead of waiting for it to be sent.
    if (pSocket) {
        pSocket->abort();
        delete pSocket;
        pSocket = nullptr;
    }
    nSocketState = QAbstractSocket::UnconnectedState;
}

void TcpCom::OpenSocket(const QHostAddress &address, quint16 port)
{
    // Created once and reused on reconnect, so its signals are connected only once.
    if (!pSocket) {
        pSocket = new QTcpSocket;
        connect(pSocket, &QTcpSocket::readyRead, this, &TcpCom::Tcp_ReadyRead);
        connect(pSocket, &QTcpSocket::stateChanged, this, &TcpCom::SocketStateChanged);
    }
    // An open link is kept as is, along with any answer already buffered.
    if (pSocket->state() == QAbstractSocket::ConnectedState)
        return;
    pSocket->abort();
    {
        // What the head sent on an earlier link answers nothing on this one.
        QMutexLocker locker(&mLock);
        recvMsg.byteData.clear();
    }
    pSocket->connectToHost(address, port, QIODevice::ReadWrite);
    // Recorded at once so the connect wait does not rely on a stateChanged signal having arrived
    // yet.
    nSocketState = pSocket->state();
}

void TcpCom::SocketStateChanged(QAbstractSocket::SocketState state)
{
    nSocketState = state;
    // Wakes the waiter so Connect re-checks the new state.
    WakeWaiter();
}

bool TcpCom::WaitUntil(const std::function<bool()> &ready, QDeadlineTimer deadline)
{
    // A wake posted between the check and exec is not lost: the queued quit waits in the queue and
    // ends exec as soon as it starts.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (;;) {
        {
            QMutexLocker locker(&mLock);
            const bool done = ready();
            if (done || deadline.hasExpired()) {
                // Cleared before returning, so no later wake targets a loop that no longer exists.
                pWaitLoop = nullptr;
                return done;
            }
            pWaitLoop = &loop;
        }
        // A coarse timer may fire early; the loop checks the deadline again.
        timer.start(int(qMax<qint64>(1, deadline.remainingTime())));
        loop.exec();
    }
}

void TcpCom::WakeWaiter()
{
    QMutexLocker locker(&mLock);
    WakeWaiterLocked();
}

// The caller must already hold mLock, which guards pWaitLoop.
void TcpCom::WakeWaiterLocked()
{
    // Queued: the loop belongs to the caller's thread and quits there.
    if (pWaitLoop)
        QMetaObject::invokeMethod(pWaitLoop, "quit", Qt::QueuedConnection);
}
