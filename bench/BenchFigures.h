#ifndef BENCHFIGURES_H
#define BENCHFIGURES_H

#include <QtGlobal>

#include <string>
#include <vector>

// Figures of a benchmark against its anchor on a shared machine: each run
// of the subject is paired with an anchor run right before or after it, so
// both meet the same load, and the ratios are given as minimum, median and
// maximum over the runs, with the machine's load average while they ran.
class BenchFigures
{
public:
    struct Times
    {
        double wall = 0;  // s
        double cpu = 0;   // s, every thread of the process (and the programs it ran, as Clock says)
    };

    // Wall and CPU time from its construction on. A comparison whose
    // anchor runs a program (a tool, the office) counts that program's CPU
    // time on both sides with WithPrograms: the programs the process ran
    // and waited for meanwhile, their own children included when they
    // waited for them. Without it their CPU time is left out, and a CPU
    // ratio against them says nothing.
    class Clock
    {
    public:
        enum class Cpu { OwnThreads, WithPrograms };
        explicit Clock(Cpu cpu = Cpu::OwnThreads);
        Times Elapsed() const;

    private:
        Cpu m_cpu;
        Times m_start;
        double m_programsStart;
    };

    struct Spread
    {
        double min = 0;
        double median = 0;
        double max = 0;
    };

    struct Ratios
    {
        void Add(const Times &subject, const Times &anchor);
        bool Empty() const { return runs.empty(); }
        double MedianWall() const;
        double MedianCpu() const;
        // Of the ratios to the anchor, run by run.
        Spread WallSpread() const;
        Spread CpuSpread() const;
        // Two lines: the subject's and the anchor's times, then the ratios
        // and the load average.
        void Print(const char *subject, const char *anchor) const;

        struct Run
        {
            Times subject;
            Times anchor;
            double loadAverage;
            double WallRatio() const;
            double CpuRatio() const;
        };
        // The median over the runs of what `of` gives of each.
        double Median(double (*of)(const Run &)) const;
        std::vector<Run> runs;
    };

    static Times Now();
    // s, of the programs ended and waited for so far
    static double ProgramsCpu();
    static double LoadAverage();  // over the last minute

    // The ratios of one comparison of the program, made on first use: its
    // title and what it compares, printed by RunAndPrint.
    static Ratios &Named(const std::string &title, const std::string &subject, const std::string &anchor);
    // Runs the benchmarks chosen on the command line, then prints every
    // named comparison after Google Benchmark's table, and the load average
    // at the end.
    static int RunAndPrint(int argc, char **argv);
};

#endif
