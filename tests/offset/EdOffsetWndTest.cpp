/*
 * Tests drive a CEdOffsetWnd inside an OffsetTestFrame with simulated mouse, keyboard and
 * instrument note input, then check three things: the offsets stored in a CEdOffsetData, the
 * selection, hover and timers held by the window's edit state, and the SysEx messages the frame
 * records as sent. Each test gets a fresh frame and hands the window the fixture's data through
 * SetData. Tests that seed offsets call Set first and SetData afterwards; that SetData call fixes
 * what the instrument is taken to hold. Most tests fire the send and release timers by hand
 * through State().OnTimer so that bursts and re-selection happen at known points, while two tests
 * wait for the real timers instead.
 */
#include "OffsetTestFrame.h"

#include "EdImgButton.h"
#include "EdKeyOffset.h"
#include "EdMulDiv.h"
#include "EdOffsetData.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture shared by every test here. Members are destroyed in reverse order of declaration, and
// data is declared before frame, so data outlives the frame whose window was given its address.
class OffsetWnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new frame for each test, so sent messages, readiness and window state never carry over
        // from an earlier test.
        frame = std::make_unique<OffsetTestFrame>();
        window = frame->window;
        window->SetData(&data);
    }

    // The offsets as the instrument is told them, key index and value, in send order.
    std::vector<std::pair<int, int>> SentOffsets() const
    {
        // Decodes each recorded message back into a key and a value. Byte 7 is the note number,
        // and the key is that note minus 21. Bytes 8 and 9 are the high and low 7-bit halves of a
        // 14-bit number centred on 0x2000. For example, bytes 40 00 give (0x40 << 7) | 0 = 0x2000,
        // which is an offset of 0.
        std::vector<std::pair<int, int>> keys;
        for (const CEdSysExMessage& m : frame->sent) {
            // EXPECT rather than ASSERT, so a message of the wrong length is reported and then
            // skipped rather than indexed past its end.
            EXPECT_EQ(m.bytes.size(), 11u);
            if (m.bytes.size() != 11)
                continue;
            // Rebuilding the message from the decoded key and value must give back every byte, so
            // the header and the terminator are checked too, not only the three payload bytes.
            EXPECT_EQ(m, EdMakeKeyOffsetMessage(m.bytes[7] - 21, ((m.bytes[8] << 7) | m.bytes[9]) - 0x2000));
            keys.emplace_back(m.bytes[7] - 21, ((m.bytes[8] << 7) | m.bytes[9]) - 0x2000);
        }
        return keys;
    }

    std::vector<int> SelectedKeys() const
    {
        // Scans all 88 key indices in ascending order, so the result can be compared with
        // ascending lists whatever order the keys were selected in.
        std::vector<int> keys;
        for (int k = 0; k < 88; ++k)
            if (window->State().IsSelected(k))
                keys.push_back(k);
        return keys;
    }

    // The data is indexed by unsigned key, so these helpers keep the test bodies in plain ints.
    void Set(int key, int value) { data.SetOffset(static_cast<unsigned>(key), value); }
    int Get(int key) const { return data.GetOffset(static_cast<unsigned>(key)); }

    CEdOffsetData data;
    std::unique_ptr<OffsetTestFrame> frame;
    CEdOffsetWnd* window = nullptr;
};

// With no input yet, key 48 (named A4) is both the only selected key and the anchor, and a hover
// key of -1 means no key is under the pointer.
TEST_F(OffsetWnd, StartsWithA4SelectedAndTheDefaultTexts)
{
    EXPECT_EQ(SelectedKeys(), std::vector<int>{48});
    EXPECT_EQ(window->State().GetAnchorKey(), 48);
    EXPECT_EQ(window->State().GetHoverKey(), -1);
    EXPECT_EQ(window->GetText(CEdOffsetWnd::TextCaption), "Edit Position");
    EXPECT_EQ(window->GetUndoButton()->toolTip(), "Undo");
    EXPECT_FALSE(window->GetUndoButton()->IsEnabledLook());
    EXPECT_FALSE(window->GetRedoButton()->IsEnabledLook());
    EXPECT_EQ(window->State().GetKeyCount(), 88);
    EXPECT_EQ(window->GetKeyName(48), "A4");
}

