/*
 * Times a subject against an anchor and reports how their ratio spreads over repeated runs. A
 * Clock reads monotonic wall time and process CPU time when it is built, and Elapsed returns the
 * difference, optionally adding CPU used by child processes. Each Ratios::Add stores one
 * subject/anchor pair with the current one-minute load average. Named keeps one Ratios per title
 * in a process-wide map. RunAndPrint runs the registered Google Benchmark cases first and only
 * then prints each non-empty comparison, in title order.
 */
#include "BenchFigures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include <sys/resource.h>

namespace {
using Spread = BenchFigures::Spread;

// Takes the values by copy because it sorts them; an empty list gives zero for min, median and
// max.
Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {0, 0, 0};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An odd count takes the middle value; an even count averages the two middle ones, so {1, 2,
    // 3, 4} gives (2 + 3) / 2 = 2.5.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {values.front(), median, values.back()};
}

Spread SpreadOf(const std::vector<BenchFigures::Ratios::Run> &runs, double (*value)(const BenchFigures::Ratios::Run &))
{
    std::vector<double> values;
    for (const auto &run : runs)
        values.push_back(value(run));
    return SpreadOf(values);
}

double WallRatio(const BenchFigures::Ratios::Run &r)
{
    return r.WallRatio();
}

double CpuRatio(const BenchFigures::Ratios::Run &r)
{
    return r.CpuRatio();
}

struct Comparison
{
    std::string subject;
    std::string anchor;
    BenchFigures::Ratios ratios;
};

std::map<std::string, Comparison> &Comparisons()
{
    static std::map<std::string, Comparison> comparisons;
    return comparisons;
}

double Seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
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
    // getloadavg returns how many samples it filled, so anything but 1 means no reading and the
    // load is reported as 0.
    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

double BenchFigures::ProgramsCpu()
{
    rusage usage{};
    // RUSAGE_CHILDREN covers only children that have ended and been waited for; user and system
    // time are summed, and a failed call counts as 0.
    return getrusage(RUSAGE_CHILDREN, &usage) == 0 ? Seconds(usage.ru_utime) + Seconds(usage.ru_stime) : 0.0;
}

BenchFigures::Clock::Clock(Cpu cpu)
    : m_cpu(cpu), m_start(Now()), m_programsStart(cpu == Cpu::WithPrograms ? ProgramsCpu() : 0.0)
{
}

BenchFigures::Times BenchFigures::Clock::Elapsed() const
{
    const Times now = Now();
    // Child CPU is taken as the growth since construction, so children reaped before the clock
    // started are not counted.
    const double programs = m_cpu == Cpu::WithPrograms ? ProgramsCpu() - m_programsStart : 0.0;
    return Times{now.wall - m_start.wall, now.cpu - m_start.cpu + programs};
}

void BenchFigures::Ratios::Add(const Times &subject, const Times &anchor)
{
    runs.push_back(Run{subject, anchor, LoadAverage()});
}

double BenchFigures::Ratios::Median(double (*of)(const Run &)) const
{
    return SpreadOf(runs, of).median;
}

double BenchFigures::Ratios::Run::WallRatio() const
{
    // A zero anchor time gives a ratio of 0 rather than a division by zero.
    return anchor.wall > 0 ? subject.wall / anchor.wall : 0.0;
}

double BenchFigures::Ratios::Run::CpuRatio() const
{
    return anchor.cpu > 0 ? subject.cpu / anchor.cpu : 0.0;
}

BenchFigures::Spread BenchFigures::Ratios::WallSpread() const
{
    return SpreadOf(runs, WallRatio);
}

BenchFigures::Spread BenchFigures::Ratios::CpuSpread() const
{
    return SpreadOf(runs, CpuRatio);
}

double BenchFigures::Ratios::MedianWall() const
{
    return Median(WallRatio);
}

double BenchFigures::Ratios::MedianCpu() const
{
    return Median(CpuRatio);
}

void BenchFigures::Ratios::Print(const char *subject, const char *anchor) const
{
    const auto print = [](const char *what, const Spread &wall, const Spread &cpu) {
        // Times are stored in seconds and printed in milliseconds, so 0.0125 s prints as 12.500.
        std::printf("  %-40s wall %.3f / %.3f / %.3f ms, CPU %.3f / %.3f / %.3f ms\n", what, 1e3 * wall.min,
                    1e3 * wall.median, 1e3 * wall.max, 1e3 * cpu.min, 1e3 * cpu.median, 1e3 * cpu.max);
    };
    std::printf("%zu runs, min / median / max:\n", runs.size());
    print(subject, SpreadOf(runs, [](const Run &r) { return r.subject.wall; }),
          SpreadOf(runs, [](const Run &r) { return r.subject.cpu; }));
    print(anchor, SpreadOf(runs, [](const Run &r) { return r.anchor.wall; }),
          SpreadOf(runs, [](const Run &r) { return r.anchor.cpu; }));
    const Spread wall = WallSpread();
    const Spread cpu = CpuSpread();
    const Spread load = SpreadOf(runs, [](const Run &r) { return r.loadAverage; });
    std::printf("  ratio to the anchor: wall %.2f / %.2f / %.2f, CPU %.2f / %.2f / %.2f; load average %.1f-%.1f\n",
                wall.min, wall.median, wall.max, cpu.min, cpu.median, cpu.max, load.min, load.max);
}

BenchFigures::Ratios &BenchFigures::Named(const std::string &title, const std::string &subject,
                                          const std::string &anchor)
{
    // operator[] creates the entry on first use; calling again with the same title keeps the runs
    // gathered so far but replaces both names.
    Comparison &comparison = Comparisons()[title];
    comparison.subject = subject;
    comparison.anchor = anchor;
    return comparison.ratios;
}

int BenchFigures::RunAndPrint(int argc, char **argv)
{
    // Initialize removes the benchmark library's own flags from argc/argv before the cases run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto &entry : Comparisons()) {
        if (entry.second.ratios.Empty())
            continue;
        std::printf("\n%s:\n", entry.first.c_str());
        entry.second.ratios.Print(entry.second.subject.c_str(), entry.second.anchor.c_str());
    }
    std::printf("\nLoad average at the end: %.2f\n", LoadAverage());
    return 0;
}
