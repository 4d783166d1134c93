/*
 * Maps key presses to frame command numbers through a fixed table, and runs a command on the child
 * windows of the frame's current screen. EdFrameCommandForKey turns a key and its modifiers into a
 * command. EdRunFrameCommand then reads the screen from the frame and the window pointers from
 * CEdFrameWindows. It sends each command to the window that owns it on that screen. The
 * memory-select and auto-power-off commands are number ranges and are handled before the switch by
 * subtracting the range's first id. Nothing is kept between calls: every call reads the screen
 * afresh.
 */
#include "EdFrameCommands.h"

#include "EdFooterWnd.h"
#include "EdFrameServices.h"
#include "EdFrameWindows.h"
#include "EdMenuWnd.h"
#include "EdOffsetWnd.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"

#include <array>

namespace {
// One row of the key table: a Qt key code, the exact modifier set that must accompany it, and the
// EdFrameCommand it gives.
struct KeyBinding
{
    int key;
    Qt::KeyboardModifiers modifiers;
    int command;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Scanned in order, and the first exact match wins. Several keys give the same command: Ctrl+D and
// Ctrl+C both duplicate, Return and Enter both edit, Ctrl+R and F5 both reset, Ctrl+L and Space
// both learn. The memory rows add 0 to 4 to ID_SELECT_MEMORY_1, and EdRunFrameCommand acts on them
// only while the offset stays below CEdFooterWnd::kPresetCount.
const std::array kBindings = {
    KeyBinding{Qt::Key_1, kNone, ID_SELECT_MEMORY_1},
    KeyBinding{Qt::Key_2, kNone, ID_SELECT_MEMORY_1 + 1},
    KeyBinding{Qt::Key_3, kNone, ID_SELECT_MEMORY_1 + 2},
    KeyBinding{Qt::Key_4, kNone, ID_SELECT_MEMORY_1 + 3},
    KeyBinding{Qt::Key_5, kNone, ID_SELECT_MEMORY_1 + 4},
    KeyBinding{Qt::Key_N, kCtrl, ID_CURVE_NEW},
    KeyBinding{Qt::Key_D, kCtrl, ID_CURVE_DUPLICATE},
    KeyBinding{Qt::Key_C, kCtrl, ID_CURVE_DUPLICATE},
    KeyBinding{Qt::Key_Return, kNone, ID_CURVE_EDIT},
    KeyBinding{Qt::Key_Enter, kNone, ID_CURVE_EDIT},
    KeyBinding{Qt::Key_Delete, kNone, ID_DELETE},
    KeyBinding{Qt::Key_Z, kCtrl, ID_UNDO},
    KeyBinding{Qt::Key_Y, kCtrl, ID_REDO},
    KeyBinding{Qt::Key_F2, kNone, ID_RENAME},
    KeyBinding{Qt::Key_Backspace, kNone, ID_EDITOR_CLOSE},
    KeyBinding{Qt::Key_R, kCtrl, ID_RESET},
    KeyBinding{Qt::Key_F5, kNone, ID_RESET},
    KeyBinding{Qt::Key_L, kCtrl, ID_LEARN},
    KeyBinding{Qt::Key_Space, kNone, ID_LEARN},
    KeyBinding{Qt::Key_E, kCtrl, ID_CALIBRATE},
    KeyBinding{Qt::Key_Backtab, kCtrlShift, ID_PREVIOUS_SCREEN},
    KeyBinding{Qt::Key_Tab, kCtrlShift, ID_PREVIOUS_SCREEN},
    KeyBinding{Qt::Key_Tab, kCtrl, ID_NEXT_SCREEN},
    KeyBinding{Qt::Key_I, kCtrl, ID_ABOUT},
};
} // namespace

int EdFrameCommandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Every table row carries no keypad flag, so it is cleared before comparing. For example,
    // keypad 3 arrives as Key_3 with KeypadModifier, becomes Key_3 with no modifiers, and gives
    // ID_SELECT_MEMORY_1 + 2.
    modifiers &= ~Qt::KeypadModifier;
    for (const KeyBinding& binding : kBindings) {
        if (binding.key == key && binding.modifiers == modifiers)
            return binding.command;
    }
    // 0 lies below the command range that starts at 32000, so the key filter reads it as no
    // command and lets the key go on to the widgets.
    return 0;
}

