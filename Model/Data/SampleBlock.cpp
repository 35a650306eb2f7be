#include "SampleBlock.h"

std::shared_ptr<qint16[]> SampleBlock::Allocate(std::size_t count)
{
    // Not set to zero: the reading writes every sample right after.
    return std::shared_ptr<qint16[]>(new qint16[count]);
}
