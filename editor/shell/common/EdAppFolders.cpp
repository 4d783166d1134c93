#include "EdAppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <optional>

namespace {
const QString kEditorFolder = QStringLiteral("QJX Editor");

struct FolderState
{
    std::optional<QString> documentsOverride;
    QString factoryOverride;
    // Remembered per run, as the folders are looked up on every file operation.
    QString editor, user, demo, update, backup;
};

FolderState& State()
{
    static FolderState state;
    return state;
}

QString DocumentsFolder()
{
    if (State().documentsOverride)
        return *State().documentsOverride;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Creates documents/QJX Editor and then its subfolder (none for an empty name), one level at a
// time.
QString EditorSubfolder(QString& cache, const QString& name)
{
    if (!cache.isEmpty())
        return cache;
    const QString documents = DocumentsFolder();
    if (documents.isEmpty())
        return {};
    // A desktop without a documents folder yet gets one, as the user-folder tools would make it;
    // otherwise no curve could be saved and no download kept.
    if (!QFileInfo(documents).isDir() && !QDir().mkpath(documents))
        return {};
    const QString parent = EdJoinPath(documents, kEditorFolder);
    const QString folder = name.isEmpty() ? parent : EdJoinPath(parent, name);
    QDir dir;
    if (!dir.mkdir(parent) && !QFileInfo(parent).isDir())
        return {};
    if (!dir.mkdir(folder) && !QFileInfo(folder).isDir())
        return {};
    cache = folder;
    return cache;
}

// Where the demo folder is or would be, without creating it.
QString DemoFolderPath()
{
    if (!State().demo.isEmpty())
        return State().demo;
    const QString documents = DocumentsFolder();
    if (documents.isEmpty())
        return {};
    return EdJoinPath(EdJoinPath(documents, kEditorFolder), QStringLiteral("Demo"));
}

// Whether a move of `folder` to the trash lands in a trash that is already there. Where there is
// none, Qt's freedesktop trash falls back to the current folder and writes files/ and info/ there.
bool TrashIsThere(const QString& folder)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QFileInfo(EdJoinPath(data, QStringLiteral("Trash"))).isDir())
        return false;
    // On another volume than home the move would go to that volume's own trash.
    return QStorageInfo(folder) == QStorageInfo(QDir::home());
#else
    Q_UNUSED(folder);
    return true;
#endif
}

QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

} // namespace

QString EdGetProgramDataFolder()
{
    QDir programParent(ProgramFolder());
    programParent.cdUp();
    // Installed: <prefix>/bin/Tovin with its data in <prefix>/share/qjx-editor. In the build
    // tree: build/bin/Tovin with its data in build/.
    const QString installed = EdJoinPath(programParent.absolutePath(), QStringLiteral("share/qjx-editor"));
    return QFileInfo(installed).isDir() ? installed : programParent.absolutePath();
}

QString EdGetFactoryCurveFolder()
{
    if (!State().factoryOverride.isEmpty())
        return State().factoryOverride;
    return EdJoinPath(EdGetProgramDataFolder(), QStringLiteral("Touch Curve"));
}

QString EdGetUserCurveFolder()
{
    return EditorSubfolder(State().user, QStringLiteral("Touch Curve"));
}

QString EdGetDemoFolder()
{
    return EditorSubfolder(State().demo, QStringLiteral("Demo"));
}

QString EdGetUpdateFolder()
{
    return EditorSubfolder(State().update, QStringLiteral("Update"));
}

QString EdGetBackupFolder()
{
    return EditorSubfolder(State().backup, QStringLiteral("Backups"));
}

QString EdGetEditorFolder()
{
    return EditorSubfolder(State().editor, QString());
}

bool EdRemoveDemoFolder()
{
    const QString folder = DemoFolderPath();
    // A link in its place is not the program's folder: only the link goes, never what it points to.
    if (!folder.isEmpty() && QFileInfo(folder).isSymLink())
        return QFile::remove(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return true;
    // To the trash where there is one, so a demo curve the user still wanted can be brought back;
    // else it goes for good: it is the program's own scratch copy.
    if (TrashIsThere(folder) && QFile::moveToTrash(folder))
        return true;
    return QDir(folder).removeRecursively();
}

void EdSetDocumentsFolderOverride(const QString& folder)
{
    auto& state = State();
    state.documentsOverride = folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    state.editor.clear();
    state.user.clear();
    state.demo.clear();
    state.update.clear();
    state.backup.clear();
}

void EdSetFactoryCurveFolderOverride(const QString& folder)
{
    State().factoryOverride = folder;
}

QString EdJoinPath(const QString& folder, const QString& fileName)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}
