/*
 * Plays a sonar head that streams beam packets on a clock. A 10 ms timer calls Tick, which works
 * out from the elapsed time how many beams are due and sends each one through SendPacket to every
 * client. OnCommand keeps the scan flag and radius from the last scan command, and BeamPacket uses
 * that radius to have the SyntheticPipe shape each beam's samples.
 */
#include "FakeSonarHead.h"

#include "FakePackets.h"
#include "SonarWire.h"

#include <QTcpSocket>

namespace {
const int TickMs = 10;
// At most this many beams in one tick, so a stalled event loop does not
// make the head burst a backlog it would never have sent.
const int MaxBeamsPerTick = 100;
}

FakeSonarHead::FakeSonarHead(QObject *parent)
    : FakeDevice(SonarWire::ScanCommandLength, "sonar", parent)
{
    // Ticks start at construction: beams flow as soon as a station connects, because streaming
    // while the scan is off is the default.
    m_tickTimer.setInterval(TickMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &FakeSonarHead::Tick);
    m_tickTimer.start();
    m_clock.start();
}

// Restarts the beam order at beam 0 but keeps the clock running, so the pace does not jump.
void FakeSonarHead::SetTurn(const FakeTurn &turn)
{
    m_turn = turn;
    m_nNextBeam = 0;
}

// The frame is exactly ScanCommandLength bytes, because that length is handed to FakeDevice to cut
// frames, so both offsets fall inside it.
void FakeSonarHead::OnCommand(QTcpSocket *, const QByteArray &frame)
{
    m_bScanOn = frame.at(SonarWire::ScanOnOffset) != 0;
    m_nScanRadius = SonarWire::ReadI32(frame.constData() + SonarWire::ScanRadiusOffset);
}

QByteArray FakeSonarHead::BeamPacket(int beamIndex) const
{
    // A radius of 0 or less, as before any command arrives, falls back to the turn's default.
    const int range = m_nScanRadius > 0 ? m_nScanRadius : m_turn.nDefaultScanRadius;
    FakePackets::BeamFields f;
    f.nBeamIndex = beamIndex;
    f.nBeamsPerTurn = m_turn.nBeamsPerTurn;
    f.nHeadVersion = m_turn.nHeadVersion;
    f.nRollRaw = FakePackets::AngleRaw(m_turn.fRollDeg);
    f.nDipRaw = FakePackets::AngleRaw(m_turn.fDipDeg);
    f.nSampleInterval = m_turn.nSampleInterval;
    // Whole degrees, rounded down: beam 100 of 400 gives 90.
    f.nBeamAngle = m_turn.nBeamsPerTurn > 0 ? beamIndex * 360 / m_turn.nBeamsPerTurn : 0;
    f.samples = m_pipe.Samples(beamIndex, m_turn.nBeamsPerTurn, m_turn.nSamples, range, m_turn.fRollDeg);
    f.nSampleCountField = m_turn.nClaimedSampleCount;
    return FakePackets::BeamPacket(f);
}

void FakeSonarHead::Tick()
{
    // Beams owed since the start. For example, 400 per second after 1234 ms gives 493, which is
    // about 4 per 10 ms tick.
    const qint64 due = m_clock.elapsed() * m_turn.nBeamsPerSecond / 1000;
    const qint64 count = qMin<qint64>(due - m_nBeamsDue, MaxBeamsPerTick);
    // The due count moves on even when nothing is sent. Beams missed while the scan is off, or
    // beyond the per-tick cap, are dropped rather than sent later.
    m_nBeamsDue = due;
    if (!m_bScanOn && !m_turn.bStreamWhileScanOff)
        return;
    for (qint64 k = 0; k < count; ++k) {
        const QByteArray packet = BeamPacket(m_nNextBeam);
        for (QTcpSocket *client : Clients())
            SendPacket(client, packet);
        m_nNextBeam = m_turn.nBeamsPerTurn > 0 ? (m_nNextBeam + 1) % m_turn.nBeamsPerTurn : 0;
        ++m_nBeamsSent;
    }
}
