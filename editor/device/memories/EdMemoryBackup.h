#pragma once

#include "EdMemoryFile.h"
#include "EdMemoryRestore.h"

#include <QString>

class CEdDeviceLink;
class CEdDocument;

// Backup, restore, load and copy of the user memories over the device link: what the footer's
// menu and the command line both do. The callers choose the file, make sure the instrument is
// ready and tell the result; files are read and checked whole before anything is sent.
class CEdMemoryBackup
{
public:
    CEdMemoryBackup(CEdDeviceLink& link, CEdDocument& document);

    // The five memories, or one, as the editor holds them. Empty when saved, else the reason.
    QString SaveAll(const QString& path) const;
    QString SaveMemory(int memory, const QString& path) const;

    // A file for RestoreAll: any memories, each at most once.
    static CEdMemoryFile ReadForRestore(const QString& path);
    // A file for LoadInto: exactly one memory.
    static CEdMemoryFile ReadForLoad(const QString& path);

    CEdRestoreResult RestoreAll(const CEdMemoryFile& file, int currentMemory);
    CEdRestoreResult LoadInto(const CEdMemoryFile& file, int memory, int currentMemory);
    CEdRestoreResult Copy(int from, int to, int currentMemory);

private:
    CEdDeviceLink& m_link;
    CEdDocument& m_document;
};
