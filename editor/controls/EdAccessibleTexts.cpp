/*
 * Holds the spoken words in one list, one entry per EdSpoken value in enum order; the list starts
 * as the English defaults, and a loaded table is merged over them entry by entry.
 */
#include "EdAccessibleTexts.h"

namespace {
// The function-local static is built from the defaults on first use, so lookups work before any
// table has been set.
QStringList& Current()
{
    static QStringList texts = EdSpokenDefaults();
    return texts;
}
} // namespace

QStringList EdSpokenDefaults()
{
    return {QStringLiteral("Touch Curve Library"),
            QStringLiteral("Offset"),
            QStringLiteral("MIDI Setting"),
            QStringLiteral("Touch Curve Editor"),
            QStringLiteral("Screens"),
            QStringLiteral("User Memories"),
            QStringLiteral("Touch Curves"),
            QStringLiteral("factory curve"),
            QStringLiteral("user curve"),
            QStringLiteral("locked"),
            QStringLiteral("%1 of %2"),
            QStringLiteral("Touch Curve Graph"),
            QStringLiteral("Key Offset Graph"),
            QStringLiteral("About QJX Editor"),
            QStringLiteral("Update the editor"),
            QStringLiteral("Update the QJX1's firmware"),
            QStringLiteral("Update the driver"),
            QStringLiteral("Owner's Manual"),
            QStringLiteral("Synchronising with the QJX1"),
            QStringLiteral("Progress"),
            QStringLiteral("Touch Curve"),
            QStringLiteral("User Memory"),
            QStringLiteral("Auto Power-Off"),
            QStringLiteral("%1 CC#")};
}

QString EdSpokenText(EdSpoken text)
{
    // QStringList::value gives an empty string for an index outside the list, such as
    // EdSpoken::Count.
    return Current().value(static_cast<int>(text));
}

void EdSetSpokenTexts(const QStringList& texts)
{
    // Each call starts again from the defaults, so an earlier table's words do not survive;
    // entries past the defaults' count are dropped, and an empty entry keeps its default (a list
    // {"", "x"} replaces only ScreenOffset).
    QStringList merged = EdSpokenDefaults();
    for (qsizetype i = 0; i < merged.size() && i < texts.size(); ++i) {
        if (!texts[i].isEmpty())
            merged[i] = texts[i];
    }
    Current() = merged;
}
