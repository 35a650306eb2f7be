#ifndef ROLLINGHEAD_H
#define ROLLINGHEAD_H

#include "BenchFigures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class CSonarFrame;
class SonarVideoParam;

// The turns of a rolling head (RollingSurvey: 400 beams of 500 samples,
// every turn its own roll, a turbid pipe) as the benchmarks of drawing,
// playback and export run through them, and how they report a subject
// against its anchor frame by frame.
class RollingHead
{
public:
    static const int kBeams = 400;
    static const int kSamples = 500;

    // distinct turns kept for benchmarks that run through many: turn i is
    // the kept turn i % distinct, given turn i's roll, distance and index.
    static const std::vector<std::unique_ptr<CSonarFrame>> &Kept(int distinct);
    static CSonarFrame *Turn(int turn, int distinct);
    // The live image's options: contour shown, centred, roll corrected.
    static SonarVideoParam Options(bool correctRoll = true);

    // Per frame, min / median / max of the subject's and the anchor's wall
    // time and of their ratio, with the load; and the medians as the
    // benchmark's counters.
    static void Report(benchmark::State &state, const char *benchmarkName, const BenchFigures::Ratios &frames,
                       const char *subject, const char *anchor);
};

#endif
