// Recording file speed, each against an anchor in the same run:
// - appending full-size frames with the per-frame commit a recording makes,
//   each against the sqlite3 C API inserting the same row's values with
//   the same commit right after it (the texts made once beforehand);
// - opening a 1,000-frame recording of a rolling head, 400 beams x 500
//   samples, as the player does (LoadFileThread into the document), against
//   the sqlite3 C API stepping through every row of the same file and
//   touching every byte of every column. Wall time and CPU time (every
//   thread of the process) are both compared, run by run, and both head the
//   figures, as the load reads on several threads and the anchor on one;
//   the process's first load, which takes its memory new, is given on its
//   own. The loaded frames are then checked field by field against a plain
//   reading of the rows (the general JSON reader for the beams). The load's
//   peak resident memory is reported beside the file's size.
//
// The recording is made once into ARDVANE_BENCH_DIR (a temporary folder
// when unset) and reused by later runs there while the frames and their
// rows stay as they are.
#include "BenchFigures.h"
#include "BenchFolder.h"
#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarVideo.h"
#include "LoadFileThread.h"
#include "PeakMemory.h"
#include "QtBenchmarkMain.h"
#include "RollingHead.h"
#include "RollingHeadRecording.h"
#include "RollingSurvey.h"
#include "SonarVideoLoader.h"
#include "SqliteAnchor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kLoadFrames = 1000;

struct Figures
{
    double peakMb = 0;
    double fileMb = 0;
    QString mismatch;
    const BenchFigures::Ratios *load = nullptr;
    std::vector<double> newMb;  // of each load, run by run
};
Figures g_figures;

QString Folder()
{
    return BenchFolder::Path("ARDVANE_BENCH_DIR");
}

std::unique_ptr<CSonarFrame> FullSizeFrame()
{
    return std::unique_ptr<CSonarFrame>(RollingSurvey::Frame(7, RollingHead::kBeams, RollingHead::kSamples));
}

// Every field the load gives a frame, as the frame writes it, and the two
// the texts leave out.
QString FrameFields(const CSonarFrame &frame)
{
    return QStringLiteral("%1 %2\n").arg(frame.nFrameIndex).arg(frame.nPipeDiameter) + frame.toXMLString()
           + frame.m_defectParam.toXMLString() + frame.m_wallContourParam.toXMLString()
           + QString::fromLatin1(frame.toJsonByteArray());
}

QString Column(sqlite3_stmt *row, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, column)),
                             sqlite3_column_bytes(row, column));
}

// The loaded frames against the plain reading of the same rows: the texts
// through the general JSON reader (as a beam text the quick reader refuses
// is read), in the loader's steps. Empty when every field agrees.
QString Mismatch(const QString &path, const CSonarVideo &video)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *rows = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db,
                              "select nFrameIndex, strFrameParam, bNormal, strDefectInfo, FrameData, strWallContour "
                              "from SonarVideo order by nFrameIndex",
                              -1, &rows, nullptr)
               != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("the recording could not be read again");
    }
    std::vector<std::unique_ptr<CSonarFrame>> read;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        read.push_back(std::make_unique<CSonarFrame>());
        CSonarFrame &plain = *read.back();
        plain.nFrameIndex = sqlite3_column_int(rows, 0);
        QString frameXml = Column(rows, 1);
        plain.fromXMLString(frameXml);
        if (Column(rows, 2) == QLatin1String("false")) {
            QString defectXml = Column(rows, 3);
            plain.m_defectParam.fromXMLString(defectXml);
        }
        const QByteArray beams(static_cast<const char *>(sqlite3_column_blob(rows, 4)), sqlite3_column_bytes(rows, 4));
        plain.ReadBeamText(" " + beams);
        plain.nPipeDiameter = g_SonarDoc.m_PipelineParam.nPipeDiameter;
        QString wallXml = Column(rows, 5);
        if (!wallXml.isEmpty())
            plain.m_wallContourParam.fromXMLString(wallXml);
        if (plain.m_wallContourParam.vecWallContour.size() != plain.WaveBeamCount())
            plain.CalcWallContour();
        plain.CalcWallMud(true, true);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    // Spread or not is a matter of the whole recording.
    QVector<CSonarFrame *> frames;
    for (const auto &plain : read)
        frames << plain.get();
    SonarVideoLoader::SpreadSameDistance(frames);
    if (int(read.size()) != video.SonarFrameCount())
        return QStringLiteral("%1 frames loaded of %2").arg(video.SonarFrameCount()).arg(read.size());
    QString mismatch;
    for (int i = 0; mismatch.isEmpty() && i < frames.size(); ++i) {
        if (FrameFields(*video.SonarFrame(i)) != FrameFields(*frames[i]))
            mismatch = QStringLiteral("frame %1 differs from the plain reading").arg(frames[i]->nFrameIndex);
    }
    return mismatch;
}

