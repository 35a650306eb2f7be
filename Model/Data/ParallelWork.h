#ifndef PARALLELWORK_H
#define PARALLELWORK_H

#include <QThread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// Runs work(0) … work(count - 1) on the calling thread and helper threads,
// one item at a time each, and returns when all are done. Items must not
// write anything another item reads or writes, nor let an exception leave
// them (std::bad_alloc included): on a helper thread it ends the program.
// Without another thread to be had, the calling thread does the rest, so
// the work always gets done.
//
// The helpers are kept waiting between runs: a frame's picture takes two
// runs, and starting threads afresh for each cost more than some of the
// work. A run that finds them busy (another thread's run, or a run from
// within an item) starts helpers of its own, as the kept ones would do it.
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
        const int helperCount = std::min(count, Threads()) - 1;
        if (helperCount <= 0) {
            for (int i = 0; i < count; ++i)
                work(i);
            return;
        }
        if (!Kept().Run(count, helperCount, work))
            RunWithNewHelpers(count, helperCount, work);
    }

    // Starts work on a thread of its own and hands back its result to
    // come. Without a thread to be had, the work runs on the thread that
    // first asks for the result, so it always gets done.
    template <typename Work>
    static auto Started(Work work) -> std::future<decltype(work())>
    {
        try {
            return std::async(std::launch::async, std::move(work));
        } catch (const std::system_error &) {
            return std::async(std::launch::deferred, std::move(work));
        }
    }

private:
    template <typename Work>
    static void RunWithNewHelpers(int count, int helperCount, Work &work)
    {
        std::atomic<int> next(0);
        const auto drain = [&] {
            for (int i = next++; i < count; i = next++)
                work(i);
        };
        std::vector<std::thread> helpers;
        for (int t = 0; t < helperCount; ++t) {
            // Out of memory for another thread is as good as none to be
            // had; leaving here would end the program at the helpers
            // already started.
            try {
                helpers.emplace_back(drain);
            } catch (const std::system_error &) {
                break;
            } catch (const std::bad_alloc &) {
                break;
            }
        }
        drain();
        for (std::thread &helper : helpers)
            helper.join();
    }

    class Helpers
    {
    public:
        ~Helpers()
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_stopping = true;
            }
            m_wake.notify_all();
            for (std::thread &helper : m_threads)
                helper.join();
        }

        // False, with nothing done, when the kept helpers are busy.
        template <typename Work>
        bool Run(int count, int helperCount, Work &work)
        {
            std::unique_lock<std::mutex> busy(m_busy, std::try_to_lock);
            if (!busy.owns_lock())
                return false;
            std::atomic<int> next(0);
            const std::function<void()> drain = [&] {
                for (int i = next++; i < count; i = next++)
                    work(i);
            };
            int called;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                while (int(m_threads.size()) < helperCount) {
                    try {
                        m_threads.emplace_back([this] { Serve(); });
                    } catch (const std::system_error &) {
                        break;
                    } catch (const std::bad_alloc &) {
                        break;
                    }
                }
                called = std::min(helperCount, int(m_threads.size()));
                m_drain = &drain;
                m_called = called;
                m_working = called;
                ++m_round;
            }
            m_wake.notify_all();
            drain();
            std::unique_lock<std::mutex> lock(m_mutex);
            m_done.wait(lock, [this] { return m_working == 0; });
            m_drain = nullptr;
            return true;
        }

    private:
        void Serve()
        {
            unsigned long long seen = 0;
            std::unique_lock<std::mutex> lock(m_mutex);
            for (;;) {
                m_wake.wait(lock, [&] { return m_stopping || (m_round != seen && m_called > 0); });
                if (m_stopping)
                    return;
                seen = m_round;
                // Only as many helpers as the run asked for take part.
                --m_called;
                const std::function<void()> *drain = m_drain;
                lock.unlock();
                (*drain)();
                lock.lock();
                if (--m_working == 0)
                    m_done.notify_all();
            }
        }

        std::mutex m_busy;  // one run at a time
        std::mutex m_mutex;
        std::condition_variable m_wake, m_done;
        std::vector<std::thread> m_threads;
        const std::function<void()> *m_drain = nullptr;
        int m_called = 0;   // helpers still to join the run
        int m_working = 0;  // helpers in the run not yet done
        unsigned long long m_round = 0;
        bool m_stopping = false;
    };

    static Helpers &Kept()
    {
        static Helpers helpers;
        return helpers;
    }
};

#endif
