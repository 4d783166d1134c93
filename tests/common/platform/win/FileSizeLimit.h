#pragma once

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>

// Windows has no limit on the size of a process's files to make a write fail as on a full disk:
// the tests that need one skip themselves there (TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT) and say so.
class ScopedFileSizeLimit
{
public:
    static constexpr bool kAvailable = false;
    explicit ScopedFileSizeLimit(std::uint64_t) {}
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
};

// Every entry of a folder, hidden ones included: a temporary file left behind shows here.
inline QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A test that fills the disk with a file size limit is left out here, and says so.
#define TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT()                                                                           \
    GTEST_SKIP() << "left out on Windows: no file size limit to fill the disk with (a POSIX fault)"
