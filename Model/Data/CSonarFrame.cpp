#include "CSonarFrame.h"

#include "BeamDirections.h"
#include "BeamEcho.h"
#include "CSonarAlgorithm.h"
#include "CSonarFramePainter.h"
#include "CompactBeamJson.h"
#include "RecordXml.h"
#include "SonarWire.h"
#include "UnparsedNumbers.h"
#include "Utf16Cursor.h"
#include "WrittenRecordXml.h"
#include "xmlHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QImage>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace {
const QString kFrameRoot = QStringLiteral("SonarFrameParam");
// The largest range of the range table, in mm.
const int kLargestScanRadius = 12000;
// Characters a sample takes at most in a beam text: "-32768", a comma and
// a blank; and those of a beam's other members.
const int kLongestSampleText = 8;
const int kLongestBeamHeaderText = 256;
} // namespace

const int CSonarFrame::kMaxBeams = SonarWire::MaxBeamsPerTurn;
const int CSonarFrame::kMaxSamplesPerBeam
    = SonarWire::MaxSamplesPerPacket * kLargestScanRadius / SonarWire::OldHeadMaxScanRadius;
const int CSonarFrame::kLongestBeamText
    = CSonarFrame::kMaxBeams * (CSonarFrame::kMaxSamplesPerBeam * kLongestSampleText + kLongestBeamHeaderText);

CSonarFrame::CSonarFrame(QObject *parent)
    : QObject(parent), nWaveBeamCount(0), nFrameIndex(0), bRowKnown(false), bReadWhole(true), nPipeDiameter(800), nClearWallContourD(80),
      nScanRadius(1100), nSonicVelocity(1500), nAdjustScanLen(12), fDistance(0.0f), fProbeCorner(0.0f),
      fProbeDip(0.0f), m_fImageRadius(100.0f)
{
}

CSonarFrame::~CSonarFrame()
{
    // Only the beams need freeing; resetting the records to their defaults
    // on the way out would cost a recording of many frames a translation
    // lookup each.
    ReleaseBeams();
}

void CSonarFrame::ReleaseBeams()
{
    // The frame owns its beams: live preview drops a frame every turn, so
    // whatever is dropped is freed here.
    qDeleteAll(m_vecWaveBeam);
    m_vecWaveBeam.clear();
    nWaveBeamCount = 0;
}

void CSonarFrame::Release()
{
    ReleaseBeams();
    m_defectParam.SetDefault();
    m_wallContourParam.SetDefault();
    bReadWhole = true;
    m_unreadRowValues.Clear();
}

void CSonarFrame::Copy(CSonarFrame *source)
{
    if (!source) {
        Release();
        return;
    }
    if (source == this)
        return;
    if (source->WaveBeamCount() != WaveBeamCount()) {
        Release();
        m_vecWaveBeam.reserve(source->WaveBeamCount());
        for (int i = 0; i < source->WaveBeamCount(); ++i)
            m_vecWaveBeam.append(new CSonarWaveBeam());
        nWaveBeamCount = m_vecWaveBeam.size();
    }
    for (int i = 0; i < m_vecWaveBeam.size(); ++i)
        m_vecWaveBeam[i]->Copy(source->m_vecWaveBeam.at(i));

    nFrameIndex = source->nFrameIndex;
    bRowKnown = source->bRowKnown;
    bReadWhole = source->bReadWhole;
    m_unreadRowValues = source->m_unreadRowValues;
    m_defectParam = source->m_defectParam;
    m_wallContourParam = source->m_wallContourParam;
    fDistance = source->fDistance;
    m_bDistanceSpread = source->m_bDistanceSpread;
    m_fStoredDistance = source->m_fStoredDistance;
    fProbeCorner = source->fProbeCorner;
    fProbeDip = source->fProbeDip;
    nScanRadius = source->nScanRadius;
    nPipeDiameter = source->nPipeDiameter;
    nClearWallContourD = source->nClearWallContourD;
    nSonicVelocity = source->nSonicVelocity;
    nAdjustScanLen = source->nAdjustScanLen;
}

void CSonarFrame::InsertWaveBeam(CSonarWaveBeam *beam)
{
    if (!beam)
        return;
    m_vecWaveBeam.append(beam);
    nWaveBeamCount = m_vecWaveBeam.size();
}

