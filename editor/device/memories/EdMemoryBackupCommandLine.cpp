/*
 * Runs a backup or a restore without a window. It reads and checks the restore file before
 * touching the instrument, builds a fresh document and a headless link, and requires a full
 * synchronisation before it saves or restores. It prints one line, on stdout on success or on
 * stderr on failure, and returns 0 or 1 as the exit code.
 */
#include "EdMemoryBackupCommandLine.h"

#include "EdDeviceLink.h"
#include "EdDocument.h"
#include "EdHeadlessLinkUi.h"
#include "EdMemoryBackup.h"

#include <QFileInfo>

#include <cstdio>

namespace {
int Fail(const QString& problem)
{
    std::fprintf(stderr, "Tovin: %s\n", qPrintable(problem));
    return 1;
}

int Done(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return 0;
}
} // namespace

int EdRunMemoryBackupCommand(EdMemoryBackupCommand command, const QString& path)
{
    CEdMemoryFile file;
    if (command == EdMemoryBackupCommand::Restore) {
        file = CEdMemoryBackup::ReadForRestore(path);
        if (!file.IsValid())
            return Fail(file.error + QStringLiteral("; nothing was sent"));
    }

    CEdDocument document;
    document.CreateUserMemories();
    CEdHeadlessLinkUi ui;
    CEdDeviceLink link(document, ui);
    ui.SetLink(&link);
    link.Start();
    if (!link.IsConnected())
        return Fail(QStringLiteral("no QJX1 found"));
    link.StartSynchronisation();
    // What a user does after "Failed": synchronise once more.
    if (!link.IsSynchronised())
        link.EnsureDeviceReady();
    // A backup saves what the synchronisation read, so without a complete dump nothing is saved or
    // restored.
    if (!link.IsSynchronised())
        return Fail(QStringLiteral("the QJX1 did not send all its memories"));

    CEdMemoryBackup backup(link, document);
    if (command == EdMemoryBackupCommand::Backup) {
        if (const QString error = backup.SaveAll(path); !error.isEmpty())
            return Fail(error);
        return Done(QStringLiteral("backup: memories 1-5 saved to %1").arg(QFileInfo(path).absoluteFilePath()));
    }

    // The headless UI's current memory is the one the restore selects again once it has written.
    const CEdRestoreResult result = backup.RestoreAll(file, ui.CurrentMemory());
    if (!result.IsRestored())
        return Fail(QStringLiteral("restore: ") + result.message);
    return Done(QStringLiteral("restore: ") + result.message);
}
