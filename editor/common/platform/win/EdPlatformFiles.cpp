#include "EdFileKind.h"

#include <QDir>
#include <QStringList>

#include <windows.h>

namespace {

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices in every folder, with any extension, and
// with trailing dots or spaces; so do their superscript-digit forms.
bool IsReservedName(const QString& path)
{
    QString name = path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"),    QStringLiteral("AUX"),
                                   QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (plain.contains(name))
        return true;
    if (name.size() == 4 && (name.startsWith(QStringLiteral("COM")) || name.startsWith(QStringLiteral("LPT")))) {
        const QChar digit = name.at(3);
        return (digit >= QLatin1Char('1') && digit <= QLatin1Char('9')) || digit == QChar(0x00B9) ||
               digit == QChar(0x00B2) || digit == QChar(0x00B3);
    }
    return false;
}

// \\.\ (and //./) is the device namespace: pipes, volumes, devices. \\?\ is an ordinary path.
bool IsDeviceNamespace(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    return native.startsWith(QStringLiteral("\\\\.\\"));
}

// "file:stream" names an alternate data stream; a colon is a drive's only right after its letter.
bool NamesAStream(const QString& path)
{
    QString rest = QDir::toNativeSeparators(path);
    if (rest.startsWith(QStringLiteral("\\\\?\\")))
        rest = rest.mid(4);
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':'))
        rest = rest.mid(2);
    return rest.contains(QLatin1Char(':'));
}

} // namespace

EdFileKind EdGetFileKind(const QString& path)
{
    if (path.isEmpty())
        return EdFileKind::Missing;
    if (IsReservedName(path) || IsDeviceNamespace(path) || NamesAStream(path))
        return EdFileKind::Special;
    // Opened with no access at all, which any file allows, following links to what they name.
    HANDLE file = ::CreateFileW(Native(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return EdFileKind::Missing;
        // There, but not to be opened (locked, no permission): what its attributes say.
        const DWORD attributes = ::GetFileAttributesW(Native(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return EdFileKind::Missing;
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EdFileKind::Folder : EdFileKind::Regular;
    }
    EdFileKind kind = EdFileKind::Special;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info))
        kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EdFileKind::Folder : EdFileKind::Regular;
    ::CloseHandle(file);
    return kind;
}

bool EdRemoveLink(const QString& path)
{
    if (!EdIsLink(path))
        return false;
    // A link to a folder is removed as a folder is; the folder it names stays as it is.
    const DWORD attributes = ::GetFileAttributesW(Native(path).c_str());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ::RemoveDirectoryW(Native(path).c_str()) != 0;
    return ::DeleteFileW(Native(path).c_str()) != 0;
}

bool EdIsLink(const QString& path)
{
    if (path.isEmpty() || IsDeviceNamespace(path))
        return false;
    const DWORD attributes = ::GetFileAttributesW(Native(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
