// Recording file speed: appending full-size frames with the per-frame
// commit a recording makes, and loading a 500-frame recording, against the
// sqlite3 shell reading the same beam bytes from the same file.
#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarVideo.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const int kLoadFrames = 500;

std::unique_ptr<CSonarFrame> FullSizeFrame()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.sampleCount = 500;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    frame->CalcWallMud(true, true);
    return frame;
}

struct Figures
{
    double loadSeconds = 0;
    double frameBytes = 0;  // FrameData bytes of the loaded recording
    double shellLengthSeconds = 0;
    double shellScanSeconds = 0;
};
Figures g_figures;

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The 500-frame recording, written once through CFileSNR as a recording is.
QString Recording()
{
    static QString path;
    if (path.isEmpty()) {
        path = Folder().filePath("bench500.snr");
        CFileSNR file;
        file.CreateNewFile(path);
        file.CreateTable();
        file.UpdateProjectParam();
        file.UpdatePipelineParam();
        const auto frame = FullSizeFrame();
        for (int n = 1; n <= kLoadFrames; ++n) {
            frame->fDistance = n * 0.05f;
            file.InsertSonarFrame(n, frame.get());
        }
        file.CloseFile();
    }
    return path;
}

double ShellSeconds(const QString &path, const QString &statement, QByteArray *output = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, statement});
    shell.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (output)
        *output = shell.readAllStandardOutput().trimmed();
    return seconds;
}

void BM_InsertFrame(benchmark::State &state)
{
    const QString path = Folder().filePath("insert.snr");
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

void BM_LoadRecording(benchmark::State &state)
{
    const QString path = Recording();
    QByteArray sum;
    ShellSeconds(path, "select sum(length(FrameData)) from SonarVideo", &sum);
    const double bytes = sum.toDouble();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CFileSNR file;
        CSonarVideo video;
        const bool ok = file.OpenFile(path) && file.LoadProjectParam() && file.LoadPipelineParam()
            && file.LoadSonarVideoData(&video);
        file.CloseFile();
        if (!ok || video.SonarFrameCount() != kLoadFrames)
            state.SkipWithError("load failed");
        g_figures.loadSeconds = timer.nsecsElapsed() / 1e9;
    }
    g_figures.frameBytes = bytes;
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["frames"] = kLoadFrames;
    state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_LoadRecording)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What the shell needs for the same bytes. length() of a blob may be
// answered from the record header without reading the overflow pages, so
// a scan that must read every byte (instr for a byte JSON never holds) is
// timed beside it.
void BM_ShellReadFrameData(benchmark::State &state)
{
    const QString path = Recording();
    for (auto _ : state) {
        g_figures.shellLengthSeconds =
            ShellSeconds(path, "select sum(length(FrameData)) from SonarVideo");
        g_figures.shellScanSeconds =
            ShellSeconds(path, "select sum(instr(FrameData, X'FF')) from SonarVideo");
    }
    state.counters["length_s"] = g_figures.shellLengthSeconds;
    state.counters["scan_s"] = g_figures.shellScanSeconds;
}
BENCHMARK(BM_ShellReadFrameData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_figures.loadSeconds > 0 && g_figures.shellLengthSeconds > 0) {
        const double mb = g_figures.frameBytes / 1e6;
        std::printf("\nLoad %d frames (%.1f MB FrameData): %.3f s, %.1f MB/s\n", kLoadFrames, mb,
                    g_figures.loadSeconds, mb / g_figures.loadSeconds);
        std::printf("sqlite3 sum(length(FrameData)): %.3f s  -> load / shell = %.1f\n",
                    g_figures.shellLengthSeconds, g_figures.loadSeconds / g_figures.shellLengthSeconds);
        std::printf("sqlite3 full scan of FrameData: %.3f s, %.1f MB/s  -> load / shell = %.1f\n",
                    g_figures.shellScanSeconds, mb / g_figures.shellScanSeconds,
                    g_figures.loadSeconds / g_figures.shellScanSeconds);
    }
    return 0;
}
