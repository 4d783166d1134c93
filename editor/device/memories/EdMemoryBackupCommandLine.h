#pragma once

#include <QString>

// Backup and restore of the instrument's five user memories without any window, for scripts:
// connect, synchronise, then write the file or restore it, and print one line (the result on
// standard output, a failure on standard error). A file to restore is read and checked before
// the instrument is looked for, so a refused file sends nothing.
enum class EdMemoryBackupCommand { Backup, Restore };

// The exit code: 0 done, 1 failed.
int EdRunMemoryBackupCommand(EdMemoryBackupCommand command, const QString& path);
