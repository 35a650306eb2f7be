#include "CompactBeamJson.h"

#include "SampleBlock.h"
#include "ShortNumberBlocks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {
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
                                              const Limits &limits, ShortNumberBlocks::Way way)
{
    // Every sample takes a digit and a comma or bracket at least, so half
    // the text (within the limits) holds them all: the room is made once
    // for a thread's first text rather than grown, move by move, through
    // fresh memory.
    thread_local SampleRoom room;
    const std::size_t most = std::max(1, limits.samplesPerBeam);
    const std::size_t mostInText = std::min(std::size_t(bytes.size()) / 2 + 1,
                                            std::size_t(std::max(0, limits.beams)) * most);
    room.Reserve(0, mostInText + most);
    CompactBeamJson reader(bytes.constData(), bytes.constData() + bytes.size(), limits, way, room);
    // Read into room of this thread's own, kept from one text to the next:
    // growing a fresh array beam by beam cost a load more than its beams.
    thread_local std::vector<BeamJsonFields> read;
    read.clear();
    if (!reader.ReadArray(read))
        return reader.m_result;
    if (reader.m_p != reader.m_end)
        return NotCompact;
    reader.HandOverSamples(read);
    beams.swap(read);
    return Taken;
}

qint16 *CompactBeamJson::SampleRoom::Reserve(std::size_t used, std::size_t more)
{
    if (used + more > size) {
        // Grown by half again at least, so that few texts need a move;
        // nothing is set that the reading does not write.
        const std::size_t grown = std::max(used + more, size + size / 2);
        std::unique_ptr<qint16[]> bigger(new qint16[grown]);
        std::copy(samples.get(), samples.get() + used, bigger.get());
        samples = std::move(bigger);
        size = grown;
    }
    return samples.get() + used;
}

void CompactBeamJson::HandOverSamples(std::vector<BeamJsonFields> &beams) const
{
    if (m_samplesRead == 0)
        return;
    const std::shared_ptr<qint16[]> block = SampleBlock::Allocate(m_samplesRead);
    std::copy(m_room.samples.get(), m_room.samples.get() + m_samplesRead, block.get());
    for (BeamJsonFields &beam : beams) {
        if (beam.sampleCount > 0)
            beam.samples = SampleBlock::Part(block, beam.sampleOffset);
    }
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
           && ReadMember(",\"nWaveBeamIndex\":", beam.nWaveBeamIndex) && Expect('}')
           // A beam announcing no samples, or holding none, would load
           // emptied: left to the general reading, which tells so.
           && beam.sampleCount > 0 && beam.nDataLen > 0;
}

bool CompactBeamJson::ReadSamples(BeamJsonFields &beam)
{
    if (!Expect('['))
        return false;
    if (Expect(']'))
        return true;
    // The samples are read into room for the most a beam may hold, after
    // those of the beams before.
    const int most = std::max(1, m_limits.samplesPerBeam);
    qint16 *out = m_room.Reserve(m_samplesRead, static_cast<std::size_t>(most));
    // The numbers as ReadInt reads them, each followed by a comma or the
    // closing bracket. Runs of short numbers go in blocks where the
    // processor can; the number that stops such a run, and the last few,
    // are read here.
    const bool blocks = ShortNumberBlocks::Has(m_way);
    const char *p = m_p;
    int count = 0;
    for (;;) {
        if (blocks)
            count += ShortNumberBlocks::Read(p, m_end, m_end, out + count, most - count - 1, m_way);
        if (!ReadSample(p, out[count]))
            return false;
        ++count;
        if (p == m_end || *p != ',')
            break;
        if (count == most) {
            // One more number follows the most a beam may hold.
            m_result = TooManySamples;
            return false;
        }
        ++p;
    }
    m_p = p;
    beam.sampleOffset = m_samplesRead;
    beam.sampleCount = count;
    m_samplesRead += static_cast<std::size_t>(count);
    return Expect(']');
}

bool CompactBeamJson::ReadSample(const char *&p, qint16 &sample) const
{
    int quick = 0;
    if (ReadShortNumber(p, m_end, quick)) {
        sample = static_cast<qint16>(quick);
        return true;
    }
    const bool negative = p < m_end && *p == '-';
    p += negative;
    const char *digits = p;
    long long v = 0;
    for (unsigned d; p < m_end && (d = static_cast<unsigned char>(*p) - unsigned('0')) < 10; ++p) {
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
    sample = static_cast<qint16>(std::clamp<long long>(v, std::numeric_limits<qint16>::min(),
                                                       std::numeric_limits<qint16>::max()));
    return true;
}
