#pragma once

#include <Qt>

// The main frame's commands and the keys that give them.
enum EdFrameCommand : int {
    ID_SELECT_MEMORY_1 = 32000, // ... ID_SELECT_MEMORY_1 + 4 for memory 5
    ID_CURVE_NEW = 32005,
    ID_CURVE_DUPLICATE = 32006,
    ID_CURVE_EDIT = 32007,
    ID_DELETE = 32010,
    ID_UNDO = 32011,
    ID_REDO = 32012,
    ID_RENAME = 32013,
    ID_EDITOR_CLOSE = 32014,
    ID_RESET = 32015,
    ID_LEARN = 32016,
    ID_CALIBRATE = 32017, // the offset screen's calibration mode, on and off
    ID_PREVIOUS_SCREEN = 32019,
    ID_NEXT_SCREEN = 32020,
    ID_AUTO_POWER_OFF_0 = 32022, // ... ID_AUTO_POWER_OFF_0 + 3 for 120 minutes
    ID_ABOUT = 32026,
};

constexpr int kFirstFrameCommand = 32000;
constexpr int kLastFrameCommand = 32026;

// The command of a key press, 0 when the key gives none. Modifiers must match exactly; the
// keypad flag is ignored, so keypad digits and Enter count as the main ones. Shift+Tab arrives
// as Backtab (with Shift) on every platform's keyboard and is taken in both spellings.
int EdFrameCommandForKey(int key, Qt::KeyboardModifiers modifiers);

class CEdFrameWindows;
class IEdFrameServices;

// Runs a command on the frame's windows; a command whose screen it is not does nothing.
void EdRunFrameCommand(int command, IEdFrameServices& frame, CEdFrameWindows& windows);
