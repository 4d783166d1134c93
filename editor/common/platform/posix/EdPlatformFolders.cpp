#include "EdPlatformFolders.h"

#include "EdAppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {
QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}
} // namespace

QString EdPlatformDataFolder()
{
    QDir programParent(ProgramFolder());
    programParent.cdUp();
    // Installed: <prefix>/bin/Tovin with its data in <prefix>/share/qjx-editor. In the build
    // tree: build/bin/Tovin with its data in build/.
    const QString installed = EdJoinPath(programParent.absolutePath(), QStringLiteral("share/qjx-editor"));
    return QFileInfo(installed).isDir() ? installed : programParent.absolutePath();
}

// The freedesktop trash: where there is none yet, Qt's falls back to the current folder and
// writes files/ and info/ there.
bool EdPlatformTrashIsThere(const QString& folder)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QFileInfo(EdJoinPath(data, QStringLiteral("Trash"))).isDir())
        return false;
    // On another volume than home the move would go to that volume's own trash.
    return QStorageInfo(folder) == QStorageInfo(QDir::home());
}
