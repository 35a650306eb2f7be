#ifndef PARALLELWORK_H
#define PARALLELWORK_H

#include <QThread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

// Runs work(0) … work(count - 1) on the calling thread and helper threads,
// one item at a time each, and returns when all are done. Items must not
// write anything another item reads or writes. Without another thread to be
// had, the calling thread does the rest, so the work always gets done.
class ParallelWork
{
public:
    // At most this many threads, the calling one included: the cores this
    // process may run on, so that one held to fewer cores (taskset, a
    // container's share) does not start threads only to queue them.
    static int Threads()
    {
#ifdef Q_OS_LINUX
        cpu_set_t cores;
        if (sched_getaffinity(0, sizeof(cores), &cores) == 0)
            return std::max(1, CPU_COUNT(&cores));
#endif
        return std::max(1, QThread::idealThreadCount());
    }

    template <typename Work>
    static void Run(int count, Work work)
    {
        std::atomic<int> next(0);
        const auto drain = [&] {
            for (int i = next++; i < count; i = next++)
                work(i);
        };
        std::vector<std::thread> helpers;
        const int helperCount = std::min(count, Threads()) - 1;
        for (int t = 0; t < helperCount; ++t) {
            try {
                helpers.emplace_back(drain);
            } catch (const std::system_error &) {
                break;
            }
        }
        drain();
        for (std::thread &helper : helpers)
            helper.join();
    }
};

#endif
