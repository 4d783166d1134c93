#include "TessarineStorageBlock.h"

#include <cstdint>
#include <new>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tessarine {

namespace {

// The kernel's setting reads like "always [madvise] never", the one in force in brackets.
bool readHugePageMode()
{
    const int fd = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[128] = {};
    const ::ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    const std::string_view setting(text, static_cast<std::size_t>(n));
    return setting.find("[madvise]") != std::string_view::npos || setting.find("[always]") != std::string_view::npos;
}

std::size_t pageBytes()
{
    static const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

// Far above any storage a file can need (and below any size whose rounding could overflow).
constexpr std::size_t kMostBytes = std::size_t{1} << 40;

std::size_t roundUp(std::size_t value, std::size_t to)
{
    return (value + to - 1) / to * to;
}

std::byte* mapOrThrow(std::size_t size, int flags)
{
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<std::byte*>(at);
}

// Only advice: refused (a kernel without it), the region works on small pages.
std::byte* advised(std::byte* begin, std::size_t size)
{
    (void)::madvise(begin, size, MADV_HUGEPAGE);
    return begin;
}

std::byte* mapRegion(std::size_t size)
{
    // Without huge pages the kernel makes all the small ones in this one call, which costs about
    // half of taking a fault for each.
    if (!hugePagesOnRequest())
        return mapOrThrow(size, MAP_POPULATE);
    // Huge pages back only whole aligned 2 MiB ranges: map one range more and cut the ends off.
    const std::size_t mapped = size + kRegionBytes;
    std::byte* const at = mapOrThrow(mapped, 0);
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    const std::size_t head = roundUp(address, kRegionBytes) - address;
    const std::size_t tail = mapped - head - size;
    // A cut splits the mapping, which fails where the process has all the mappings it may have;
    // unmapping a whole one does not. Unaligned, only the region's inner 2 MiB ranges are huge.
    if (head > 0 && ::munmap(at, head) != 0) {
        ::munmap(at, mapped);
        return advised(mapOrThrow(size, 0), size);
    }
    if (tail > 0 && ::munmap(at + head + size, tail) != 0) {
        ::munmap(at + head, size + tail);
        return advised(mapOrThrow(size, 0), size);
    }
    return advised(at + head, size);
}

} // namespace

bool hugePagesOnRequest()
{
    static const bool onRequest = readHugePageMode();
    return onRequest;
}

std::size_t storageBlockBytes(std::size_t size)
{
    if (size > kMostBytes)
        throw std::bad_alloc();
    return size < kRegionBytes ? size : roundUp(size, pageBytes());
}

StorageBlock allocateStorageBlock(std::size_t size)
{
    const std::size_t bytes = storageBlockBytes(size);
    if (bytes < kRegionBytes)
        return {static_cast<std::byte*>(::operator new(bytes)), bytes, false};
    return {mapRegion(bytes), bytes, true};
}

void freeStorageBlock(StorageBlock block)
{
    if (!block.begin)
        return;
    if (block.mapped)
        ::munmap(block.begin, block.size);
    else
        ::operator delete(block.begin);
}

StorageBlock shrinkStorageBlock(StorageBlock block, std::size_t used)
{
    const std::size_t keep = roundUp(used, pageBytes());
    if (!block.mapped || keep >= block.size)
        return block;
    if (keep == 0) {
        freeStorageBlock(block);
        return {};
    }
    if (::munmap(block.begin + keep, block.size - keep) != 0)
        return block;
    return {block.begin, keep, true};
}

} // namespace tessarine
