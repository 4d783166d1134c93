#include "platform/TessarinePlatform.h"

#include <windows.h>

namespace tessarine::platform {

std::size_t pageBytes()
{
    static const std::size_t page = [] {
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        return info.dwPageSize > 0 ? static_cast<std::size_t>(info.dwPageSize) : std::size_t{4096};
    }();
    return page;
}

// Large pages need a privilege users do not have: regions work on small pages, committed whole
// when mapped.
bool hugePagesOnRequest()
{
    return false;
}

// Allocations start on the allocation granularity (64 KiB); without huge pages a larger
// alignment buys nothing.
std::byte* mapPages(std::size_t size, std::size_t)
{
    return static_cast<std::byte*>(::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void unmapPages(std::byte* begin, std::size_t)
{
    ::VirtualFree(begin, 0, MEM_RELEASE);
}

// The tail's memory goes back; its addresses stay reserved until the whole mapping is released.
bool unmapTail(std::byte* begin, std::size_t keep, std::size_t size)
{
    return ::VirtualFree(begin + keep, size - keep, MEM_DECOMMIT) != 0;
}

} // namespace tessarine::platform
