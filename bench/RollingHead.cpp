/*
 * Keeps one set of generated frames per distinct count and reuses it across calls. Turn rewrites a
 * kept frame's roll, distance and index before returning it, so a later Turn on the same kept
 * frame changes what an earlier pointer shows.
 */
#include "RollingHead.h"

#include "CSonarFrame.h"
#include "RollingSurvey.h"
#include "SonarVideoParam.h"

#include <map>

const std::vector<std::unique_ptr<CSonarFrame>> &RollingHead::Kept(int distinct)
{
    // Keyed by distinct, so benchmarks asking for different counts get separate sets that live
    // until the program ends.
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
    // For example, turn 7 with 3 distinct takes kept frame 1. Turn must be non-negative and
    // distinct positive.
    CSonarFrame *frame = Kept(distinct)[static_cast<size_t>(turn % distinct)].get();
    frame->fProbeCorner = RollingSurvey::Roll(turn);
    // The distance grows by 0.05 per turn, so turn 20 is at 1.0.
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

BenchFigures::Ratios &RollingHead::Frames(const std::string &benchmarkName, const std::string &subject,
                                         const std::string &anchor)
{
    return BenchFigures::Named(benchmarkName + ", per frame", subject, anchor);
}

void RollingHead::Report(benchmark::State &state, const BenchFigures::Ratios &frames)
{
    if (frames.Empty())
        return;
    // Each side's median is taken on its own, so ms / anchor_ms can differ from x_anchor, which is
    // the median of per-run ratios.
    state.counters["ms"] = 1e3 * frames.Median([](const BenchFigures::Ratios::Run &r) { return r.subject.wall; });
    state.counters["anchor_ms"] = 1e3 * frames.Median([](const BenchFigures::Ratios::Run &r) { return r.anchor.wall; });
    state.counters["x_anchor"] = frames.MedianWall();
}
