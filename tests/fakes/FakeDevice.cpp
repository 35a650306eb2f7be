/*
 * A localhost TCP server that plays a device for tests. Each client's bytes collect in an inbox
 * and are cut into fixed-length commands that begin with 'S', carry that length as a 32-bit value
 * and end with 'E'. Each command is logged under a mutex so other threads can read the log,
 * emitted as CommandReceived and passed to OnCommand. Replies through SendPacket can be dropped,
 * prefixed with random bytes, or split so their tail follows on a 15 ms timer. Connection counts
 * are kept under the same mutex.
 */
#include "FakeDevice.h"

#include "SonarWire.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <cstdio>

namespace {
// Whoever watches a fake by hand sees each line at once, even through a pipe.
template <typename... Args>
void Say(const char *format, Args... args)
{
    // Flushed after every line so a pipe does not hold output back.
    std::printf(format, args...);
    std::fflush(stdout);
}

// Long enough that the halves of a split packet go out in separate writes.
const int SplitFlushMs = 15;
}

FakeDevice::FakeDevice(int commandLength, const char *name, QObject *parent)
    : QObject(parent)
    , m_nCommandLength(commandLength)
    , m_name(name)
{
    // The timer is single-shot and restarted by each split send, so held-back tails go out 15 ms
    // after the latest one.
    connect(&m_server, &QTcpServer::newConnection, this, &FakeDevice::OnNewConnection);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(SplitFlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &FakeDevice::FlushHeldBack);
}

FakeDevice::~FakeDevice()
{
    CloseConnections();
}

bool FakeDevice::Listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 FakeDevice::Port() const
{
    return m_server.serverPort();
}

QString FakeDevice::Address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(Port());
}

// Works on a copy because abort() can emit disconnected at once, and OnDisconnected removes the
// socket from m_clients.
void FakeDevice::CloseConnections()
{
    const auto clients = m_clients;
    for (QTcpSocket *client : clients)
        client->abort();
}

// Returns a copy taken under the lock, so a caller on another thread gets a list that does not
// change.
QList<QByteArray> FakeDevice::Commands() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_commands;
}

int FakeDevice::CommandCount() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_commands.size();
}

QByteArray FakeDevice::LastCommand() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_commands.isEmpty() ? QByteArray() : m_commands.last();
}

void FakeDevice::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    m_commands.clear();
}

int FakeDevice::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_nConnections;
}

int FakeDevice::OpenConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_nOpenConnections;
}

void FakeDevice::OnNewConnection()
{
    // Takes every pending connection, since one signal can stand for several.
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        m_clients.append(client);
        {
            std::lock_guard<std::mutex> lock(m_logMutex);
            ++m_nConnections;
            ++m_nOpenConnections;
        }
        connect(client, &QTcpSocket::readyRead, this, [this, client] { OnReadyRead(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] { OnDisconnected(client); });
        if (m_bVerbose)
            Say("%s: connection from port %u\n", m_name, client->peerPort());
    }
}

void FakeDevice::OnDisconnected(QTcpSocket *client)
{
    // A socket already removed is not counted down twice.
    if (!m_clients.removeOne(client))
        return;
    m_inbox.remove(client);
    m_heldBack.remove(client);
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        --m_nOpenConnections;
    }
    if (m_bVerbose)
        Say("%s: connection closed\n", m_name);
    // deleteLater, because this runs from the socket's own signal.
    client->deleteLater();
}

void FakeDevice::OnReadyRead(QTcpSocket *client)
{
    m_inbox[client].append(client->readAll());
    TakeCommands(client);
}

// Scans one byte at a time until a framed command fits: with a stray byte in front, the first test
// fails, i moves by 1 and the next position matches. Skipped bytes are dropped; fewer than a
// command's length at the end stay for the next read.
void FakeDevice::TakeCommands(QTcpSocket *client)
{
    QByteArray &inbox = m_inbox[client];
    int i = 0;
    while (inbox.size() - i >= m_nCommandLength) {
        const char *p = inbox.constData() + i;
        const bool frame = p[0] == 'S' && SonarWire::ReadU32(p + 1) == quint32(m_nCommandLength)
            && p[m_nCommandLength - 1] == 'E';
        if (!frame) {
            ++i;
            continue;
        }
        const QByteArray command(p, m_nCommandLength);
        i += m_nCommandLength;
        {
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_commands.append(command);
        }
        if (m_bVerbose)
            Say("%s: command %s\n", m_name, command.toHex(' ').constData());
        emit CommandReceived(command);
        OnCommand(client, command);
        // OnCommand may close the client, and OnDisconnected then erases this inbox, so the
        // reference must not be used again.
        if (!m_clients.contains(client))
            return;
    }
    inbox.remove(0, i);
}

void FakeDevice::SendPacket(QTcpSocket *client, const QByteArray &packet)
{
    if (m_bSilent || client->state() != QAbstractSocket::ConnectedState)
        return;
    // A tail held back from the previous packet goes first so bytes keep their order.
    QByteArray out = m_heldBack.take(client);
    for (int k = 0; k < m_nGarbageBytes; ++k)
        out.append(char(m_random.bounded(256)));
    out.append(packet);
    if (m_bSplit) {
        // Half the packet is kept from the end: a 20-byte packet after 3 random bytes sends 13
        // bytes now and holds 10 back.
        const int keep = packet.size() / 2;
        m_heldBack.insert(client, out.right(keep));
        out.chop(keep);
        m_flushTimer.start();
    }
    client->write(out);
    client->flush();
}

void FakeDevice::FlushHeldBack()
{
    // Held tails belong only to connected clients, because OnDisconnected removes a socket's
    // entry.
    for (auto it = m_heldBack.begin(); it != m_heldBack.end(); ++it) {
        it.key()->write(it.value());
        it.key()->flush();
    }
    m_heldBack.clear();
}
