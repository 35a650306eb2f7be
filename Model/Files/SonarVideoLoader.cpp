#include "SonarVideoLoader.h"

#include "BoundedQueue.h"
#include "CSonarFrame.h"
#include "ParallelWork.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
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

} // namespace

SonarVideoLoader::SonarVideoLoader(int pipeDiameter) : m_nPipeDiameter(pipeDiameter)
{
}

bool SonarVideoLoader::FindColumns(const QSqlRecord &record)
{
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
        *column.index = record.indexOf(QLatin1String(column.name));
        if (*column.index < 0)
            missing << QLatin1String(column.name);
    }
    m_nWallContourXml = record.indexOf(QLatin1String("strWallContour"));
    if (missing.isEmpty())
        return true;
    m_strError = QStringLiteral("SonarVideo has no column %1").arg(missing.join(QStringLiteral(", ")));
    return false;
}

SonarVideoLoader::Row SonarVideoLoader::Read(const QSqlQuery &query) const
{
    Row r;
    r.frameNo = query.value(m_nFrameNo).toLongLong();
    r.frameXml = query.value(m_nFrameXml).toString();
    r.normal = query.value(m_nNormal).toString();
    // A normal frame may still carry an old judgement's text; it is not
    // read, nor turned into a text for nothing.
    if (r.normal == QLatin1String("false"))
        r.defectXml = query.value(m_nDefectXml).toString();
    r.beams = query.value(m_nBeams).toByteArray();
    if (m_nWallContourXml >= 0)
        r.wallContourXml = query.value(m_nWallContourXml).toString();
    return r;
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
    row.beams.clear();  // the beams are in the frame now; keep the peak low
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

bool SonarVideoLoader::LoadAll(QSqlQuery &query, QVector<CSonarFrame *> &frames)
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
    const auto decode = [this](Chunk &chunk, std::vector<Decoded> &out) {
        for (size_t i = 0; i < chunk.rows.size(); ++i) {
            Row &row = chunk.rows[i];
            std::unique_ptr<CSonarFrame> frame(new CSonarFrame);
            QString refusal = Decode(row, *frame);
            out.push_back({chunk.first + int(i), row.frameNo, std::move(frame), std::move(refusal)});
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
    while (query.next()) {
        if (chunk.rows.empty())
            chunk.first = place;
        chunk.rows.push_back(Read(query));
        bytes += chunk.rows.back().Bytes();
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
    if (query.lastError().isValid()) {
        qDebug() << query.lastQuery();
        qDebug() << "  ERROR:" << query.lastError().text();
        const QSqlError error = query.lastError();
        m_strError = error.databaseText().isEmpty() ? error.text() : error.databaseText();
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

bool SonarVideoLoader::LoadOne(const QSqlQuery &query, CSonarFrame &frame)
{
    Row row = Read(query);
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
