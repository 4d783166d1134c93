/*
 * Replaces a file durably. Open creates a uniquely named temporary beside the target, Write
 * appends to it, and Commit flushes it, checks its size against the bytes written, then renames it
 * over the target. Cancel closes and deletes any unfinished temporary, and it runs from the
 * destructor and at the start of Open. Impl holds what these calls share: the resolved target, the
 * temporary's name, its handle and the running byte count.
 */
#include "EdDurableFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

namespace {

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Disk-full errors get the program's own text. Others take the system's message, whose buffer
// FormatMessageW allocates and LocalFree releases, or "error N" when there is none.
QString ErrorText(DWORD error)
{
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return EdDiskFullText();
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, static_cast<int>(length)).trimmed()
                             : QStringLiteral("error %1").arg(error);
    if (text)
        ::LocalFree(text);
    return message;
}

// A link named as the target is written through: the file it names is the one replaced.
QString Resolved(const QString& target)
{
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QString linked = info.symLinkTarget();
        if (!linked.isEmpty())
            return linked;
    }
    return target;
}

} // namespace

// The bytes go to a new file beside the target, FlushFileBuffers puts them on the disk, and
// MoveFileExW replaces the target in one rename (written through, so the rename is on the disk
// when it returns).
class CEdDurableFile::Impl
{
public:
    explicit Impl(const QString& path) : target(Resolved(path)) {}

    QString target;
    QString temporary;
    // INVALID_HANDLE_VALUE marks that no temporary is open; IsOpen tests it.
    HANDLE file = INVALID_HANDLE_VALUE;
    qint64 written = 0;

    void Close()
    {
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
};

CEdDurableFile::CEdDurableFile(const QString& target) : m_impl(std::make_unique<Impl>(target)) {}

CEdDurableFile::~CEdDurableFile()
{
    Cancel();
}

bool CEdDurableFile::IsOpen() const
{
    return m_impl->file != INVALID_HANDLE_VALUE;
}

bool CEdDurableFile::Open(QString& error)
{
    Cancel();
    // A name of its own beside the target: same folder, same volume, so the rename is atomic.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Appends eight hex digits of a random 32-bit value, as in report.txt.00a1b2c3.tmp.
        // CREATE_NEW fails with ERROR_FILE_EXISTS on a clash, which leads to another try, up to 16
        // in all.
        m_impl->temporary = m_impl->target + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8,
                                                                           16, QLatin1Char('0'));
        m_impl->file = ::CreateFileW(Native(m_impl->temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_impl->file != INVALID_HANDLE_VALUE) {
            m_impl->written = 0;
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    error = ErrorText(::GetLastError());
    m_impl->temporary.clear();
    return false;
}

bool CEdDurableFile::Write(const char* data, qint64 size, QString& error)
{
    while (size > 0) {
        // WriteFile takes a DWORD count, so large buffers go in chunks of 1 GiB. A short write
        // counts as a failure.
        const DWORD chunk = size > 0x40000000 ? 0x40000000u : static_cast<DWORD>(size);
        DWORD done = 0;
        if (!::WriteFile(m_impl->file, data, chunk, &done, nullptr) || done != chunk) {
            error = ErrorText(::GetLastError());
            return false;
        }
        data += done;
        size -= done;
        m_impl->written += done;
    }
    return true;
}

bool CEdDurableFile::Commit(QString& error)
{
    LARGE_INTEGER size{};
    if (!::FlushFileBuffers(m_impl->file) || !::GetFileSizeEx(m_impl->file, &size)) {
        error = ErrorText(::GetLastError());
        return false;
    }
    // The size after the flush must equal the total that Write counted.
    if (size.QuadPart != m_impl->written) {
        error = QStringLiteral("only %1 of %2 bytes were written").arg(size.QuadPart).arg(m_impl->written);
        return false;
    }
    // The handle is closed before the rename because it was opened with no sharing.
    m_impl->Close();
    if (!::MoveFileExW(Native(m_impl->temporary).c_str(), Native(m_impl->target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ErrorText(::GetLastError());
        ::DeleteFileW(Native(m_impl->temporary).c_str());
        // Cleared so that a later Cancel does not delete it again.
        m_impl->temporary.clear();
        return false;
    }
    m_impl->temporary.clear();
    return true;
}

void CEdDurableFile::Cancel()
{
    const bool open = IsOpen();
    m_impl->Close();
    // Also deletes a temporary whose handle is already closed but whose name is still kept.
    if (open || !m_impl->temporary.isEmpty()) {
        ::DeleteFileW(Native(m_impl->temporary).c_str());
        m_impl->temporary.clear();
    }
}
