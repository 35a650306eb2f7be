// The video export of a 500-frame recording as the export dialog runs it
// (each frame drawn at 1024x768, then encoded), its two parts alone, and
// the ffmpeg command-line tool encoding the very pictures the export drew
// with the same settings: libx264 superfast/zerolatency, every frame intra,
// YUV420P by fast bilinear scaling, AVI. The tool runs once on one thread,
// as the encoder does, and once with its own default threads.
#include "CSonarFrame.h"
#include "CVideoExporter.h"
#include "FfmpegToolRun.h"
#include "QFFmpegUtil.h"
#include "SonarVideoParam.h"
#include "SyntheticFrame.h"

#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
const int kFrames = 500;

// Frames as the head sends them at a long range: 400 beams of 500 samples,
// the probe rolling slowly along the pipe.
const std::vector<std::unique_ptr<CSonarFrame>> &Recording()
{
    static const std::vector<std::unique_ptr<CSonarFrame>> frames = [] {
        std::vector<std::unique_ptr<CSonarFrame>> list;
        for (int i = 0; i < kFrames; ++i) {
            SyntheticPipe pipe;
            pipe.beamCount = 400;
            pipe.sampleCount = 500;
            pipe.radius = 180.0;
            pipe.roll = static_cast<float>(i % 360);
            SyntheticFrame::SetSedimentDepth(pipe, 100.0 + i % 50);
            list.emplace_back(SyntheticFrame::Build(pipe));
            list.back()->fDistance = 0.05f * static_cast<float>(i);
        }
        return list;
    }();
    return frames;
}

SonarVideoParam &Settings()
{
    static SonarVideoParam settings;
    return settings;
}

// The pictures the export draws, kept for the tool.
const std::vector<QImage> &DrawnPictures()
{
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> list;
        for (const auto &frame : Recording()) {
            QImage image(CVideoExporter::kWidth, CVideoExporter::kHeight, QImage::Format_RGB32);
            frame->toImage(image, Settings());
            list.push_back(image.convertToFormat(QImage::Format_RGB888));
        }
        return list;
    }();
    return pictures;
}

void SetFramesPerSecond(benchmark::State &state)
{
    state.counters["fps"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ExportRecording(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto &frames = Recording();
    for (auto _ : state) {
        CVideoExporter exporter([&frames](int i) { return frames[i].get(); }, kFrames);
        if (!exporter.Export(dir.filePath("export.mp4"), Settings(), [](int) {})) {
            state.SkipWithError("export failed");
            break;
        }
    }
    SetFramesPerSecond(state);
}

// The drawing part of the export alone, on the picture the export draws on
// and, for comparison, straight on the RGB888 picture the encoder reads.
void DrawRecording(benchmark::State &state, QImage::Format format)
{
    QImage image(CVideoExporter::kWidth, CVideoExporter::kHeight, format);
    for (auto _ : state) {
        for (const auto &frame : Recording())
            frame->toImage(image, Settings());
        benchmark::DoNotOptimize(image.constBits());
    }
    SetFramesPerSecond(state);
}

// The encoding part of the export alone, on the pictures it drew.
void BM_EncodeDrawnPictures(benchmark::State &state)
{
    std::vector<QImage> pictures = DrawnPictures();
    QTemporaryDir dir;
    for (auto _ : state) {
        QFFmpegUtil encoder;
        bool ok = encoder.SaveVideoHeader(dir.filePath("encoded.mp4"));
        for (QImage &picture : pictures)
            ok = encoder.SaveVideoFrame(picture) && ok;
        if (!(encoder.SaveVideoTrail() && ok)) {
            state.SkipWithError("encoding failed");
            break;
        }
    }
    SetFramesPerSecond(state);
}

void BM_DrawRecordingRGB32(benchmark::State &state)
{
    DrawRecording(state, QImage::Format_RGB32);
}

void BM_DrawRecordingRGB888(benchmark::State &state)
{
    DrawRecording(state, QImage::Format_RGB888);
}

// The drawn pictures from a raw file, written before the measurement; the
// tool's start-up is part of what an operator would wait for, so it is
// inside.
void FfmpegTool(benchmark::State &state, const QStringList &threads)
{
    const std::vector<QImage> &pictures = DrawnPictures();
    QTemporaryDir dir;
    const QString raw = dir.filePath("pictures.rgb");
    if (!FfmpegToolRun::WriteRawFile(raw, kFrames, [&pictures](int i) -> const QImage & { return pictures[i]; })) {
        state.SkipWithError("raw file not written");
        return;
    }
    const QStringList arguments =
        FfmpegToolRun::InputArguments(raw)
        + QStringList{"-c:v", "libx264", "-preset", "superfast", "-tune", "zerolatency",
                      "-force_key_frames", "expr:1", "-sws_flags", "fast_bilinear",
                      "-pix_fmt", "yuv420p"}
        + threads + QStringList{"-f", "avi", dir.filePath("tool.mp4")};
    for (auto _ : state) {
        if (!FfmpegToolRun::Run(arguments)) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
    }
    SetFramesPerSecond(state);
}

void BM_FfmpegToolOneThread(benchmark::State &state)
{
    FfmpegTool(state, {"-threads", "1"});
}

void BM_FfmpegToolOwnThreads(benchmark::State &state)
{
    FfmpegTool(state, {});
}
} // namespace

BENCHMARK(BM_ExportRecording)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_EncodeDrawnPictures)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DrawRecordingRGB32)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DrawRecordingRGB888)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_FfmpegToolOneThread)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_FfmpegToolOwnThreads)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    // Text needs a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The per-frame debug lines of the drawing and the encoder would be
    // measured too.
    QLoggingCategory::setFilterRules("default.debug=false");
    Recording();
    DrawnPictures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
