#include "EdCurveFiles.h"

#include "EdArchive.h"
#include "EdCheckedSave.h"
#include "EdTouchCurveData.h"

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
    QString user, demo, update, backup;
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

// Creates documents/QJX Editor and then its subfolder, one level at a time.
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
    const QString folder = EdJoinPath(parent, name);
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

[[noreturn]] void Fail(const QString& what, const QString& path)
{
    throw CEdFileException(QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(path)).toStdString());
}

bool IsIn(QChar c, const char* set)
{
    for (const char* p = set; *p; ++p) {
        if (c == QLatin1Char(*p))
            return true;
    }
    return false;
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

QStringList EdListCurveFiles(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({QStringLiteral("*.tcv")}, QDir::Files, QDir::Name);
}

QString EdUserFileName(int number)
{
    return QStringLiteral("User_%1.tcv").arg(number, 3, 10, QLatin1Char('0'));
}

int EdNextFileNumber(const QString& lastFileName)
{
    qsizetype begin = 0;
    qsizetype end = lastFileName.size();
    while (begin < end && IsIn(lastFileName[begin], "User_"))
        ++begin;
    while (end > begin && IsIn(lastFileName[end - 1], ".tcv"))
        --end;
    // Nine digits at most: the number can never overflow, and no folder holds that many files.
    int number = 0;
    for (qsizetype i = begin; i < end && i < begin + 9 && lastFileName[i].isDigit(); ++i)
        number = number * 10 + lastFileName[i].digitValue();
    return number + 1;
}

QStringList EdRenumberUserFolder(const QString& folder)
{
    const QStringList files = EdListCurveFiles(folder);
    QDir dir(folder);
    // Moving straight to the final names could land on a file that has not moved yet (A.tcv
    // listed before User_000.tcv). Out-of-place files go through temporary names first; those
    // still end in .tcv, so an interrupted run loses no curve.
    QStringList temporary = files;
    for (int i = 0; i < files.size(); ++i) {
        if (files[i] == EdUserFileName(i))
            continue;
        int n = 0;
        QString name;
        do
            name = QStringLiteral("~renumber-%1.tcv").arg(n++);
        while (dir.exists(name));
        if (!dir.rename(files[i], name))
            Fail(QStringLiteral("Cannot rename the curve file"), dir.filePath(files[i]));
        temporary[i] = name;
    }
    QStringList result;
    for (int i = 0; i < files.size(); ++i) {
        const QString target = EdUserFileName(i);
        if (temporary[i] != target && !dir.rename(temporary[i], target))
            Fail(QStringLiteral("Cannot rename the curve file"), dir.filePath(temporary[i]));
        result.append(target);
    }
    return result;
}

QString EdCreateCurveFile(const QString& folder, const QString& lastFileName)
{
    return EdCreateCurveFileNumbered(folder, EdNextFileNumber(lastFileName));
}

QString EdCreateCurveFileNumbered(const QString& folder, int number)
{
    if (folder.isEmpty())
        Fail(QStringLiteral("The curve folder is not available"), folder);
    const QString name = EdUserFileName(number);
    const QString path = EdJoinPath(folder, name);
    if (QFileInfo::exists(path))
        Fail(QStringLiteral("The curve file exists already"), path);

    const QString factoryNormal = EdJoinPath(EdGetFactoryCurveFolder(), QString::fromLatin1(kEdFactoryNormalFile));
    if (QFileInfo(factoryNormal).isFile()) {
        if (!QFile::copy(factoryNormal, path))
            Fail(QStringLiteral("Cannot copy the curve file"), path);
        // The factory file is read-only; its copy must be writable.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        return name;
    }
    // Without the template the new file holds a default curve, so the save that follows works.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        Fail(QStringLiteral("Cannot create the curve file"), path);
    const auto bytes = CEdTouchCurveData().Store();
    if (file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        Fail(QStringLiteral("Cannot write the curve file"), path);
    return name;
}

void EdReadCurve(std::span<const std::uint8_t> bytes, CEdTouchCurveData& curve)
{
    CEdTouchCurveData read;
    CEdArchive ar(bytes);
    read.Serialize(ar);
    // A point outside 0-127 would reach the instrument cut to 7 bits, and a curve without its
    // end points cannot be repaired in the editor (they only move vertically).
    if (!read.HasValidPoints())
        throw CEdFileException("The curve has a point outside 0-127 or lacks an end point");
    CEdArchive again(bytes);
    curve.Serialize(again);
}

void EdLoadCurve(const QString& path, CEdTouchCurveData& curve)
{
    // Opening a FIFO or a device would wait for a writer that never comes.
    if (!QFileInfo(path).isFile())
        Fail(QStringLiteral("Not a curve file"), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot open the curve file"), path);
    // A record is a few hundred bytes; a longer name is still bounded by what is read here.
    constexpr qint64 kMaxRecord = 1 << 20;
    const QByteArray bytes = file.read(kMaxRecord);
    try {
        EdReadCurve(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
            curve);
    } catch (const CEdFileException& e) {
        Fail(QString::fromStdString(e.what()), path);
    }
}

void EdSaveCurve(const QString& path, const CEdTouchCurveData& curve)
{
    if (!QFileInfo(path).isFile())
        Fail(QStringLiteral("The curve file does not exist"), path);
    const auto bytes = curve.Store();
    CEdCheckedSave file(path);
    if (!file.Open())
        Fail(QStringLiteral("Cannot open the curve file"), path);
    if (!file.Write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) || !file.Commit())
        Fail(QStringLiteral("Cannot write the curve file"), path);
}
