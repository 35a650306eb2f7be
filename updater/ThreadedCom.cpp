/*
 * Shares one receive thread between both transports. The object moves to that thread on
 * construction, but the thread only starts in StartThread, and every socket action reaches it
 * through RunOnThread or PostToThread. Close clears bRunning, has the thread release its socket,
 * and then ends the thread's loop.
 */
#include "ThreadedCom.h"

#include <QDebug>
#include <QHostAddress>
#include <QSemaphore>
#include <QThread>

ThreadedCom::ThreadedCom(const QString &defaultHost, const QString &defaultPort)
    : strDefaultHost(defaultHost),
      strDefaultPort(defaultPort),
      strHost(defaultHost),
      strPort(defaultPort),
      pSemaphore(new QSemaphore(0)),
      pThread(new QThread)
{
    // Slots of the transport (the socket's signals) then run on the receive thread.
    moveToThread(pThread);
}

ThreadedCom::~ThreadedCom()
{
    // Derived destructors have closed; this only guards against a thread
    // outliving its QThread object, which would abort the program.
    pThread->quit();
    pThread->wait();
    delete pThread;
    delete pSemaphore;
}

bool ThreadedCom::Close()
{
    // Cleared first, so datagrams that still arrive during release are read and dropped rather
    // than buffered.
    bRunning = false;
    if (!pThread->isRunning())
        return true;
    RunOnThread([this]() { ReleaseSocket(); });
    pThread->quit();
    // A thread that overruns the wait only draws a warning; Close still returns true.
    if (!pThread->wait(nCloseWaitMs))
        qWarning() << "receive thread did not end within" << nCloseWaitMs << "ms";
    return true;
}

int ThreadedCom::Reserved1(quint32)
{
    return 0;
}

void ThreadedCom::Reserved2(quint32) {}

void ThreadedCom::SetCloseWait(int ms)
{
    nCloseWaitMs = ms;
}

bool ThreadedCom::TakePeer(const char *host, const char *port, QHostAddress &address, quint16 &portNumber)
{
    // A null host or port keeps the stored text, so Connect(nullptr, nullptr) reuses the last
    // peer.
    if (host)
        strHost = QString::fromLatin1(host);
    if (port)
        strPort = QString::fromLatin1(port);
    bool portIsNumber = false;
    const uint value = strPort.toUInt(&portIsNumber, 10);
    address = QHostAddress(strHost);
    portNumber = quint16(value);
    // QHostAddress parses only numeric text, so a host name gives a null address; port "70000"
    // converts but fails the range check.
    return !address.isNull() && portIsNumber && value <= 65535;
}

void ThreadedCom::StartThread()
{
    if (!pThread->isRunning())
        pThread->start();
}

bool ThreadedCom::ThreadRunning() const
{
    return pThread->isRunning();
}

bool ThreadedCom::RunOnThread(const std::function<void()> &fn)
{
    if (!pThread->isRunning())
        return false;
    // Must not be called from the receive thread itself, whose busy loop could never run the
    // blocking call.
    return QMetaObject::invokeMethod(this, fn, Qt::BlockingQueuedConnection);
}

void ThreadedCom::PostToThread(const std::function<void()> &fn)
{
    if (pThread->isRunning())
        QMetaObject::invokeMethod(this, fn, Qt::QueuedConnection);
}
