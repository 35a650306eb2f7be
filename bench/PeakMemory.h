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
};

#endif