int CSonarFrame::WaveBeamCount() const
{
    return m_vecWaveBeam.size();
}

CSonarWaveBeam *CSonarFrame::WaveBeam(int i) const
{
    if (i < 0 || i >= m_vecWaveBeam.size())
        return nullptr;
    return m_vecWaveBeam.at(i);
}

qint16 CSonarFrame::WaveBeamValue(int i, int j) const
{
    const CSonarWaveBeam *beam = WaveBeam(i);
    return beam ? beam->GetValue(j) : 0;
}

void CSonarFrame::CalcWallContour()
{
    // Without its beams the frame keeps the contour its row holds; none
    // could be found again.
    if (m_unreadRowValues.BeamsNotRead())
        return;
    QVector<int> &contour = m_wallContourParam.vecWallContour;
    contour.clear();
    contour.reserve(m_vecWaveBeam.size());
    for (const CSonarWaveBeam *beam : qAsConst(m_vecWaveBeam))
        contour.append(beam && beam->m_nMaxIndex >= 0 ? beam->m_nMaxIndex : 0);
    CalcWallContourMaxMin();
}

void CSonarFrame::CalcWallContourMaxMin()
{
    int maxValue = GetWallContourValue(0);
    int minValue = maxValue;
    const int count = m_wallContourParam.vecWallContour.size();
    for (int i = 0; i < count; ++i) {
        const int v = GetWallContourValue(i);
        maxValue = std::max(maxValue, v);
        minValue = std::min(minValue, v);
    }
    m_wallContourParam.nWallContourMax = maxValue;
    m_wallContourParam.nWallContourMin = minValue;
}

qint16 CSonarFrame::GetWallContourValue(int i) const
{
    const QVector<int> &contour = m_wallContourParam.vecWallContour;
    if (i < 0 || i >= contour.size())
        return 0;
    return WaveBeamValue(i, contour.at(i));
}

void CSonarFrame::CalcCirle(bool)
{
    // Fitted where CalcWallMud fits it: in the plane the picture shows.
    CSonarAlgorithm algorithm;
    PrepareMeasure(algorithm, m_videoParam.bCorrectImageFromCorner);
    algorithm.FitWall(m_wallContourParam, EnteredRadiusSamples());
}

void CSonarFrame::PrepareMeasure(CSonarAlgorithm &algorithm, bool correctFromCorner) const
{
    algorithm.rotation = correctFromCorner ? -fProbeCorner : 0.0f;
    algorithm.sampleCount = SamplesPerBeam();
    ReadContourEchoes(algorithm.rotation, algorithm.heard, algorithm.nearer);
    algorithm.searchStart = nClearWallContourD / static_cast<double>(MmPerSample());
}

void CSonarFrame::ReadContourEchoes(float rotation, QVector<bool> &heard, QVector<bool> &nearer) const
{
    const QVector<int> &contour = m_wallContourParam.vecWallContour;
    const int n = contour.size();
    heard.fill(true, n);
    nearer.fill(false, n);
    for (int i = 0; i < n; ++i) {
        const CSonarWaveBeam *beam = WaveBeam(i);
        if (!beam) {
            heard[i] = false;
            continue;
        }
        // The floor, the silt and what lies nearer the head than the wall
        // search's start are seen by the beams looking down; the wall above
        // is fitted whatever a few of its points are.
        if (!BeamDirections::LooksDown(i, n, rotation)) {
            heard[i] = contour[i] != beam->m_nMaxIndex
                       || BeamEcho::StandsOut(beam->Data(), beam->SampleCount(), contour[i]);
            continue;
        }
        const BeamEcho echo(beam->Data(), beam->SampleCount(), contour[i], SearchStartOf(*beam));
        nearer[i] = echo.Nearer();
        // A point the wall search did not put there the operator placed:
        // seen, whatever the samples say.
        heard[i] = contour[i] != beam->m_nMaxIndex || echo.Heard();
    }
}

int CSonarFrame::SearchStartOf(const CSonarWaveBeam &beam) const
{
    // Where the frame's range puts the wall search's start. A beam read
    // from a file, or copied into the live frame, keeps no start of its
    // own, and a surface nearer than the start must be looked for up to
    // the start the wall search used.
    const int start = CSonarWaveBeam::CalcFromIndexFor(beam.SampleCount(), nScanRadius);
    return start > 0 ? start : beam.CalcFromIndex();
}

