/*
 * Classifies paths with stat, which follows symbolic links, and detects links with lstat, which
 * does not. An empty path or a failed call counts as missing or as no link.
 */
#include "EdFileKind.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

EdFileKind EdGetFileKind(const QString& path)
{
    struct stat info
    {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return EdFileKind::Missing;
    if (S_ISREG(info.st_mode))
        return EdFileKind::Regular;
    if (S_ISDIR(info.st_mode))
        return EdFileKind::Folder;
    // FIFOs, sockets and device nodes end up here.
    return EdFileKind::Special;
}

bool EdRemoveLink(const QString& path)
{
    return EdIsLink(path) && ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool EdIsLink(const QString& path)
{
    struct stat info
    {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}
