#pragma once

// The main window's screens, as every window names them when it asks for one.
namespace EdScreen {
enum : int { TouchCurveSelect = 0, Offset = 1, MidiSetting = 2, TouchCurveEdit = 3 };
} // namespace EdScreen