float CSonarFrame::MmPerSample() const
{
    const CSonarWaveBeam *first = WaveBeam(0);
    if (!first || first->nDataLen <= 0)
        return 1.0f;
    return static_cast<float>((nScanRadius / 2.0) / first->nDataLen);
}

int CSonarFrame::SamplesPerBeam() const
{
    const CSonarWaveBeam *first = WaveBeam(0);
    return first && first->nDataLen > 0 ? first->nDataLen : 0;
}

double CSonarFrame::EnteredRadiusSamples() const
{
    const double radius = nPipeDiameter / 2.0 / MmPerSample();
    return std::isfinite(radius) && radius > 0.0 ? radius : 0.0;
}

bool CSonarFrame::BoreFitsRange() const
{
    // The head is inside the bore: a range shorter than its radius cannot
    // reach the wall on every side, and what it shows is no wall to
    // measure sediment against. Without a bore (0: the pipe's diameter is
    // unknown) there is nothing to measure against either.
    return nPipeDiameter > 0 && nPipeDiameter / 2.0 <= nScanRadius / 2.0;
}

bool CSonarFrame::CalcWallMud(bool useFittedCentre, bool correctFromCorner)
{
    // Without samples a turn has no scale, and a frame not read whole keeps
    // its wall record as it was stored: neither is measured, nor refitted.
    const CSonarWaveBeam *first = WaveBeam(0);
    if (!bReadWhole || !first || first->nDataLen <= 0) {
        m_wallContourParam.bMudFigure = false;
        return true;
    }
    // The wall is fitted and the sediment measured in one plane: the one
    // the picture shows, turned by the roll when it is corrected, so that
    // an upright bore and "down" are the picture's.
    CSonarAlgorithm algorithm;
    PrepareMeasure(algorithm, correctFromCorner);
    const float surfaceRotation = algorithm.rotation;
    const int pipeRadius = static_cast<int>(nPipeDiameter / 2.0);
    WallContourParam &wall = m_wallContourParam;
    if (BoreFitsRange()) {
        algorithm.FitWallAndCalcMud(wall, EnteredRadiusSamples(), useFittedCentre, MmPerSample(), surfaceRotation,
                                    pipeRadius);
    } else {
        algorithm.FitWall(wall, EnteredRadiusSamples());
        wall.nMudIndex = wall.nMudWidth = wall.nMudDepth = 0;
        wall.bMudFigure = false;
    }
    CalcWallContourMaxMin();
    return true;
}

bool CSonarFrame::EditWallContour(int i, int j, bool useFittedCentre, bool correctFromCorner)
{
    const CSonarWaveBeam *beam = WaveBeam(i);
    if (!beam || i >= m_wallContourParam.vecWallContour.size() || j < 0 || j >= beam->nDataLen)
        return false;
    m_wallContourParam.vecWallContour[i] = j;
    CalcWallMud(useFittedCentre, correctFromCorner);
    return true;
}

bool CSonarFrame::SetWallContourParam(CSonarFrame *other)
{
    if (!other || other->WaveBeamCount() > WaveBeamCount())
        return false;
    m_wallContourParam = other->m_wallContourParam;
    // The operator's contour of a frame with its beams replaces whatever
    // its row held, a text that could not be read included.
    if (!m_unreadRowValues.BeamsNotRead())
        m_unreadRowValues.Forget(UnreadRowValues::WallContour);
    return true;
}

bool CSonarFrame::SetWallCustomCenter(CSonarFrame *other)
{
    if (!other)
        return false;
    m_wallContourParam.ptCenterCustom = other->m_wallContourParam.ptCenterCustom;
    return true;
}

void CSonarFrame::TakeJudgement(const SonarDefectParam &judgement)
{
    m_defectParam = judgement;
    m_unreadRowValues.Forget(UnreadRowValues::Normal);
    m_unreadRowValues.Forget(UnreadRowValues::DefectInfo);
}

