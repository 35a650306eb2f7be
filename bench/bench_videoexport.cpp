// The video export of a rolling head's recording as the export dialog runs
// it (each frame drawn at 1024x768, then encoded), against the anchor of
// the ffmpeg command-line tool encoding the very pictures the export draws
// from a raw RGB24 file with the export's own settings: libx264
// superfast/zerolatency with its own choice of threads (the encoder sets
// none), every frame a key frame, YUV420P by fast bilinear scaling on one
// thread, AVI; and against the tool held to one thread throughout. Each
// export runs right after its anchors, so all meet the same load. The
// tool's CPU time is counted as the export's is, so that the CPU ratio is
// one of CPU times. Also the export's two parts alone.
//
// ARDVANE_EXPORT_FRAMES sets the recording's length (1000 frames by
// default); ARDVANE_BENCH_DIR names a folder to keep the tool's raw file in
// between runs (some 2.4 GB for 1000 frames), while the pictures stay as
// they are.
#include "BenchFolder.h"
#include "CSonarFrame.h"
#include "CVideoExporter.h"
#include "FfmpegToolRun.h"
#include "QFFmpegUtil.h"
#include "QtBenchmarkMain.h"
#include "RollingHead.h"
#include "SonarVideoParam.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Distinct turns kept in memory; the recording runs through them again,
// every frame with a roll of its own.
const int kDistinct = 100;

int Frames()
{
    bool ok = false;
    const int frames = qEnvironmentVariableIntValue("ARDVANE_EXPORT_FRAMES", &ok);
    return ok && frames > 0 ? frames : 1000;
}

SonarVideoParam &Settings()
{
    static SonarVideoParam settings = RollingHead::Options();
    return settings;
}

QImage Drawn(int i)
{
    QImage image(CVideoExporter::kWidth, CVideoExporter::kHeight, QImage::Format_RGB32);
    RollingHead::Turn(i, kDistinct)->toImage(image, Settings());
    return image;
}

QByteArray Pixels(const QImage &picture)
{
    return QByteArray(reinterpret_cast<const char *>(picture.constBits()), int(picture.sizeInBytes()));
}

// The pictures the export draws, for the tool, written once. The first and
// the last picture stand for the drawing and the frames in the file's name.
QString RawFile()
{
    static const QString path = [] {
        const QString file = BenchFolder::KeptFile("ARDVANE_BENCH_DIR", QString("rolling-head-%1").arg(Frames()),
                                                   Pixels(Drawn(0)) + Pixels(Drawn(Frames() - 1)), ".rgb");
        const qint64 bytes = qint64(Frames()) * CVideoExporter::kWidth * CVideoExporter::kHeight * 3;
        if (QFileInfo(file).size() != bytes && !FfmpegToolRun::WriteRawFile(file, Frames(), Drawn))
            return QString();
        return file;
    }();
    return path;
}

QStringList ToolArguments(const QString &output, FfmpegToolRun::Threads threads)
{
    return FfmpegToolRun::InputArguments(RawFile()) + FfmpegToolRun::EncoderArguments(output, threads);
}

void SetFramesPerSecond(benchmark::State &state)
{
    state.counters["fps"] = benchmark::Counter(Frames(), benchmark::Counter::kIsIterationInvariantRate);
}

// The tool runs in a process of its own, whose CPU time the clocks count
// once it has ended; the export's side is counted alike.
const BenchFigures::Clock::Cpu kCpu = BenchFigures::Clock::Cpu::WithPrograms;

// Runs the tool, timed, with the benchmark's clock stopped.
bool Anchor(benchmark::State &state, const QString &output, BenchFigures::Times &times,
            FfmpegToolRun::Threads threads = FfmpegToolRun::Threads::AsTheExport)
{
    state.PauseTiming();
    const BenchFigures::Clock clock(kCpu);
    const bool ok = FfmpegToolRun::Run(ToolArguments(output, threads));
    times = clock.Elapsed();
    state.ResumeTiming();
    return ok;
}