TEST_F(OffsetWnd, LaysOutButtonsPanelAndPlot)
{
    // Reset, Redo and Undo leftwards from the 2-pixel separator and the 2-pixel strip end at
    // the right edge.
    EXPECT_EQ(window->GetResetButton()->geometry(), QRect(595 - 34, 0, 30, 30));
    // Each button is 30 pixels wide and touches the next, so the left edges step down by 30: Reset
    // at 561, Redo at 531, Undo at 501.
    EXPECT_EQ(window->GetRedoButton()->geometry(), QRect(595 - 64, 0, 30, 30));
    EXPECT_EQ(window->GetUndoButton()->geometry(), QRect(595 - 94, 0, 30, 30));
    // The plot starts 45 pixels in and 74 pixels down, and it is 530 by 324, so it ends at x 575
    // and y 398.
    EXPECT_EQ(window->GetPlotGeometry().Bounds(), QRect(45, 48 + 26, 595 - 65, 450 - 48 - 78));
    EXPECT_EQ(window->GetEditPositionOrigin(), QPoint(595 - 461, 54));
}

TEST_F(OffsetWnd, SetTextsRenamesTipsAndMenu)
{
    // Texts are taken by position: the first is the caption, the fifth becomes the Redo tooltip,
    // and the sixth names the Reset menu entry, which gets its "\tF5" shortcut appended.
    window->SetTexts({"Position X", "K", "O", "Zurueck", "Vor", "Null"});
    EXPECT_EQ(window->GetRedoButton()->toolTip(), "Vor");
    EXPECT_EQ(window->GetText(CEdOffsetWnd::TextCaption), "Position X");
    const auto menu = window->CreateContextMenu();
    EXPECT_EQ(menu->actions().at(2)->text(), "Null\tF5");
}

// Key 0 starts at 55, so a click at value 0 on it shows as a change, and the single Undo step must
// bring back 55.
TEST_F(OffsetWnd, ClickInTheMiddleOfColumnZeroSetsA0ToZeroAlone)
{
    Set(0, 55);
    window->SetData(&data);
    const QPoint point = PointOf(*window, 0, 0);
    MoveTo(window, point);
    Press(window, point);
    // The display value already follows the press, before the button goes up.
    EXPECT_EQ(window->State().GetDisplayValue(0), 0);
    Release(window, point);
    EXPECT_EQ(Get(0), 0);
    EXPECT_EQ(SelectedKeys(), std::vector<int>{0});
    EXPECT_EQ(window->State().GetWorkingValue(0), 0);
    EXPECT_TRUE(window->GetUndoButton()->IsEnabledLook());
    window->OnUndo();
    EXPECT_EQ(Get(0), 55);
}

// One straight drag: from fromKey at fromValue to toKey at toValue.
struct LineCase
{
    int fromKey, fromValue, toKey, toValue;
};

class OffsetWndLine : public OffsetWnd, public ::testing::WithParamInterface<LineCase>
{};

// A fast drag jumps over columns; every key between two mouse positions lies on the straight line.
TEST_P(OffsetWndLine, DragSetsTheStraightLineBetweenMousePositions)
{
    const LineCase c = GetParam();
    // Every key starts at 7 rather than 0, so keys outside the dragged span can be told apart from
    // keys the line set to 0.
    for (int k = 0; k < 88; ++k)
        Set(k, 7);
    window->SetData(&data);
    Drag(window, {PointOf(*window, c.fromKey, c.fromValue), PointOf(*window, c.toKey, c.toValue)});

    const int lo = std::min(c.fromKey, c.toKey);
    const int hi = std::max(c.fromKey, c.toKey);
    // vlo and vhi are the values at the lower and the higher key, so a right-to-left drag swaps
    // them. With {30, 5, 31, -5} no key lies between the two ends, and only those two ends change.
    const int vlo = c.fromKey < c.toKey ? c.fromValue : c.toValue;
    const int vhi = c.fromKey < c.toKey ? c.toValue : c.fromValue;
    for (int k = 0; k < 88; ++k) {
        const int expected = k < lo || k > hi ? 7 : vlo + MulDiv(k - lo, vhi - vlo, hi - lo);
        EXPECT_EQ(Get(k), expected) << "key " << k;
    }
    // After a drag, only the key where the mouse stopped stays selected.
    EXPECT_EQ(SelectedKeys(), std::vector<int>{c.toKey});
}

// The cases cover both drag directions, the full range from +127 to -127, and two neighbouring
// keys.
INSTANTIATE_TEST_SUITE_P(Lines, OffsetWndLine,
                         ::testing::Values(LineCase{10, 0, 20, 100}, // key 15 gets 50
                                           LineCase{10, 0, 13, 100}, // 33.3 and 66.7 round to 33 and 67
                                           LineCase{4, -10, 0, 0}, // right to left; -2.5 and -7.5 round away from zero
                                           LineCase{80, 127, 87, -127}, LineCase{30, 5, 31, -5}));

