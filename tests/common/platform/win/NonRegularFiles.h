#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <chrono>
#include <future>
#include <vector>

// Windows' own call, declared as the system's headers declare it: <windows.h> would rename the
// editor's own names (CopyMemory, LoadImage) in the tests that include this.
extern "C" __declspec(dllimport) unsigned char __stdcall CreateSymbolicLinkW(const wchar_t* link, const wchar_t* target,
                                                                             unsigned long flags);

// Folder entries that are not regular files, put where a program looks for one of its files.
// Under any name Windows can put only a folder; its own special files are special by their
// name (SpecialNames). FIFOs and links to devices are POSIX's, not made here.
enum class SpecialFile {
    Fifo,
    Folder,
    LinkToDevice,
    LinkToFifo,
};

inline std::vector<SpecialFile> SpecialFilesHere()
{
    return {SpecialFile::Folder};
}

// Names that are no regular file on Windows whatever is in `folder`: reserved device names (with
// and without an extension, in any case), a named pipe, an alternate data stream of a file that
// is there, the device namespace.
inline QStringList SpecialNames(const QString& folder)
{
    QFile host(QDir(folder).filePath(QStringLiteral("host.txt")));
    if (host.open(QIODevice::WriteOnly))
        host.write("a regular file with a stream beside it");
    return {QDir(folder).filePath(QStringLiteral("NUL")),
            QDir(folder).filePath(QStringLiteral("con.txt")),
            QDir(folder).filePath(QStringLiteral("COM1")),
            QDir(folder).filePath(QStringLiteral("LPT2.tcv")),
            QStringLiteral("\\\\.\\pipe\\tovin-tests"),
            QDir(folder).filePath(QStringLiteral("host.txt:stream")),
            QStringLiteral("\\\\.\\NUL")};
}

inline const char* SpecialFileName(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Fifo:
        return "FIFO";
    case SpecialFile::Folder:
        return "folder";
    case SpecialFile::LinkToDevice:
        return "link to a device";
    case SpecialFile::LinkToFifo:
        return "link to a FIFO";
    }
    return "?";
}

inline QString MakeSpecialFile(const QString& path, SpecialFile kind, bool& ok)
{
    ok = kind == SpecialFile::Folder && QDir().mkdir(path);
    return {};
}

// Runs `call` and answers whether it came back within a few seconds.
template <class Call>
bool ReturnsWithoutWaiting(Call call, const QString&)
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    done.wait();
    return false;
}

// A symbolic link at `link` to `target` (a file or a folder): an NTFS symbolic link, not the
// shortcut (.lnk) QFile::link makes on Windows. Wine makes a link its programs do not see as one.
inline bool MakeSymbolicLink(const QString& target, const QString& link)
{
    unsigned long flags = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (QFileInfo(target).isDir())
        flags |= 0x1; // SYMBOLIC_LINK_FLAG_DIRECTORY
    return ::CreateSymbolicLinkW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(link).utf16()),
                                 reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                                 flags) != 0;
}

// Skips the test where no symbolic link can be made that programs see as one (Wine; Windows
// without the privilege or developer mode).
#define TOVIN_MAKE_SYMBOLIC_LINK_OR_SKIP(target, link)                                                                 \
    do {                                                                                                               \
        if (!MakeSymbolicLink(target, link) || !QFileInfo(link).isSymLink())                                           \
            GTEST_SKIP() << "no symbolic link here that programs see as one";                                          \
    } while (false)
