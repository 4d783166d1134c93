#pragma once

#include "EdDurableFile.h"

#include <QByteArrayView>
#include <QString>

// Writes a file through a temporary file beside it and puts it in place only once every byte is
// on the disk: written, flushed, synced and of the size that was written (CEdDurableFile). A
// full disk or a failing write leaves the old file as it was and no temporary file behind; a
// target that is no regular file (a FIFO, a device, a folder, a link to one, and Windows' own
// special names) is refused and left as it was.
class CEdCheckedSave
{
public:
    explicit CEdCheckedSave(const QString& path);

    bool Open();
    bool Write(const char* data, qint64 size);
    bool Write(QByteArrayView bytes) { return Write(bytes.data(), bytes.size()); }
    // Nothing changes on disk unless it returns true.
    bool Commit();
    // Drops what was written; the old file stays.
    void Cancel();
    // Why the save failed, for the user.
    QString ErrorString() const { return m_error; }

private:
    bool Fail(const QString& reason);

    QString m_path;
    CEdDurableFile m_file;
    QString m_error;
};

// The whole file in one go; an empty text when saved, else the reason.
QString EdSaveFileChecked(const QString& path, QByteArrayView bytes);
