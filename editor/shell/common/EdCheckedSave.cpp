#include "EdCheckedSave.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {
const QString kDiskFull = QStringLiteral("the disk is full");

bool IsDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}
} // namespace

CEdCheckedSave::CEdCheckedSave(const QString& path) : m_file(path) {}

bool CEdCheckedSave::Fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("the file could not be written") : reason;
    Cancel();
    return false;
}

bool CEdCheckedSave::Open()
{
    // The file is replaced by a new one: a FIFO, a device or a folder under that name would be
    // replaced by a regular file (or written into). A link to a regular file is written through.
    const QFileInfo target(m_file.fileName());
    if (target.isDir())
        return Fail(QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile())
        return Fail(QStringLiteral("it is not a regular file"));
    if (!m_file.open(QIODevice::WriteOnly))
        return Fail(m_file.errorString());
    m_written = 0;
    return true;
}

bool CEdCheckedSave::Write(const char* data, qint64 size)
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    if (size <= 0)
        return true;
    if (m_file.write(data, size) != size)
        return Fail(WriteError());
    m_written += size;
    return true;
}

bool CEdCheckedSave::Commit()
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return Fail(QString());
    if (!m_file.flush())
        return Fail(WriteError());
    // Delayed allocation reports a full disk only here on some file systems.
    if (::fsync(m_file.handle()) != 0)
        return Fail(IsDiskFull(errno) ? kDiskFull : QString::fromLocal8Bit(std::strerror(errno)));
    if (m_file.size() != m_written)
        return Fail(QStringLiteral("only %1 of %2 bytes were written").arg(m_file.size()).arg(m_written));
    if (!m_file.commit())
        return Fail(m_file.errorString());
    return true;
}

QString CEdCheckedSave::WriteError() const
{
    // Qt marks a write that found no room as a resource error; its text may be lost by then.
    if (m_file.error() == QFileDevice::ResourceError || IsDiskFull(errno))
        return kDiskFull;
    return m_file.errorString();
}

void CEdCheckedSave::Cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    // Closes and removes the temporary file; the target is left alone.
    m_file.commit();
}

QString EdSaveFileChecked(const QString& path, QByteArrayView bytes)
{
    CEdCheckedSave save(path);
    if (save.Open() && save.Write(bytes) && save.Commit())
        return {};
    return save.ErrorString();
}
