#ifndef SONARBEAMPACKET_H
#define SONARBEAMPACKET_H

#include <QByteArray>
#include <QString>

#include <array>

// One accepted beam packet of the sonar head, as the link keeps it: the
// packet's own bytes with the two angle fields already turned into float
// degrees and the sample count cut to what the packet holds. A default
// packet is all zeros (head version "000000", no samples).
// The bytes are held by value, never shared, so copies can be handed from the
// link thread to another one without any hidden reference count.
class SonarBeamPacket
{
public:
    SonarBeamPacket();
    // Takes the bytes of a candidate that passed the header tests (at most
    // 1070) and rewrites the angle fields and an oversized sample count.
    static SonarBeamPacket FromAccepted(const char *bytes, int length);

    int Length() const { return m_nLength; }
    QByteArray Bytes() const { return QByteArray(m_bytes.data(), m_nLength); }

    int VersionYear() const;
    int VersionMonth() const;
    int VersionDay() const;
    // YYMMDD as one number, e.g. 210512.
    int HeadVersion() const;
    // The three version bytes as two-digit decimal numbers, "000000" when none.
    QString HardVersionText() const;

    float RollAngle() const;    // degrees
    float DipAngle() const;     // degrees
    qint32 SampleInterval() const;
    qint32 BeamAngle() const;
    qint32 BeamIndex() const;
    qint32 BeamsPerTurn() const;
    // Never more than the packet holds (L - 45).
    qint32 SampleCount() const;
    // Amplitudes, nearest first; SampleCount() of them when that is positive.
    const uchar *Samples() const;

private:
    qint32 I32At(int offset) const;
    quint8 U8At(int offset) const;

    std::array<char, 1070> m_bytes{};
    int m_nLength = 1070;
};

#endif
