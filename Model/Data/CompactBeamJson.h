#ifndef COMPACTBEAMJSON_H
#define COMPACTBEAMJSON_H

#include <QByteArray>
#include <QVector>

// The members of one beam object as the recording file stores them.
struct BeamJsonFields
{
    bool empty = true;  // the object "{}" of a beam without samples
    int nWaveBeamIndex = 0;
    int nDataLen = 0;
    int nWaveBeamDip = 0;
    int nSampleInterval = 0;
    int m_nMaxIndex = -1;
    int m_nMinIndex = -1;
    QVector<qint16> data;
};

// Reads a beam array in exactly the compact form the frame writes it (keys
// in order, no blanks, whole numbers only) several times faster than the
// general JSON parser, which loading a recording of thousands of frames
// would otherwise wait on. Any other text, even valid JSON, is refused as a
// whole so that the caller reads it with the general parser instead.
//
// Reading stops at the first beam or sample beyond the limits, so a damaged
// text announcing millions of them costs no more than the limits allow.
class CompactBeamJson
{
public:
    struct Limits
    {
        int beams;
        int samplesPerBeam;
    };
    enum Result { Taken, NotCompact, TooManyBeams, TooManySamples };

    static Result Read(const QByteArray &bytes, QVector<BeamJsonFields> &beams, const Limits &limits);

private:
    CompactBeamJson(const char *begin, const char *end, const Limits &limits)
        : m_p(begin), m_end(end), m_limits(limits), m_result(NotCompact)
    {
    }

    bool ReadArray(QVector<BeamJsonFields> &beams);
    bool ReadBeam(BeamJsonFields &beam);
    bool ReadSamples(QVector<qint16> &samples);
    bool ReadMember(const char *keyWithQuotesAndColon, int &value);
    bool ReadInt(int &value);
    bool Expect(const char *literal);
    bool Peek(char c) const { return m_p < m_end && *m_p == c; }

    const char *m_p;
    const char *m_end;
    const Limits m_limits;
    Result m_result;  // why reading stopped, when it stopped at a limit
};

#endif
