/*
 * Binds a datagram socket on the receive thread and keeps only the newest arrival. Udp_ReadyRead
 * overwrites recvMsg under mLock and releases at most one semaphore permit, and GetPacket takes
 * that permit and copies the buffer. Sends are queued to the thread and return at once, once the
 * destination is parsed from the message's address text. Arrivals count only after Connect sets
 * bRunning.
 */
#include "UdpCom.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSemaphore>
#include <QUdpSocket>

UdpCom::UdpCom(const QString &host, const QString &port) : ThreadedCom(host, port) {}

UdpCom::~UdpCom()
{
    Close();
}

bool UdpCom::IsOpen()
{
    // Stays false when the receive thread is not running, because RunOnThread then skips the
    // lambda.
    bool open = false;
    // A bound datagram socket is the open state of this transport.
    RunOnThread([this, &open]() { open = pSocket && pSocket->state() == QAbstractSocket::BoundState; });
    return open;
}

bool UdpCom::Connect(const char *host, const char *port)
{
    QHostAddress address;
    quint16 nPort = 0;
    if (!TakePeer(host, port, address, nPort))
        return false;

    bool bound = false;
    StartThread();
    RunOnThread([this, address, nPort, &bound]() {
        EnsureSocket();
        // A socket that is already bound counts as success, so a repeated Connect keeps its
        // binding.
        bound = pSocket->state() == QAbstractSocket::BoundState
            || pSocket->bind(address, nPort);
    });
    if (!bound) {
        Close();
        return false;
    }
    bRunning = true;
    return true;
}

int UdpCom::GetPacket(ComMessage &msg, int ms)
{
    if (ms == -1)
        ms = nTimeout;
    if (pSemaphore->tryAcquire(1, ms)) {
        {
            QMutexLocker locker(&mLock);
            // Only the newest datagram is copied; any that arrived before it are gone.
            msg.byteData = recvMsg.byteData;
        }
        qDebug() << "UdpCom::GetPacket() recv data!";
        return 0;
    }
    qDebug() << "UdpCom::GetPacket() recv timeout!";
    return -1;
}

void UdpCom::PutPacket(ComMessage &msg)
{
    QHostAddress host;
    quint16 port = 0;
    if (!ParseDestination(msg.strAddress, host, port))
        return;
    const QByteArray data = msg.byteData;
    StartThread();
    PostToThread([this, data, host, port]() {
        EnsureSocket();
        // Runs later on the receive thread; PutPacket has already returned and never sees a send
        // failure.
        pSocket->writeDatagram(data, host, port);
    });
}

quint16 UdpCom::BoundPort()
{
    quint16 port = 0;
    RunOnThread([this, &port]() { port = pSocket ? pSocket->localPort() : 0; });
    return port;
}

bool UdpCom::ParseDestination(const QString &text, QHostAddress &host, quint16 &port)
{
    const int first = text.indexOf(QLatin1Char('.'));
    const int last = text.lastIndexOf(QLatin1Char('.'));
    if (first < 0 || last <= first || text.left(first) != QLatin1String("UDP"))
        return false;
    host = QHostAddress(text.mid(first + 1, last - first - 1));
    bool portIsNumber = false;
    const uint value = text.mid(last + 1).toUInt(&portIsNumber, 10);
    if (host.isNull() || !portIsNumber || value == 0 || value > 65535)
        return false;
    port = quint16(value);
    return true;
}

void UdpCom::Udp_ReadyRead()
{
    while (pSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = pSocket->receiveDatagram();
        // Datagrams that arrive before Connect succeeds or after Close are still read, so they are
        // not left queued.
        if (!bRunning)
            continue;
        {
            QMutexLocker locker(&mLock);
            recvMsg.byteData = datagram.data();
        }
        // Only this thread releases, so at most one permit exists and it
        // stands for the newest datagram.
        if (pSemaphore->available() == 0)
            pSemaphore->release();
        else
            qDebug() << "E> UdpCom::Udp_ReadyRead() sem not zero!";
    }
}

void UdpCom::ReleaseSocket()
{
    if (pSocket) {
        pSocket->abort();
        delete pSocket;
        pSocket = nullptr;
    }
}

void UdpCom::EnsureSocket()
{
    if (pSocket)
        return;
    pSocket = new QUdpSocket;
    // Created inside receive-thread lambdas, so the socket lives on that thread and readyRead
    // calls Udp_ReadyRead there.
    connect(pSocket, &QUdpSocket::readyRead, this, &UdpCom::Udp_ReadyRead);
}
