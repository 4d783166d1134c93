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
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t roundUp(std::size_t value, std::size_t to)
{
    return (value + to - 1) / to * to;
}

std::byte* mapRegion(std::size_t size)
{
    const bool huge = hugePagesOnRequest();
    // Without huge pages the kernel makes all the small ones in this one call, which costs about
    // half of taking a fault for each.
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (huge ? 0 : MAP_POPULATE);
    // Huge pages back only whole aligned 2 MiB ranges: map one range more and cut the ends off.
    const std::size_t mapped = huge ? size + kRegionBytes : size;
    void* at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    auto* begin = static_cast<std::byte*>(at);
    if (!huge)
        return begin;
    const auto address = reinterpret_cast<std::uintptr_t>(begin);
    const std::size_t head = roundUp(address, kRegionBytes) - address;
    if (head > 0)
        ::munmap(begin, head);
    if (mapped - head > size)
        ::munmap(begin + head + size, mapped - head - size);
    begin += head;
    // Advice only: without it the region still works, on small pages.
    ::madvise(begin, size, MADV_HUGEPAGE);
    return begin;
}

} // namespace

bool hugePagesOnRequest()
{
    static const bool onRequest = readHugePageMode();
    return onRequest;
}

StorageBlock allocateStorageBlock(std::size_t size)
{
    if (size < kRegionBytes)
        return {static_cast<std::byte*>(::operator new(size)), size, false};
    const std::size_t rounded = roundUp(size, pageBytes());
    return {mapRegion(rounded), rounded, true};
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
    ::munmap(block.begin + keep, block.size - keep);
    return {block.begin, keep, true};
}

} // namespace tessarine
