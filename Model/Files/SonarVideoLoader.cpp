#include "SonarVideoLoader.h"

#include "BoundedQueue.h"
#include "CSonarFrame.h"
#include "ParallelWork.h"
#include "SqliteRows.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const double kSameDistance = 0.00001;  // m
const double kSpreadStep = 0.6;        // m per frame

// Rows are read on the thread that owns the connection and decoded on the
// others as they come. Rows travel in chunks: a frame of a recording (most
// of a megabyte) on its own, tiny rows many together, so that handing them
// over costs little either way. At most kQueuedBytes of raw rows wait, so
// the raw texts stay a small part of the load however large the file.
const int kRowsPerChunk = 256;
const qint64 kBytesPerChunk = 1024 * 1024;
const qint64 kQueuedBytes = 32LL * 1024 * 1024;

// The arrays that carry rows' beam bytes from the reading thread to the
// decoding ones, handed back once decoded: an array keeps its room from
// row to row, where a new one for each row would be fresh memory, page
// by page, for each. As many arrays live as rows are on their way.
class BeamBytesPool
{
public:
    QByteArray Take()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_free.empty())
            return QByteArray();
        QByteArray bytes = std::move(m_free.back());
        m_free.pop_back();
        return bytes;
    }

    void Give(QByteArray &&bytes)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_free.push_back(std::move(bytes));
    }

private:
    std::mutex m_lock;
    std::vector<QByteArray> m_free;
};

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

void SonarVideoLoader::Read(const SqliteRows &rows, Row &row) const
{
    row.frameNo = rows.Integer(m_nFrameNo);
    row.frameXml = rows.Text(m_nFrameXml);
    row.normal = rows.Text(m_nNormal);
    // A normal frame may still carry an old judgement's text; it is not
    // read, nor turned into a text for nothing.
    if (row.normal == QLatin1String("false"))
        row.defectXml = rows.Text(m_nDefectXml);
    rows.Bytes(m_nBeams, row.beams);
    if (m_nWallContourXml >= 0)
        row.wallContourXml = rows.Text(m_nWallContourXml);
}

// Fills a released frame from its row, brings its contour in line with its
// beams and measures the sediment. Returns why the frame is refused, empty
// when it loads. Beams that are no JSON at all leave a frame without beams,
// as such rows always loaded.
QString SonarVideoLoader::Decode(Row &row, CSonarFrame &frame) const
{
    frame.nFrameIndex = row.frameNo;
    frame.bRowKnown = true;
    frame.fromXMLString(row.frameXml);
    if (row.normal == QLatin1String("false"))
        frame.m_defectParam.fromXMLString(row.defectXml);
    // The range must be the frame's before the beams are read.
    const CSonarFrame::BeamText beams = frame.ReadBeamText(row.beams);
    const QString refusal = CSonarFrame::BeamTextRefusal(beams);
    if (!refusal.isEmpty())
        return refusal;
    frame.nPipeDiameter = m_nPipeDiameter;

    if (!row.wallContourXml.isEmpty()) {
        frame.m_wallContourParam.fromXMLString(row.wallContourXml);
        frame.CalcCirle(true);
    }
    if (frame.m_wallContourParam.vecWallContour.size() != frame.WaveBeamCount()) {
        frame.CalcWallContour();
        frame.CalcCirle(true);
    }
    frame.CalcWallMud(true, true);
    return QString();
}

void SonarVideoLoader::Refuse(qint64 frameNo, const QString &reason)
{
    m_Refusals << QStringLiteral("Frame %1: %2").arg(frameNo).arg(reason);
}

qint64 SonarVideoLoader::Row::Bytes() const
{
    return beams.size() + 2LL * (frameXml.size() + normal.size() + defectXml.size() + wallContourXml.size());
}

