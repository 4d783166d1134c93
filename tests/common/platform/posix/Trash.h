#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Gives the session a trash in `data` (the freedesktop one: $XDG_DATA_HOME/Trash) and answers
// the folder the trashed files are found in.
inline QString UseTrashIn(const QString& data)
{
    const QString trash = QDir(data).filePath(QStringLiteral("Trash"));
    if (!QDir().mkpath(trash))
        return {};
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    return QDir(trash).filePath(QStringLiteral("files"));
}
