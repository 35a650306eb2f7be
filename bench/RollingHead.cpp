#include "RollingHead.h"

#include "CSonarFrame.h"
#include "RollingSurvey.h"
#include "SonarVideoParam.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

const std::vector<std::unique_ptr<CSonarFrame>> &RollingHead::Kept(int distinct)
{
    static std::map<int, std::vector<std::unique_ptr<CSonarFrame>>> kept;
    auto &turns = kept[distinct];
    if (turns.empty()) {
        for (int i = 0; i < distinct; ++i)
            turns.emplace_back(RollingSurvey::Frame(i, kBeams, kSamples));
    }
    return turns;
}

CSonarFrame *RollingHead::Turn(int turn, int distinct)
{
    CSonarFrame *frame = Kept(distinct)[static_cast<size_t>(turn % distinct)].get();
    frame->fProbeCorner = RollingSurvey::Roll(turn);
    frame->fDistance = 0.05f * static_cast<float>(turn);
    frame->nFrameIndex = turn;
    return frame;
}

SonarVideoParam RollingHead::Options(bool correctRoll)
{
    SonarVideoParam options;
    options.bShowWallContour = true;
    options.bAutoSetCenter = true;
    options.bCorrectImageFromCorner = correctRoll;
    return options;
}

namespace {
struct Spread
{
    double min = 0, median = 0, max = 0;
};

Spread SpreadOf(const BenchFigures::Ratios &frames, const std::function<double(const BenchFigures::Ratios::Run &)> &of)
{
    std::vector<double> v;
    for (const auto &run : frames.runs)
        v.push_back(of(run));
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}
} // namespace

void RollingHead::Report(benchmark::State &state, const char *benchmarkName, const BenchFigures::Ratios &frames,
                         const char *subject, const char *anchor)
{
    if (frames.Empty())
        return;
    const Spread subjectMs = SpreadOf(frames, [](const auto &r) { return r.subject.wall * 1e3; });
    const Spread anchorMs = SpreadOf(frames, [](const auto &r) { return r.anchor.wall * 1e3; });
    const Spread ratio = SpreadOf(frames, [](const auto &r) { return r.anchor.wall > 0 ? r.subject.wall / r.anchor.wall : 0; });
    const Spread load = SpreadOf(frames, [](const auto &r) { return r.loadAverage; });
    std::printf("%s: %zu frames, min / median / max\n", benchmarkName, frames.runs.size());
    std::printf("  %-36s %8.2f / %8.2f / %8.2f ms\n", subject, subjectMs.min, subjectMs.median, subjectMs.max);
    std::printf("  %-36s %8.2f / %8.2f / %8.2f ms\n", anchor, anchorMs.min, anchorMs.median, anchorMs.max);
    std::printf("  ratio to the anchor                  %8.2f / %8.2f / %8.2f   load average %.1f-%.1f\n", ratio.min,
                ratio.median, ratio.max, load.min, load.max);
    state.counters["ms"] = subjectMs.median;
    state.counters["anchor_ms"] = anchorMs.median;
    state.counters["x_anchor"] = ratio.median;
}
