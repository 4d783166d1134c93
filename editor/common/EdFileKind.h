#pragma once

#include <QString>

// What a path names, links followed. Only a regular file is ever read or replaced by the
// editor: a FIFO or a device would block a reader or take what is written, and a save would put
// a regular file in its place.
enum class EdFileKind {
    Missing, // nothing there, or a link to nothing
    Regular,
    Folder,
    // A FIFO, a device or a socket; on Windows also a reserved device name (NUL, COM1 ...), a
    // named pipe, an alternate data stream or anything in the device namespace (\\.\).
    Special,
};

EdFileKind EdGetFileKind(const QString& path);
inline bool EdIsRegularFile(const QString& path)
{
    return EdGetFileKind(path) == EdFileKind::Regular;
}
// The path itself is a link (a symbolic link, or on Windows any reparse point), whatever it
// points at.
bool EdIsLink(const QString& path);
// Removes the link itself, never what it points at (a link to a folder included).
bool EdRemoveLink(const QString& path);