TEST_F(OffsetWnd, DragLineValuesAreTheRoundedOnes)
{
    // These drags share one data set without resetting it, so their key spans (10-20, 0-4, 40-43)
    // are kept apart.
    Drag(window, {PointOf(*window, 10, 0), PointOf(*window, 20, 100)});
    EXPECT_EQ(Get(15), 50);
    Drag(window, {PointOf(*window, 4, -10), PointOf(*window, 0, 0)});
    // Keys 4 down to 0 run from -10 to 0, so -2.5 and -7.5 appear as -3 and -8.
    EXPECT_EQ((std::vector<int>{Get(0), Get(1), Get(2), Get(3), Get(4)}), (std::vector<int>{0, -3, -5, -8, -10}));
    Drag(window, {PointOf(*window, 40, 0), PointOf(*window, 43, 100)});
    EXPECT_EQ((std::vector<int>{Get(41), Get(42)}), (std::vector<int>{33, 67}));
}

TEST_F(OffsetWnd, DragShowsTheNewBarOnTheSameMove)
{
    MoveTo(window, PointOf(*window, 5, 0));
    Press(window, PointOf(*window, 5, 0));
    // Key 7 is halfway between key 5 at 0 and key 9 at 40, so it must already show 20 on this
    // move, before any release.
    MoveTo(window, PointOf(*window, 9, 40), true);
    EXPECT_EQ(window->State().GetDisplayValue(9), 40);
    EXPECT_EQ(window->State().GetDisplayValue(7), 20);
    Release(window, PointOf(*window, 9, 40));
}

TEST_F(OffsetWnd, DragOffThePlotChangesNothingUntilItComesBack)
{
    MoveTo(window, PointOf(*window, 5, 0));
    Press(window, PointOf(*window, 5, 0));
    // While the pointer is off the plot, the hover is cleared and no stored offset changes.
    MoveTo(window, QPoint(10, 10), true);
    EXPECT_EQ(window->State().GetHoverKey(), -1);
    for (int k = 0; k < 88; ++k)
        ASSERT_EQ(Get(k), 0);
    // Coming back starts afresh at the point of return: no line from where the plot was left.
    MoveTo(window, PointOf(*window, 60, 30), true);
    Release(window, QPoint(10, 10));
    // Key 60 takes the value where the pointer came back, and the button going up off the plot
    // keeps it. Key 30, which lies between the press and the return, stays 0.
    EXPECT_EQ(Get(60), 30);
    EXPECT_EQ(Get(30), 0);
}

TEST_F(OffsetWnd, ShiftAndCtrlClicksExtendTheSelection)
{
    // Key 50 holds 9, to show that a Shift range keeps each key's stored value. Only the clicked
    // key takes the clicked value.
    Set(50, 9);
    window->SetData(&data);
    const QPoint a = PointOf(*window, 48, 0);
    Press(window, a);
    Release(window, a);
    const QPoint b = PointOf(*window, 51, 20);
    MoveTo(window, b, false, Qt::ShiftModifier);
    Press(window, b, Qt::ShiftModifier);
    // The range runs from the anchor, 48, to the Shift-clicked key, 51, and it appears on the
    // press itself.
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{48, 49, 50, 51}));
    EXPECT_EQ(window->State().GetWorkingValue(50), 9);
    EXPECT_EQ(window->State().GetWorkingValue(51), 20);
    Release(window, b, Qt::ShiftModifier);
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{48, 49, 50, 51}));

    const QPoint c = PointOf(*window, 70, -3);
    MoveTo(window, c, false, Qt::ControlModifier);
    Press(window, c, Qt::ControlModifier);
    Release(window, c, Qt::ControlModifier);
    // A Ctrl-click adds key 70 without dropping the range, and it also sets 70 to the clicked
    // value.
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{48, 49, 50, 51, 70}));
    EXPECT_EQ(Get(70), -3);
}

