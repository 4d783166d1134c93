#include "EdAppFolders.h"

#include "EdFileKind.h"
#include "EdPlatformFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

} // namespace

QString EdGetProgramDataFolder()
{
    return EdPlatformDataFolder();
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
    if (!folder.isEmpty() && EdIsLink(folder))
        return EdRemoveLink(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return true;
    // To the trash where there is one, so a demo curve the user still wanted can be brought back;
    // else it goes for good: it is the program's own scratch copy.
    if (EdPlatformTrashIsThere(folder) && QFile::moveToTrash(folder))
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
