#include "EdDurableFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {
bool IsDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}
} // namespace

// QSaveFile writes a temporary file beside the target (a link's target, when the target is a
// link) and renames it over the target at commit; it does not report a failed final flush, so
// the file is flushed and synced here first.
class CEdDurableFile::Impl
{
public:
    explicit Impl(const QString& target) : file(target) {}

    // Why a write or flush failed. Qt marks a write that found no room as a resource error; its
    // own text may be lost by then ("Unknown error").
    QString WriteError() const
    {
        if (file.error() == QFileDevice::ResourceError || IsDiskFull(errno))
            return EdDiskFullText();
        return file.errorString();
    }

    QSaveFile file;
    qint64 written = 0;
};

CEdDurableFile::CEdDurableFile(const QString& target) : m_impl(std::make_unique<Impl>(target)) {}

CEdDurableFile::~CEdDurableFile()
{
    Cancel();
}

bool CEdDurableFile::IsOpen() const
{
    return m_impl->file.isOpen();
}

bool CEdDurableFile::Open(QString& error)
{
    if (!m_impl->file.open(QIODevice::WriteOnly)) {
        error = m_impl->file.errorString();
        return false;
    }
    m_impl->written = 0;
    return true;
}

bool CEdDurableFile::Write(const char* data, qint64 size, QString& error)
{
    if (m_impl->file.write(data, size) != size) {
        error = m_impl->WriteError();
        return false;
    }
    m_impl->written += size;
    return true;
}

bool CEdDurableFile::Commit(QString& error)
{
    QSaveFile& file = m_impl->file;
    if (!file.flush()) {
        error = m_impl->WriteError();
        return false;
    }
    // Delayed allocation reports a full disk only here on some file systems.
    if (::fsync(file.handle()) != 0) {
        error = IsDiskFull(errno) ? EdDiskFullText() : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (file.size() != m_impl->written) {
        error = QStringLiteral("only %1 of %2 bytes were written").arg(file.size()).arg(m_impl->written);
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

void CEdDurableFile::Cancel()
{
    QSaveFile& file = m_impl->file;
    if (!file.isOpen())
        return;
    file.cancelWriting();
    // Closes and removes the temporary file; the target is left alone.
    file.commit();
}
