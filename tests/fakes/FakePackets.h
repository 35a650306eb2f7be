#ifndef FAKEPACKETS_H
#define FAKEPACKETS_H

#include <QByteArray>

// Byte-exact packets as the sonar head and the winch send them, for the
// fake devices, the parser tests and the benchmarks.
namespace FakePackets {

struct BeamFields
{
    int nBeamIndex = 0;
    int nBeamsPerTurn = 400;
    int nHeadVersion = 210512;     // YYMMDD
    quint16 nRollRaw = 0;          // 32768 = 180 degrees
    quint16 nDipRaw = 0;
    quint16 nAngleHighBytes = 0;   // bytes 14..15 and 18..19, which do not count
    quint16 nMustBeZero = 0;       // bytes 6..7
    qint32 nSampleInterval = 20;
    qint32 nBeamAngle = 0;
    QByteArray samples;
    int nLength = -1;              // -1: 45 + samples; otherwise samples are cut or zero-padded
    qint64 nLengthField = -1;      // -1: the real length
    qint64 nSampleCountField = -1; // -1: the number of samples carried
};

QByteArray BeamPacket(const BeamFields &fields);
// A beam with n samples of one value (never 'G' or 'E', so a scan cannot
// mistake a sample for a packet boundary).
QByteArray PlainBeam(int beamIndex, int sampleCount, int beamsPerTurn = 400);
QByteArray WinchPacket(float counter, double latitudeDeg, double longitudeDeg);
quint16 AngleRaw(double degrees);

} // namespace FakePackets

#endif
