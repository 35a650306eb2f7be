#include "SonarWire.h"

#include "SonarBeamPacket.h"
#include "WinchStatusPacket.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace SonarWire {

quint32 ReadU32(const char *p) { return qFromLittleEndian<quint32>(p); }
qint32 ReadI32(const char *p) { return qFromLittleEndian<qint32>(p); }
void WriteU32(char *p, quint32 value) { qToLittleEndian<quint32>(value, p); }
void WriteI32(char *p, qint32 value) { qToLittleEndian<qint32>(value, p); }

namespace {

// Floats travel as their little-endian IEEE bit patterns.
template <typename Float, typename Bits>
Float ReadFloat(const char *p)
{
    const Bits bits = qFromLittleEndian<Bits>(p);
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename Float, typename Bits>
void WriteFloat(char *p, Float value)
{
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<Bits>(bits, p);
}

} // namespace

float ReadF32(const char *p) { return ReadFloat<float, quint32>(p); }
void WriteF32(char *p, float value) { WriteFloat<float, quint32>(p, value); }
double ReadF64(const char *p) { return ReadFloat<double, quint64>(p); }
void WriteF64(char *p, double value) { WriteFloat<double, quint64>(p, value); }

bool BeamHeaderValid(const char *p, int length)
{
    const qint32 beamsPerTurn = ReadI32(p + BeamsPerTurnOffset);
    return p[0] == 'G'
        && qFromLittleEndian<quint16>(p + 6) == 0
        && ReadU32(p + 1) == quint32(length)
        && ReadI32(p + BeamIndexOffset) >= 0
        && beamsPerTurn >= MinBeamsPerTurn && beamsPerTurn <= MaxBeamsPerTurn;
}

namespace {

// A length field only counts as a packet length inside the open interval;
// the closed interval is what may still hold the scan while it is incomplete.
bool LengthInOpenRange(qint64 length)
{
    return length > BeamPacketMinExclusive && length < BeamPacketMaxExclusive;
}

bool LengthInClosedRange(qint64 length)
{
    return length >= BeamPacketMinExclusive && length <= BeamPacketMaxExclusive;
}

} // namespace

int ScanBeamPackets(QByteArray &buf, const BeamPacketFn &onPacket, const RefillFn &refill)
{
    qint64 n = buf.size();
    if (n < BeamPacketMinExclusive)
        return 0;
    qint64 i = 0;
    while (i < n - BeamPacketMinExclusive) {
        const char *p = buf.constData();
        // i < n - 256 leaves room for the length field.
        const qint64 length = ReadU32(p + i + 1);
        const bool startsWithG = p[i] == 'G';
        const bool candidate = startsWithG && LengthInOpenRange(length) && i + length <= n
            && p[i + length - 1] == 'E';
        if (candidate) {
            if (!BeamHeaderValid(p + i, int(length))) {
                ++i;
            } else {
                onPacket(SonarBeamPacket::FromAccepted(p + i, int(length)));
                i += length;
                if (refill) {
                    refill(buf);
                    n = buf.size();
                }
            }
        } else if (!(startsWithG && LengthInClosedRange(length) && i + length > n)) {
            ++i;
        }
        // The stop test measures with this pass's length: after an accepted
        // packet it holds back a following shorter one until the next
        // arrival. A length read from garbage says nothing about the packet
        // that may follow; trusting it would hold every packet behind a stray
        // byte until the next arrival, and a noisy line would fall behind
        // without end.
        if (i < n && buf.at(int(i)) == 'G' && LengthInClosedRange(length) && n - length < i)
            break;
    }
    buf.remove(0, int(i));
    return int(i);
}

bool CheckWinchStatus(const QByteArray &chunk, const WinchPacketFn &onPacket)
{
    if (chunk.size() < WinchPacketLength)
        return false;
    const char *p = chunk.constData();
    if (p[0] != 'G' || p[WinchPacketLength - 1] != 'E' || ReadU32(p + 1) != quint32(WinchPacketLength))
        return false;
    // A counter that is no number would carry into the distance shown and
    // into every frame recorded; the distance keeps its last value instead.
    if (!std::isfinite(ReadF32(p + WinchCounterOffset)))
        return false;
    onPacket(WinchStatusPacket::FromAccepted(p));
    return true;
}

bool IsOldHead(int headVersion)
{
    return headVersion < FullRangeHeadVersion;
}

int CommandScanRadius(int scanRadius, int headVersion)
{
    if (IsOldHead(headVersion) && scanRadius > OldHeadMaxScanRadius)
        return OldHeadMaxScanRadius;
    return scanRadius;
}

} // namespace SonarWire
