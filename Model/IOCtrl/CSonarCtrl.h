#ifndef CSONARCTRL_H
#define CSONARCTRL_H

#include "SonarBeamPacket.h"
#include "SonarCtrlTimings.h"
#include "WinchStatusPacket.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>

class QTcpSocket;

// The TCP link to one field device: type 2 the sonar head, type 1 the
// winch's cable counter. Each link is a thread of its own without an event
// loop: it sends its command, waits for the write (which is when received
// bytes are read and parsed), sleeps, and every heartbeat period reports
// whether the device said anything, reconnecting when it did not.
//
// The link lives on its own thread (its socket is created there with the
// link as parent), so it must not be given a parent of another thread.
//
// The GUI thread may call TStart, TPause, TContinue, TFinish, IsLinked,
// ThreadState, SetScanCommand and the copies of the last packets and the
// command; SetBeamHandler, SetTimings and Init are for before the first
// start.
class CSonarCtrl : public QThread
{
    Q_OBJECT
public:
    enum LinkType { WinchLink = 1, SonarLink = 2 };
    enum ThreadStateCode { Running = 0, Stopped = 1, Paused = 2 };

    // Called on the link thread for every accepted beam packet, in order;
    // a true result (a frame was completed for the operator to see) makes
    // the link emit StateChanged(). The document's frame assembly plugs in
    // here.
    using BeamHandler = std::function<bool(const SonarBeamPacket &)>;

    explicit CSonarCtrl(QObject *parent = nullptr);
    ~CSonarCtrl() override;

    void Init(int type, QString address, int port);
    void SetTimings(const SonarCtrlTimings &timings);
    SonarCtrlTimings Timings() const { return m_timings; }
    void SetBeamHandler(BeamHandler handler);

    void TStart();
    void TPause();
    void TContinue();
    void TFinish();
    int ThreadState() const { return m_nThreadState; }

    bool IsLinked() const { return m_bConnected; }

    // Bytes 8..14 of the scan command: scan on, range (mm), pulse width and
    // gain. A head older than 210512, or one not heard from yet, is
    // commanded 6100 mm at most.
    void SetScanCommand(bool scanOn, int scanRadius, int pulseWidth, int signalGain);
    QByteArray ScanCommand() const;
    // Commands written to the head since the scan range the command holds
    // now was first written, that write included; 0 while that range has
    // not reached the socket yet (after a change, before the first write,
    // after a reconnect). Beams are read only while a command is written,
    // so the beams read during the first write were sent before the head
    // had it, those of the second may still be, and from the third on all
    // were sent at that range by a head that takes a range within a cycle.
    int WritesOfHeldScanRange() const;
    QByteArray WinchCommand() const;
    SonarBeamPacket LastSonarPacket() const;
    WinchStatusPacket LastWinchPacket() const;
    // The head version of the last accepted beam packet, "000000" before one.
    QString HardVersion() const;

    void SetSpeedLevel(int level) { m_nSpeedLevel = level; }

    static int BcdToDec(unsigned char b);
    // A BCD angle: hundreds in the low nibble of the lowest byte (its high
    // nibble, when set, makes it negative), units in the next byte,
    // hundredths in the third.
    static float TranslateDirection(int raw);
    // An angle field of a beam packet: its four raw bytes, of which the low
    // 16 bits count, 32768 being 180 degrees.
    static float TranslateDirection(float raw);

signals:
    void StateChanged();
    void ConnectStateChanged();

public slots:
    void readyReadSlot();

protected:
    void run() override;

private:
    bool SendPacket();
    void ReLink();
    void WaitForConnection();
    void HeartTimeOut();
    void SetConnectState(bool connected);
    void SleepUnlessFinishing(int ms);
    void AcceptBeamPacket(const SonarBeamPacket &packet);
    void AcceptWinchPacket(const WinchStatusPacket &packet);
    void ReadMore(QByteArray &buf);
    void DropSocket();
    void CountScanRangeWritten();
    void ForgetScanRangeWritten();
    void WaitForRunToEnd();

    // Requests and state shared with the GUI thread.
    std::atomic<bool> m_bPause{false};
    std::atomic<bool> m_bFinish{true};
    std::atomic<int> m_nThreadState{Stopped};
    // Link thread only.
    QTcpSocket *m_pTcpSocket = nullptr;
    bool m_bReLink = true;
    std::atomic<bool> m_bConnected{false};
    int m_nRecvCount = 0;
    int m_nType = SonarLink;
    QString m_strIP;
    int m_nPort = 9125;
    QElapsedTimer m_tmHeart;
    char m_sendBuf[2048] = {};
    std::atomic<int> m_nSpeedLevel{0};
    QByteArray m_recvBuf;

    // Guarded by m_dataMutex: written by the link thread (packets) or the
    // GUI thread (command), read by the other.
    mutable std::mutex m_dataMutex;
    SonarBeamPacket m_sonarPacket;
    char m_scanCmd[17] = {};
    int m_nWrittenScanRadius = -1;  // mm, as last written to the head
    int m_nWritesOfScanRadius = 0;
    WinchStatusPacket m_winchPacket;
    char m_winchCmd[14] = {};

    SonarCtrlTimings m_timings;
    BeamHandler m_beamHandler;

    // Makes the decision to leave the loop and a restart request exclusive,
    // so a start that comes while the loop is ending is never lost.
    std::mutex m_startMutex;
    // Set last thing on the link thread, read after wait(): the hand-over of
    // everything the finished run touched, in a form ThreadSanitizer sees.
    std::atomic<bool> m_bRunEnded{true};
};

#endif
