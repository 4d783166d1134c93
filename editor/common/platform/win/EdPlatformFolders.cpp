#include "EdPlatformFolders.h"

#include "EdAppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <iterator>

#include <windows.h>

QString EdPlatformDataFolder()
{
    // Installed: the data lies beside Tovin.exe. In the build tree: build/bin/Tovin.exe with
    // its data in build/.
    QString program;
    if (QCoreApplication::instance()) {
        program = QCoreApplication::applicationDirPath();
    } else {
        wchar_t path[MAX_PATH * 4] = {};
        const DWORD length = ::GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
        program = QFileInfo(QString::fromWCharArray(path, static_cast<int>(length))).absolutePath();
    }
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
