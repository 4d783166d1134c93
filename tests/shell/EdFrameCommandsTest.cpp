/*
 * Checks EdFrameCommandForKey against a table of key and modifier pairs, where each command is
 * given only for its exact modifiers. The same key with an extra or missing modifier, such as
 * Shift+1 or Ctrl+Shift+Z, gives 0.
 */
#include "EdFrameCommands.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameCommands, KeysGiveTheirCommandsWithExactlyTheirModifiers)
{
    // Short names for the modifier flags, so each row of the table stays on one line.
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
                                pad = Qt::KeypadModifier, alt = Qt::AltModifier;
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        // The expected command; 0 means the pair must give no command at all.
        int command;
    } cases[] = {
        {Qt::Key_1, none, 32000},
        {Qt::Key_5, none, 32004},
        {Qt::Key_3, pad, 32002},
        {Qt::Key_6, none, 0},
        {Qt::Key_1, shift, 0},
        {Qt::Key_1, ctrl, 0},
        {Qt::Key_N, ctrl, 32005},
        {Qt::Key_N, none, 0},
        {Qt::Key_D, ctrl, 32006},
        {Qt::Key_C, ctrl, 32006},
        {Qt::Key_Return, none, 32007},
        {Qt::Key_Enter, pad, 32007},
        {Qt::Key_Delete, none, 32010},
        {Qt::Key_Z, ctrl, 32011},
        {Qt::Key_Z, ctrl | shift, 0},
        {Qt::Key_Y, ctrl, 32012},
        {Qt::Key_F2, none, 32013},
        {Qt::Key_Backspace, none, 32014},
        {Qt::Key_R, ctrl, 32015},
        {Qt::Key_F5, none, 32015},
        {Qt::Key_L, ctrl, 32016},
        {Qt::Key_Space, none, 32016},
        {Qt::Key_E, ctrl, 32017},
        {Qt::Key_E, none, 0},
        {Qt::Key_E, ctrl | shift, 0},
        {Qt::Key_Tab, ctrl, 32020},
        {Qt::Key_Tab, none, 0},
        {Qt::Key_Tab, ctrl | alt, 0},
        // Shift+Tab reaches Qt as Backtab with Shift held; synthetic events may say Tab.
        {Qt::Key_Backtab, ctrl | shift, 32019},
        {Qt::Key_Tab, ctrl | shift, 32019},
        {Qt::Key_Backtab, shift, 0},
        {Qt::Key_I, ctrl, 32026},
    };
    // EXPECT_EQ keeps going after a mismatch, so every failing row is reported, tagged with its
    // key in hex and its modifiers.
    for (const auto& c : cases)
        EXPECT_EQ(EdFrameCommandForKey(c.key, c.modifiers), c.command) << std::hex << c.key << " " << c.modifiers;
}

} // namespace