QString CSonarFrame::toXMLString() const
{
    QDomDocument doc;
    QDomElement root = doc.createElement(kFrameRoot);
    doc.appendChild(root);
    xmlHelper::SetTextElement(doc, root, QStringLiteral("fDistance"), StoredDistance());
    xmlHelper::SetTextElement(doc, root, QStringLiteral("fProbeCorner"), fProbeCorner);
    xmlHelper::SetTextElement(doc, root, QStringLiteral("fProbeDip"), fProbeDip);
    xmlHelper::SetTextElement(doc, root, QStringLiteral("nScanRadius"), nScanRadius);
    xmlHelper::SetTextElement(doc, root, QStringLiteral("nSonicVelocity"), nSonicVelocity);
    xmlHelper::SetTextElement(doc, root, QStringLiteral("nAdjustScanLen"), nAdjustScanLen);
    return RecordXml::DeclaredText(doc);
}

bool CSonarFrame::fromXMLString(QString &text, QStringList *unparsed)
{
    UnparsedNumbers watch;
    const bool read = ReadXml(text);
    if (unparsed)
        *unparsed = watch.Keys();
    return read && !watch.Any();
}

bool CSonarFrame::ReadXml(const QString &text)
{
    if (ReadWrittenXml(text))
        return true;
    QDomDocument doc;
    QDomElement root;
    // A text cut short would give the distance or the range before the cut
    // and defaults after it, a frame that is neither the stored one nor
    // one marked as not read.
    if (!RecordXml::ParseWholeRoot(text, kFrameRoot, doc, root))
        return false;
    // A text without a distance leaves the frame at the one it holds.
    KeepStoredDistance();
    xmlHelper::GetTextElement(root, QStringLiteral("fDistance"), fDistance);
    xmlHelper::GetTextElement(root, QStringLiteral("fProbeCorner"), fProbeCorner);
    xmlHelper::GetTextElement(root, QStringLiteral("fProbeDip"), fProbeDip);
    xmlHelper::GetTextElement(root, QStringLiteral("nScanRadius"), nScanRadius);
    xmlHelper::GetTextElement(root, QStringLiteral("nSonicVelocity"), nSonicVelocity);
    xmlHelper::GetTextElement(root, QStringLiteral("nAdjustScanLen"), nAdjustScanLen);
    return true;
}

// The text exactly as toXMLString writes it, read without building a
// document: every frame row of a recording holds one, and parsing them
// was most of loading a recording of many small frames. Any other text,
// even valid XML of the same values, is left to the parser; nothing
// changes then.
bool CSonarFrame::ReadWrittenXml(const QString &text)
{
    static const WrittenRecordXml layout(kFrameRoot, QString(),
                                         {"fDistance", "fProbeCorner", "fProbeDip", "nScanRadius",
                                          "nSonicVelocity", "nAdjustScanLen"});
    QVector<QStringRef> values;
    if (!layout.Read(text, values))
        return false;
    KeepStoredDistance();
    xmlHelper::ReadText(QStringLiteral("fDistance"), values[0].toString(), fDistance);
    xmlHelper::ReadText(QStringLiteral("fProbeCorner"), values[1].toString(), fProbeCorner);
    xmlHelper::ReadText(QStringLiteral("fProbeDip"), values[2].toString(), fProbeDip);
    xmlHelper::ReadText(QStringLiteral("nScanRadius"), values[3].toString(), nScanRadius);
    xmlHelper::ReadText(QStringLiteral("nSonicVelocity"), values[4].toString(), nSonicVelocity);
    xmlHelper::ReadText(QStringLiteral("nAdjustScanLen"), values[5].toString(), nAdjustScanLen);
    return true;
}

void CSonarFrame::SpreadDistance(float shown)
{
    m_fStoredDistance = StoredDistance();
    m_bDistanceSpread = true;
    fDistance = shown;
}

void CSonarFrame::KeepStoredDistance()
{
    fDistance = StoredDistance();
    m_bDistanceSpread = false;
}

float CSonarFrame::StoredDistance() const
{
    return m_bDistanceSpread ? m_fStoredDistance : fDistance;
}

QByteArray CSonarFrame::toJsonByteArray() const
{
    QByteArray out;
    out.append('[');
    for (int i = 0; i < m_vecWaveBeam.size(); ++i) {
        if (i > 0)
            out.append(',');
        m_vecWaveBeam.at(i)->AppendCompactJson(out);
    }
    out.append(']');
    return out;
}

