#pragma once

#include <QString>
#include <QVariant>

// The user's profile of the editor, where the platform keeps such settings: on Windows the
// registry (HKEY_CURRENT_USER\Software\ZELVO\QJX1 Editor), elsewhere an INI file in the user's
// configuration folder (ZELVO/QJX1 Editor.ini). Keys are paths under that root
// ("1.0/Tovin/Window/MainFrame", "Update/DownloadServer"); integers and texts are kept as the
// platform keeps them (REG_DWORD and REG_SZ in the registry). The platform folders implement it.

// What the profile is for the user: the file, or the registry key.
QString EdProfileLocation();
// The value, or nothing when it is missing or the profile cannot be read safely.
QVariant EdReadProfileValue(const QString& key);
// An empty text when written, else why the profile was left as it was.
QString EdWriteProfileValue(const QString& key, const QVariant& value);
