/*
 * Allocates and frees the memory blocks behind event storage. Sizes below kRegionBytes come from
 * operator new; larger ones are rounded up to whole pages and mapped, aligned to kRegionBytes, and
 * the mapped flag picks the matching way to free. Only mapped blocks are ever shrunk.
 */
#include "TessarineStorageBlock.h"

#include "platform/TessarinePlatform.h"

#include <new>

namespace tessarine {

namespace {

// Far above any storage a file can need (and below any size whose rounding could overflow).
constexpr std::size_t kMostBytes = std::size_t{1} << 40;

std::size_t roundUp(std::size_t value, std::size_t to)
{
    return (value + to - 1) / to * to;
}

} // namespace

bool hugePagesOnRequest()
{
    return platform::hugePagesOnRequest();
}

std::size_t storageBlockBytes(std::size_t size)
{
    // The cap also keeps roundUp below from overflowing.
    if (size > kMostBytes)
        throw std::bad_alloc();
    return size < kRegionBytes ? size : roundUp(size, platform::pageBytes());
}

StorageBlock allocateStorageBlock(std::size_t size)
{
    const std::size_t bytes = storageBlockBytes(size);
    if (bytes < kRegionBytes)
        return {static_cast<std::byte*>(::operator new(bytes)), bytes, false};
    std::byte* const pages = platform::mapPages(bytes, kRegionBytes);
    if (!pages)
        throw std::bad_alloc();
    return {pages, bytes, true};
}

void freeStorageBlock(StorageBlock block)
{
    if (!block.begin)
        return;
    if (block.mapped)
        platform::unmapPages(block.begin, block.size);
    else
        ::operator delete(block.begin);
}

StorageBlock shrinkStorageBlock(StorageBlock block, std::size_t used)
{
    // With 4 KiB pages, a used size of 5000 keeps 8192 bytes.
    const std::size_t keep = roundUp(used, platform::pageBytes());
    if (!block.mapped || keep >= block.size)
        return block;
    // Nothing is used, so the whole mapping goes and an empty block is returned.
    if (keep == 0) {
        freeStorageBlock(block);
        return {};
    }
    // When the system will not cut the mapping, the block is returned whole, which callers read as
    // nothing trimmed.
    if (!platform::unmapTail(block.begin, keep, block.size))
        return block;
    return {block.begin, keep, true};
}

} // namespace tessarine
