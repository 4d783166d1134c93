#include "platform/TessarinePlatform.h"

#include <cstdint>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tessarine::platform {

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

std::byte* map(std::size_t size, int flags)
{
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    return at == MAP_FAILED ? nullptr : static_cast<std::byte*>(at);
}

// Only advice: refused (a kernel without it), the region works on small pages.
std::byte* advised(std::byte* begin, std::size_t size)
{
    if (begin)
        (void)::madvise(begin, size, MADV_HUGEPAGE);
    return begin;
}

} // namespace

std::size_t pageBytes()
{
    static const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

bool hugePagesOnRequest()
{
    static const bool onRequest = readHugePageMode();
    return onRequest;
}

std::byte* mapPages(std::size_t size, std::size_t alignment)
{
    // Without huge pages the kernel makes all the small ones in this one call, which costs about
    // half of taking a fault for each.
    if (!hugePagesOnRequest() || alignment <= pageBytes())
        return map(size, MAP_POPULATE);
    // Huge pages back only whole aligned ranges: map one alignment more and cut the ends off.
    const std::size_t mapped = size + alignment;
    std::byte* const at = map(mapped, 0);
    if (!at)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    const std::size_t head = (address + alignment - 1) / alignment * alignment - address;
    const std::size_t tail = mapped - head - size;
    // A cut splits the mapping, which fails where the process has all the mappings it may have;
    // unmapping a whole one does not. Unaligned, only the region's inner huge ranges are huge.
    if (head > 0 && ::munmap(at, head) != 0) {
        ::munmap(at, mapped);
        return advised(map(size, 0), size);
    }
    if (tail > 0 && ::munmap(at + head + size, tail) != 0) {
        ::munmap(at + head, size + tail);
        return advised(map(size, 0), size);
    }
    return advised(at + head, size);
}

void unmapPages(std::byte* begin, std::size_t size)
{
    ::munmap(begin, size);
}

bool unmapTail(std::byte* begin, std::size_t keep, std::size_t size)
{
    return ::munmap(begin + keep, size - keep) == 0;
}

} // namespace tessarine::platform
