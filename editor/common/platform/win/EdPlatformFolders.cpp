#include "EdPlatformFolders.h"

#include "EdAppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString EdPlatformDataFolder()
{
    // Installed: the data lies beside Tovin.exe. In the build tree: build/bin/Tovin.exe with
    // its data in build/.
    const QString program = QCoreApplication::applicationDirPath();
    if (QFileInfo(EdJoinPath(program, QStringLiteral("Touch Curve"))).isDir())
        return program;
    QDir parent(program);
    parent.cdUp();
    return parent.absolutePath();
}

// Every volume of a Windows desktop has its recycle bin.
bool EdPlatformTrashIsThere(const QString&)
{
    return true;
}