bool CSonarFrame::fromJsonByteArray(QByteArray &bytes)
{
    return ReadBeamText(bytes) == BeamText::Taken;
}

CSonarFrame::BeamText CSonarFrame::ReadBeamText(const QByteArray &bytes, QString *notJson)
{
    // Beams join those already held; the range must be the frame's before
    // the beams are read, since it scales where their wall search starts.
    const CompactBeamJson::Limits limits{kMaxBeams - WaveBeamCount(), kMaxSamplesPerBeam};
    // Room of this thread's own for the fields, kept from frame to frame.
    thread_local std::vector<BeamJsonFields> compact;
    switch (CompactBeamJson::Read(bytes, compact, limits)) {
    case CompactBeamJson::Taken:
        m_vecWaveBeam.reserve(m_vecWaveBeam.size() + static_cast<int>(compact.size()));
        for (BeamJsonFields &fields : compact) {
            auto *beam = new CSonarWaveBeam();
            beam->fromFields(std::move(fields), nScanRadius);
            InsertWaveBeam(beam);
        }
        compact.clear();
        return BeamText::Taken;
    case CompactBeamJson::TooManyBeams:
        return BeamText::TooManyBeams;
    case CompactBeamJson::TooManySamples:
        return BeamText::TooManySamples;
    case CompactBeamJson::NotCompact:
        break;
    }
    // The general parser holds the whole text as a tree: only a text that
    // can be a frame within the limits is given to it.
    if (bytes.size() > kLongestBeamText)
        return BeamText::TooLong;
    return ReadGeneralBeamText(bytes, notJson);
}

CSonarFrame::BeamText CSonarFrame::ReadGeneralBeamText(const QByteArray &bytes, QString *notJson)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (notJson)
            *notJson = QStringLiteral("%1 at byte %2 of %3").arg(error.errorString()).arg(error.offset).arg(bytes.size());
        return BeamText::NotJson;
    }
    const QJsonArray beams = doc.array();
    int count = WaveBeamCount();
    for (const QJsonValue &element : beams) {
        // Something else where a beam stood is a beam lost.
        if (!element.isObject())
            return BeamText::Damaged;
        if (++count > kMaxBeams)
            return BeamText::TooManyBeams;
        const QJsonValue data = element.toObject().value(QStringLiteral("Data"));
        if (data.isArray() && data.toArray().size() > kMaxSamplesPerBeam)
            return BeamText::TooManySamples;
    }
    // Read whole, or not taken: a beam whose samples could not be read
    // would be shown, and merged, as one without them.
    std::vector<std::unique_ptr<CSonarWaveBeam>> read;
    read.reserve(static_cast<size_t>(beams.size()));
    for (const QJsonValue &element : beams) {
        QJsonObject object = element.toObject();
        const bool empty = object.isEmpty();
        read.emplace_back(new CSonarWaveBeam());
        if (!read.back()->fromJson(object, nScanRadius) && !empty)
            return BeamText::Damaged;
    }
    m_vecWaveBeam.reserve(m_vecWaveBeam.size() + static_cast<int>(read.size()));
    for (std::unique_ptr<CSonarWaveBeam> &beam : read)
        InsertWaveBeam(beam.release());
    return BeamText::Taken;
}

QString CSonarFrame::BeamTextRefusal(BeamText result)
{
    switch (result) {
    case BeamText::TooLong:
        return tr("波束数据比任何一帧都长（最多%1字节）").arg(kLongestBeamText);
    case BeamText::TooManyBeams:
        return tr("波束多于%1个").arg(kMaxBeams);
    case BeamText::TooManySamples:
        return tr("有波束的采样多于%1个").arg(kMaxSamplesPerBeam);
    case BeamText::Taken:
    case BeamText::NotJson:
    case BeamText::Damaged:
        break;
    }
    return QString();
}

namespace {
// One value as the JSON document writes it, for the few members that are
// not whole numbers: its rules for doubles (whole ones as integers, others
// in the fewest digits, non-finite ones as null) and for escaping strings.
QString DocumentValueText(const QJsonValue &value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}
} // namespace