TEST_F(OffsetWnd, HeldKeysAreDraggedTogetherWithinTheRange)
{
    Set(30, 100);
    Set(40, -50);
    window->SetData(&data);
    // The note number is key + 21. The second note uses status 0x91, so notes on another channel
    // are accepted as well.
    window->OnDeviceNote(NoteMessage(0x90, 30 + 21, 64));
    window->OnDeviceNote(NoteMessage(0x91, 40 + 21, 64));
    ASSERT_EQ(SelectedKeys(), (std::vector<int>{30, 40}));

    MoveTo(window, PointOf(*window, 60, 0));
    // Pressing on the plot while keys are held starts a group drag of the held keys, not an edit
    // of key 60.
    Press(window, PointOf(*window, 60, 0));
    EXPECT_TRUE(window->State().IsInGroup(30));
    MoveTo(window, PointOf(*window, 62, 20), true);
    // Each held key moves by the vertical distance from the press: +20 turns 100 into 120 and -50
    // into -30. The key column under the mouse does not matter.
    EXPECT_EQ(Get(30), 120);
    EXPECT_EQ(Get(40), -30);
    MoveTo(window, PointOf(*window, 10, 40), true);
    // At +40 the distance is still measured from the press: 100 + 40 is capped at 127, and -50 +
    // 40 gives -10.
    EXPECT_EQ(Get(30), 127);
    EXPECT_EQ(Get(40), -10);
    EXPECT_EQ(Get(60), 0); // the key under the mouse is not part of a group drag
    Release(window, PointOf(*window, 10, 40));

    EXPECT_FALSE(window->State().IsInGroup(30));
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{30, 40}));
    EXPECT_EQ(window->State().GetWorkingValue(30), 127);
    EXPECT_EQ(window->State().GetWorkingValue(40), -10);
    // Both release forms are used, a note-off and a note-on with velocity 0. After the five
    // release ticks, the selection stays on the keys that were dragged.
    window->OnDeviceNote(NoteMessage(0x80, 30 + 21, 0));
    window->OnDeviceNote(NoteMessage(0x90, 40 + 21, 0));
    for (int tick = 0; tick < 5; ++tick)
        window->State().OnTimer(CEdOffsetEditState::kReleaseTimerId);
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{30, 40}));
}

TEST_F(OffsetWnd, GroupEndsWhenTheButtonGoesUpOffThePlot)
{
    Set(30, 10);
    window->SetData(&data);
    window->OnDeviceNote(NoteMessage(0x90, 30 + 21, 64));
    Press(window, PointOf(*window, 60, 0));
    MoveTo(window, PointOf(*window, 60, 5), true);
    // The button goes up off the plot. The group still ends and keeps the +5 from its last move on
    // the plot, so key 30 goes from 10 to 15.
    Release(window, QPoint(2, 2));
    EXPECT_FALSE(window->State().IsInGroup(30));
    EXPECT_EQ(Get(30), 15);
    EXPECT_EQ(window->State().GetWorkingValue(30), 15);
}

TEST_F(OffsetWnd, NoEditWhileTheDeviceIsNotReady)
{
    // With the device reported as not ready, a drag, an arrow key, Reset and Undo must each leave
    // the offsets and the undo history untouched.
    frame->ready = false;
    Drag(window, {PointOf(*window, 10, 0), PointOf(*window, 20, 100)});
    KeyPress(window, Qt::Key_Up);
    window->OnReset();
    window->OnUndo();
    for (int k = 0; k < 88; ++k)
        ASSERT_EQ(Get(k), 0);
    // The edits asked the frame whether the device was ready at least four times in all.
    EXPECT_GE(frame->readyChecks, 4);
    EXPECT_EQ(data.GetSnapshotCount(), 0);
    // Hovering and Ctrl+A still work.
    EXPECT_EQ(window->State().GetHoverKey(), 20);
    KeyPress(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->State().GetSelectedCount(), 88);
}

// ---- Sending -------------------------------------------------------------------------------

TEST_F(OffsetWnd, ChangedKeysAreSentAscendingOnlyWhenTheTimerFires)
{
    // Key 3 at 4 becomes the value the instrument is taken to hold once SetData runs.
    Set(3, 4);
    window->SetData(&data); // what the instrument holds
    // A right-to-left drag sets keys 70, 69 and 68 to -20 and starts the send timer, but nothing
    // is sent yet.
    Drag(window, {PointOf(*window, 70, -20), PointOf(*window, 68, -20)});
    ASSERT_TRUE(window->State().IsTimerRunning(CEdOffsetEditState::kSendTimerId));
    EXPECT_TRUE(frame->sent.empty());

    // A second edit inside the delay joins the same burst.
    Drag(window, {PointOf(*window, 2, 9), PointOf(*window, 3, 4)});
    EXPECT_TRUE(frame->sent.empty());
    // Firing sends only the keys that now differ from what the instrument holds, in ascending key
    // order, whatever order the edits came in.
    window->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    EXPECT_FALSE(window->State().IsTimerRunning(CEdOffsetEditState::kSendTimerId));
    // Key 3 was set back to what was sent: it is not sent again.
    const std::vector<std::pair<int, int>> expected{{2, 9}, {68, -20}, {69, -20}, {70, -20}};
    EXPECT_EQ(SentOffsets(), expected);
    EXPECT_TRUE(frame->sent.front().reconnectOnError);
    // Key 68 is note 89 (59); -20 is 2000 - 14 = 1FEC, sent as 3F 6C.
    EXPECT_EQ(frame->sent[1].bytes,
              (std::vector<std::uint8_t>{0xF0, 0x40, 0x7F, 0x10, 0x06, 0x01, 0x31, 0x59, 0x3F, 0x6C, 0xF7}));

    frame->sent.clear();
    // Nothing is left pending once the burst has gone, so a second firing sends nothing.
    window->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    EXPECT_TRUE(frame->sent.empty());
}

