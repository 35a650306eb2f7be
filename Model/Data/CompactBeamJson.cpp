#include "CompactBeamJson.h"

#include <algorithm>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// Commas from p up to end, sixteen bytes at a time where the processor can.
long long CountCommas(const char *p, const char *end)
{
    long long n = 0;
#ifdef __SSE2__
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        // Each byte lane counts up to 255 matches before it is summed.
        __m128i lanes = zero;
        for (int k = 0; k < 255 && end - p >= 16; ++k, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, comma));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        n += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; p < end; ++p)
        n += *p == ',';
    return n;
}

// A plain sample of one to four digits without a sign, as nearly every
// sample is, read from eight bytes at once without a branch on its length:
// a loop over its digits would mispredict its end at almost every sample.
// False, with p unchanged, for anything else.
bool ReadShortNumber(const char *&p, const char *end, int &value)
{
    if (end - p < 8)
        return false;
    quint64 word;
    std::memcpy(&word, p, 8);
    // Digits become 0 … 9; a byte is no digit when that leaves it at 10 or
    // more, tested on all eight at once without carries between them.
    const quint64 x = word ^ 0x3030303030303030ULL;
    const quint64 notDigit = (((x & 0x7f7f7f7f7f7f7f7fULL) + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
    if (!notDigit)
        return false;
    const int length = __builtin_ctzll(notDigit) / 8;
    if (length == 0 || length > 4 || (length > 1 && (x & 0xff) == 0))
        return false;
    // The digits moved to the top of four bytes, zeros before them, then
    // paired: (d0 * 10 + d1) * 100 + (d2 * 10 + d3).
    const quint32 digits = static_cast<quint32>(x & ((1ULL << (8 * length)) - 1)) << (8 * (4 - length));
    const quint32 pairs = digits * 10 + (digits >> 8);
    value = static_cast<int>((pairs & 0xff) * 100 + ((pairs >> 16) & 0xff));
    p += length;
    return true;
}
} // namespace

CompactBeamJson::Result CompactBeamJson::Read(const QByteArray &bytes, std::vector<BeamJsonFields> &beams,
                                              const Limits &limits)
{
    CompactBeamJson reader(bytes.constData(), bytes.constData() + bytes.size(), limits);
    std::vector<BeamJsonFields> read;
    if (!reader.ReadArray(read))
        return reader.m_result;
    if (reader.m_p != reader.m_end)
        return NotCompact;
    beams = std::move(read);
    return Taken;
}

bool CompactBeamJson::ReadInt(int &value)
{
    const bool negative = Expect('-');
    const char *digits = m_p;
    long long v = 0;
    while (m_p < m_end && static_cast<unsigned char>(*m_p - '0') < 10 && m_p - digits < 11) {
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

bool CompactBeamJson::ReadArray(std::vector<BeamJsonFields> &beams)
{
    if (!Expect('['))
        return false;
    if (Expect(']'))
        return true;
    do {
        if (static_cast<int>(beams.size()) >= m_limits.beams) {
            m_result = TooManyBeams;
            return false;
        }
        beams.emplace_back();
        if (!ReadBeam(beams.back()))
            return false;
    } while (Expect(','));
    return Expect(']');
}

bool CompactBeamJson::ReadBeam(BeamJsonFields &beam)
{
    if (Expect("{}"))
        return true;
    beam.empty = false;
    return Expect("{\"Data\":") && ReadSamples(beam) && ReadMember(",\"m_nMaxIndex\":", beam.m_nMaxIndex)
           && ReadMember(",\"m_nMinIndex\":", beam.m_nMinIndex) && ReadMember(",\"nDataLen\":", beam.nDataLen)
           && ReadMember(",\"nSampleInterval\":", beam.nSampleInterval)
           && ReadMember(",\"nWaveBeamDip\":", beam.nWaveBeamDip)
           && ReadMember(",\"nWaveBeamIndex\":", beam.nWaveBeamIndex) && Expect('}');
}

bool CompactBeamJson::ReadSamples(BeamJsonFields &beam)
{
    if (!Expect('['))
        return false;
    if (Expect(']'))
        return true;
    // As written, the samples up to the closing bracket are numbers
    // between commas: counted first, so that they are read straight into
    // an array of their count. Anything else fails below as it is read.
    const auto *close = static_cast<const char *>(std::memchr(m_p, ']', static_cast<size_t>(m_end - m_p)));
    if (!close)
        return false;
    const long long count = CountCommas(m_p, close) + 1;
    const int room = static_cast<int>(std::min<long long>(count, m_limits.samplesPerBeam));
    beam.samples.reset(new qint16[static_cast<size_t>(room)]);
    qint16 *out = beam.samples.get();
    // The numbers as ReadInt reads them, in one pass: the closing bracket
    // ends every run of digits, so nothing here reads past it.
    const char *p = m_p;
    for (int i = 0; i < room; ++i) {
        if (i > 0) {
            if (*p != ',')
                return false;
            ++p;
        }
        int quick = 0;
        if (ReadShortNumber(p, m_end, quick)) {
            out[i] = static_cast<qint16>(quick);
            continue;
        }
        const bool negative = *p == '-';
        p += negative;
        const char *digits = p;
        long long v = 0;
        for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned('0')) < 10; ++p) {
            if (p - digits >= 10)
                return false;
            v = v * 10 + d;
        }
        const long long length = p - digits;
        if (length == 0 || (length > 1 && *digits == '0'))
            return false;
        if (negative)
            v = -v;
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        // Held at the 16-bit ends, as the general reading does.
        out[i] = static_cast<qint16>(std::clamp<long long>(v, std::numeric_limits<qint16>::min(),
                                                           std::numeric_limits<qint16>::max()));
    }
    m_p = p;
    beam.sampleCount = room;
    if (count > room) {
        // One more number follows the most a beam may hold.
        if (Expect(','))
            m_result = TooManySamples;
        return false;
    }
    return Expect(']');
}
