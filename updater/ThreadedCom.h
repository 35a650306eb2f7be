#pragma once

#include "ComMessage.h"
#include "ICom.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

class QHostAddress;
class QSemaphore;
class QThread;

// What both transports share: a receive thread with its own event loop that
// owns the socket, and a receive buffer handed over under a lock.
//
// Qt sockets may only be used from the thread they live in, so every socket
// call (connect, bind, write, read, close) runs on the receive thread; the
// caller's thread only posts work there and reads the buffer.
class ThreadedCom : public ICom
{
    Q_OBJECT
public:
    ThreadedCom(const QString &defaultHost, const QString &defaultPort);
    ~ThreadedCom() override;

    bool Close() override;
    int Reserved1(quint32 value) override;
    void Reserved2(quint32 value) override;

    // How long Close waits for the receive thread to end.
    void SetCloseWait(int ms);

protected:
    // Stores a given host or port text and reads back the stored pair: a
    // numeric address (the head is never looked up by name) and a decimal
    // port. False when either is unusable; port 0 passes.
    bool TakePeer(const char *host, const char *port, QHostAddress &address, quint16 &portNumber);
    void StartThread();
    bool ThreadRunning() const;
    // Runs fn on the receive thread and returns once it has run; false when
    // the thread is not running and fn did not run.
    bool RunOnThread(const std::function<void()> &fn);
    // Queues fn for the receive thread in call order; dropped when the
    // thread is not running.
    void PostToThread(const std::function<void()> &fn);
    // Closes and deletes the socket; called on the receive thread.
    virtual void ReleaseSocket() = 0;

    QString strDefaultHost;
    QString strDefaultPort;
    QString strHost;
    QString strPort;
    QSemaphore *pSemaphore;
    ComMessage recvMsg; // guarded by mLock
    QThread *pThread;
    std::atomic_bool bRunning{false};
    QMutex mLock;

private:
    int nCloseWaitMs = 2000;
};
