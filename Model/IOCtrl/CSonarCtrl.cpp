#include "CSonarCtrl.h"

#include "DeviceAddress.h"
#include "SonarWire.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTcpSocket>

#include <cstring>

using namespace SonarWire;

namespace {
// Sleeps and waits are cut into slices this long so that an end request is
// seen promptly (callers wait at most 1000 ms for a link to end).
const int WaitSliceMs = 20;

void FillFrame(char *frame, int length)
{
    frame[0] = 'S';
    WriteU32(frame + 1, quint32(length));
    frame[length - 1] = 'E';
}
} // namespace

CSonarCtrl::CSonarCtrl(QObject *parent)
    : QThread(parent)
{
    m_strIP = DeviceAddress::SonarHead().strHost;
    m_tmHeart.start();
    FillFrame(m_scanCmd, ScanCommandLength);
    FillFrame(m_winchCmd, WinchCommandLength);
    // The socket is created on the link thread with the link as its parent,
    // so the link itself must belong to that thread.
    moveToThread(this);
}

CSonarCtrl::~CSonarCtrl()
{
    // A QThread destroyed while running aborts the program; the link's
    // waits are sliced, so this returns within about one write wait.
    TFinish();
    WaitForRunToEnd();
}

void CSonarCtrl::Init(int type, QString address, int port)
{
    m_nType = type;
    m_strIP = std::move(address);
    m_nPort = port;
}

void CSonarCtrl::SetTimings(const SonarCtrlTimings &timings)
{
    m_timings = timings;
}

void CSonarCtrl::SetBeamHandler(BeamHandler handler)
{
    m_beamHandler = std::move(handler);
}

void CSonarCtrl::TStart()
{
    std::lock_guard<std::mutex> lock(m_startMutex);
    if (m_nThreadState == Stopped) {
        // The loop has ended (or never ran); let run() return, then go again.
        WaitForRunToEnd();
        m_bPause = false;
        m_bFinish = false;
        m_nThreadState = Running;
        m_bRunEnded.store(false, std::memory_order_relaxed);
        start();
    } else if (m_nThreadState == Paused) {
        TContinue();
        m_bFinish = false;
    } else {
        // Still in its loop, perhaps asked to end and not there yet: taking
        // the request back keeps it going instead of losing this start.
        m_bFinish = false;
    }
}

void CSonarCtrl::TPause()
{
    m_bPause = true;
}

void CSonarCtrl::TContinue()
{
    m_bPause = false;
}

void CSonarCtrl::TFinish()
{
    m_bPause = false;
    m_bFinish = true;
}

void CSonarCtrl::WaitForRunToEnd()
{
    wait();
    m_bRunEnded.load(std::memory_order_acquire);
}

void CSonarCtrl::run()
{
    for (;;) {
        while (m_bPause && !m_bFinish) {
            msleep(unsigned(m_timings.nPauseSleepMs));
            m_nThreadState = Paused;
        }
        {
            std::lock_guard<std::mutex> lock(m_startMutex);
            if (m_bFinish) {
                m_nThreadState = Stopped;
                break;
            }
            m_nThreadState = Running;
        }
        SendPacket();
        SleepUnlessFinishing(m_timings.nCycleMs);
        if (m_tmHeart.elapsed() > m_timings.nHeartbeatMs) {
            m_tmHeart.restart();
            HeartTimeOut();
        }
    }
    DropSocket();
    m_bRunEnded.store(true, std::memory_order_release);
}

void CSonarCtrl::SleepUnlessFinishing(int ms)
{
    QElapsedTimer slept;
    slept.start();
    while (!m_bFinish) {
        const qint64 left = ms - slept.elapsed();
        if (left <= 0)
            break;
        msleep(unsigned(qMin<qint64>(left, WaitSliceMs)));
    }
}

void CSonarCtrl::DropSocket()
{
    // The socket belongs to this thread; it goes with the run that made it,
    // and the next start connects afresh.
    delete m_pTcpSocket;
    m_pTcpSocket = nullptr;
    m_recvBuf.clear();
}

