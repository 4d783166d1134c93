#include "EdCheckedSave.h"

#include "EdFileKind.h"

CEdCheckedSave::CEdCheckedSave(const QString& path) : m_path(path), m_file(path) {}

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
    switch (EdGetFileKind(m_path)) {
    case EdFileKind::Folder:
        return Fail(QStringLiteral("it is a folder"));
    case EdFileKind::Special:
        return Fail(QStringLiteral("it is not a regular file"));
    case EdFileKind::Missing:
    case EdFileKind::Regular:
        break;
    }
    QString error;
    if (!m_file.Open(error))
        return Fail(error);
    return true;
}

bool CEdCheckedSave::Write(const char* data, qint64 size)
{
    if (!m_error.isEmpty() || !m_file.IsOpen())
        return false;
    if (size <= 0)
        return true;
    QString error;
    if (!m_file.Write(data, size, error))
        return Fail(error);
    return true;
}

bool CEdCheckedSave::Commit()
{
    if (!m_error.isEmpty() || !m_file.IsOpen())
        return Fail(QString());
    QString error;
    if (!m_file.Commit(error))
        return Fail(error);
    return true;
}

void CEdCheckedSave::Cancel()
{
    m_file.Cancel();
}

QString EdSaveFileChecked(const QString& path, QByteArrayView bytes)
{
    CEdCheckedSave save(path);
    if (save.Open() && save.Write(bytes) && save.Commit())
        return {};
    return save.ErrorString();
}