TEST_F(OffsetWnd, TheSendTimerFiresByItself)
{
    // Up on the default key 48 takes it from 0 to 1. The real send timer must then deliver the
    // message within 5 seconds.
    KeyPress(window, Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->sent.empty(); }, 5000));
    EXPECT_EQ(SentOffsets(), (std::vector<std::pair<int, int>>{{48, 1}}));
}

TEST_F(OffsetWnd, SendChangedKeysFlushesAndNewDataStartsClean)
{
    KeyPress(window, Qt::Key_Down, Qt::ControlModifier);
    // Ctrl+Down took key 48 to -10. SendChangedKeys sends it at once, without waiting for the
    // timer.
    window->SendChangedKeys();
    EXPECT_EQ(SentOffsets(), (std::vector<std::pair<int, int>>{{48, -10}}));

    CEdOffsetData other;
    other.SetOffset(5, 77);
    // The new data becomes the baseline, so nothing counts as changed and the next timer firing
    // sends nothing.
    window->SetData(&other);
    EXPECT_EQ(window->State().GetDisplayValue(5), 77);
    EXPECT_EQ(window->State().GetWorkingValue(48), 0); // the selection carries over with other's values
    frame->sent.clear();
    window->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    EXPECT_TRUE(frame->sent.empty());
}

// ---- Keyboard ------------------------------------------------------------------------------

TEST_F(OffsetWnd, HeldUpKeyStopsAt127AndIsOneUndoStep)
{
    Set(48, 125);
    window->SetData(&data);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // The first press takes 125 to 126.
    window->KeyDown(&down);
    EXPECT_EQ(Get(48), 126);
    // The platform repeats a held key as pairs of auto-repeat release and press.
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
        window->KeyUp(&up);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        window->KeyDown(&again);
        // Auto-repeated presses stop at 127. While the key is held, the send timer does not start.
        EXPECT_EQ(Get(48), 127);
        EXPECT_FALSE(window->State().IsTimerRunning(CEdOffsetEditState::kSendTimerId));
    }
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    window->KeyUp(&up);
    // Only the real release starts the send timer. The whole hold is a single snapshot, so one
    // Undo returns to 125.
    EXPECT_TRUE(window->State().IsTimerRunning(CEdOffsetEditState::kSendTimerId));
    EXPECT_EQ(window->State().GetWorkingValue(48), 127);
    EXPECT_EQ(data.GetSnapshotCount(), 1);

    window->OnUndo();
    EXPECT_EQ(Get(48), 125);
    EXPECT_EQ(window->State().GetWorkingValue(48), 125);
    window->OnRedo();
    EXPECT_EQ(Get(48), 127);
}

TEST_F(OffsetWnd, CtrlStepsTenUpAndDown)
{
    KeyPress(window, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Get(48), 10);
    // Starting from 10, these Ctrl+Down presses would pass -127, and the value stops at -127.
    KeyPress(window, Qt::Key_Down, Qt::ControlModifier, 14);
    EXPECT_EQ(Get(48), -127);
}

TEST_F(OffsetWnd, ArrowsMoveAndExtendTheSelection)
{
    // Shift+Right extends the selection by one key, from 48 to 49.
    KeyPress(window, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{48, 49}));
    // Adding Ctrl makes the step 12 keys, so the cursor goes from 49 to 61 and the range covers 48
    // to 61.
    KeyPress(window, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    std::vector<int> expected;
    for (int k = 48; k <= 61; ++k) // up to A#5
        expected.push_back(k);
    EXPECT_EQ(SelectedKeys(), expected);
    EXPECT_EQ(window->GetKeyName(window->GetCursorKey()), "A#5");

    // Up raises every selected key from its own value.
    Set(50, 30);
    window->SetData(&data);
    KeyPress(window, Qt::Key_Up);
    EXPECT_EQ(Get(50), 31);
    // Key 61, at the end of the range, rises from 0 to 1. Key 62, just outside it, does not
    // change.
    EXPECT_EQ(Get(61), 1);
    EXPECT_EQ(Get(62), 0);

    // Without Shift the anchor moves and takes the selection alone.
    KeyPress(window, Qt::Key_Left);
    EXPECT_EQ(SelectedKeys(), std::vector<int>{47});
}

