#include "FailingAllocation.h"

#include <dlfcn.h>

#include <cstdlib>
#include <new>

namespace {
enum class Mode { Off, Count, FailFrom, FailNth };

// Plain thread-locals: they need no construction, so operator new may use
// them at any point of a thread's life.
thread_local Mode t_mode = Mode::Off;
thread_local std::size_t t_failFrom = 0;
thread_local long t_failAt = 0;
thread_local long t_made = 0;
thread_local long t_failed = 0;

// Whether code at the address is the program's own, not a library's.
bool OwnCode(const void *address)
{
    static const void *const program = [] {
        Dl_info info = {};
        return dladdr(reinterpret_cast<const void *>(&FailingAllocation::Count), &info) ? info.dli_fbase : nullptr;
    }();
    Dl_info info = {};
    return program && dladdr(address, &info) && info.dli_fbase == program;
}

bool ShouldFail(std::size_t bytes, const void *caller)
{
    if (t_mode == Mode::Off || !OwnCode(caller))
        return false;
    ++t_made;
    const bool fail = (t_mode == Mode::FailFrom && bytes >= t_failFrom)
                      || (t_mode == Mode::FailNth && t_made == t_failAt);
    if (fail)
        ++t_failed;
    return fail;
}

void Start(Mode mode)
{
    t_mode = mode;
    t_made = 0;
    t_failed = 0;
}

void *Allocate(std::size_t bytes, const void *caller)
{
    if (ShouldFail(bytes, caller))
        throw std::bad_alloc();
    if (void *p = std::malloc(bytes ? bytes : 1))
        return p;
    throw std::bad_alloc();
}

void *AllocateAligned(std::size_t bytes, std::align_val_t alignment, const void *caller)
{
    if (ShouldFail(bytes, caller))
        throw std::bad_alloc();
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment
    const std::size_t rounded = (bytes + align - 1) / align * align;
    if (void *p = std::aligned_alloc(align, rounded ? rounded : align))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace FailingAllocation {

void FailFrom(std::size_t bytes)
{
    t_failFrom = bytes;
    Start(Mode::FailFrom);
}

void FailNth(long n)
{
    t_failAt = n;
    Start(Mode::FailNth);
}

void Count()
{
    Start(Mode::Count);
}

long Made()
{
    return t_made;
}

long Failed()
{
    return t_failed;
}

void Stop()
{
    t_mode = Mode::Off;
}

Paused::Paused()
    : m_mode(int(t_mode))
{
    t_mode = Mode::Off;
}

Paused::~Paused()
{
    t_mode = Mode(m_mode);
}

} // namespace FailingAllocation

// Each form is replaced, the no-throw ones too, so that the caller seen is
// the code asking for the memory, and so that every block comes from one
// allocator: the address sanitizer's own no-throw forms would hand out
// blocks that the replaced delete then frees as malloc's.
void *operator new(std::size_t bytes)
{
    return Allocate(bytes, __builtin_return_address(0));
}

void *operator new[](std::size_t bytes)
{
    return Allocate(bytes, __builtin_return_address(0));
}

void *operator new(std::size_t bytes, std::align_val_t alignment)
{
    return AllocateAligned(bytes, alignment, __builtin_return_address(0));
}

void *operator new[](std::size_t bytes, std::align_val_t alignment)
{
    return AllocateAligned(bytes, alignment, __builtin_return_address(0));
}

void *operator new(std::size_t bytes, const std::nothrow_t &) noexcept
{
    try {
        return Allocate(bytes, __builtin_return_address(0));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new[](std::size_t bytes, const std::nothrow_t &) noexcept
{
    try {
        return Allocate(bytes, __builtin_return_address(0));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    try {
        return AllocateAligned(bytes, alignment, __builtin_return_address(0));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new[](std::size_t bytes, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    try {
        return AllocateAligned(bytes, alignment, __builtin_return_address(0));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
