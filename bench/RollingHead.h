#ifndef ROLLINGHEAD_H
#define ROLLINGHEAD_H

#include "BenchFigures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

class CSonarFrame;
class SonarVideoParam;

// The turns of a rolling head (RollingSurvey: 400 beams of 500 samples,
// every turn its own roll, a turbid pipe) as the benchmarks of drawing,
// playback and export run through them, and how they compare a subject
// with its anchor frame by frame.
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

    // The frames of a benchmark, each subject against its anchor, printed
    // with the program's other comparisons.
    static BenchFigures::Ratios &Frames(const std::string &benchmarkName, const std::string &subject,
                                        const std::string &anchor);
    // The medians per frame as the benchmark's counters: the subject's and
    // the anchor's wall time and their ratio.
    static void Report(benchmark::State &state, const BenchFigures::Ratios &frames);
};

#endif