TEST_F(OffsetWnd, CtrlLeftStopsAtTheLowestKey)
{
    const QPoint point = PointOf(*window, 5, 12);
    // A click on key 5 selects it alone and sets it to 12.
    Press(window, point);
    Release(window, point);
    // A Ctrl step of 12 from key 5 would go below 0, so it stops at key 0. From 0, the next step
    // lands on 12.
    KeyPress(window, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(SelectedKeys(), std::vector<int>{0});
    KeyPress(window, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(SelectedKeys(), std::vector<int>{12});
    // Ten more steps of 12 would pass 132, so the selection stops at the highest key, 87, which
    // was never edited.
    for (int i = 0; i < 10; ++i)
        KeyPress(window, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(SelectedKeys(), std::vector<int>{87});
    EXPECT_EQ(window->State().GetWorkingValue(87), 0);
}

TEST_F(OffsetWnd, CtrlASelectsAllWithTheirOffsets)
{
    Set(0, -4);
    Set(87, 6);
    window->SetData(&data);
    KeyPress(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->State().GetSelectedCount(), 88);
    EXPECT_EQ(window->State().GetWorkingValue(0), -4);
    // Up raises every key by 1 from its own value: -4 becomes -3, 6 becomes 7, and 0 becomes 1.
    // All of it is a single snapshot.
    KeyPress(window, Qt::Key_Up);
    EXPECT_EQ(Get(0), -3);
    EXPECT_EQ(Get(87), 7);
    EXPECT_EQ(Get(40), 1);
    EXPECT_EQ(data.GetSnapshotCount(), 1);
}

TEST_F(OffsetWnd, EachKeyPressIsItsOwnUndoStep)
{
    KeyPress(window, Qt::Key_Up);
    KeyPress(window, Qt::Key_Up);
    // This call raises the key from 2 to 7 yet is undone in one step, which the first Undo shows.
    KeyPress(window, Qt::Key_Up, Qt::NoModifier, 4);
    EXPECT_EQ(Get(48), 7);
    window->OnUndo();
    EXPECT_EQ(Get(48), 2);
    window->OnUndo();
    EXPECT_EQ(Get(48), 1);
    window->OnUndo();
    EXPECT_EQ(Get(48), 0);
    EXPECT_FALSE(window->GetUndoButton()->IsEnabledLook());
    EXPECT_TRUE(window->GetRedoButton()->IsEnabledLook());
}

// ---- Undo, Redo, Reset ---------------------------------------------------------------------

TEST_F(OffsetWnd, ResetOfZerosWithoutHistoryTakesNoSnapshot)
{
    // All offsets are already 0 and there is no history, so Reset records nothing.
    window->OnReset();
    EXPECT_EQ(data.GetSnapshotCount(), 0);
    EXPECT_FALSE(data.CanUndo());
}

TEST_F(OffsetWnd, ResetAfterEditsCanBeUndone)
{
    // The drag sets key 10 to 50 and key 12 to 60, and key 11, halfway between them, gets 55.
    Drag(window, {PointOf(*window, 10, 50), PointOf(*window, 12, 60)});
    const int snapshots = data.GetSnapshotCount();
    window->OnReset();
    EXPECT_EQ(data.GetSnapshotCount(), snapshots + 1);
    for (int k = 0; k < 88; ++k)
        ASSERT_EQ(Get(k), 0);
    EXPECT_EQ(SelectedKeys(), std::vector<int>{48});
    EXPECT_TRUE(window->GetUndoButton()->IsEnabledLook());
    EXPECT_FALSE(window->GetRedoButton()->IsEnabledLook());
    ASSERT_TRUE(window->State().IsTimerRunning(CEdOffsetEditState::kSendTimerId));

    window->OnUndo();
    EXPECT_EQ(Get(10), 50);
    EXPECT_EQ(Get(12), 60);
    window->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    // The drag's burst was never sent, so after Reset and Undo all three keys still differ from
    // the zero baseline and are sent.
    EXPECT_EQ(SentOffsets(), (std::vector<std::pair<int, int>>{{10, 50}, {11, 55}, {12, 60}}));
}

TEST_F(OffsetWnd, UndoRedoFollowTheHistoryAndTheButtons)
{
    // A drag with a single point acts as a click.
    Drag(window, {PointOf(*window, 20, 10)});
    Drag(window, {PointOf(*window, 21, 20)});
    window->OnUndo();
    EXPECT_EQ(Get(21), 0);
    EXPECT_EQ(Get(20), 10);
    EXPECT_TRUE(window->GetUndoButton()->IsEnabledLook());
    EXPECT_TRUE(window->GetRedoButton()->IsEnabledLook());
    window->OnRedo();
    EXPECT_EQ(Get(21), 20);
    EXPECT_FALSE(window->GetRedoButton()->IsEnabledLook());
    // The Redo button was greyed a step earlier, and calling Redo with nothing to redo leaves the
    // value as it is.
    window->OnRedo(); // nothing to redo: nothing changes
    EXPECT_EQ(Get(21), 20);
    // The selected key's working value follows Undo.
    window->OnUndo();
    EXPECT_EQ(SelectedKeys(), std::vector<int>{21});
    // Undo also updates the working value of the selected key, 21, to 0.
    EXPECT_EQ(window->State().GetWorkingValue(21), 0);
}

TEST_F(OffsetWnd, ButtonsRunTheirCommands)
{
    Drag(window, {PointOf(*window, 20, 10)});
    // The buttons' clicks go through the same paths as OnUndo, OnRedo and OnReset.
    window->GetUndoButton()->click();
    EXPECT_EQ(Get(20), 0);
    window->GetRedoButton()->click();
    EXPECT_EQ(Get(20), 10);
    window->GetResetButton()->click();
    EXPECT_EQ(Get(20), 0);
}

TEST_F(OffsetWnd, ContextMenuGreysUndoAndRedoLikeTheirButtons)
{
    auto menu = window->CreateContextMenu();
    // Undo, Redo, Reset, a separator, the calibration.
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions().at(4)->text(), "Even out the keys by playing\tCtrl+E");
    EXPECT_EQ(menu->actions().at(4)->data().toInt(), CEdOffsetWnd::CmdCalibrate);
    EXPECT_EQ(menu->actions().at(0)->text(), "Undo\tCtrl+Z");
    EXPECT_EQ(menu->actions().at(1)->text(), "Redo\tCtrl+Y");
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());
    EXPECT_FALSE(menu->actions().at(1)->isEnabled());
    // Reset is enabled even with nothing to undo, unlike Undo and Redo.
    EXPECT_TRUE(menu->actions().at(2)->isEnabled());
    EXPECT_EQ(menu->actions().at(2)->data().toInt(), CEdOffsetWnd::CmdReset);

    Drag(window, {PointOf(*window, 20, 10)});
    menu = window->CreateContextMenu();
    EXPECT_TRUE(menu->actions().at(0)->isEnabled());
    // Each action carries its command id in its data, and OnCommand runs it the same way choosing
    // the entry would.
    window->OnCommand(menu->actions().at(0)->data().toInt());
    EXPECT_EQ(Get(20), 0);
    menu = window->CreateContextMenu();
    EXPECT_TRUE(menu->actions().at(1)->isEnabled());
}

TEST_F(OffsetWnd, RightClickMenuRunsTheChosenCommand)
{
    Drag(window, {PointOf(*window, 20, 10)});
    bool shown = false;
    // The menu runs modally: choose Reset from inside it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = true;
        menu->setActiveAction(menu->actions().at(2));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // If the first callback found no menu, this closes any open popup after 3 seconds so that the
    // blocking press below returns.
    QTimer::singleShot(3000, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    const QPoint point = PointOf(*window, 40, 40);
    // The press returns only after the menu has closed, so the checks below see the effect of
    // Reset.
    SendMouse(window, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Get(20), 0);
    EXPECT_EQ(Get(40), 0); // a right click edits nothing itself
}

// ---- Keys played on the instrument ---------------------------------------------------------

TEST_F(OffsetWnd, PlayedChordStaysSelectedAfterRelease)
{
    Set(39, 3);
    window->SetData(&data);
    // Notes 60, 64 and 67 are keys 39, 43 and 46. The last key played becomes the anchor.
    for (int note : {60, 64, 67})
        window->OnDeviceNote(NoteMessage(0x90, note, 100));
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{39, 43, 46}));
    EXPECT_EQ(window->State().GetWorkingValue(39), 3);
    EXPECT_TRUE(window->State().IsHeld(43));
    EXPECT_EQ(window->State().GetAnchorKey(), 46);

    window->OnDeviceNote(NoteMessage(0x80, 60, 0));
    window->State().OnTimer(CEdOffsetEditState::kReleaseTimerId);
    window->OnDeviceNote(NoteMessage(0x80, 64, 0));
    window->OnDeviceNote(NoteMessage(0x90, 67, 0)); // note-on with velocity 0 is a release
    // Once every note is up, the selection shows empty until the release countdown ends.
    EXPECT_TRUE(SelectedKeys().empty());
    // The fifth tick after the last release brings the chord back.
    for (int tick = 0; tick < 4; ++tick)
        window->State().OnTimer(CEdOffsetEditState::kReleaseTimerId);
    EXPECT_TRUE(SelectedKeys().empty());
    EXPECT_TRUE(window->State().IsTimerRunning(CEdOffsetEditState::kReleaseTimerId));
    window->State().OnTimer(CEdOffsetEditState::kReleaseTimerId);
    // When the countdown ends, the timer stops and the played keys come back as the selection, no
    // longer marked as held.
    EXPECT_FALSE(window->State().IsTimerRunning(CEdOffsetEditState::kReleaseTimerId));
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{39, 43, 46}));
    EXPECT_EQ(window->State().GetWorkingValue(39), 3);
    EXPECT_FALSE(window->State().IsHeld(43));

    // The played keys are edited like any selection.
    KeyPress(window, Qt::Key_Up);
    EXPECT_EQ(Get(39), 4);
    EXPECT_EQ(Get(43), 1);
}

