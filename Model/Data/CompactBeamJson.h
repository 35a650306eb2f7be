#ifndef COMPACTBEAMJSON_H
#define COMPACTBEAMJSON_H

#include "ShortNumberBlocks.h"

#include <QByteArray>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

// The members of one beam object as the recording file stores them. The
// samples of all beams of a text end up in one piece (SampleBlock), each
// beam with its own part of it, which the beam then takes over.
struct BeamJsonFields
{
    bool empty = true;  // the object "{}" of a beam without samples
    int nWaveBeamIndex = 0;
    int nDataLen = 0;
    int nWaveBeamDip = 0;
    int nSampleInterval = 0;
    int m_nMaxIndex = -1;
    int m_nMinIndex = -1;
    std::shared_ptr<qint16[]> samples;
    int sampleCount = 0;
    std::size_t sampleOffset = 0;  // where they begin among the text's samples
};

// Reads a beam array in exactly the compact form the frame writes it (keys
// in order, no blanks, whole numbers only) many times faster than the
// general JSON parser, which loading a recording of thousands of frames
// would otherwise wait on. Any other text, even valid JSON, is refused as a
// whole so that the caller reads it with the general parser instead.
//
// Reading stops at the first beam or sample beyond the limits, so a damaged
// text announcing millions of them holds no more than the limits allow.
class CompactBeamJson
{
public:
    struct Limits
    {
        int beams;
        int samplesPerBeam;
    };
    enum Result { Taken, NotCompact, TooManyBeams, TooManySamples };

    // Short samples are read in blocks the given way; with None every
    // sample is read on its own, as on a processor without the means: the
    // same result, only slower.
    static Result Read(const QByteArray &bytes, std::vector<BeamJsonFields> &beams, const Limits &limits,
                       ShortNumberBlocks::Way way = ShortNumberBlocks::Best());

private:
    // The samples of a text as they are read, one beam after another, in
    // room of the reading thread's own that is kept from text to text.
    struct SampleRoom
    {
        std::unique_ptr<qint16[]> samples;
        std::size_t size = 0;
        // Room for `more` samples after the first `used`, keeping those.
        qint16 *Reserve(std::size_t used, std::size_t more);
    };

    CompactBeamJson(const char *begin, const char *end, const Limits &limits, ShortNumberBlocks::Way way,
                    SampleRoom &room)
        : m_p(begin), m_end(end), m_limits(limits), m_result(NotCompact), m_way(way), m_room(room)
    {
    }

    bool ReadArray(std::vector<BeamJsonFields> &beams);
    // Moves the text's samples into one piece and gives each beam its part.
    void HandOverSamples(std::vector<BeamJsonFields> &beams) const;
    bool ReadBeam(BeamJsonFields &beam);
    bool ReadSamples(BeamJsonFields &beam);
    // One sample at p, held at the 16-bit ends; p moves past it.
    bool ReadSample(const char *&p, qint16 &sample) const;
    bool ReadInt(int &value);

    // A literal's length is known where it is written, so comparing it is
    // a few loads rather than a library call.
    template <size_t N>
    bool Expect(const char (&literal)[N])
    {
        const size_t n = N - 1;
        if (static_cast<size_t>(m_end - m_p) < n || std::memcmp(m_p, literal, n) != 0)
            return false;
        m_p += n;
        return true;
    }
    bool Expect(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    template <size_t N>
    bool ReadMember(const char (&keyWithQuotesAndColon)[N], int &value)
    {
        return Expect(keyWithQuotesAndColon) && ReadInt(value);
    }

    const char *m_p;
    const char *m_end;
    const Limits m_limits;
    Result m_result;  // why reading stopped, when it stopped at a limit
    const ShortNumberBlocks::Way m_way;  // of reading short samples in blocks
    SampleRoom &m_room;
    std::size_t m_samplesRead = 0;
};

#endif