// Each command acts only on the screen it belongs to. A null window pointer, as before Create or
// after Destroy, makes it do nothing.
void EdRunFrameCommand(int command, IEdFrameServices& frame, CEdFrameWindows& windows)
{
    const int screen = frame.GetScreen();
    const bool select = screen == CEdFrameWindows::TouchCurveSelect;
    const bool offset = screen == CEdFrameWindows::Offset;
    const bool editor = screen == CEdFrameWindows::TouchCurveEdit;
    CEdTouchCurveSelectWnd* selectWnd = windows.GetTouchCurveSelectWnd();
    CEdOffsetWnd* offsetWnd = windows.GetOffsetWnd();
    CEdTouchCurveEditWnd* editWnd = windows.GetTouchCurveEditWnd();
    CEdFooterWnd* footer = windows.GetFooterWnd();
    CEdMenuWnd* menu = windows.GetMenuWnd();
    // Command 32003 gives index 3, the fourth memory. Memory selection is ignored in the curve
    // editor, the one screen whose row in kScreenTable hides the footer.
    if (command >= ID_SELECT_MEMORY_1 && command < ID_SELECT_MEMORY_1 + CEdFooterWnd::kPresetCount) {
        if (!editor && footer)
            footer->SelectMemory(command - ID_SELECT_MEMORY_1, false);
        return;
    }
    // No row of kBindings gives these commands, so no key reaches this branch. Command 32025, for
    // example, passes choice 3 to the footer.
    if (command >= ID_AUTO_POWER_OFF_0 && command < ID_AUTO_POWER_OFF_0 + CEdFooterWnd::kAutoPowerOffChoices) {
        if (footer)
            footer->SetAutoPowerOff(command - ID_AUTO_POWER_OFF_0);
        return;
    }
    switch (command) {
    case ID_CURVE_NEW:
        if (select && selectWnd)
            selectWnd->OnNew();
        break;
    case ID_CURVE_DUPLICATE:
        if (select && selectWnd)
            selectWnd->OnDuplicate();
        break;
    case ID_CURVE_EDIT:
        if (select && selectWnd)
            selectWnd->OnEdit();
        break;
    // On the selection screen Delete removes a curve, and in the editor it removes a point. The
    // offset and MIDI screens ignore it.
    case ID_DELETE:
        if (select && selectWnd)
            selectWnd->OnDelete();
        else if (editor && editWnd)
            editWnd->OnDeletePoint();
        break;
    // Undo and redo exist only on the offset screen and in the editor. On the selection and MIDI
    // screens they do nothing.
    case ID_UNDO:
        if (offset && offsetWnd)
            offsetWnd->OnUndo();
        else if (editor && editWnd)
            editWnd->OnUndo();
        break;
    case ID_REDO:
        if (offset && offsetWnd)
            offsetWnd->OnRedo();
        else if (editor && editWnd)
            editWnd->OnRedo();
        break;
    // F2 renames a curve in the library. In the editor it goes to the window's own OnF2.
    case ID_RENAME:
        if (select && selectWnd)
            selectWnd->OnRename();
        else if (editor && editWnd)
            editWnd->OnF2();
        break;
    case ID_EDITOR_CLOSE:
        if (editor && editWnd)
            editWnd->OnClose();
        break;
    case ID_RESET:
        if (offset && offsetWnd)
            offsetWnd->OnReset();
        else if (editor && editWnd)
            editWnd->OnReset();
        break;
    case ID_LEARN:
        if (editor && editWnd)
            editWnd->OnLearn();
        break;
    case ID_CALIBRATE:
        if (offset && offsetWnd)
            offsetWnd->OnCalibrate();
        break;
    // Screen stepping works only on the three screens that show the menu. In the editor, where the
    // menu is hidden, it is blocked.
    case ID_PREVIOUS_SCREEN:
        if (!editor && menu)
            menu->PreviousScreen();
        break;
    case ID_NEXT_SCREEN:
        if (!editor && menu)
            menu->NextScreen();
        break;
    case ID_ABOUT:
        // The About dialog opens from the callback that runs once the update checks end. The
        // lambda holds frame by reference, so the frame has to outlive the running checks.
        frame.CheckForUpdates([&frame] { frame.ShowAboutDialog(); });
        break;
    default:
        break;
    }
}
