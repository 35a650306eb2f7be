/*
 * Plays one scripted reaction to every connection on a loopback port, on its own thread, and
 * records the raw bytes of each request it reads. Start launches run and blocks on the semaphore
 * until run has either bound a port or failed, so the port it returns is final. run accepts
 * connections one after another and hands each one to Serve. Serve takes a snapshot of the
 * reaction, then answers, trickles, stays silent or aborts. SetReaction, Requests and Connections
 * share the mutex with Serve. The destructor raises the stop flag and waits for run to return.
 */
#include "RawSoapPeer.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// Each wait is bounded by PollMs, so the stop flag is seen at least that often. RequestWaitMs caps
// both reading a request and flushing each write.
const int PollMs = 50;
const int RequestWaitMs = 5000;
}

RawSoapPeer::RawSoapPeer() = default;

RawSoapPeer::~RawSoapPeer()
{
    m_bStop = true;
    wait();
}

quint16 RawSoapPeer::Start()
{
    start();
    // run releases this exactly once, after listen has succeeded or failed.
    m_Listening.acquire();
    return m_nPort;
}

void RawSoapPeer::SetReaction(Reaction reaction, const QByteArray &answer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Reaction = reaction;
    m_Answer = answer;
}

QList<QByteArray> RawSoapPeer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

int RawSoapPeer::Connections() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_nConnections;
}

void RawSoapPeer::run()
{
    QTcpServer server;
    if (server.listen(QHostAddress::LocalHost, 0))
        m_nPort = server.serverPort();
    // The semaphore is released before the failure return as well; otherwise Start would block
    // forever.
    m_Listening.release();
    if (m_nPort == 0)
        return;

    while (!m_bStop) {
        if (!server.waitForNewConnection(PollMs))
            continue;
        // Connections are served one at a time on this thread, so a second client waits until
        // Serve returns.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            Serve(*socket);
            delete socket;
        }
    }
}

void RawSoapPeer::Serve(QTcpSocket &socket)
{
    // The reaction and answer are copied under the lock, so a SetReaction made during serving only
    // affects later connections.
    Reaction reaction;
    QByteArray answer;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_nConnections;
        reaction = m_Reaction;
        answer = m_Answer;
    }
    // A HangUp connection is counted, but it records no request, because nothing is read.
    if (reaction == HangUp) {
        socket.abort();
        return;
    }

    const QByteArray request = ReadRequest(socket);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.append(request);
    }

    if (reaction == Answer || reaction == Trickle) {
        Send(socket, answer, reaction == Trickle);
        return;
    }
    // Silent: hold the connection open until the client gives up on it.
    while (!m_bStop && socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForReadyRead(PollMs);
}

void RawSoapPeer::Send(QTcpSocket &socket, const QByteArray &answer, bool trickle)
{
    // Example: a 600-byte answer trickled in 30 pieces gives (600 + 29) / 30 = 20 bytes per piece,
    // one piece every 200 ms. Untrickled, the whole answer is one piece.
    const int nPieces = trickle ? TricklePieces : 1;
    const int nPieceSize = (answer.size() + nPieces - 1) / nPieces;
    for (int nAt = 0; nAt < answer.size(); nAt += nPieceSize) {
        if (nAt > 0) {
            // Waiting on the socket notices a client that gave up.
            QDeadlineTimer pause(TricklePauseMs);
            while (!pause.hasExpired() && socket.state() == QAbstractSocket::ConnectedState)
                socket.waitForReadyRead(int(pause.remainingTime()));
        }
        // If the peer is stopping or the client has left, the rest of the answer is dropped.
        if (m_bStop || socket.state() != QAbstractSocket::ConnectedState)
            return;
        socket.write(answer.mid(nAt, nPieceSize));
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(RequestWaitMs)) {
        }
    }
    // Closing the connection marks the end of the answer, which agrees with the Connection: close
    // header that the tests build.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(RequestWaitMs);
}

// One HTTP request: the header up to the blank line, then as many body
// bytes as its Content-Length announces.
QByteArray RawSoapPeer::ReadRequest(QTcpSocket &socket)
{
    QByteArray data;
    QDeadlineTimer deadline(RequestWaitMs);
    qsizetype nExpected = -1;
    while (!deadline.hasExpired()) {
        // Keeps waiting in PollMs steps while connected. Once the client has closed, the read ends
        // with whatever arrived.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(PollMs)) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        data += socket.readAll();
        const int nHeaderEnd = data.indexOf("\r\n\r\n");
        // The expected length is worked out once, when the blank line first shows up. For example,
        // a header ending at 100 with Content-Length 250 gives 100 + 4 + 250 = 354 bytes. Without
        // that header, the request ends at the blank line.
        if (nExpected < 0 && nHeaderEnd >= 0) {
            nExpected = nHeaderEnd + 4;
            for (const QByteArray &line : data.left(nHeaderEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    nExpected += line.mid(15).trimmed().toLongLong();
            }
        }
        if (nExpected >= 0 && data.size() >= nExpected)
            break;
    }
    return data;
}
