#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The editor's two saved values: the main window's placement and whether to check for updates
// at start-up, kept as an INI profile under the user's configuration folder
// (ZELVO/QJX1 Editor.ini, group 1.0/Tovin). The profile is read only when it is a regular file
// (a FIFO would hang the start) and never written through a symbolic link; a write replaces it
// whole, or leaves it as it was and says why.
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
