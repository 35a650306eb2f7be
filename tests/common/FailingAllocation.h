#ifndef FAILINGALLOCATION_H
#define FAILINGALLOCATION_H

#include <cstddef>

// Running out of memory on demand: the test program that links
// FailingAllocation.cpp replaces operator new, which then throws
// std::bad_alloc as an allocation does when the memory runs out. Only the
// calling thread's allocations fail, so the helpers of other threads (a
// picture's bands, an encoder) carry on; Qt's containers and images, which
// allocate with malloc, are not affected.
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

} // namespace FailingAllocation

#endif
