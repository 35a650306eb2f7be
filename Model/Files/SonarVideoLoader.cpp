#include "SonarVideoLoader.h"

#include "CSonarFrame.h"
#include "ParallelWork.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <atomic>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const double kSameDistance = 0.00001;  // m
const double kSpreadStep = 0.6;        // m per frame

// Rows read before they are decoded together: enough to keep every core
// busy, few enough that the raw texts stay a small part of the load. A
// batch ends at whichever bound it reaches first: a recording's frames of
// a megabyte each make batches of about 64, tiny rows make long batches
// (starting the helper threads for each batch is then the cost), and a
// file of huge (damaged) rows is never held many rows at a time.
const int kRowsPerBatch = 8192;
const qint64 kBytesPerBatch = 64LL * 1024 * 1024;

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
    r.frameNo = query.value(m_nFrameNo).toInt();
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

void SonarVideoLoader::Refuse(int frameNo, const QString &reason)
{
    m_Refusals << QStringLiteral("Frame %1: %2").arg(frameNo).arg(reason);
}

bool SonarVideoLoader::LoadAll(QSqlQuery &query, QVector<CSonarFrame *> &frames)
{
    QVector<CSonarFrame *> loaded;
    QVector<Row> batch;
    bool more = true;
    while (more) {
        batch.clear();
        qint64 bytes = 0;
        while (batch.size() < kRowsPerBatch && bytes < kBytesPerBatch && (more = query.next())) {
            batch.append(Read(query));
            bytes += batch.last().beams.size();
        }
        // Making a frame costs as much as filling a small one: both are
        // done on the helper threads.
        std::vector<std::unique_ptr<CSonarFrame>> decoded(static_cast<size_t>(batch.size()));
        QVector<QString> refusals(batch.size());
        ParallelWork::Run(batch.size(), [&](int i) {
            decoded[size_t(i)].reset(new CSonarFrame);
            refusals[i] = Decode(batch[i], *decoded[size_t(i)]);
        });
        for (int i = 0; i < batch.size(); ++i) {
            if (!refusals[i].isEmpty()) {
                Refuse(batch[i].frameNo, refusals[i]);
                continue;
            }
            CSonarFrame *frame = decoded[size_t(i)].release();
            // The first frame loaded is measured against 0, every later one
            // against it.
            SpreadSameDistance(*frame, loaded.isEmpty() ? 0.0 : double(loaded.first()->fDistance));
            loaded.append(frame);
        }
    }
    if (query.lastError().isValid()) {
        qDebug() << query.lastQuery();
        qDebug() << "  ERROR:" << query.lastError().text();
        const QSqlError error = query.lastError();
        m_strError = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        qDeleteAll(loaded);
        return false;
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
