// How long an upload keeps the sonar link waiting for the frame list: the
// frame is copied under the lock and its texts are built after it is let
// go. The upload texts of one frame are measured against the compact beam
// text of the same frame (what a recording row stores), in the same run.
// A frame as the head sends it at a long range: 400 beams of 500 samples.
#include "CSonarFrame.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
std::unique_ptr<CSonarFrame> LongRangeFrame()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.sampleCount = 500;
    pipe.radius = 180.0;
    return std::unique_ptr<CSonarFrame>(SyntheticFrame::Build(pipe));
}

void BM_FrameCopy(benchmark::State &state)
{
    const std::unique_ptr<CSonarFrame> frame = LongRangeFrame();
    for (auto _ : state) {
        CSonarFrame copy;
        copy.Copy(frame.get());
        benchmark::DoNotOptimize(copy.WaveBeamCount());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

// The anchor: the compact beam text of the same frame.
void BM_FrameCompactBeamText(benchmark::State &state)
{
    const std::unique_ptr<CSonarFrame> frame = LongRangeFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(frame->toJsonByteArray().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameCompactBeamText)->Unit(benchmark::kMicrosecond);

void BM_FrameUploadTexts(benchmark::State &state)
{
    const std::unique_ptr<CSonarFrame> frame = LongRangeFrame();
    const QString uuid = QStringLiteral("城东-Y01-Y02");
    for (auto _ : state) {
        const QString json = frame->toJson(uuid);
        const QString defect = frame->m_defectParam.toJson(uuid);
        benchmark::DoNotOptimize(json.size() + defect.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameUploadTexts)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
