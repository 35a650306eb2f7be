#include "SonarVideoLoader.h"

#include <QCoreApplication>

#include "CSonarFrame.h"
#include "ParallelWork.h"
#include "SqliteRows.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

const double kSameDistance = 0.00001;  // m
const double kSpreadStep = 0.6;        // m per frame

// Names by which SQLite gives a row's key, unless a column of the table
// bears that name.
const char *const kRowKeys[] = {"rowid", "oid", "_rowid_"};

// Rows a thread claims and reads in one pass. Reading on in one pass costs
// less than looking up each row, but a long pass cost more again (measured
// on a recording of a rolling head: eight rows the cheapest); a frame
// takes about a millisecond, so the threads still share the rows evenly.
const size_t kRowsPerClaim = 8;

} // namespace

SonarVideoLoader::SonarVideoLoader(int pipeDiameter) : m_nPipeDiameter(pipeDiameter)
{
}

bool SonarVideoLoader::FindColumns(const QStringList &names)
{
    const auto indexOf = [&names](const char *name) {
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    const struct
    {
        const char *name;
        int *index;
    } required[] = {{"nFrameIndex", &m_nFrameNo},
                    {"strFrameParam", &m_nFrameXml},
                    {"bNormal", &m_nNormal},
                    {"strDefectInfo", &m_nDefectXml},
                    {"FrameData", &m_nBeams}};
    QStringList missing;
    for (const auto &column : required) {
        *column.index = indexOf(column.name);
        if (*column.index < 0)
            missing << QLatin1String(column.name);
    }
    m_nWallContourXml = indexOf("strWallContour");
    if (missing.isEmpty())
        return true;
    m_strError = QStringLiteral("SonarVideo has no column %1").arg(missing.join(QStringLiteral(", ")));
    return false;
}

SonarVideoLoader::NormalFlag SonarVideoLoader::ReadNormalFlag(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return NormalFlag::Normal;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return NormalFlag::Judged;
    return NormalFlag::Unknown;
}

int SonarVideoLoader::ColumnIndex(UnreadRowValues::Column column) const
{
    switch (column) {
    case UnreadRowValues::FrameParam:
        return m_nFrameXml;
    case UnreadRowValues::Normal:
        return m_nNormal;
    case UnreadRowValues::DefectInfo:
        return m_nDefectXml;
    case UnreadRowValues::FrameData:
        return m_nBeams;
    case UnreadRowValues::WallContour:
    case UnreadRowValues::ColumnCount:
        break;
    }
    return m_nWallContourXml;
}

void SonarVideoLoader::Read(const SqliteRows &rows, Row &row) const
{
    row.frameNo = rows.Integer(m_nFrameNo);
    row.wholeFrameNo = rows.IsInteger(m_nFrameNo);
    // As stored before anything reads them as text. The beams' blob is
    // taken only when kept, as a copy would cost every frame's samples; it
    // is never read as text.
    for (int c = 0; c < UnreadRowValues::ColumnCount; ++c) {
        const int index = ColumnIndex(UnreadRowValues::Column(c));
        const bool beams = c == UnreadRowValues::FrameData;
        if (index >= 0 && !(beams && rows.IsBlob(index))) {
            row.stored[c] = rows.Stored(index);
            row.notUtf8[c] = row.stored[c]->NotUtf8Text();
        }
    }
    row.frameXml = rows.Text(m_nFrameXml);
    row.normal = rows.Text(m_nNormal);
    // A normal frame may still carry an old judgement's text; it is not
    // read, nor turned into a text for nothing.
    if (ReadNormalFlag(row.normal) == NormalFlag::Judged)
        row.defectXml = rows.Text(m_nDefectXml);
    row.beams = rows.Bytes(m_nBeams);
    if (m_nWallContourXml >= 0)
        row.wallContourXml = rows.Text(m_nWallContourXml);
}

UnreadRowValues::Value SonarVideoLoader::StoredValue(const SqliteRows &rows, const Row &row,
                                                     UnreadRowValues::Column column) const
{
    const int index = ColumnIndex(column);
    if (row.stored[column])
        return *row.stored[column];
    if (index >= 0)
        return rows.Stored(index);
    // A file of the first format has no contour: it is kept as NULL, what
    // the column holds once it is added.
    return UnreadRowValues::Value();
}

void SonarVideoLoader::Keep(const SqliteRows &rows, const Row &row, CSonarFrame &frame,
                            UnreadRowValues::Column column) const
{
    frame.m_unreadRowValues.Keep(column, StoredValue(rows, row, column));
}

// Fills a released frame from its row, brings its contour in line with its
// beams and measures the sediment. Returns why the frame is refused, empty
// when it loads. A part of the row that cannot be read leaves the frame
// with defaults, or without beams, there, keeps that part as stored and
// goes to `incomplete`, so that the frame is named.
QString SonarVideoLoader::Decode(const SqliteRows &rows, Row &row, CSonarFrame &frame,
                                 QVector<IncompleteFrame> &incomplete) const
{
    // A frame goes back to the row holding its number; a number read from
    // anything but a whole number (2.4 reads as 2) names another row, or
    // none.
    if (!row.wholeFrameNo)
        return QCoreApplication::translate("SonarVideoLoader", "其帧号不是整数");
    frame.nFrameIndex = row.frameNo;
    frame.bRowKnown = true;
    const bool parametersRead = ReadParameters(rows, row, frame, incomplete);
    ReadJudgement(rows, row, frame, incomplete);
    // The range must be the frame's before the beams are read.
    QString refusal;
    const bool beamsRead = ReadBeams(rows, row, frame, incomplete, refusal);
    if (!refusal.isEmpty())
        return refusal;
    frame.nPipeDiameter = m_nPipeDiameter;
    // Beams read at a range that is not the frame's had their wall indexes
    // searched at a guessed scale: shown, but never stored so.
    if (beamsRead && !parametersRead)
        frame.m_unreadRowValues.KeepBeamTextOfShownBeams(StoredValue(rows, row, UnreadRowValues::FrameData));
    ReadContour(rows, row, frame, beamsRead, incomplete);
    // Without its beams or its range the sediment has no scale, and without
    // its distance no place: such a frame has no sediment figure.
    frame.bReadWhole = beamsRead && parametersRead;
    // Fits the centre to the contour it measures on: a fit of its own
    // before it would be the same fit twice for every frame loaded.
    frame.CalcWallMud(true, true);
    return QString();
}

// True when the distance, angles and range were read. A text that is no
// UTF-8, or not whole, leaves them at the frame's defaults; one holding a
// number element that is none leaves that field so and reads the others.
// Either way the row's text stays as it stands.
bool SonarVideoLoader::ReadParameters(const SqliteRows &rows, Row &row, CSonarFrame &frame,
                                      QVector<IncompleteFrame> &incomplete) const
{
    QStringList unparsed;
    const bool notUtf8 = row.notUtf8[UnreadRowValues::FrameParam];
    if (!notUtf8 && frame.fromXMLString(row.frameXml, &unparsed))
        return true;
    qWarning().noquote() << QStringLiteral("Frame %1: its parameters are no SonarFrameParam text").arg(row.frameNo);
    Keep(rows, row, frame, UnreadRowValues::FrameParam);
    incomplete.append({row.frameNo, IncompleteFrame::ParametersDamaged, unparsed.join(QStringLiteral(", ")), notUtf8});
    return false;
}

// A contour text that cannot be read, on a frame whose beams loaded, is
// found again from the beams and shown; the row keeps its text until the
// operator saves this frame's contour. A frame without its beams keeps
// the contour its row holds, whole or not: none could be found again.
void SonarVideoLoader::ReadContour(const SqliteRows &rows, Row &row, CSonarFrame &frame, bool beamsRead,
                                   QVector<IncompleteFrame> &incomplete) const
{
    WallContourParam &contour = frame.m_wallContourParam;
    const bool notUtf8 = row.notUtf8[UnreadRowValues::WallContour];
    if (!beamsRead) {
        if (!row.wallContourXml.isEmpty() && !notUtf8)
            contour.fromXMLString(row.wallContourXml);
        return;
    }
    QStringList unparsed;
    if (notUtf8 || (!row.wallContourXml.isEmpty() && !contour.fromWholeXMLString(row.wallContourXml, &unparsed))) {
        qWarning().noquote() << QStringLiteral("Frame %1: its contour is no WallContourParam text").arg(row.frameNo);
        contour.SetDefault();
        Keep(rows, row, frame, UnreadRowValues::WallContour);
        incomplete.append({row.frameNo, IncompleteFrame::ContourDamaged, unparsed.join(QStringLiteral(", ")), notUtf8});
    }
    if (contour.vecWallContour.size() != frame.WaveBeamCount())
        frame.CalcWallContour();
}

// A judgement that cannot be read leaves the frame normal, and the row's
// bNormal and strDefectInfo as they stand, until the operator judges it.
void SonarVideoLoader::ReadJudgement(const SqliteRows &rows, Row &row, CSonarFrame &frame,
                                     QVector<IncompleteFrame> &incomplete) const
{
    const bool flagNotUtf8 = row.notUtf8[UnreadRowValues::Normal];
    switch (flagNotUtf8 ? NormalFlag::Unknown : ReadNormalFlag(row.normal)) {
    case NormalFlag::Normal:
        return;
    case NormalFlag::Judged: {
        QStringList unparsed;
        const bool notUtf8 = row.notUtf8[UnreadRowValues::DefectInfo];
        if (!notUtf8 && frame.m_defectParam.fromXMLString(row.defectXml, &unparsed))
            return;
        frame.m_defectParam.SetDefault();
        qWarning().noquote() << QStringLiteral("Frame %1: its judgement is no SonarDefectParam text").arg(row.frameNo);
        incomplete.append(
            {row.frameNo, IncompleteFrame::JudgementDamaged, unparsed.join(QStringLiteral(", ")), notUtf8});
        break;
    }
    case NormalFlag::Unknown:
        incomplete.append({row.frameNo, IncompleteFrame::NormalFlagUnknown, row.normal, flagNotUtf8});
        break;
    }
    Keep(rows, row, frame, UnreadRowValues::Normal);
    Keep(rows, row, frame, UnreadRowValues::DefectInfo);
}

// True when the frame holds its beams. A text that is no JSON, or JSON of
// fewer beams than a turn, leaves the frame without beams; one beyond any
// turn refuses the frame, with the reason in refusal.
bool SonarVideoLoader::ReadBeams(const SqliteRows &rows, Row &row, CSonarFrame &frame,
                                 QVector<IncompleteFrame> &incomplete, QString &refusal) const
{
    QString parserReason;
    // A text that is no UTF-8 holds no JSON: it is not read at all.
    const CSonarFrame::BeamText beams = row.notUtf8[UnreadRowValues::FrameData]
                                            ? CSonarFrame::BeamText::NotJson
                                            : frame.ReadBeamText(row.beams, &parserReason);
    refusal = CSonarFrame::BeamTextRefusal(beams);
    if (!refusal.isEmpty())
        return false;
    if (beams == CSonarFrame::BeamText::NotJson) {
        qWarning().noquote() << QStringLiteral("Frame %1: its beam data is no JSON: %2").arg(row.frameNo).arg(parserReason);
        incomplete.append({row.frameNo, IncompleteFrame::BeamsDamaged, QString()});
    } else if (beams == CSonarFrame::BeamText::Damaged) {
        qWarning().noquote() << QStringLiteral("Frame %1: a beam of its beam data cannot be read whole").arg(row.frameNo);
        incomplete.append({row.frameNo, IncompleteFrame::BeamsDamaged, QString()});
    } else if (frame.WaveBeamCount() < CSonarFrame::kMinBeams) {
        incomplete.append({row.frameNo, IncompleteFrame::TooFewBeams, QString::number(frame.WaveBeamCount())});
        frame.ReleaseBeams();
    } else {
        return true;
    }
    Keep(rows, row, frame, UnreadRowValues::FrameData);
    Keep(rows, row, frame, UnreadRowValues::WallContour);
    return false;
}

void SonarVideoLoader::ReadDecoded(const SqliteRows &rows, Decoded &decoded) const
{
    Row row;
    Read(rows, row);
    decoded.frameNo = row.frameNo;
    decoded.numbered = row.wholeFrameNo;
    decoded.frame.reset(new CSonarFrame);
    decoded.refusal = Decode(rows, row, *decoded.frame, decoded.incomplete);
}

// An edit is written to every row holding its frame's number: where rows
// share one (a table not keyed by its frame numbers), none of them can be
// written back alone, and all are refused. A refused row still counts, as
// an edit would still reach it.
void SonarVideoLoader::RefuseSharedNumbers(std::vector<Decoded> &decoded)
{
    QHash<qint64, int> rowsOf;
    for (const Decoded &d : decoded) {
        if (d.frame && d.numbered)
            ++rowsOf[d.frameNo];
    }
    for (Decoded &d : decoded) {
        const int rows = rowsOf.value(d.frameNo);
        if (d.frame && d.numbered && rows > 1 && d.refusal.isEmpty())
            d.refusal = QCoreApplication::translate("SonarVideoLoader", "其帧号出现在%1行中").arg(rows);
    }
}

void SonarVideoLoader::Refuse(qint64 frameNo, const QString &reason)
{
    m_Refusals.append({frameNo, reason});
}

bool SonarVideoLoader::LoadAll(SqliteRows &rows, QVector<CSonarFrame *> &frames)
{
    // One read transaction over the whole load: the rows listed are the
    // rows read, none changed in between by another program.
    if (!rows.Execute("BEGIN")) {
        m_strError = rows.Error();
        return false;
    }
    std::vector<Decoded> decoded;
    // Running out of memory leaves the transaction to closing the rows'
    // connection, which ends it.
    const bool read = ReadAll(rows, decoded);
    rows.Execute("COMMIT");
    if (!read) {
        qDebug() << "  ERROR:" << m_strError;
        return false;
    }
    RefuseSharedNumbers(decoded);
    // Everything that takes memory is done before the first frame leaves
    // `decoded`, so that none is lost by running out half-way.
    QVector<CSonarFrame *> loaded;
    loaded.reserve(int(decoded.size()));
    frames.reserve(frames.size() + int(decoded.size()));
    for (const Decoded &d : decoded) {
        if (d.frame && !d.refusal.isEmpty())
            Refuse(d.frameNo, d.refusal);
        else if (d.frame)
            m_Incomplete += d.incomplete;
    }
    for (Decoded &d : decoded) {
        if (!d.frame)
            continue;  // gone from the file since it was listed
        if (!d.refusal.isEmpty())
            continue;
        loaded.append(d.frame.release());
    }
    SpreadSameDistance(loaded);
    frames += loaded;
    return true;
}

// Lists the rows' keys in frame order, then decodes the rows on several
// threads, each reading the rows it decodes on a connection of its own:
// reading a row is as much work as decoding it, and a row's beams are
// decoded where SQLite put them, never copied. False, the reason in
// m_strError, when a row could not be read; the first such row in frame
// order gives the reason.
bool SonarVideoLoader::ReadAll(SqliteRows &rows, std::vector<Decoded> &decoded)
{
    const QStringList columns = rows.ColumnNames();
    const char *key = nullptr;
    for (const char *name : kRowKeys) {
        if (!columns.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            key = name;
            break;
        }
    }
    if (!key)
        return ReadInOrder(rows, decoded);
    std::vector<qint64> keys;
    const QByteArray keysInOrder = QByteArray("select ") + key + " from SonarVideo order by nFrameIndex";
    if (!rows.Select(rows.Path(), keysInOrder.constData())) {
        // A table made WITHOUT ROWID has no row keys to share out.
        if (!rows.Select(rows.Path(), kAllRowsInOrder)) {
            m_strError = rows.Error();
            return false;
        }
        return ReadInOrder(rows, decoded);
    }
    if (!ReadKeys(rows, keys))
        return false;
    if (keys.empty())
        return true;

    decoded.resize(keys.size());
    std::vector<QString> failures(keys.size());
    // Where the keys ascend in frame order (a table keyed by its frame
    // numbers, as every recording is), the rows a thread claims are read
    // in one pass over their keys; otherwise one by one. The key comes
    // last, after the columns the frames are read from.
    const bool ascending = std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<qint64>()) == keys.end();
    const size_t claim = ascending ? kRowsPerClaim : 1;
    const QByteArray someRows = QByteArray("select *, ") + key + " from SonarVideo where " + key
                                + " between ? and ? order by " + key;
    const int keyColumn = columns.size();
    std::atomic<size_t> next(0);
    std::atomic<bool> outOfMemory(false);
    // Each of the threads reads on its own connection until the rows run
    // out; the run is one item a thread.
    const auto read = [&] {
        if (next.load() >= keys.size())
            return;  // the rows ran out before this thread began
        SqliteRows own;
        QString failure;
        if (!own.Select(rows.Path(), someRows.constData()))
            failure = own.Error();
        else if (own.ColumnNames().mid(0, keyColumn) != columns)
            failure = QStringLiteral("SonarVideo changed while it was read");
        for (size_t first = next.fetch_add(claim); first < keys.size() && !outOfMemory;
             first = next.fetch_add(claim)) {
            const size_t end = std::min(keys.size(), first + claim);
            size_t i = first;
            if (failure.isEmpty() && own.Rebind({keys[first], keys[end - 1]})) {
                // A row gone since it was listed is left out, one come
                // since is passed over.
                while (i < end && own.Next()) {
                    const qint64 rowKey = own.Integer(keyColumn);
                    while (i < end && keys[i] < rowKey)
                        ++i;
                    if (i == end || keys[i] != rowKey)
                        continue;
                    ReadDecoded(own, decoded[i++]);
                }
            }
            // A row that cannot be read fails the load.
            const QString reason = failure.isEmpty() ? own.Error() : failure;
            if (!reason.isEmpty())
                failures[std::min(i, end - 1)] = reason;
        }
    };
    // An exception must not leave an item: on a helper thread it would end
    // the program. Running out of memory stops every thread's reading and
    // is raised again here, on the loading thread.
    const auto work = [&](int) {
        try {
            read();
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
    };
    ParallelWork::Run(std::min(Threads(), int(keys.size())), work);
    if (outOfMemory)
        throw std::bad_alloc();

    for (const QString &failure : failures) {
        if (!failure.isEmpty()) {
            m_strError = failure;
            return false;
        }
    }
    return true;
}

int SonarVideoLoader::Threads()
{
    return std::min(kMostThreads, ParallelWork::Threads());
}

// The rows' keys in frame order, as rows lists them on the caller's
// connection.
bool SonarVideoLoader::ReadKeys(SqliteRows &rows, std::vector<qint64> &keys)
{
    while (rows.Next()) {
        // A view gives its rows no key (NULL): its frames could be shown
        // but no edit could ever reach their rows.
        if (!rows.IsInteger(0)) {
            m_strError = QStringLiteral("SonarVideo is a view, not a table: its frames have no rows to write "
                                        "edits back to");
            return false;
        }
        keys.push_back(rows.Integer(0));
    }
    m_strError = rows.Error();
    return m_strError.isEmpty();
}

// A table without row keys, or whose every name for the row key is a
// column of its own, has its rows read one after another on this thread.
bool SonarVideoLoader::ReadInOrder(SqliteRows &rows, std::vector<Decoded> &decoded)
{
    while (rows.Next()) {
        decoded.emplace_back();
        ReadDecoded(rows, decoded.back());
    }
    m_strError = rows.Error();
    return m_strError.isEmpty();
}

bool SonarVideoLoader::LoadOne(const SqliteRows &rows, CSonarFrame &frame)
{
    Row row;
    Read(rows, row);
    frame.Release();
    QVector<IncompleteFrame> incomplete;
    const QString refusal = Decode(rows, row, frame, incomplete);
    if (refusal.isEmpty()) {
        m_Incomplete += incomplete;
        return true;
    }
    frame.Release();
    Refuse(row.frameNo, refusal);
    return false;
}

bool SonarVideoLoader::SameDistance(double a, double b)
{
    return std::fabs(a - b) <= kSameDistance;
}

// Frames measured one by one against the first moved a merged recording's
// frames, or a frame where the cable came back to its start, to distances
// never measured; only a recording with no distances of its own spreads.
void SonarVideoLoader::SpreadSameDistance(const QVector<CSonarFrame *> &frames)
{
    for (CSonarFrame *frame : frames)
        frame->KeepStoredDistance();
    if (frames.isEmpty())
        return;
    const double first = frames.first()->fDistance;
    for (const CSonarFrame *frame : frames) {
        if (!SameDistance(frame->fDistance, first))
            return;
    }
    for (CSonarFrame *frame : frames)
        SpreadSameDistance(*frame, frame == frames.first());
}

void SonarVideoLoader::SpreadSameDistance(CSonarFrame &frame, bool firstFrame)
{
    // Frame numbers below 1 would stand before the start of the pipe.
    if (frame.nFrameIndex > 0 && (!firstFrame || SameDistance(frame.StoredDistance(), 0.0)))
        frame.SpreadDistance(float((frame.nFrameIndex - 1) * kSpreadStep));
}
