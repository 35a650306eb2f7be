// The encoder alone: pictures of a rolling head's turns, drawn once, as the
// export hands them over (1024x768, 32 bits), through QFFmpegUtil; against
// the anchor of the ffmpeg command-line tool encoding the very same
// pictures from a raw RGB24 file with the encoder's own settings: libx264
// superfast/zerolatency with its own choice of threads (the encoder sets
// none), every frame a key frame, YUV420P by fast bilinear scaling on one
// thread, AVI. And against the tool held to one thread throughout. Each
// encoding runs right after its anchors, so all meet the same load. The
// tool's CPU time is counted as the encoder's is, so that the CPU ratio
// is one of CPU times.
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
    const QString output = dir.filePath("tool.mp4");
    const QStringList same = FfmpegToolRun::InputArguments(raw) + FfmpegToolRun::EncoderArguments(output);
    const QStringList oneThread = FfmpegToolRun::InputArguments(raw)
                                  + FfmpegToolRun::EncoderArguments(output, FfmpegToolRun::Threads::OneThread);
    const QString path = dir.filePath("bench.mp4");
    // The tool runs in a process of its own, whose CPU time the clocks
    // count once it has ended.
    const auto cpu = BenchFigures::Clock::Cpu::WithPrograms;
    BenchFigures::Ratios &runs = BenchFigures::Named("encoding 60 pictures (CPU: the tool's process counted)",
                                                     "QFFmpegUtil", "ffmpeg tool, same settings");
    BenchFigures::Ratios &againstOneThread =
        BenchFigures::Named("encoding 60 pictures against the tool on one thread (CPU: its process counted)",
                            "QFFmpegUtil", "ffmpeg tool, one thread");
    for (auto _ : state) {
        state.PauseTiming();
        const BenchFigures::Clock anchor(cpu);
        const bool sameRan = FfmpegToolRun::Run(same);
        const BenchFigures::Times anchorTimes = anchor.Elapsed();
        const BenchFigures::Clock oneThreadAnchor(cpu);
        const bool oneThreadRan = FfmpegToolRun::Run(oneThread);
        const BenchFigures::Times oneThreadTimes = oneThreadAnchor.Elapsed();
        if (!sameRan || !oneThreadRan) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        state.ResumeTiming();
        const BenchFigures::Clock subject(cpu);
        QFFmpegUtil encoder;
        bool ok = encoder.SaveVideoHeader(path);
        for (QImage &picture : input)
            ok = encoder.SaveVideoFrame(picture) && ok;
        ok = encoder.SaveVideoTrail() && ok;
        const BenchFigures::Times encoded = subject.Elapsed();
        runs.Add(encoded, anchorTimes);
        againstOneThread.Add(encoded, oneThreadTimes);
        if (!ok) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.counters["x_anchor"] = runs.MedianWall();
    state.counters["x_anchor_cpu"] = runs.MedianCpu();
    state.counters["x_one_thread"] = againstOneThread.MedianWall();
    state.counters["x_one_thread_cpu"] = againstOneThread.MedianCpu();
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
