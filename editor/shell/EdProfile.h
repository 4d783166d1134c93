#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The editor's two saved values: the main window's placement and whether to check for updates
// at start-up, under 1.0/Tovin of the user's profile (EdProfileStore.h: the registry on Windows,
// ZELVO/QJX1 Editor.ini under the configuration folder elsewhere, read only when it is a regular
// file and never written through a symbolic link). A write changes the value, or leaves the
// profile as it was and says why.
class CEdProfile
{
public:
    static QString FilePath();

    // The placement text: "(" then eleven numbers each followed by ",", then ")".
    static QString FormatPlacement(const QRect& normalPosition, bool minimized);
    // The normal position of a placement text; nothing when it is missing or unreadable.
    static std::optional<QRect> ParsePlacement(const QString& text);

    static std::optional<QRect> ReadPlacement();
    // Writes return an empty text, or why the profile was left as it was.
    static QString WritePlacement(const QRect& normalPosition, bool minimized);
    // -1 when the value is missing.
    static int ReadCheckUpdate();
    static QString WriteCheckUpdate(bool check);
};
