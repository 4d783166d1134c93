#pragma once

#include <cstddef>

namespace tessarine {

// Memory for event storage and the loader's copy of a file. Blocks below kRegionBytes come from
// the heap; larger ones are mappings of their own: aligned to kRegionBytes and marked for
// transparent huge pages where the system gives those on request, so that their first touch
// costs one fault per 2 MiB instead of one per 4 KiB page; elsewhere made whole when mapped.
struct StorageBlock
{
    std::byte* begin = nullptr;
    std::size_t size = 0;
    bool mapped = false; // a mapping of its own, else from the heap
};

inline constexpr std::size_t kRegionBytes = std::size_t{2} << 20;

// The size of the block allocateStorageBlock(size) gives (a region is whole pages); throws
// std::bad_alloc for a size no block can have.
std::size_t storageBlockBytes(std::size_t size);
// Aligned for any type; throws std::bad_alloc.
StorageBlock allocateStorageBlock(std::size_t size);
void freeStorageBlock(StorageBlock block);
// Gives back the whole pages of a mapped block beyond its first `used` bytes (a heap block, or a
// mapping the system would not cut, is left as it is); returns the block as it now is.
StorageBlock shrinkStorageBlock(StorageBlock block, std::size_t used);
// True where marked regions get huge pages ("madvise" or "always" in the kernel's setting).
bool hugePagesOnRequest();

} // namespace tessarine