bool CSonarCtrl::SendPacket()
{
    if (!m_pTcpSocket) {
        ReLink();
        // That was the reconnect a pending request asks for; doing it again
        // next cycle would only drop the connection just made.
        m_bReLink = false;
        return false;
    }
    if (m_bReLink) {
        m_bReLink = false;
        ReLink();
    }
    int length = 0;
    if (m_nType == SonarLink) {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        std::memcpy(m_sendBuf, m_scanCmd, ScanCommandLength);
        length = ScanCommandLength;
    } else if (m_nType == WinchLink) {
        std::memcpy(m_sendBuf, m_winchCmd, WinchCommandLength);
        length = WinchCommandLength;
    } else {
        return false;
    }
    if (m_pTcpSocket && m_pTcpSocket->isWritable()
        && m_pTcpSocket->state() == QAbstractSocket::ConnectedState) {
        m_pTcpSocket->write(m_sendBuf, length);
        if (m_nType == SonarLink)
            CountScanRangeWritten();
        // Received bytes are read, and readyReadSlot runs, during this wait.
        m_pTcpSocket->waitForBytesWritten(m_timings.nWriteWaitMs);
        return true;
    }
    return false;
}

void CSonarCtrl::CountScanRangeWritten()
{
    const int written = ReadI32(m_sendBuf + ScanRadiusOffset);
    std::lock_guard<std::mutex> lock(m_dataMutex);
    if (written != m_nWrittenScanRadius) {
        m_nWrittenScanRadius = written;
        m_nWritesOfScanRadius = 0;
    }
    ++m_nWritesOfScanRadius;
}

void CSonarCtrl::ForgetScanRangeWritten()
{
    // A head reached anew may have started over from a range of its own.
    std::lock_guard<std::mutex> lock(m_dataMutex);
    m_nWrittenScanRadius = -1;
    m_nWritesOfScanRadius = 0;
}

int CSonarCtrl::WritesOfHeldScanRange() const
{
    std::lock_guard<std::mutex> lock(m_dataMutex);
    return ReadI32(m_scanCmd + ScanRadiusOffset) == m_nWrittenScanRadius ? m_nWritesOfScanRadius : 0;
}

void CSonarCtrl::ReLink()
{
    if (!m_pTcpSocket)
        m_pTcpSocket = new QTcpSocket(this);
    disconnect(m_pTcpSocket, &QTcpSocket::readyRead, this, &CSonarCtrl::readyReadSlot);
    m_pTcpSocket->disconnect();
    if (m_strIP.isEmpty())
        return;
    // A device that went silent may keep its connection open; reconnecting
    // means dropping it, and with it the bytes of a packet it will never end.
    m_pTcpSocket->abort();
    m_recvBuf.clear();
    ForgetScanRangeWritten();
    connect(m_pTcpSocket, &QTcpSocket::readyRead, this, &CSonarCtrl::readyReadSlot);
    qDebug() << " [Sub]ReLink IP:" << m_strIP;
    m_pTcpSocket->connectToHost(m_strIP, quint16(m_nPort), QIODevice::ReadWrite);
    WaitForConnection();
}

void CSonarCtrl::WaitForConnection()
{
    // QAbstractSocket::waitForConnected cannot be cut short, and an attempt
    // that times out is abandoned; so the connection is driven here in
    // slices, which an end request interrupts.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const auto state = m_pTcpSocket->state();
        if (state != QAbstractSocket::HostLookupState && state != QAbstractSocket::ConnectingState)
            return;
        if (m_bFinish || waited.elapsed() >= m_timings.nConnectWaitMs)
            break;
        msleep(WaitSliceMs);
    }
    m_pTcpSocket->abort();
}

void CSonarCtrl::HeartTimeOut()
{
    if (m_nRecvCount < 1) {
        SetConnectState(false);
        if (m_pTcpSocket)
            ReLink();
    } else {
        SetConnectState(true);
    }
    m_nRecvCount = 0;
}

void CSonarCtrl::SetConnectState(bool connected)
{
    m_bConnected = connected;
    emit ConnectStateChanged();
}

