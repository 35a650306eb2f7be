#ifndef FAKESONARHEAD_H
#define FAKESONARHEAD_H

#include "FakeDevice.h"
#include "FakeTurn.h"
#include "SyntheticPipe.h"

#include <QElapsedTimer>
#include <QTimer>

// A sonar head on 127.0.0.1: takes the 17-byte scan command, and streams
// beam packets of the configured turn to every connected station, echoing
// the pipe of Pipe() at the range the last command asked for.
class FakeSonarHead : public FakeDevice
{
    Q_OBJECT
public:
    explicit FakeSonarHead(QObject *parent = nullptr);

    void SetTurn(const FakeTurn &turn);
    const FakeTurn &Turn() const { return m_turn; }
    SyntheticPipe &Pipe() { return m_pipe; }

    bool ScanOn() const { return m_bScanOn; }
    int ScanRadius() const { return m_nScanRadius; }
    qint64 BeamsSent() const { return m_nBeamsSent; }
    // The packet for beam i of the turn, as it would be sent now.
    QByteArray BeamPacket(int beamIndex) const;

protected:
    void OnCommand(QTcpSocket *client, const QByteArray &frame) override;

private:
    void Tick();

    FakeTurn m_turn;
    SyntheticPipe m_pipe;
    QTimer m_tickTimer;
    QElapsedTimer m_clock;
    qint64 m_nBeamsDue = 0;
    qint64 m_nBeamsSent = 0;
    int m_nNextBeam = 0;
    bool m_bScanOn = false;
    int m_nScanRadius = 0;
};

#endif
