#pragma once

#include <QString>
#include <QStringList>

// Words that only assistive technology speaks: the names of the screens, bars and graphs, the
// curve list's words, and the dialogs' names. The text table replaces them (EdTextBlock::
// kAccessibility); the defaults are English.
enum class EdSpoken : int {
    ScreenCurveLibrary,
    ScreenOffset,
    ScreenMidiSetting,
    ScreenCurveEditor,
    MenuStrip,
    Footer,
    CurveList,
    FactoryCurve,
    UserCurve,
    Locked,
    PositionOf, // "%1 of %2"
    CurveGraph,
    OffsetGraph,
    AboutTitle,
    UpdateEditor,
    UpdateFirmware,
    UpdateDriver,
    OwnersManual,
    SyncTitle,
    SyncProgress,
    CurveMenu,
    MemoryMenu,
    AutoPowerOffMenu,
    PedalValue, // "%1 CC#"
    Count
};

QString EdSpokenText(EdSpoken text);
QStringList EdSpokenDefaults();
//! The table's texts in EdSpoken's order; a null or missing one keeps the default.
void EdSetSpokenTexts(const QStringList& texts);
