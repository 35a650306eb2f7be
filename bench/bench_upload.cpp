// How long an upload keeps the sonar link waiting for the frame list: the
// frame is copied under the lock and its texts are built after it is let
// go. A frame of a rolling head at a long range: 400 beams of 500 samples.
//
// Anchors, run in the same iteration, the ratios printed at the end: for
// the copy, the frame's samples copied with memcpy into arrays made
// beforehand; for the upload texts, the compact beam text of the same frame
// (what a recording row stores).
#include "BenchFigures.h"
#include "CSonarFrame.h"
#include "CSonarWaveBeam.h"
#include "RollingSurvey.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CSonarFrame> LongRangeFrame()
{
    return std::unique_ptr<CSonarFrame>(RollingSurvey::Frame(7, 400, 500));
}

void BM_FrameCopy(benchmark::State &state)
{
    const std::unique_ptr<CSonarFrame> frame = LongRangeFrame();
    std::vector<std::vector<qint16>> samples(size_t(frame->WaveBeamCount()));
    for (int b = 0; b < frame->WaveBeamCount(); ++b)
        samples[size_t(b)].resize(size_t(frame->WaveBeam(b)->SampleCount()));
    BenchFigures::Ratios &ratios = BenchFigures::Named("frame copy", "copy", "memcpy of the samples");
    for (auto _ : state) {
        BenchFigures::Clock subject;
        {
            CSonarFrame copy;
            copy.Copy(frame.get());
            benchmark::DoNotOptimize(copy.WaveBeamCount());
        }
        const BenchFigures::Times subjectTimes = subject.Elapsed();
        BenchFigures::Clock anchor;
        for (int b = 0; b < frame->WaveBeamCount(); ++b) {
            const CSonarWaveBeam *beam = frame->WaveBeam(b);
            std::memcpy(samples[size_t(b)].data(), beam->Data(), samples[size_t(b)].size() * sizeof(qint16));
        }
        benchmark::DoNotOptimize(samples.back().data());
        ratios.Add(subjectTimes, anchor.Elapsed());
        state.SetIterationTime(subjectTimes.wall);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_FrameUploadTexts(benchmark::State &state)
{
    const std::unique_ptr<CSonarFrame> frame = LongRangeFrame();
    const QString uuid = QStringLiteral("城东-Y01-Y02");
    BenchFigures::Ratios &ratios = BenchFigures::Named("upload texts", "texts", "the compact beam text");
    for (auto _ : state) {
        BenchFigures::Clock subject;
        const QString json = frame->toJson(uuid);
        const QString defect = frame->m_defectParam.toJson(uuid);
        benchmark::DoNotOptimize(json.size() + defect.size());
        const BenchFigures::Times subjectTimes = subject.Elapsed();
        BenchFigures::Clock anchor;
        benchmark::DoNotOptimize(frame->toJsonByteArray().size());
        ratios.Add(subjectTimes, anchor.Elapsed());
        state.SetIterationTime(subjectTimes.wall);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_FrameUploadTexts)->Unit(benchmark::kMicrosecond)->UseManualTime();
} // namespace

int main(int argc, char **argv)
{
    return BenchFigures::RunAndPrint(argc, argv);
}
