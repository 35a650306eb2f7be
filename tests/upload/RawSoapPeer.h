#ifndef RAWSOAPPEER_H
#define RAWSOAPPEER_H

#include <QByteArray>
#include <QList>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <mutex>

// A plain TCP peer on 127.0.0.1 that records every HTTP request byte for
// byte and plays one scripted reaction. It runs on a thread of its own
// because the upload client blocks the thread that calls it.
class RawSoapPeer : public QThread
{
public:
    enum Reaction {
        Answer,   // read the request, send the scripted bytes, close
        Silent,   // read the request, then say nothing until the client leaves
        Trickle,  // read the request, send the scripted bytes in TricklePieces
                  // pieces TricklePauseMs apart, close
        HangUp    // close the connection at once, reading nothing
    };

    // 6 s in all: far longer than a limit of one or two seconds takes to
    // end it, even on a loaded machine.
    static const int TricklePieces = 30;
    static const int TricklePauseMs = 200;

    RawSoapPeer();
    ~RawSoapPeer() override;

    // Listens on an ephemeral port; returns it (0 when listening failed).
    quint16 Start();

    void SetReaction(Reaction reaction, const QByteArray &answer = QByteArray());
    QList<QByteArray> Requests() const;
    int Connections() const;

protected:
    void run() override;

private:
    void Serve(class QTcpSocket &socket);
    static QByteArray ReadRequest(QTcpSocket &socket);
    void Send(QTcpSocket &socket, const QByteArray &answer, bool trickle);

    // std::mutex and std::atomic rather than Qt's: ThreadSanitizer sees
    // these hand-overs, while Debian's Qt is not instrumented.
    mutable std::mutex m_Mutex;
    Reaction m_Reaction = Answer;
    QByteArray m_Answer;
    QList<QByteArray> m_Requests;
    int m_nConnections = 0;

    QSemaphore m_Listening;
    std::atomic<quint16> m_nPort{0};
    std::atomic<bool> m_bStop{false};
};

#endif // RAWSOAPPEER_H