void BM_ExportRecording(benchmark::State &state)
{
    QTemporaryDir dir;
    const int frames = Frames();
    BenchFigures::Ratios &runs = BenchFigures::Named("export (CPU: the tool's process counted)",
                                                     "export (draw and encode)", "ffmpeg tool, same settings");
    BenchFigures::Ratios &againstOneThread =
        BenchFigures::Named("export against the tool on one thread (CPU: its process counted)",
                            "export (draw and encode)", "ffmpeg tool, one thread");
    for (auto _ : state) {
        BenchFigures::Times anchor, oneThread;
        if (!Anchor(state, dir.filePath("tool.mp4"), anchor)
            || !Anchor(state, dir.filePath("tool.mp4"), oneThread, FfmpegToolRun::Threads::OneThread)) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        const BenchFigures::Clock clock(kCpu);
        CVideoExporter exporter([](int i) { return RollingHead::Turn(i, kDistinct); }, frames);
        const bool ok = exporter.Export(dir.filePath("export.mp4"), Settings(), [](int) {});
        const BenchFigures::Times exported = clock.Elapsed();
        runs.Add(exported, anchor);
        againstOneThread.Add(exported, oneThread);
        if (!ok) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.counters["x_anchor"] = runs.MedianWall();
    state.counters["x_anchor_cpu"] = runs.MedianCpu();
    state.counters["x_one_thread"] = againstOneThread.MedianWall();
    state.counters["x_one_thread_cpu"] = againstOneThread.MedianCpu();
    SetFramesPerSecond(state);
}

// The drawing part of the export alone, into the picture it draws on.
void BM_DrawRecording(benchmark::State &state)
{
    QImage image(CVideoExporter::kWidth, CVideoExporter::kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int i = 0; i < Frames(); ++i)
            RollingHead::Turn(i, kDistinct)->toImage(image, Settings());
        benchmark::DoNotOptimize(image.constBits());
    }
    SetFramesPerSecond(state);
}

// The encoding part alone, on the pictures the export drew, read back from
// the raw file, against the tool on the same file.
void BM_EncodeDrawnPictures(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile raw(RawFile());
    const qint64 bytes = qint64(CVideoExporter::kWidth) * CVideoExporter::kHeight * 3;
    BenchFigures::Ratios &runs =
        BenchFigures::Named("encoding the drawn pictures (CPU: the tool's process counted)",
                            "QFFmpegUtil on the drawn pictures", "ffmpeg tool, same settings");
    for (auto _ : state) {
        BenchFigures::Times anchor;
        if (!Anchor(state, dir.filePath("tool.mp4"), anchor) || !raw.open(QIODevice::ReadOnly)) {
            state.SkipWithError("ffmpeg failed or raw file unreadable");
            break;
        }
        const BenchFigures::Clock clock(kCpu);
        QFFmpegUtil encoder;
        bool ok = encoder.SaveVideoHeader(dir.filePath("encoded.mp4"));
        QByteArray picture(int(bytes), '\0');
        for (int i = 0; i < Frames() && raw.read(picture.data(), bytes) == bytes; ++i) {
            QImage image(reinterpret_cast<const uchar *>(picture.constData()), CVideoExporter::kWidth,
                         CVideoExporter::kHeight, CVideoExporter::kWidth * 3, QImage::Format_RGB888);
            ok = encoder.SaveVideoFrame(image) && ok;
        }
        ok = encoder.SaveVideoTrail() && ok;
        raw.close();
        runs.Add(clock.Elapsed(), anchor);
        if (!ok) {
            state.SkipWithError("encoding failed");
            break;
        }
    }
    state.counters["x_anchor"] = runs.MedianWall();
    state.counters["x_anchor_cpu"] = runs.MedianCpu();
    SetFramesPerSecond(state);
}

void Register()
{
    if (RawFile().isEmpty()) {
        std::printf("the raw file for the tool could not be written\n");
        return;
    }
    for (const auto &b : {std::make_pair("BM_ExportRecording", BM_ExportRecording),
                          std::make_pair("BM_DrawRecording", BM_DrawRecording),
                          std::make_pair("BM_EncodeDrawnPictures", BM_EncodeDrawnPictures)})
        benchmark::RegisterBenchmark(b.first, b.second)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
}
} // namespace

int main(int argc, char **argv)
{
    // The per-frame debug lines of the drawing and the encoder would be
    // measured too.
    QLoggingCategory::setFilterRules("default.debug=false");
    return RunQtBenchmarks<QGuiApplication>(argc, argv, Register);
}
