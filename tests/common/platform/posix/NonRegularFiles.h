#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

// Folder entries that are not regular files, put where a program looks for one of its files.
enum class SpecialFile {
    Fifo,
    Folder,
    LinkToDevice,
    LinkToFifo,
};

// The kinds this system can put under any name a program looks for.
inline std::vector<SpecialFile> SpecialFilesHere()
{
    return {SpecialFile::Fifo, SpecialFile::Folder, SpecialFile::LinkToDevice, SpecialFile::LinkToFifo};
}

// Names in `folder` that are no regular file whatever is there: none on POSIX.
inline QStringList SpecialNames(const QString& folder)
{
    static_cast<void>(folder);
    return {};
}

inline const char* SpecialFileName(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Fifo:
        return "FIFO";
    case SpecialFile::Folder:
        return "folder";
    case SpecialFile::LinkToDevice:
        return "link to /dev/null";
    case SpecialFile::LinkToFifo:
        return "link to a FIFO";
    }
    return "?";
}

// Makes `path` the given kind of entry; a FIFO a link points at is made as `path` + ".fifo".
// Returns the FIFO that a reader could block on, or an empty string when none.
inline QString MakeSpecialFile(const QString& path, SpecialFile kind, bool& ok)
{
    const QString fifo = kind == SpecialFile::LinkToFifo ? path + QStringLiteral(".fifo") : path;
    ok = false;
    switch (kind) {
    case SpecialFile::Fifo:
    case SpecialFile::LinkToFifo:
        if (mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            return {};
        ok = kind == SpecialFile::Fifo || QFile::link(fifo, path);
        return fifo;
    case SpecialFile::Folder:
        ok = QDir().mkdir(path);
        return {};
    case SpecialFile::LinkToDevice:
        // A program that failed to refuse the link could replace what it points at: as root a
        // null device of the test's own beside it, never the system's /dev/null.
        if (::geteuid() == 0) {
            const QString device = path + QStringLiteral(".device");
            ok = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
                 QFile::link(device, path);
            return {};
        }
        ok = QFile::link(QStringLiteral("/dev/null"), path);
        return {};
    }
    return {};
}

// Runs `call` and answers whether it came back within a few seconds. A call stuck opening the
// FIFO is released by opening the FIFO's other end, so a failing test still ends.
template <class Call>
bool ReturnsWithoutWaiting(Call call, const QString& fifo)
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    if (!fifo.isEmpty()) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    done.wait();
    return false;
}

// A symbolic link at `link` to `target` (a file or a folder).
inline bool MakeSymbolicLink(const QString& target, const QString& link)
{
    return QFile::link(target, link);
}

#define TOVIN_MAKE_SYMBOLIC_LINK_OR_SKIP(target, link) ASSERT_TRUE(MakeSymbolicLink(target, link))
