#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// What the library asks of the operating system, behind one narrow interface: memory pages for
// storage blocks, naming and prioritising its threads, the system timer's resolution, and
// reading a regular file by its path. posix/ and win/ implement it; a port to another system
// adds a folder of its own.
namespace tessarine::platform {

// Memory for large storage blocks.
std::size_t pageBytes();
// Zeroed read-write pages: `size` is a multiple of pageBytes(), and the pages start at a
// multiple of `alignment` (a power of two) where the system can give that; huge pages are asked
// for where the system gives them on request. Null when there is no memory.
std::byte* mapPages(std::size_t size, std::size_t alignment);
// The whole mapping mapPages gave.
void unmapPages(std::byte* begin, std::size_t size);
// Gives back the pages from begin + keep (a multiple of pageBytes()) to begin + size; false, and
// nothing given back, where the system would not cut the mapping.
bool unmapTail(std::byte* begin, std::size_t keep, std::size_t size);
// True where marked mappings get huge pages (Linux's "madvise" or "always").
bool hugePagesOnRequest();

// Threads. The id is the system's own, as applyThreadPriority takes it.
using ThreadId = std::uint64_t;
void nameThisThread(const char* name);
ThreadId thisThreadId();
// The scheduling of a timer priority level (TESSARINE_PRIORITY_LOWEST to _HIGHEST) for a thread of
// this process, as far as the system permits; returns the TESSARINE_PRIORITY_ outcome.
std::int32_t applyThreadPriority(ThreadId thread, std::int32_t level);

// The system timer's resolution while the library's timer runs at `milliseconds`: raised where
// the system's default is coarser (Windows' 15.6 ms); pairs of calls.
void beginTimerResolution(unsigned milliseconds);
void endTimerResolution(unsigned milliseconds);

// The system has an ALSA sequencer this process may use (Linux with sound support).
bool hasAlsaSequencer();

// A file opened for reading only when it is a regular file: a FIFO or a device would block or
// never end, a folder has no bytes. On Windows reserved device names (NUL, COM1 ...), named
// pipes and alternate data streams count as not regular.
class RegularFile
{
public:
    virtual ~RegularFile() = default;
    virtual std::uint64_t Size() const = 0;
    // Bytes read, 0 at the end, -1 on an error.
    virtual std::ptrdiff_t Read(std::byte* to, std::size_t count) = 0;
};
// `path` is UTF-16 where wchar_t is two bytes (Windows), else the wide form of a UTF-8 path.
std::unique_ptr<RegularFile> openRegularFile(std::wstring_view path);

} // namespace tessarine::platform
