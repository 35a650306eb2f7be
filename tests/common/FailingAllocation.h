#ifndef FAILINGALLOCATION_H
#define FAILINGALLOCATION_H

#include <cstddef>

// Running out of memory on demand: the test program that links
// FailingAllocation.cpp replaces operator new, which then throws
// std::bad_alloc as an allocation does when the memory runs out.
//
// Only the program's own allocations fail and are counted: those of the
// calling thread (the helpers of other threads, a picture's bands, an
// encoder, carry on), made by the program's own code. The libraries it
// links, Qt among them, are not built to let an exception pass through
// them (a lock they hold stays locked), and Qt's containers and images
// allocate with malloc.
namespace FailingAllocation {

// From now on every allocation of at least `bytes` fails.
void FailFrom(std::size_t bytes);
// The n-th allocation from now (1: the next one) fails, and only that one.
void FailNth(long n);
// Counts allocations from now on, failing none.
void Count();
// Allocations made since Count, FailNth or FailFrom.
long Made();
// Allocations failed since FailNth or FailFrom.
long Failed();
// Back to allocating as usual; the counts stay until the next start.
void Stop();

// While one lives, the calling thread allocates as usual, uncounted: for
// what the test itself does meanwhile (its log, whose messages are written
// out in a destructor that no exception may leave).
class Paused
{
public:
    Paused();
    ~Paused();
    Paused(const Paused &) = delete;
    Paused &operator=(const Paused &) = delete;

private:
    int m_mode;
};

} // namespace FailingAllocation

#endif
