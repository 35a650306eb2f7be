#include "BenchFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {
struct Spread
{
    double min, median, max;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {0, 0, 0};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {values.front(), median, values.back()};
}

Spread SpreadOf(const std::vector<BenchFigures::Ratios::Run> &runs,
                const std::function<double(const BenchFigures::Ratios::Run &)> &value)
{
    std::vector<double> values;
    for (const auto &run : runs)
        values.push_back(value(run));
    return SpreadOf(values);
}

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
} // namespace

BenchFigures::Times BenchFigures::Now()
{
    return Times{Seconds(CLOCK_MONOTONIC), Seconds(CLOCK_PROCESS_CPUTIME_ID)};
}

double BenchFigures::LoadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

BenchFigures::Clock::Clock() : m_start(Now())
{
}

BenchFigures::Times BenchFigures::Clock::Elapsed() const
{
    const Times now = Now();
    return Times{now.wall - m_start.wall, now.cpu - m_start.cpu};
}

void BenchFigures::Ratios::Add(const Times &subject, const Times &anchor)
{
    runs.push_back(Run{subject, anchor, LoadAverage()});
}

double BenchFigures::Ratios::MedianWall() const
{
    return SpreadOf(runs, [](const Run &r) { return r.anchor.wall > 0 ? r.subject.wall / r.anchor.wall : 0.0; })
        .median;
}

double BenchFigures::Ratios::MedianCpu() const
{
    return SpreadOf(runs, [](const Run &r) { return r.anchor.cpu > 0 ? r.subject.cpu / r.anchor.cpu : 0.0; })
        .median;
}

void BenchFigures::Ratios::Print(const char *subject, const char *anchor) const
{
    const auto print = [](const char *what, const Spread &wall, const Spread &cpu) {
        std::printf("  %-40s wall %.3f / %.3f / %.3f s, CPU %.3f / %.3f / %.3f s\n", what, wall.min, wall.median,
                    wall.max, cpu.min, cpu.median, cpu.max);
    };
    std::printf("%zu runs, min / median / max:\n", runs.size());
    print(subject, SpreadOf(runs, [](const Run &r) { return r.subject.wall; }),
          SpreadOf(runs, [](const Run &r) { return r.subject.cpu; }));
    print(anchor, SpreadOf(runs, [](const Run &r) { return r.anchor.wall; }),
          SpreadOf(runs, [](const Run &r) { return r.anchor.cpu; }));
    const Spread wall =
        SpreadOf(runs, [](const Run &r) { return r.anchor.wall > 0 ? r.subject.wall / r.anchor.wall : 0.0; });
    const Spread cpu = SpreadOf(runs, [](const Run &r) { return r.anchor.cpu > 0 ? r.subject.cpu / r.anchor.cpu : 0.0; });
    const Spread load = SpreadOf(runs, [](const Run &r) { return r.loadAverage; });
    std::printf("  ratio to the anchor: wall %.2f / %.2f / %.2f, CPU %.2f / %.2f / %.2f; load average %.1f-%.1f\n",
                wall.min, wall.median, wall.max, cpu.min, cpu.median, cpu.max, load.min, load.max);
}