TEST_F(OffsetWnd, ReleaseTimerRunsByItself)
{
    window->OnDeviceNote(NoteMessage(0x90, 60, 100));
    window->OnDeviceNote(NoteMessage(0x90, 62, 100));
    window->OnDeviceNote(NoteMessage(0x80, 60, 0));
    window->OnDeviceNote(NoteMessage(0x80, 62, 0));
    ASSERT_TRUE(SelectedKeys().empty());
    // Notes 60 and 62 are keys 39 and 41, and the real release timer must bring them back within 5
    // seconds.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !window->State().IsTimerRunning(CEdOffsetEditState::kReleaseTimerId); }, 5000));
    EXPECT_EQ(SelectedKeys(), (std::vector<int>{39, 41}));
}

TEST_F(OffsetWnd, AKeyStillHeldRemainsTheSelection)
{
    window->OnDeviceNote(NoteMessage(0x90, 60, 100));
    window->OnDeviceNote(NoteMessage(0x90, 62, 100));
    window->OnDeviceNote(NoteMessage(0x80, 60, 0));
    // Note 62 was still held when the countdown ended, so only its key, 41, is selected.
    for (int tick = 0; tick < 5; ++tick)
        window->State().OnTimer(CEdOffsetEditState::kReleaseTimerId);
    EXPECT_EQ(SelectedKeys(), std::vector<int>{41});
    // A new key played after a release replaces the selection.
    window->OnDeviceNote(NoteMessage(0x80, 62, 0));
    // Note 21, which is key 0, even at velocity 1, starts a new selection.
    window->OnDeviceNote(NoteMessage(0x90, 21, 1));
    EXPECT_EQ(SelectedKeys(), std::vector<int>{0});
}

