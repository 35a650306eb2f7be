#include "CompactBeamJson.h"

#include <algorithm>
#include <cstring>
#include <limits>

CompactBeamJson::Result CompactBeamJson::Read(const QByteArray &bytes, QVector<BeamJsonFields> &beams,
                                              const Limits &limits)
{
    CompactBeamJson reader(bytes.constData(), bytes.constData() + bytes.size(), limits);
    QVector<BeamJsonFields> read;
    if (!reader.ReadArray(read))
        return reader.m_result;
    if (reader.m_p != reader.m_end)
        return NotCompact;
    beams = std::move(read);
    return Taken;
}

bool CompactBeamJson::ReadArray(QVector<BeamJsonFields> &beams)
{
    if (!Expect("["))
        return false;
    if (Expect("]"))
        return true;
    do {
        if (beams.size() >= m_limits.beams) {
            m_result = TooManyBeams;
            return false;
        }
        BeamJsonFields beam;
        if (!ReadBeam(beam))
            return false;
        beams.append(std::move(beam));
    } while (Expect(","));
    return Expect("]");
}

bool CompactBeamJson::ReadBeam(BeamJsonFields &beam)
{
    if (Expect("{}"))
        return true;
    beam.empty = false;
    return Expect("{\"Data\":") && ReadSamples(beam.data) && ReadMember(",\"m_nMaxIndex\":", beam.m_nMaxIndex)
           && ReadMember(",\"m_nMinIndex\":", beam.m_nMinIndex) && ReadMember(",\"nDataLen\":", beam.nDataLen)
           && ReadMember(",\"nSampleInterval\":", beam.nSampleInterval)
           && ReadMember(",\"nWaveBeamDip\":", beam.nWaveBeamDip)
           && ReadMember(",\"nWaveBeamIndex\":", beam.nWaveBeamIndex) && Expect("}");
}

bool CompactBeamJson::ReadSamples(QVector<qint16> &samples)
{
    if (!Expect("["))
        return false;
    if (Expect("]"))
        return true;
    do {
        if (samples.size() >= m_limits.samplesPerBeam) {
            m_result = TooManySamples;
            return false;
        }
        int v = 0;
        if (!ReadInt(v))
            return false;
        // Held at the 16-bit ends, as the general reading does.
        samples.append(static_cast<qint16>(std::clamp(v, int(std::numeric_limits<qint16>::min()),
                                                      int(std::numeric_limits<qint16>::max()))));
    } while (Expect(","));
    return Expect("]");
}

bool CompactBeamJson::ReadMember(const char *keyWithQuotesAndColon, int &value)
{
    return Expect(keyWithQuotesAndColon) && ReadInt(value);
}

bool CompactBeamJson::ReadInt(int &value)
{
    const bool negative = Expect("-");
    const char *digits = m_p;
    long long v = 0;
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9' && m_p - digits < 11) {
        v = v * 10 + (*m_p - '0');
        ++m_p;
    }
    const long long count = m_p - digits;
    // Leading zeros, fractions, exponents and values past the int range are
    // left to the general parser.
    if (count == 0 || count > 10 || (count > 1 && *digits == '0'))
        return false;
    if (m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E' || (*m_p >= '0' && *m_p <= '9')))
        return false;
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

bool CompactBeamJson::Expect(const char *literal)
{
    const size_t n = std::strlen(literal);
    if (static_cast<size_t>(m_end - m_p) < n || std::memcmp(m_p, literal, n) != 0)
        return false;
    m_p += n;
    return true;
}
