#include "CSonarWaveBeam.h"

#include "CompactBeamJson.h"
#include "Utf16Cursor.h"

#include <QJsonArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
const int kDefaultCalcFrom = 50;
const int kWallSearchStartMm = 80;
// "Data" and the six whole-number members.
const int kJsonMembers = 7;

// A JSON number as a 32-bit integer, truncated toward zero and held to the
// int range: texts from files may carry anything, and a double outside that
// range must never be cast.
int JsonNumberToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Samples are 16-bit; a stored value beyond that is held at the nearest end
// rather than wrapped, so a damaged text cannot turn a strong echo weak.
qint16 JsonSample(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const int v = JsonNumberToInt(value.toDouble());
    return static_cast<qint16>(std::clamp(v, int(std::numeric_limits<qint16>::min()),
                                          int(std::numeric_limits<qint16>::max())));
}

// Whether a JSON value is a whole number of int, what the station writes
// for every beam member and sample (a sample beyond 16 bits is held at
// the nearest end).
bool IsWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double v = value.toDouble();
    return std::trunc(v) == v && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

void AppendInt(QByteArray &out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    out.append(digits, static_cast<int>(end - digits));
}
} // namespace

CSonarWaveBeam::CSonarWaveBeam(QObject *parent)
    : QObject(parent), nDataLen(0), m_nMaxIndex(-1), m_nMinIndex(-1), nSampleInterval(0),
      nWaveBeamDip(0), nWaveBeamIndex(0), m_nAllocated(0), m_nCalcFromIndex(kDefaultCalcFrom)
{
    SetDefault();
}

CSonarWaveBeam::CSonarWaveBeam(int count, const qint16 *samples, QObject *parent)
    : CSonarWaveBeam(parent)
{
    if (count >= 1 && samples) {
        Allocate(count);
        std::memcpy(m_pData.get(), samples, sizeof(qint16) * static_cast<size_t>(count));
    }
}

CSonarWaveBeam::~CSonarWaveBeam()
{
    Release();
}

void CSonarWaveBeam::SetDefault()
{
    m_pData.reset();
    m_nAllocated = 0;
    nDataLen = 0;
    m_nMaxIndex = -1;
    m_nMinIndex = -1;
    m_nCalcFromIndex = kDefaultCalcFrom;
    nWaveBeamDip = 0;
}

void CSonarWaveBeam::Release()
{
    SetDefault();
}

void CSonarWaveBeam::Allocate(int count)
{
    // Every caller writes all of them right after.
    m_pData.reset(new qint16[static_cast<size_t>(count)]);
    m_nAllocated = count;
    nDataLen = count;
}

void CSonarWaveBeam::Copy(CSonarWaveBeam *source)
{
    if (!source) {
        Release();
        return;
    }
    if (source == this)
        return;
    // A source announcing samples it does not hold copies as an empty beam.
    const int count = source->SampleCount();
    if (count != SampleCount() || count != nDataLen) {
        Release();
        if (count > 0)
            Allocate(count);
    }
    if (count > 0)
        std::memcpy(m_pData.get(), source->m_pData.get(), sizeof(qint16) * static_cast<size_t>(count));
    nSampleInterval = source->nSampleInterval;
    nWaveBeamDip = source->nWaveBeamDip;
    nWaveBeamIndex = source->nWaveBeamIndex;
    m_nMaxIndex = source->m_nMaxIndex;
    m_nMinIndex = source->m_nMinIndex;
}

int CSonarWaveBeam::SampleCount() const
{
    if (!m_pData)
        return 0;
    return std::clamp(nDataLen, 0, m_nAllocated);
}

qint16 CSonarWaveBeam::GetValue(int i) const
{
    if (i < 0 || i >= SampleCount())
        return 0;
    return m_pData[i];
}

void CSonarWaveBeam::SetCalcFromIndex(int i)
{
    if (i >= 0 && i < nDataLen)
        m_nCalcFromIndex = i;
}