void CSonarCtrl::readyReadSlot()
{
    if (!m_pTcpSocket) {
        qDebug() << "readyReadSlot E:tcpSocket is NULL";
        return;
    }
    if (!m_pTcpSocket->isReadable()) {
        qDebug() << "readyReadSlot E:isUnReadable";
        return;
    }
    if (m_pTcpSocket->bytesAvailable() <= 0)
        return;
    const QByteArray chunk = m_pTcpSocket->readAll();
    m_nRecvCount += chunk.size();
    if (chunk.isEmpty()) {
        qDebug() << "readyReadSlot E:RecvBuf is NULL";
        return;
    }
    if (m_nType == SonarLink) {
        m_recvBuf.append(chunk);
        ScanBeamPackets(
            m_recvBuf, [this](const SonarBeamPacket &packet) { AcceptBeamPacket(packet); },
            [this](QByteArray &buf) { ReadMore(buf); });
    } else if (m_nType == WinchLink) {
        CheckWinchStatus(chunk, [this](const WinchStatusPacket &packet) { AcceptWinchPacket(packet); });
    }
}

void CSonarCtrl::ReadMore(QByteArray &buf)
{
    if (!m_pTcpSocket || !m_pTcpSocket->isReadable() || m_pTcpSocket->bytesAvailable() <= 0)
        return;
    const QByteArray more = m_pTcpSocket->readAll();
    m_nRecvCount += more.size();
    buf.append(more);
}

void CSonarCtrl::AcceptBeamPacket(const SonarBeamPacket &packet)
{
    {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        m_sonarPacket = packet;
    }
    if (m_beamHandler && m_beamHandler(packet))
        emit StateChanged();
}

void CSonarCtrl::AcceptWinchPacket(const WinchStatusPacket &packet)
{
    {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        m_winchPacket = packet;
    }
    qDebug() << "------------------------------";
    qDebug() << "<WINCH> fDistance:" << packet.Counter() << " fWellLongitude:" << packet.Longitude()
             << " fWellLatitude:" << packet.Latitude();
    emit StateChanged();
}

void CSonarCtrl::SetScanCommand(bool scanOn, int scanRadius, int pulseWidth, int signalGain)
{
    std::lock_guard<std::mutex> lock(m_dataMutex);
    m_scanCmd[ScanOnOffset] = scanOn ? 1 : 0;
    WriteI32(m_scanCmd + ScanRadiusOffset, CommandScanRadius(scanRadius, m_sonarPacket.HeadVersion()));
    m_scanCmd[PulseWidthOffset] = char(pulseWidth & 0xFF);
    m_scanCmd[SignalGainOffset] = char(signalGain & 0xFF);
}

QByteArray CSonarCtrl::ScanCommand() const
{
    std::lock_guard<std::mutex> lock(m_dataMutex);
    return QByteArray(m_scanCmd, ScanCommandLength);
}

QByteArray CSonarCtrl::WinchCommand() const
{
    return QByteArray(m_winchCmd, WinchCommandLength);
}

SonarBeamPacket CSonarCtrl::LastSonarPacket() const
{
    std::lock_guard<std::mutex> lock(m_dataMutex);
    return m_sonarPacket;
}

WinchStatusPacket CSonarCtrl::LastWinchPacket() const
{
    std::lock_guard<std::mutex> lock(m_dataMutex);
    return m_winchPacket;
}

QString CSonarCtrl::HardVersion() const
{
    std::lock_guard<std::mutex> lock(m_dataMutex);
    return m_sonarPacket.HardVersionText();
}

int CSonarCtrl::BcdToDec(unsigned char b)
{
    return (b >> 4) * 10 + (b & 0x0F);
}

float CSonarCtrl::TranslateDirection(int raw)
{
    const auto b0 = static_cast<unsigned char>(raw & 0xFF);
    const auto b1 = static_cast<unsigned char>((raw >> 8) & 0xFF);
    const auto b2 = static_cast<unsigned char>((raw >> 16) & 0xFF);
    const float sign = (b0 & 0xF0) ? -1.0f : 1.0f;
    float value = float(BcdToDec(b0 & 0x0F) * 100);
    value += float(BcdToDec(b1));
    value += float(BcdToDec(b2) / 100.0);
    return sign * value;
}

float CSonarCtrl::TranslateDirection(float raw)
{
    quint32 bits;
    std::memcpy(&bits, &raw, sizeof bits);
    return float((bits & 0xFFFF) / 32768.0 * 180.0);
}
