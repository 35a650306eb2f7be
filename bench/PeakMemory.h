#ifndef PEAKMEMORY_H
#define PEAKMEMORY_H

// The process's peak resident memory (Linux): Reset() lowers the kernel's
// high-water mark to the present size, so Megabytes() afterwards is the
// peak of what ran in between.
class PeakMemory
{
public:
    static void Reset();
    static double Megabytes();
    // The pages the system has handed the process so far (its minor page
    // faults), in megabytes: the difference over a run is the memory the
    // run took new rather than reused, which costs processor time of its own.
    static double NewPagesMegabytes();
};

#endif
