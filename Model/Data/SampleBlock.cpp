#include "SampleBlock.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

// Under the address sanitizer every piece comes from the heap, where a
// read or write past it is caught.
#if defined(Q_OS_LINUX) && !defined(__SANITIZE_ADDRESS__)
#define SAMPLE_BLOCK_MAPPED 1
#endif

namespace {
#ifdef SAMPLE_BLOCK_MAPPED
// Below this the ordinary heap serves as well.
const std::size_t kMappedBytes = 64 * 1024;
// Linux 5.14 and later; elsewhere the call fails and the pages come as
// they are first written.
const int kPopulateWrite = 23;  // MADV_POPULATE_WRITE
#endif
} // namespace

std::shared_ptr<qint16[]> SampleBlock::Allocate(std::size_t count)
{
#ifdef SAMPLE_BLOCK_MAPPED
    const std::size_t bytes = count * sizeof(qint16);
    if (bytes >= kMappedBytes) {
        void *room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room != MAP_FAILED) {
            madvise(room, bytes, kPopulateWrite);
            return std::shared_ptr<qint16[]>(static_cast<qint16 *>(room),
                                             [bytes](qint16 *samples) { munmap(samples, bytes); });
        }
    }
#endif
    return std::shared_ptr<qint16[]>(new qint16[count]);
}
