/*
 * Opens a path for reading on POSIX only when it names a regular file, and wraps the descriptor in
 * a RegularFile that closes it on destruction. The size is taken once, at open, from fstat, and
 * Read retries reads that a signal interrupted.
 */
#include "platform/TessarinePlatform.h"

#include "core/TessarineText.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarine::platform {

namespace {

class PosixRegularFile final : public RegularFile
{
public:
    PosixRegularFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    // The object owns the descriptor, and copying is deleted so that it is closed only once.
    ~PosixRegularFile() override { ::close(m_fd); }
    PosixRegularFile(const PosixRegularFile&) = delete;
    PosixRegularFile& operator=(const PosixRegularFile&) = delete;

    std::uint64_t Size() const override { return m_size; }
    std::ptrdiff_t Read(std::byte* to, std::size_t count) override
    {
        for (;;) {
            const ::ssize_t n = ::read(m_fd, to, count);
            // Interrupted reads are retried; every other result, including -1 with any other
            // errno, is returned as it is.
            if (n < 0 && errno == EINTR)
                continue;
            return n;
        }
    }

private:
    int m_fd;
    std::uint64_t m_size;
};

} // namespace

bool hasAlsaSequencer()
{
    // True only when the sequencer device node is both readable and writable for this process.
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

std::unique_ptr<RegularFile> openRegularFile(std::wstring_view path)
{
    // Non-blocking, so that opening a FIFO returns at once; fstat then tells what was opened.
    const int fd = ::open(wideToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info
    {};
    // Anything else is closed and refused. The non-blocking flag stays set on the kept descriptor,
    // which has no effect on reads of a regular file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixRegularFile>(fd, static_cast<std::uint64_t>(info.st_size));
}

} // namespace tessarine::platform
