// The encoder alone: pictures of a rolling head's turns, drawn once, as the
// export hands them over (1024x768, 32 bits), through QFFmpegUtil; against
// the anchor of the ffmpeg command-line tool encoding the very same
// pictures from a raw RGB24 file with the encoder's own settings: libx264
// superfast/zerolatency, every frame a key frame, YUV420P by fast bilinear
// scaling, one thread, AVI. Each encoding runs right after its anchor, so
// both meet the same load.
#include "CSonarFrame.h"
#include "FfmpegToolRun.h"
#include "QFFmpegUtil.h"
#include "QtBenchmarkMain.h"
#include "RollingHead.h"
#include "SonarVideoParam.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {
const int kPictures = 60;

const std::vector<QImage> &Pictures()
{
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> list;
        SonarVideoParam options = RollingHead::Options();
        for (int i = 0; i < kPictures; ++i) {
            QImage image(1024, 768, QImage::Format_RGB32);
            RollingHead::Turn(i, kPictures)->toImage(image, options);
            list.push_back(image);
        }
        return list;
    }();
    return pictures;
}

void BM_QFFmpegUtil(benchmark::State &state)
{
    std::vector<QImage> input = Pictures();
    QTemporaryDir dir;
    const QString raw = dir.filePath("pictures.rgb");
    if (!FfmpegToolRun::WriteRawFile(raw, kPictures, [&input](int i) { return input[size_t(i)]; })) {
        state.SkipWithError("raw file not written");
        return;
    }
    const QStringList tool =
        FfmpegToolRun::InputArguments(raw) + FfmpegToolRun::EncoderArguments(dir.filePath("tool.mp4"));
    const QString path = dir.filePath("bench.mp4");
    BenchFigures::Ratios runs;
    for (auto _ : state) {
        state.PauseTiming();
        const BenchFigures::Clock anchor;
        if (!FfmpegToolRun::Run(tool)) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        const BenchFigures::Times anchorTimes = anchor.Elapsed();
        state.ResumeTiming();
        const BenchFigures::Clock subject;
        QFFmpegUtil encoder;
        bool ok = encoder.SaveVideoHeader(path);
        for (QImage &picture : input)
            ok = encoder.SaveVideoFrame(picture) && ok;
        ok = encoder.SaveVideoTrail() && ok;
        runs.Add(subject.Elapsed(), anchorTimes);
        if (!ok) {
            state.SkipWithError("export failed");
            break;
        }
    }
    runs.Print("QFFmpegUtil", "ffmpeg tool, same settings");
    state.counters["x_anchor"] = runs.MedianWall();
    state.counters["fps"] = benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

int main(int argc, char **argv)
{
    // The encoder's per-frame debug lines would be measured too.
    QLoggingCategory::setFilterRules("default.debug=false");
    return RunQtBenchmarks<QGuiApplication>(argc, argv, [] {
        Pictures();
        benchmark::RegisterBenchmark("BM_QFFmpegUtil", BM_QFFmpegUtil)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    });
}