void CSonarWaveBeam::ReCalc(int from)
{
    SetCalcFromIndex(from);
    m_nMaxIndex = -1;
    m_nMinIndex = -1;
    if (!m_pData)
        return;
    m_nMaxIndex = m_nCalcFromIndex;
    m_nMinIndex = 0;
    const qint16 *s = m_pData.get();
    const int count = SampleCount();
    // The wall is the strongest four-sample window, compared against the
    // single sample at the best index so far; the index lands mid-window.
    // The window's mean in single precision is exact (the sum stays within
    // 2^24 and a quarter is exact), so comparing the sum with four times
    // the sample is the same test in whole numbers.
    for (int i = m_nCalcFromIndex; i < count - 5; ++i) {
        const int sum = s[i] + s[i + 1] + s[i + 2] + s[i + 3];
        if (sum > 4 * s[m_nMaxIndex])
            m_nMaxIndex = i + 2;
        if (s[i] < s[m_nMinIndex])
            m_nMinIndex = i;
    }
}

int CSonarWaveBeam::CalcFromIndexFor(int sampleCount, int range)
{
    if (range == 0)
        return -1;
    // Worked in 64 bits so a huge count cannot overflow; an index beyond the
    // int range lies outside any beam's samples, where ReCalc ignores it.
    const long long index = 2LL * ((static_cast<long long>(kWallSearchStartMm) * sampleCount) / range);
    return static_cast<int>(std::clamp<long long>(index, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

QJsonObject CSonarWaveBeam::toJson() const
{
    QJsonObject object;
    const int count = SampleCount();
    if (nDataLen <= 0 || count <= 0)
        return object;
    object.insert(QStringLiteral("nWaveBeamIndex"), nWaveBeamIndex);
    object.insert(QStringLiteral("nDataLen"), count);
    object.insert(QStringLiteral("nWaveBeamDip"), nWaveBeamDip);
    object.insert(QStringLiteral("nSampleInterval"), nSampleInterval);
    object.insert(QStringLiteral("m_nMaxIndex"), m_nMaxIndex);
    object.insert(QStringLiteral("m_nMinIndex"), m_nMinIndex);
    QJsonArray data;
    for (int i = 0; i < count; ++i)
        data.append(static_cast<int>(m_pData[i]));
    object.insert(QStringLiteral("Data"), data);
    return object;
}

void CSonarWaveBeam::AppendCompactJson(QByteArray &out) const
{
    const int count = SampleCount();
    if (nDataLen <= 0 || count <= 0) {
        out.append("{}");
        return;
    }
    // Members in key order, as the JSON object type sorts them.
    out.reserve(out.size() + count * 5 + 160);
    out.append("{\"Data\":[");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.append(',');
        AppendInt(out, m_pData[i]);
    }
    out.append("],\"m_nMaxIndex\":");
    AppendInt(out, m_nMaxIndex);
    out.append(",\"m_nMinIndex\":");
    AppendInt(out, m_nMinIndex);
    out.append(",\"nDataLen\":");
    AppendInt(out, count);
    out.append(",\"nSampleInterval\":");
    AppendInt(out, nSampleInterval);
    out.append(",\"nWaveBeamDip\":");
    AppendInt(out, nWaveBeamDip);
    out.append(",\"nWaveBeamIndex\":");
    AppendInt(out, nWaveBeamIndex);
    out.append('}');
}

int CSonarWaveBeam::IndentedJsonRoom(int level) const
{
    // Each sample on a line of its own, and the six other members.
    const int indent = 4 * level;
    return 7 * (indent + 32) + SampleCount() * (indent + 8 + 6 + 2);
}

QChar *CSonarWaveBeam::WriteIndentedJson(QChar *at, int level) const
{
    Utf16Cursor out(at);
    const int count = SampleCount();
    const int indent = 4 * level;
    out.Ascii("{\n");
    if (nDataLen <= 0 || count <= 0) {
        out.Spaces(indent);
        out.Ascii("}");
        return out.Position();
    }
    out.Spaces(indent + 4);
    out.Ascii("\"Data\": [\n");
    for (int i = 0; i < count; ++i) {
        out.Spaces(indent + 8);
        out.Int(m_pData[i]);
        out.Ascii(i + 1 < count ? ",\n" : "\n");
    }
    out.Spaces(indent + 4);
    out.Ascii("]");
    const struct
    {
        const char *key;
        int value;
    } members[] = {{"m_nMaxIndex", m_nMaxIndex},         {"m_nMinIndex", m_nMinIndex},
                   {"nDataLen", count},                  {"nSampleInterval", nSampleInterval},
                   {"nWaveBeamDip", nWaveBeamDip},       {"nWaveBeamIndex", nWaveBeamIndex}};
    for (const auto &m : members) {
        out.Ascii(",\n");
        out.Spaces(indent + 4);
        out.Ascii("\"");
        out.Ascii(m.key);
        out.Ascii("\": ");
        out.Int(m.value);
    }
    out.Ascii("\n");
    out.Spaces(indent);
    out.Ascii("}");
    return out.Position();
}

bool CSonarWaveBeam::GetJsonValue(QJsonObject &object, QString key, int &value)
{
    const auto it = object.find(key);
    if (it == object.end())
        return false;
    const QJsonValue found = it.value();
    object.erase(it);
    if (!found.isDouble())
        return false;
    value = JsonNumberToInt(found.toDouble());
    return true;
}

bool CSonarWaveBeam::fromJson(QJsonObject &object, int range)
{
    Release();
    // The station writes every member, each a whole number, and nothing
    // else: a member missing, of another type or under another name has
    // lost a value.
    bool whole = object.size() == kJsonMembers;
    whole = TakeWholeMember(object, QStringLiteral("nWaveBeamIndex"), nWaveBeamIndex) && whole;
    whole = TakeWholeMember(object, QStringLiteral("nDataLen"), nDataLen) && whole;
    whole = TakeWholeMember(object, QStringLiteral("nWaveBeamDip"), nWaveBeamDip) && whole;
    whole = TakeWholeMember(object, QStringLiteral("nSampleInterval"), nSampleInterval) && whole;
    whole = TakeWholeMember(object, QStringLiteral("m_nMaxIndex"), m_nMaxIndex) && whole;
    whole = TakeWholeMember(object, QStringLiteral("m_nMinIndex"), m_nMinIndex) && whole;
    if (nDataLen < 1)
        return false;

    const QJsonValue data = object.value(QStringLiteral("Data"));
    // A beam announcing samples it does not hold would load emptied.
    whole = whole && data.isArray() && !data.toArray().isEmpty();
    if (data.isArray()) {
        const QJsonArray samples = data.toArray();
        nDataLen = samples.size();
        if (nDataLen > 0) {
            Allocate(nDataLen);
            for (int i = 0; i < nDataLen; ++i) {
                const QJsonValue sample = samples.at(i);
                whole = whole && IsWholeNumber(sample);
                m_pData[i] = JsonSample(sample);
            }
        }
    }

    KeepOrFindIndexes(range);
    return whole;
}

bool CSonarWaveBeam::TakeWholeMember(QJsonObject &object, const QString &key, int &value)
{
    const bool whole = IsWholeNumber(object.value(key));
    GetJsonValue(object, key, value);
    return whole;
}

bool CSonarWaveBeam::fromFields(BeamJsonFields &&fields, int range)
{
    Release();
    if (fields.empty)
        return false;
    nWaveBeamIndex = fields.nWaveBeamIndex;
    nDataLen = fields.nDataLen;
    nWaveBeamDip = fields.nWaveBeamDip;
    nSampleInterval = fields.nSampleInterval;
    m_nMaxIndex = fields.m_nMaxIndex;
    m_nMinIndex = fields.m_nMinIndex;
    if (nDataLen < 1)
        return false;
    nDataLen = fields.sampleCount;
    if (nDataLen > 0) {
        // The samples were read into an array of their own: taken over.
        m_pData = std::move(fields.samples);
        m_nAllocated = nDataLen;
    }
    KeepOrFindIndexes(range);
    return true;
}

void CSonarWaveBeam::KeepOrFindIndexes(int range)
{
    const bool storedIndexesUsable = m_nMaxIndex > 0 && m_nMaxIndex < nDataLen
                                     && m_nMinIndex > 0 && m_nMinIndex < nDataLen;
    if (storedIndexesUsable)
        return;
    // Without a range there is no scale for the search start: the wall and
    // minimum stay unknown rather than searched from a guess. A negative
    // range (a damaged file) still searches, from wherever its index falls.
    if (range == 0) {
        m_nMaxIndex = -1;
        m_nMinIndex = -1;
        return;
    }
    ReCalc(CalcFromIndexFor(nDataLen, range));
}