// The insert's anchor: the same row values, made once, inserted with the
// sqlite3 C API into a file of the same table and synchronous setting, one
// commit a row.
class AnchorInserts
{
public:
    AnchorInserts(const QString &path, CSonarFrame &frame)
        : m_path(path), m_frameXml(frame.toXMLString().toUtf8()),
          m_defectXml(frame.m_defectParam.toXMLString().toUtf8()), m_beams(frame.toJsonByteArray()),
          m_wallXml(frame.m_wallContourParam.toXMLString().toUtf8())
    {
        QFile::remove(path);
        {
            CFileSNR file;
            file.CreateNewFile(path);
            file.CreateTable();
            file.CloseFile();
        }
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_prepare_v2(m_db,
                               "INSERT INTO SonarVideo (nFrameIndex,strFrameParam,bNormal,strDefectInfo,FrameData,"
                               "strWallContour) VALUES (?,?,?,?,?,?)",
                               -1, &m_insert, nullptr);
        }
    }
    ~AnchorInserts()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
        QFile::remove(m_path);
    }
    AnchorInserts(const AnchorInserts &) = delete;
    AnchorInserts &operator=(const AnchorInserts &) = delete;

    bool Ready() const { return m_insert != nullptr; }

    bool Insert(int frameNo)
    {
        sqlite3_bind_int(m_insert, 1, frameNo);
        sqlite3_bind_text(m_insert, 2, m_frameXml.constData(), m_frameXml.size(), SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 3, "true", 4, SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 4, m_defectXml.constData(), m_defectXml.size(), SQLITE_STATIC);
        sqlite3_bind_blob(m_insert, 5, m_beams.constData(), m_beams.size(), SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 6, m_wallXml.constData(), m_wallXml.size(), SQLITE_STATIC);
        const bool done = sqlite3_step(m_insert) == SQLITE_DONE;
        sqlite3_reset(m_insert);
        return done;
    }

private:
    const QString m_path;
    const QByteArray m_frameXml;
    const QByteArray m_defectXml;
    const QByteArray m_beams;
    const QByteArray m_wallXml;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
};