bool SonarVideoLoader::LoadAll(SqliteRows &rows, QVector<CSonarFrame *> &frames)
{
    struct Chunk
    {
        int first = 0;  // place of its first row among all rows
        std::vector<Row> rows;
    };
    struct Decoded
    {
        int place;
        qint64 frameNo;
        std::unique_ptr<CSonarFrame> frame;
        QString refusal;
    };
    BeamBytesPool pool;
    const auto decode = [this, &pool](Chunk &chunk, std::vector<Decoded> &out) {
        for (size_t i = 0; i < chunk.rows.size(); ++i) {
            Row &row = chunk.rows[i];
            std::unique_ptr<CSonarFrame> frame(new CSonarFrame);
            QString refusal = Decode(row, *frame);
            out.push_back({chunk.first + int(i), row.frameNo, std::move(frame), std::move(refusal)});
            pool.Give(std::move(row.beams));
            row = Row();  // its texts are in the frame now; keep the peak low
        }
    };

    BoundedQueue<Chunk> queue(kQueuedBytes);
    const int helperCount = std::max(1, ParallelWork::Threads() - 1);
    std::vector<std::vector<Decoded>> decoded(static_cast<size_t>(helperCount) + 1);
    std::vector<std::thread> helpers;
    for (int t = 0; t < helperCount; ++t) {
        try {
            helpers.emplace_back([&queue, &decode, &out = decoded[size_t(t)]] {
                Chunk chunk;
                while (queue.Pop(chunk))
                    decode(chunk, out);
            });
        } catch (const std::system_error &) {
            break;
        }
    }
    // Without a helper to be had, this thread decodes as it reads.
    const auto handOver = [&](Chunk &chunk, qint64 bytes) {
        if (helpers.empty())
            decode(chunk, decoded.back());
        else
            queue.Push(std::move(chunk), bytes);
        chunk = Chunk();
    };
    Chunk chunk;
    qint64 bytes = 0;
    int place = 0;
    while (rows.Next()) {
        if (chunk.rows.empty())
            chunk.first = place;
        chunk.rows.emplace_back();
        Row &row = chunk.rows.back();
        row.beams = pool.Take();
        Read(rows, row);
        bytes += row.Bytes();
        ++place;
        if (int(chunk.rows.size()) >= kRowsPerChunk || bytes >= kBytesPerChunk) {
            handOver(chunk, bytes);
            bytes = 0;
        }
    }
    if (!chunk.rows.empty())
        handOver(chunk, bytes);
    queue.Close();
    for (std::thread &helper : helpers)
        helper.join();

    std::vector<Decoded> all;
    all.reserve(size_t(place));
    for (std::vector<Decoded> &part : decoded)
        std::move(part.begin(), part.end(), std::back_inserter(all));
    std::sort(all.begin(), all.end(), [](const Decoded &a, const Decoded &b) { return a.place < b.place; });
    if (!rows.Error().isEmpty()) {
        qDebug() << "  ERROR:" << rows.Error();
        m_strError = rows.Error();
        return false;
    }
    QVector<CSonarFrame *> loaded;
    loaded.reserve(int(all.size()));
    for (Decoded &d : all) {
        if (!d.refusal.isEmpty()) {
            Refuse(d.frameNo, d.refusal);
            continue;
        }
        CSonarFrame *frame = d.frame.release();
        // The first frame loaded is measured against 0, every later one
        // against it.
        SpreadSameDistance(*frame, loaded.isEmpty() ? 0.0 : double(loaded.first()->fDistance));
        loaded.append(frame);
    }
    frames += loaded;
    return true;
}

bool SonarVideoLoader::LoadOne(const SqliteRows &rows, CSonarFrame &frame)
{
    Row row;
    Read(rows, row);
    frame.Release();
    const QString refusal = Decode(row, frame);
    if (refusal.isEmpty())
        return true;
    frame.Release();
    Refuse(row.frameNo, refusal);
    return false;
}

void SonarVideoLoader::SpreadSameDistance(CSonarFrame &frame, double firstDistance)
{
    if (frame.nFrameIndex > 0 && std::fabs(double(frame.fDistance) - firstDistance) <= kSameDistance)
        frame.fDistance = float((frame.nFrameIndex - 1) * kSpreadStep);
}
