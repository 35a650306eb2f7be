/*
 * Keeps one beam packet as a fixed 1070-byte copy. FromAccepted copies the bytes and rewrites both
 * angle fields in place through CSonarCtrl::TranslateDirection. It also caps the sample count.
 * Every accessor then decodes its field little-endian at a SonarWire offset from that copy. Bytes
 * beyond the packet's length stay zero.
 */
#include "SonarBeamPacket.h"

#include "CSonarCtrl.h"
#include "SonarWire.h"

using namespace SonarWire;

#include <algorithm>

SonarBeamPacket::SonarBeamPacket() = default;

SonarBeamPacket SonarBeamPacket::FromAccepted(const char *bytes, int length)
{
    SonarBeamPacket packet;
    // Clamps the length to 0..1070, so the copy never runs past the array.
    packet.m_nLength = qBound(0, length, int(packet.m_bytes.size()));
    std::copy(bytes, bytes + packet.m_nLength, packet.m_bytes.begin());
    char *p = packet.m_bytes.data();
    for (int offset : {RollAngleOffset, DipAngleOffset})
        WriteF32(p + offset, CSonarCtrl::TranslateDirection(ReadF32(p + offset)));
    // A head that announces more samples than its packet carries must not
    // make anyone read past the packet's end.
    const qint32 room = packet.m_nLength - BeamFrameOverhead;
    // With a 300-byte packet, room is 300 - 45 = 255. A declared count of 400 is written back as
    // 255, and a count of 200 stays 200.
    if (ReadI32(p + SampleCountOffset) > room)
        WriteI32(p + SampleCountOffset, room);
    return packet;
}

quint8 SonarBeamPacket::U8At(int offset) const
{
    return static_cast<quint8>(m_bytes[size_t(offset)]);
}

qint32 SonarBeamPacket::I32At(int offset) const
{
    return ReadI32(m_bytes.data() + offset);
}

int SonarBeamPacket::VersionYear() const { return U8At(VersionOffset); }
int SonarBeamPacket::VersionMonth() const { return U8At(VersionOffset + 1); }
int SonarBeamPacket::VersionDay() const { return U8At(VersionOffset + 2); }

int SonarBeamPacket::HeadVersion() const
{
    // The text read as a number, so a byte above 99 counts as it is shown.
    return HardVersionText().toInt();
}

// Each byte is padded to at least two digits. Bytes 21, 5, 12 give "210512", while a byte of 123
// adds a third digit and shifts the ones after it.
QString SonarBeamPacket::HardVersionText() const
{
    return QStringLiteral("%1%2%3")
        .arg(VersionYear(), 2, 10, QLatin1Char('0'))
        .arg(VersionMonth(), 2, 10, QLatin1Char('0'))
        .arg(VersionDay(), 2, 10, QLatin1Char('0'));
}

float SonarBeamPacket::RollAngle() const { return ReadF32(m_bytes.data() + RollAngleOffset); }
float SonarBeamPacket::DipAngle() const { return ReadF32(m_bytes.data() + DipAngleOffset); }
qint32 SonarBeamPacket::SampleInterval() const { return I32At(SampleIntervalOffset); }
qint32 SonarBeamPacket::BeamAngle() const { return I32At(BeamAngleOffset); }
qint32 SonarBeamPacket::BeamIndex() const { return I32At(BeamIndexOffset); }
qint32 SonarBeamPacket::BeamsPerTurn() const { return I32At(BeamsPerTurnOffset); }
qint32 SonarBeamPacket::SampleCount() const { return I32At(SampleCountOffset); }

const uchar *SonarBeamPacket::Samples() const
{
    return reinterpret_cast<const uchar *>(m_bytes.data()) + BeamHeaderLength;
}