// Each frame row appended as a recording appends it, then the anchor's row
// right after it, so that both meet the same disk and load.
void BM_InsertFrame(benchmark::State &state)
{
    const QString path = Folder() + QStringLiteral("/insert.snr");
    QFile::remove(path);
    CFileSNR file;
    file.CreateNewFile(path);
    file.CreateTable();
    const std::unique_ptr<CSonarFrame> frame = FullSizeFrame();
    const qint64 bytes = frame->toJsonByteArray().size();
    AnchorInserts anchor(Folder() + QStringLiteral("/insert-anchor.snr"), *frame);
    if (!anchor.Ready())
        state.SkipWithError("the anchor's file could not be prepared");
    BenchFigures::Ratios &ratios = BenchFigures::Named("a full-size frame row appended with its commit", "insert",
                                                       "sqlite3 C API inserting the same values");
    int n = 0;
    for (auto _ : state) {
        ++n;
        const BenchFigures::Clock inserting;
        const bool inserted = file.InsertSonarFrame(n, frame.get());
        const BenchFigures::Times insert = inserting.Elapsed();
        const BenchFigures::Clock anchoring;
        const bool anchored = anchor.Insert(n);
        ratios.Add(insert, anchoring.Elapsed());
        state.SetIterationTime(insert.wall);
        if (!inserted || !anchored) {
            state.SkipWithError("insert failed");
            break;
        }
    }
    file.CloseFile();
    QFile::remove(path);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["KB/frame"] = bytes / 1024.0;
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_InsertFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

// The texts of one frame row without the file: what of an insert is the
// frame's own work rather than SQLite's and the disk's.
void BM_FrameRowTexts(benchmark::State &state)
{
    const std::unique_ptr<CSonarFrame> frame = FullSizeFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame->toXMLString());
        benchmark::DoNotOptimize(frame->m_defectParam.toXMLString());
        benchmark::DoNotOptimize(frame->toJsonByteArray());
        benchmark::DoNotOptimize(frame->m_wallContourParam.toXMLString());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameRowTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the player opens a recording: LoadFileThread into the document, whose
// frame list is emptied beforehand so that the peak is the load's own. The
// anchor runs right before each load, so both meet the same machine.
void BM_LoadRecording(benchmark::State &state)
{
    const QString path =
        RollingHeadRecording::Kept("ARDVANE_BENCH_DIR", QStringLiteral("rolling-head-1000"), kLoadFrames);
    if (path.isEmpty()) {
        state.SkipWithError("the recording could not be written");
        return;
    }
    g_figures.fileMb = QFileInfo(path).size() / 1e6;
    BenchFigures::Ratios &ratios = BenchFigures::Named("load of 1,000 frames of a rolling head", "load",
                                                       "sqlite3 C API stepping every row");
    g_figures.load = &ratios;
    for (auto _ : state) {
        state.PauseTiming();
        const BenchFigures::Times anchor = SqliteAnchor::StepEveryRow(path);
        g_SonarDoc.m_SonarVideo.Release();
        PeakMemory::Reset();
        state.ResumeTiming();
        const double newMb = PeakMemory::NewPagesMegabytes();
        BenchFigures::Clock clock;
        LoadFileThread loader(path, nullptr);
        loader.start();
        loader.wait();
        const BenchFigures::Times load = clock.Elapsed();
        state.PauseTiming();
        g_figures.newMb.push_back(PeakMemory::NewPagesMegabytes() - newMb);
        g_figures.peakMb = PeakMemory::Megabytes();
        if (!loader.bResult || g_SonarDoc.m_SonarVideo.SonarFrameCount() != kLoadFrames)
            state.SkipWithError("load failed");
        ratios.Add(load, anchor);
        state.ResumeTiming();
    }
    g_figures.mismatch = Mismatch(path, g_SonarDoc.m_SonarVideo);
    if (!g_figures.mismatch.isEmpty())
        state.SkipWithError(qPrintable(g_figures.mismatch));
    state.counters["frames"] = kLoadFrames;
    state.counters["x_anchor"] = ratios.MedianWall();
    state.counters["x_anchor_cpu"] = ratios.MedianCpu();
    state.counters["peak_MB"] = g_figures.peakMb;
    state.counters["file_MB"] = g_figures.fileMb;
}
BENCHMARK(BM_LoadRecording)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// The load's wall time is that of several threads against the anchor's
// one, so it says how long the operator waits, not what the load costs:
// the CPU ratio stands beside it. The first load of a process is given on
// its own, as the station's first opening of a recording meets it: it
// takes its memory new from the system, which later loads mostly reuse.
void PrintLoadHeadline(const BenchFigures::Ratios &load, const std::vector<double> &newMb)
{
    const BenchFigures::Spread wall = load.WallSpread();
    const BenchFigures::Spread cpu = load.CpuSpread();
    const BenchFigures::Ratios::Run &first = load.runs.front();
    std::printf("\nThe load against its anchor, median (min-max) of %zu runs:\n", load.runs.size());
    std::printf("  wall x%.2f (%.2f-%.2f): the wait, the load reading on %d threads, the anchor on one\n",
                wall.median, wall.min, wall.max, SonarVideoLoader::Threads());
    std::printf("  CPU  x%.2f (%.2f-%.2f): what the load costs, every thread's processor time together\n",
                cpu.median, cpu.min, cpu.max);
    const auto later = std::minmax_element(newMb.begin() + 1, newMb.end());
    std::printf("  the process's first load, taking %.0f MB of memory new (the later ones %.0f-%.0f MB): "
                "wall x%.2f, CPU x%.2f\n",
                newMb.front(), later.first == newMb.end() ? 0.0 : *later.first,
                later.second == newMb.end() ? 0.0 : *later.second, first.WallRatio(), first.CpuRatio());
}

} // namespace

int main(int argc, char **argv)
{
    RunQtBenchmarks<QCoreApplication>(argc, argv, [] { qInstallMessageHandler(Quiet); });
    if (g_figures.load && !g_figures.load->Empty())
        PrintLoadHeadline(*g_figures.load, g_figures.newMb);
    if (g_figures.fileMb > 0) {
        std::printf("\nThe load's file %.0f MB, its peak resident memory %.0f MB; frames %s\n", g_figures.fileMb,
                    g_figures.peakMb,
                    g_figures.mismatch.isEmpty() ? "as the plain reading gives them" : qPrintable(g_figures.mismatch));
    }
    return 0;
}
