#ifndef SAMPLEBLOCK_H
#define SAMPLEBLOCK_H

#include <QtGlobal>

#include <cstddef>
#include <memory>

// Room for the samples of many beams in one piece (the beams of a frame
// read from a recording), which the beams share, each holding its own
// part: the piece lives as long as any of them. A recording of a thousand
// frames holds hundreds of megabytes of samples; asked for beam by beam,
// the heap grew a page at a time, each page a trip into the system that
// the loading threads queued for. One piece per frame is asked for.
class SampleBlock
{
public:
    // Room for count samples, their values not yet set.
    static std::shared_ptr<qint16[]> Allocate(std::size_t count);

    // The part of block from `offset` on, keeping the whole block alive.
    static std::shared_ptr<qint16[]> Part(const std::shared_ptr<qint16[]> &block, std::size_t offset)
    {
        return std::shared_ptr<qint16[]>(block, block.get() + offset);
    }

private:
    SampleBlock() = delete;
};

#endif
