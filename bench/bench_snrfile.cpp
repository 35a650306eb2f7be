// Recording file speed: appending full-size frames with the per-frame
// commit a recording makes, and opening a 1,000-frame recording of 400
// beams x 500 samples as the player does (LoadFileThread into the
// document), against the anchor of the sqlite3 C API stepping through every
// row of the same file and touching every byte of every column, in the same
// run. The load's peak resident memory is reported beside the file's size.
//
// The recording is made once into ARDVANE_BENCH_DIR (a temporary folder
// when unset) and reused by later runs there.
#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarVideo.h"
#include "LoadFileThread.h"
#include "BenchFolder.h"
#include "PeakMemory.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

const int kLoadFrames = 1000;

std::unique_ptr<CSonarFrame> FullSizeFrame()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.sampleCount = 500;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    SyntheticFrame::Speckle(*frame, 11, 64);
    frame->CalcWallContour();
    frame->CalcWallMud(true, true);
    return frame;
}

struct Figures
{
    double loadSeconds = 0;
    double anchorSeconds = 0;
    double peakMb = 0;
    double fileMb = 0;
};
Figures g_figures;

QString Folder()
{
    return BenchFolder::Path("ARDVANE_BENCH_DIR");
}

// The 1,000-frame recording, written through CFileSNR as a recording is,
// a frame row at a time.
QString Recording()
{
    const QString path = Folder() + QStringLiteral("/bench1000.snr");
    if (QFileInfo::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    {
        CFileSNR file;
        file.CreateNewFile(part);
        file.CreateTable();
        file.UpdateProjectParam();
        file.UpdatePipelineParam();
        const auto frame = FullSizeFrame();
        for (int n = 1; n <= kLoadFrames; ++n) {
            frame->fDistance = n * 0.05f;
            frame->fProbeCorner = static_cast<float>(n % 17) - 8.0f;
            file.InsertSonarFrame(n, frame.get());
        }
        file.CloseFile();
    }
    QFile::rename(part, path);
    return path;
}

// The least any reader must do: step through every row and touch every
// column's bytes, as a C program on the sqlite3 API would.
double SqliteStepSeconds(const QString &path, qint64 &bytes)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    bytes = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "select * from SonarVideo order by nFrameIndex", -1, &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    const auto *p = static_cast<const unsigned char *>(sqlite3_column_blob(statement, c));
                    const int n = sqlite3_column_bytes(statement, c);
                    benchmark::DoNotOptimize(n > 0 ? p[n - 1] : 0);
                    bytes += n;
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return timer.nsecsElapsed() / 1e9;
}

void BM_InsertFrame(benchmark::State &state)
{
    const QString path = Folder() + QStringLiteral("/insert.snr");
    QFile::remove(path);
    CFileSNR file;
    file.CreateNewFile(path);
    file.CreateTable();
    const auto frame = FullSizeFrame();
    const qint64 bytes = frame->toJsonByteArray().size();
    int n = 0;
    for (auto _ : state) {
        if (!file.InsertSonarFrame(++n, frame.get()))
            state.SkipWithError("insert failed");
    }
    file.CloseFile();
    QFile::remove(path);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["KB/frame"] = bytes / 1024.0;
}
BENCHMARK(BM_InsertFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The texts of one frame row without the file: what of an insert is the
// frame's own work rather than SQLite's and the disk's.
void BM_FrameRowTexts(benchmark::State &state)
{
    const auto frame = FullSizeFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame->toXMLString());
        benchmark::DoNotOptimize(frame->m_defectParam.toXMLString());
        benchmark::DoNotOptimize(frame->toJsonByteArray());
        benchmark::DoNotOptimize(frame->m_wallContourParam.toXMLString());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameRowTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor, run right before each load so both meet the same machine.
void BM_SqliteStepRows(benchmark::State &state)
{
    const QString path = Recording();
    qint64 bytes = 0;
    for (auto _ : state)
        g_figures.anchorSeconds = SqliteStepSeconds(path, bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_SqliteStepRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// As the player opens a recording: LoadFileThread into the document, whose
// frame list is emptied beforehand so that the peak is the load's own.
void BM_LoadRecording(benchmark::State &state)
{
    const QString path = Recording();
    g_figures.fileMb = QFileInfo(path).size() / 1e6;
    double ratioSum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qint64 bytes = 0;
        const double anchor = SqliteStepSeconds(path, bytes);
        g_SonarDoc.m_SonarVideo.Release();
        PeakMemory::Reset();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        LoadFileThread loader(path, nullptr);
        loader.start();
        loader.wait();
        g_figures.loadSeconds = timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        g_figures.peakMb = PeakMemory::Megabytes();
        if (!loader.bResult || g_SonarDoc.m_SonarVideo.SonarFrameCount() != kLoadFrames)
            state.SkipWithError("load failed");
        ratioSum += g_figures.loadSeconds / anchor;
        state.ResumeTiming();
    }
    state.counters["frames"] = kLoadFrames;
    state.counters["x_anchor"] = ratioSum / double(state.iterations());
    state.counters["peak_MB"] = g_figures.peakMb;
    state.counters["file_MB"] = g_figures.fileMb;
}
BENCHMARK(BM_LoadRecording)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(Quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_figures.loadSeconds > 0 && g_figures.anchorSeconds > 0) {
        std::printf("\nLoad %d frames (%.0f MB file): %.3f s, peak resident %.0f MB\n", kLoadFrames,
                    g_figures.fileMb, g_figures.loadSeconds, g_figures.peakMb);
        std::printf("sqlite3 C API stepping every row: %.3f s  -> load / anchor = %.2f\n",
                    g_figures.anchorSeconds, g_figures.loadSeconds / g_figures.anchorSeconds);
    }
    return 0;
}