TEST_F(OffsetWnd, PlayingDropsAnEarlierSelection)
{
    KeyPress(window, Qt::Key_A, Qt::ControlModifier);
    // Status 0x9F is a note-on on the last channel. Note 108 is key 87, the highest key, and it
    // replaces the Ctrl+A selection.
    window->OnDeviceNote(NoteMessage(0x9F, 108, 1));
    EXPECT_EQ(SelectedKeys(), std::vector<int>{87});
}

TEST_F(OffsetWnd, OtherMessagesAndNotesOutsideTheKeyboardAreIgnored)
{
    // Notes 20 and 109 lie just outside 21 to 108. 0xB0 is a control change and 0xA0 is polyphonic
    // aftertouch. A note-on with its top byte set and the zero message are also rejected. None of
    // them changes the selection or starts the release timer.
    for (std::uint32_t message : {NoteMessage(0x90, 20, 100), NoteMessage(0x90, 109, 100), NoteMessage(0xB0, 60, 100),
                                  NoteMessage(0xA0, 60, 100), NoteMessage(0x90, 0x7F, 100) | 0xFF000000u, 0u}) {
        window->OnDeviceNote(message);
        EXPECT_EQ(SelectedKeys(), std::vector<int>{48}) << std::hex << message;
    }
    EXPECT_FALSE(window->State().IsTimerRunning(CEdOffsetEditState::kReleaseTimerId));
}

TEST_F(OffsetWnd, HoverFollowsThePointer)
{
    // The hover follows both the key column and the value under the pointer.
    MoveTo(window, PointOf(*window, 48, -12));
    EXPECT_EQ(window->State().GetHoverKey(), 48);
    EXPECT_EQ(window->State().GetHoverValue(), -12);
    MoveTo(window, QPoint(3, 3));
    EXPECT_EQ(window->State().GetHoverKey(), -1);
    // Off the plot, the hover goes back to key -1 and value 0.
    EXPECT_EQ(window->State().GetHoverValue(), 0);
}

} // namespace