// Byte for byte the indented text of the JSON document holding these
// members (in key order), written directly into the text: building the
// document costs ten times as much for a frame of 200,000 samples.
QString CSonarFrame::toJson(QString uuid) const
{
    struct Member
    {
        const char *key;
        QString value;
    };
    const Member before[] = {
        {"bNormal", m_defectParam.bNormal() ? QStringLiteral("\"true\"") : QStringLiteral("\"false\"")},
        {"fDistance", DocumentValueText(static_cast<double>(fDistance))},
        {"fProbeCorner", DocumentValueText(static_cast<double>(fProbeCorner))},
        {"fProbeDip", DocumentValueText(static_cast<double>(fProbeDip))}};
    const Member after[] = {{"nAdjustScanLen", QString::number(nAdjustScanLen)},
                            {"nFrameIndex", QString::number(nFrameIndex)},
                            {"nScanRadius", QString::number(nScanRadius)},
                            {"nSonicVelocity", QString::number(nSonicVelocity)},
                            {"uuid", DocumentValueText(uuid)}};
    int room = 64;
    for (const Member &m : before)
        room += 32 + m.value.size();
    for (const Member &m : after)
        room += 32 + m.value.size();
    for (const CSonarWaveBeam *beam : m_vecWaveBeam)
        room += 16 + beam->IndentedJsonRoom(2);

    QString text;
    text.resize(room);
    Utf16Cursor out(text.data());
    const auto member = [&out](const Member &m, const char *end) {
        out.Ascii("    \"");
        out.Ascii(m.key);
        out.Ascii("\": ");
        out.Text(m.value);
        out.Ascii(end);
    };
    out.Ascii("{\n");
    for (const Member &m : before)
        member(m, ",\n");
    out.Ascii("    \"frameData\": [\n");
    for (int i = 0; i < m_vecWaveBeam.size(); ++i) {
        out.Spaces(8);
        out = Utf16Cursor(m_vecWaveBeam.at(i)->WriteIndentedJson(out.Position(), 2));
        out.Ascii(i + 1 < m_vecWaveBeam.size() ? ",\n" : "\n");
    }
    out.Ascii("    ],\n");
    const size_t last = std::size(after) - 1;
    for (size_t i = 0; i <= last; ++i)
        member(after[i], i < last ? ",\n" : "\n");
    out.Ascii("}\n");
    text.resize(int(out.Position() - text.constData()));
    return text;
}

void CSonarFrame::toImage(QImage &image, SonarVideoParam &options)
{
    m_videoParam = options;
    CalcWallMud(options.bAutoSetCenter, options.bCorrectImageFromCorner);
    if (image.isNull())
        return;
    image.fill(qRgba(255, 255, 255, 128));
    CSonarFramePainter(*this, FrameDrawStyle::OfFrame(*this)).DrawImage(image);
}

void CSonarFrame::Draw(QPainter &painter, QRect &rect)
{
    CSonarFramePainter(*this, FrameDrawStyle::OfFrame(*this)).Draw(painter, rect);
}

void CSonarFrame::DrawSonarImage(QPainter &painter, QRect rect)
{
    CSonarFramePainter(*this, FrameDrawStyle::OfFrame(*this)).DrawSonarImage(painter, rect);
}

void CSonarFrame::DrawWallContour(QPainter &painter, QRect rect)
{
    CSonarFramePainter(*this, FrameDrawStyle::OfFrame(*this)).DrawWallContour(painter, rect);
}

void CSonarFrame::DrawProbeStateInfo(QPainter &painter, QRect rect)
{
    CSonarFramePainter(*this, FrameDrawStyle::OfFrame(*this)).DrawProbeStateInfo(painter, rect);
}

void CSonarFrame::DrawCompass(QPainter &painter, QRect &box, float angle)
{
    CSonarFramePainter::DrawCompass(painter, box, angle);
}

float CSonarFrame::PhysicalLengthToPixel(float mm) const
{
    return CSonarFramePainter::LengthToPixels(m_fImageRadius, nScanRadius, mm);
}

int CSonarFrame::PixelToPhysicalLength(float pixels) const
{
    return CSonarFramePainter::PixelsToLength(m_fImageRadius, nScanRadius, pixels);
}
