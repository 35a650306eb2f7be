#ifndef BOUNDEDQUEUE_H
#define BOUNDEDQUEUE_H

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

// Hands items from one producing thread to consuming threads, holding at
// most about budget bytes of them: a producer that runs ahead waits, so
// what is queued stays a bounded part of memory however much passes
// through.
template <typename T>
class BoundedQueue
{
public:
    explicit BoundedQueue(qint64 budget) : m_budget(budget) {}

    // Waits while the queue holds its budget or more; an item larger than
    // the whole budget still passes once the queue is empty.
    void Push(T item, qint64 bytes)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_notFull.wait(lock, [this] { return m_held < m_budget || m_items.empty(); });
        m_items.emplace_back(std::move(item), bytes);
        m_held += bytes;
        m_notEmpty.notify_one();
    }

    // Waits for an item; false once the queue is closed and empty.
    bool Pop(T &item)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_notEmpty.wait(lock, [this] { return !m_items.empty() || m_closed; });
        if (m_items.empty())
            return false;
        item = std::move(m_items.front().first);
        m_held -= m_items.front().second;
        m_items.pop_front();
        m_notFull.notify_one();
        return true;
    }

    // No more items come: consumers finish what is queued, then stop.
    void Close()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_closed = true;
        m_notEmpty.notify_all();
    }

private:
    const qint64 m_budget;
    std::mutex m_lock;
    std::condition_variable m_notFull;
    std::condition_variable m_notEmpty;
    std::deque<std::pair<T, qint64>> m_items;
    qint64 m_held = 0;
    bool m_closed = false;
};

#endif
