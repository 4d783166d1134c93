#pragma once

#include <QString>

// Opening a document with the desktop, answered with the result codes the manual's message
// box names: above 32 on success, else the reason (2 file not found, 3 path not found, 5 access
// denied, 31 no application for the file).
int EdShellOpen(const QString& path);
//! The message for a failed open ("ERROR_FILE_NOT_FOUND"); empty for codes without one.
QString EdShellOpenErrorText(int result);
//! Whether a message box is shown for the result at all.
bool EdShellOpenHasMessage(int result);

inline constexpr int kEdShellOpenSucceeded = 33;
