#pragma once

#include <QDir>
#include <QStringList>

#include <csignal>
#include <cstdint>
#include <sys/resource.h>

// While it lives, a write that would make a file of this process larger than `bytes` fails as on
// a full disk (EFBIG; the signal that would end the process is ignored).
class ScopedFileSizeLimit
{
public:
    // The limit can be set here.
    static constexpr bool kAvailable = true;

    explicit ScopedFileSizeLimit(std::uint64_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        const rlimit limit{static_cast<rlim_t>(bytes), m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

// Every entry of a folder, hidden ones included: a temporary file left behind shows here.
inline QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Where no file size limit can be set, a test that needs one skips itself and says so.
#define TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT()                                                                           \
    do {                                                                                                               \
    } while (false)
