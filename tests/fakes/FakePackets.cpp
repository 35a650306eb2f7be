/*
 * Builds beam and winch packets byte for byte, as the sonar head and the winch send them, for the
 * fakes and tests. BeamPacket writes every field from BeamFields and lets a test replace the
 * length, the length field or the sample count with wrong values. PlainBeam and the fake sonar
 * head fill BeamFields and pass them to BeamPacket. AngleRaw turns degrees into the raw angle that
 * BeamFields carries.
 */
#include "FakePackets.h"

#include "SonarWire.h"

#include <cmath>

using namespace SonarWire;

namespace FakePackets {

QByteArray BeamPacket(const BeamFields &f)
{
    // A negative nLength means the natural size: the frame overhead plus every sample.
    const int length = f.nLength >= 0 ? f.nLength : BeamFrameOverhead + f.samples.size();
    // Zero-filled, so a length longer than the samples need leaves zero padding behind them.
    QByteArray bytes(length, '\0');
    char *p = bytes.data();
    p[0] = 'G';
    // The length field is the real length unless a test asks for a wrong one.
    WriteU32(p + 1, quint32(f.nLengthField >= 0 ? f.nLengthField : length));
    p[6] = char(f.nMustBeZero & 0xFF);
    p[7] = char(f.nMustBeZero >> 8);
    // The version is split into three decimal pairs: 210512 gives the bytes 21, 5 and 12.
    p[VersionOffset] = char(f.nHeadVersion / 10000);
    p[VersionOffset + 1] = char(f.nHeadVersion / 100 % 100);
    p[VersionOffset + 2] = char(f.nHeadVersion % 100);
    // The raw angle goes in the low 16 bits and nAngleHighBytes in the high 16 bits of the same
    // word.
    WriteU32(p + RollAngleOffset, quint32(f.nRollRaw) | quint32(f.nAngleHighBytes) << 16);
    WriteU32(p + DipAngleOffset, quint32(f.nDipRaw) | quint32(f.nAngleHighBytes) << 16);
    WriteI32(p + SampleIntervalOffset, f.nSampleInterval);
    WriteI32(p + BeamAngleOffset, f.nBeamAngle);
    WriteI32(p + BeamIndexOffset, f.nBeamIndex);
    WriteI32(p + BeamsPerTurnOffset, f.nBeamsPerTurn);
    // Samples that do not fit the length are cut. For example, with length = overhead + 10 and 50
    // samples, 10 are carried and the count field says 10.
    const int room = qMax(0, length - BeamFrameOverhead);
    const int carried = qMin(room, f.samples.size());
    WriteI32(p + SampleCountOffset, qint32(f.nSampleCountField >= 0 ? f.nSampleCountField : carried));
    std::copy(f.samples.constBegin(), f.samples.constBegin() + carried, p + BeamHeaderLength);
    p[length - 1] = 'E';
    return bytes;
}

QByteArray PlainBeam(int beamIndex, int sampleCount, int beamsPerTurn)
{
    BeamFields f;
    f.nBeamIndex = beamIndex;
    f.nBeamsPerTurn = beamsPerTurn;
    f.samples = QByteArray(sampleCount, char(0x10));
    return BeamPacket(f);
}

QByteArray WinchPacket(float counter, double latitudeDeg, double longitudeDeg)
{
    char p[WinchPacketLength] = {};
    p[0] = 'G';
    WriteU32(p + 1, quint32(WinchPacketLength));
    WriteF32(p + WinchCounterOffset, counter);
    WriteF64(p + WinchLatitudeOffset, latitudeDeg * WinchDegreeScale);
    WriteF64(p + WinchLongitudeOffset, longitudeDeg * WinchDegreeScale);
    p[WinchPacketLength - 1] = 'E';
    return QByteArray(p, WinchPacketLength);
}

// Maps degrees onto 0..65535 with 32768 for 180. For example, 90 gives 16384, and -90 becomes 270,
// which gives 49152. 360 wraps to 0.
quint16 AngleRaw(double degrees)
{
    double turns = std::fmod(degrees, 360.0);
    if (turns < 0)
        turns += 360.0;
    return quint16(std::lround(turns / 180.0 * 32768.0) & 0xFFFF);
}

} // namespace FakePackets
