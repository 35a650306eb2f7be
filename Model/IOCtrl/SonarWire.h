#ifndef SONARWIRE_H
#define SONARWIRE_H

#include <QByteArray>

#include <functional>

class SonarBeamPacket;
class WinchStatusPacket;

// The byte layouts the sonar head and the winch speak, and the two parsers
// over received bytes. Everything is little-endian. The parsers know no
// socket: the link feeds them, and tests feed them byte streams directly.
namespace SonarWire {

// Program to sonar head: 'S', u32 length 17, 3 zero bytes, scan on, i32
// range in mm, pulse width, gain, 0, 'E'.
constexpr int ScanCommandLength = 17;
constexpr int ScanOnOffset = 8;
constexpr int ScanRadiusOffset = 9;
constexpr int PulseWidthOffset = 13;
constexpr int SignalGainOffset = 14;
// Program to winch: 'S', u32 length 14, 8 zero bytes, 'E'.
constexpr int WinchCommandLength = 14;

// Sonar head to program: one beam per packet, 'G' ... 'E', 256 < L < 1070.
constexpr int BeamPacketMinExclusive = 256;
constexpr int BeamPacketMaxExclusive = 1070;
constexpr int BeamHeaderLength = 44;          // samples start here
constexpr int BeamFrameOverhead = 45;         // header plus the closing 'E'
constexpr int MaxSamplesPerPacket = BeamPacketMaxExclusive - 1 - BeamFrameOverhead;
constexpr int VersionOffset = 9;              // year, month, day as plain numbers
constexpr int RollAngleOffset = 12;
constexpr int DipAngleOffset = 16;
constexpr int SampleIntervalOffset = 24;
constexpr int BeamAngleOffset = 28;
constexpr int BeamIndexOffset = 32;
constexpr int BeamsPerTurnOffset = 36;
constexpr int SampleCountOffset = 40;
constexpr int MinBeamsPerTurn = 129;
constexpr int MaxBeamsPerTurn = 1023;

// Winch to program: exactly 32 bytes, 'G', u32 length 32, f32 counter at 10,
// f64 latitude and longitude (degrees x 100000) at 14 and 22, 'E' at 31.
constexpr int WinchPacketLength = 32;
constexpr int WinchCounterOffset = 10;
constexpr int WinchLatitudeOffset = 14;
constexpr int WinchLongitudeOffset = 22;
constexpr double WinchDegreeScale = 100000.0;

// Heads built before this date (YYMMDD) cannot scan further than 6100 mm.
constexpr int FullRangeHeadVersion = 210512;
constexpr int OldHeadMaxScanRadius = 6100;

using BeamPacketFn = std::function<void(const SonarBeamPacket &)>;
// Appends whatever else has arrived meanwhile to the buffer.
using RefillFn = std::function<void(QByteArray &)>;
using WinchPacketFn = std::function<void(const WinchStatusPacket &)>;

// Scans buf for beam packets, resynchronising byte by byte over anything
// that is not one, and calls onPacket for each accepted packet in order.
// After each accepted packet refill (when given) may grow buf. The scanned
// bytes are removed from buf; an incomplete packet stays at its head.
// Returns the number of bytes removed.
int ScanBeamPackets(QByteArray &buf, const BeamPacketFn &onPacket, const RefillFn &refill = {});

// Header tests of a complete candidate of the given length.
bool BeamHeaderValid(const char *packet, int length);

// Examines the first 32 bytes of one received winch chunk; the rest of the
// chunk does not count. Calls onPacket and returns true for a valid packet:
// framed right, and with a cable counter that is a finite number.
bool CheckWinchStatus(const QByteArray &chunk, const WinchPacketFn &onPacket);

// The range a head of this version is commanded to scan.
int CommandScanRadius(int scanRadius, int headVersion);
bool IsOldHead(int headVersion);

quint32 ReadU32(const char *p);
qint32 ReadI32(const char *p);
void WriteU32(char *p, quint32 value);
void WriteI32(char *p, qint32 value);
float ReadF32(const char *p);
void WriteF32(char *p, float value);
double ReadF64(const char *p);
void WriteF64(char *p, double value);

} // namespace SonarWire

#endif
