// The offset screen's editing without a window: input as the window hands it over, the state and
// the bytes that result. What the window adds (hit tests, painting, keys and buttons) is
// EdOffsetWndTest's.
#include "EdOffsetEditState.h"
#include "ByteHelpers.h"
#include "CoreApplicationEnvironment.h"
#include "EdOffsetData.h"
#include "RecordingDevice.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Arrow = CEdOffsetEditState::Arrow;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

// Builds a pointer hit on a key and value as the window's hit test would report it; nothing is
// range-checked here, so tests can pass hits outside the plot.
std::optional<EdKeyHit> Hit(int key, int value)
{
    return EdKeyHit{key, value};
}

// Packs a note-on as a short MIDI message: status 0x90 in the low byte, note in the next, velocity
// in the third. A note is the key index plus 21, so On(60) is key 39.
std::uint32_t On(int note, int velocity = 100)
{
    return 0x90u | (static_cast<std::uint32_t>(note) << 8) | (static_cast<std::uint32_t>(velocity) << 16);
}

// Note-off counterpart of On, with velocity 0.
std::uint32_t Off(int note)
{
    return 0x80u | (static_cast<std::uint32_t>(note) << 8);
}

class OffsetEditState : public ::testing::Test
{
protected:
    // Points the state at the fixture's data and records what it signals. lastKeys holds the keys
    // flagged in the latest keysChanged, and offers lists each change of the Undo and Redo offers
    // in order, so a test sees transitions only, not repeats.
    void SetUp() override
    {
        state.SetData(&data);
        QObject::connect(&state, &CEdOffsetEditState::keysChanged, [this](const EdKeyValues& keys) {
            lastKeys.clear();
            for (int k = 0; k < 88; ++k)
                if (keys[static_cast<std::size_t>(k)])
                    lastKeys.push_back(k);
        });
        QObject::connect(&state, &CEdOffsetEditState::undoOfferedChanged,
                         [this](bool on) { offers.push_back(on ? "undo on" : "undo off"); });
        QObject::connect(&state, &CEdOffsetEditState::redoOfferedChanged,
                         [this](bool on) { offers.push_back(on ? "redo on" : "redo off"); });
    }

    std::vector<int> Selected() const
    {
        std::vector<int> keys;
        for (int k = 0; k < 88; ++k)
            if (state.IsSelected(k))
                keys.push_back(k);
        return keys;
    }
    // The keys whose offset is not 0, with their offsets.
    std::map<int, int> Offsets() const
    {
        std::map<int, int> offsets;
        for (int k = 0; k < 88; ++k)
            if (const int v = data.GetOffset(static_cast<unsigned>(k)))
                offsets[k] = v;
        return offsets;
    }
    // Every message the state hands the device must ask for a reconnect on error; only the bytes
    // are returned, for comparison with Hex strings.
    std::vector<std::vector<std::uint8_t>> Sent() const
    {
        std::vector<std::vector<std::uint8_t>> sent;
        for (const CEdSysExMessage& m : device.recorder.sent) {
            EXPECT_TRUE(m.reconnectOnError);
            sent.push_back(m.bytes);
        }
        return sent;
    }
    // Both timers are driven by calling OnTimer with their ids, so tests control time without an
    // event loop.
    void FireSend() { state.OnTimer(CEdOffsetEditState::kSendTimerId); }
    void Tick() { state.OnTimer(CEdOffsetEditState::kReleaseTimerId); }
    // One arrow press and its release. Each completed step is one undo step, as the undo test's
    // two steps show.
    void Arrows(Arrow arrow, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        state.StepArrow(arrow, modifiers);
        state.EndArrowStep();
    }

    RecordingDevice device;
    bool connected = true;
    CEdOffsetData data;
    // The state is declared after the device, the flag and the data, so its access function sees
    // them built, and it is destroyed before the data it points at. Clearing connected makes the
    // function return nullptr, which is how tests take the instrument away.
    CEdOffsetEditState state{[this]() -> IEdDeviceAccess* { return connected ? &device : nullptr; }};
    std::vector<int> lastKeys;
    std::vector<std::string> offers;
};

// ---- Mouse ---------------------------------------------------------------------------------

struct Step
{
    enum Kind { Move, Press, Release } kind;
    std::optional<EdKeyHit> hit;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct DragCase
{
    const char* name;
    std::vector<Step> steps;
    std::map<int, int> offsets;
    std::vector<int> selected;
    int anchor;
    int cursor;
    int hover;
    // snapshots counts the undo snapshots the data gained; sendDue says whether the send timer is
    // pending after the last step.
    int snapshots;
    bool sendDue;
};

TEST_F(OffsetEditState, PointerStepsGiveOffsetsSelectionAndUndoSteps)
{
    using S = Step;
    // An empty hit stands for the pointer off the plot.
    const std::optional<EdKeyHit> off;
    // clang-format off
    const DragCase cases[] = {
        {"shift drag edits the line and keeps the range",
         {{S::Move, Hit(10, 0)}, {S::Press, Hit(10, 0)}, {S::Release, Hit(10, 0)},
          {S::Move, Hit(14, 5)}, {S::Press, Hit(14, 5), kShift}, {S::Move, Hit(16, 7), kShift},
          {S::Release, Hit(16, 7), kShift}},
         {{14, 5}, {15, 6}, {16, 7}}, {10, 11, 12, 13, 14}, 10, 14, 16, 2, true},
        {"ctrl drag adds the pressed key and keeps the selection",
         {{S::Move, Hit(20, 1), kCtrl}, {S::Press, Hit(20, 1), kCtrl}, {S::Move, Hit(22, 3), kCtrl},
          {S::Release, Hit(22, 3), kCtrl}},
         {{20, 1}, {21, 2}, {22, 3}}, {20, 48}, 20, 20, 22, 1, true},
        {"a drag that turns back draws the line from the last point",
         {{S::Move, Hit(30, 0)}, {S::Press, Hit(30, 0)}, {S::Move, Hit(34, 40)}, {S::Move, Hit(32, 0)},
          {S::Release, Hit(32, 0)}},
         {{31, 10}, {33, 20}, {34, 40}}, {32}, 32, 32, 32, 1, true},
        {"the button going up off the plot keeps what the moves set",
         {{S::Move, Hit(5, 0)}, {S::Press, Hit(5, 0)}, {S::Move, Hit(6, 10)}, {S::Release, off}},
         {{6, 10}}, {6}, 6, 6, 6, 1, true},
        {"a press off the plot starts no drag",
         {{S::Press, off}, {S::Move, Hit(20, 5)}, {S::Release, Hit(20, 5)}},
         {}, {48}, 48, 48, 20, 0, false},
        {"keys or values outside the plot are no hits",
         {{S::Press, Hit(88, 0)}, {S::Press, Hit(-1, 0)}, {S::Press, Hit(5, 128)}, {S::Move, Hit(5, -128)},
          {S::Release, Hit(87, 0)}},
         {}, {48}, 48, 48, -1, 0, false},
    };
    // clang-format on
    for (const DragCase& c : cases) {
        // Each case starts from fresh data and the default selection, key 48, which the cases
        // without a selecting press expect.
        SCOPED_TRACE(c.name);
        CEdOffsetData fresh;
        state.ResetSelection();
        state.SetData(&fresh);
        // First case traced: the plain click on key 10 anchors there. The Shift press on 14
        // selects 10-14 and starts a drag, and the drag to 16 draws 5, 6, 7 over keys 14-16
        // without changing the range. Both presses count as snapshots, though the first left key
        // 10 at 0.
        for (const Step& step : c.steps) {
            if (step.kind == Step::Move)
                state.Move(step.hit, step.modifiers);
            else if (step.kind == Step::Press)
                EXPECT_TRUE(state.Press(step.hit, step.modifiers));
            else
                state.Release(step.hit, step.modifiers);
        }
        // Third case traced: the drag from key 30 at 0 to 34 at 40 writes 10 per key. Turning back
        // to 32 at 0 redraws from 34, giving 33 = 20 and 32 = 0, while 31 keeps 10. A plain drag
        // leaves the selection on the last key hit.
        std::map<int, int> offsets;
        for (int k = 0; k < 88; ++k)
            if (const int v = fresh.GetOffset(static_cast<unsigned>(k)))
                offsets[k] = v;
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(state.GetAnchorKey(), c.anchor);
        EXPECT_EQ(state.GetCursorKey(), c.cursor);
        // Hover follows the last move; a move at value -128 is no hit, so the last case ends with
        // hover -1.
        EXPECT_EQ(state.GetHoverKey(), c.hover);
        EXPECT_EQ(fresh.GetSnapshotCount(), c.snapshots);
        EXPECT_EQ(state.IsTimerRunning(CEdOffsetEditState::kSendTimerId), c.sendDue);
        // Presses off the plot still return true: Press returns false only when the edit is
        // refused, as the refusal test checks.
        EXPECT_FALSE(state.IsDragging());
        for (int k = 0; k < 88; ++k)
            ASSERT_EQ(state.GetDisplayValue(k), fresh.GetOffset(static_cast<unsigned>(k))) << k;
        // Firing the send stops the pending timer, so the next case starts with none due.
        FireSend();
    }
    // fresh goes out of scope after the loop, so the state is pointed back at the fixture's data.
    state.SetData(&data);
}

TEST_F(OffsetEditState, AGroupMovesTheKeysHeldAtThePressOnly)
{
    data.SetOffset(30, 100);
    data.SetOffset(40, -50);
    state.SetData(&data);
    // Keys 30 and 40 are held on the instrument (notes 51 and 61), so they form the group when the
    // press lands on key 60.
    state.OnDeviceNote(On(30 + 21));
    state.OnDeviceNote(On(40 + 21));

    state.Move(Hit(60, 0), kNone);
    ASSERT_TRUE(state.Press(Hit(60, 0), kNone));
    // The pointer rises from 0 to 20, so each group key moves by 20 from its value at the press:
    // 100 to 120 and -50 to -30. Keys under the pointer are not drawn.
    state.Move(Hit(62, 20), kNone);
    // While dragging, a group key's working value is the value under the pointer.
    EXPECT_EQ(state.GetWorkingValue(30), 20);
    EXPECT_EQ(Offsets(), (std::map<int, int>{{30, 120}, {40, -30}}));

    // A key played during the drag is selected but does not join the group.
    state.OnDeviceNote(On(21));
    // At value 30 the change is +30: key 30 would reach 130 and is clamped to 127, key 40 goes to
    // -20, and key 11 under the pointer stays 0.
    state.Move(Hit(11, 30), kNone);
    EXPECT_EQ(Offsets(), (std::map<int, int>{{30, 127}, {40, -20}}));
    EXPECT_FALSE(state.IsInGroup(0));
    state.Release(Hit(11, 30), kNone);

    // Release ends the group and keeps the played key 0 in the selection. It leaves one snapshot
    // for the whole drag, which a single Undo takes back.
    EXPECT_EQ(Selected(), (std::vector<int>{0, 30, 40}));
    EXPECT_EQ(state.GetWorkingValue(30), 127);
    EXPECT_EQ(state.GetWorkingValue(40), -20);
    EXPECT_FALSE(state.IsInGroup(30));
    EXPECT_EQ(data.GetSnapshotCount(), 1);
    state.Undo();
    EXPECT_EQ(Offsets(), (std::map<int, int>{{30, 100}, {40, -50}}));
}

// ---- Keys played on the instrument ---------------------------------------------------------

struct NoteCase
{
    const char* name;
    std::vector<std::uint32_t> notes; // kTick: one tick of the release timer
    std::vector<int> selected;
    std::vector<int> held;
    bool releaseTimerRunning;
};

// On and Off use only the low three bytes, so this value can never be a note; it marks one
// release-timer tick in a case's note list.
constexpr std::uint32_t kTick = 0xFFFFFFFFu;

TEST_F(OffsetEditState, PlayedKeysAndTheReleaseTicksGiveTheSelection)
{
    // Fourth case traced: notes 60 and 62 are keys 39 and 41, and they are the selection at the
    // first release. Key 43 then joins and all keys go up, and the fifth tick after the last
    // release restores 39 and 41. In the third case four ticks leave the selection empty with the
    // timer still running.
    const std::uint32_t T = kTick;
    // clang-format off
    const NoteCase cases[] = {
        {"a key played inside the release time stays the selection alone",
         {On(60), Off(60), On(62), T, T, T, T, T}, {41}, {41}, false},
        {"the release of a key never played keeps the selection",
         {Off(60), T, T, T, T, T}, {48}, {}, false},
        {"four ticks after the last release are not yet enough",
         {On(60), Off(60), T, T, T, T}, {}, {}, true},
        {"what comes back is the selection at the first release",
         {On(60), On(62), Off(60), On(64), Off(62), Off(64), T, T, T, T, T}, {39, 41}, {}, false},
        {"the lowest and highest keys make a chord too",
         {On(21), On(108)}, {0, 87}, {0, 87}, false},
    };
    // clang-format on
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.ResetSelection();
        // Five ticks let a release timer left by the previous case run out before this case's
        // notes.
        for (int tick = 0; tick < 5; ++tick)
            Tick();
        for (std::uint32_t note : c.notes) {
            if (note == kTick)
                Tick();
            else
                state.OnDeviceNote(note);
        }
        EXPECT_EQ(Selected(), c.selected);
        std::vector<int> held;
        for (int k = 0; k < 88; ++k)
            if (state.IsHeld(k))
                held.push_back(k);
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(state.IsTimerRunning(CEdOffsetEditState::kReleaseTimerId), c.releaseTimerRunning);
        // With no drag going on, a selected key's working value is its stored offset.
        for (int k : c.selected)
            EXPECT_EQ(state.GetWorkingValue(k), data.GetOffset(static_cast<unsigned>(k)));
    }
}

TEST_F(OffsetEditState, PlayedKeysReportTheKeysTheyChange)
{
    state.SelectAll();
    // Playing key 39 while all keys are selected makes 87 keys leave the selection and changes key
    // 39 too, so all 88 are reported.
    state.OnDeviceNote(On(60));
    // Every other key left the selection.
    EXPECT_EQ(lastKeys.size(), 88u);
    // Later notes report only the key they touch: On(64) is key 43, and Off(60) below is key 39.
    state.OnDeviceNote(On(64));
    EXPECT_EQ(lastKeys, std::vector<int>{43});
    state.OnDeviceNote(Off(60));
    EXPECT_EQ(lastKeys, std::vector<int>{39});
    state.OnDeviceNote(Off(64));
    for (int tick = 0; tick < 5; ++tick)
        Tick();
    // The selection that comes back.
    EXPECT_EQ(lastKeys, (std::vector<int>{39, 43}));
    lastKeys.clear();
    // A control-change message (status 0xB0) and note 20, one below the lowest key's note 21,
    // change no key and emit nothing.
    state.OnDeviceNote(0xB0u | (64u << 8) | (127u << 16));
    state.OnDeviceNote(On(20));
    EXPECT_TRUE(lastKeys.empty());
}

// ---- Undo and Redo offered -----------------------------------------------------------------

TEST_F(OffsetEditState, UndoAndRedoAreOfferedAsTheHistoryAllows)
{
    Arrows(Arrow::Up);
    Arrows(Arrow::Up);
    // Offers are recorded on change only, so two steps give a single "undo on".
    EXPECT_EQ(offers, std::vector<std::string>{"undo on"});
    state.Undo();
    EXPECT_EQ(offers, (std::vector<std::string>{"undo on", "redo on"}));
    state.Undo();
    EXPECT_EQ(offers.back(), "undo off");
    EXPECT_FALSE(state.IsUndoOffered());
    state.Redo();
    state.Redo();
    // The second Undo empties the history, the first Redo offers Undo again and the second Redo
    // uses up the redo steps.
    EXPECT_EQ(offers, (std::vector<std::string>{"undo on", "redo on", "undo off", "undo on", "redo off"}));

    // Another memory's data keeps what is offered; its own history decides the next Undo.
    CEdOffsetData other;
    // Switching data emits no offer change and leaves Undo offered, although the new data has no
    // history; an Undo then edits nothing.
    state.SetData(&other);
    EXPECT_EQ(offers.size(), 5u);
    EXPECT_TRUE(state.IsUndoOffered());
    state.Undo();
    EXPECT_TRUE(state.IsUndoOffered());
    EXPECT_EQ(other.GetOffset(48), 0);
}

// ---- Sending -------------------------------------------------------------------------------

struct SendCase
{
    const char* name;
    std::map<int, int> instrument; // what the instrument holds before
    std::function<void(CEdOffsetEditState&)> edit;
    std::vector<const char*> sent;
};

TEST_F(OffsetEditState, EditsSendTheChangedKeysWhenTheTimerFires)
{
    // clang-format off
    const SendCase cases[] = {
        {"ctrl+down on a range sends each key",
         {},
         [](CEdOffsetEditState& s) {
             // Shift+Right twice selects keys 48-50. Ctrl+Down then steps all three to the same
             // value, and each key gets its own message.
             s.StepArrow(Arrow::Right, kShift);
             s.StepArrow(Arrow::Right, kShift);
             s.EndArrowStep();
             s.StepArrow(Arrow::Down, kCtrl);
             s.EndArrowStep();
         },
         {"F0 40 7F 10 06 01 31 45 3F 76 F7", "F0 40 7F 10 06 01 31 46 3F 76 F7", "F0 40 7F 10 06 01 31 47 3F 76 F7"}},
        {"reset sends every key that was not 0, ascending",
         {{87, -3}, {0, 5}},
         [](CEdOffsetEditState& s) { s.Reset(); },
         {"F0 40 7F 10 06 01 31 15 40 00 F7", "F0 40 7F 10 06 01 31 6C 40 00 F7"}},
        {"undo sends the value before the edit",
         {{48, 7}},
         [](CEdOffsetEditState& s) {
             // SendChangedKeys sends the step at once, so only the Undo is left for the timer, and
             // it brings back 7.
             s.StepArrow(Arrow::Up, kNone);
             s.EndArrowStep();
             s.SendChangedKeys();
             s.Undo();
         },
         {"F0 40 7F 10 06 01 31 45 40 08 F7", "F0 40 7F 10 06 01 31 45 40 07 F7"}},
        {"a click that changes nothing sends nothing",
         {{10, -1}},
         [](CEdOffsetEditState& s) {
             // The press is on key 10 at its current value -1, so no key changes and none is due.
             s.Press(Hit(10, -1), kNone);
             s.Release(Hit(10, -1), kNone);
         },
         {}},
    };
    // clang-format on
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEdOffsetData memory;
        for (const auto& [key, value] : c.instrument)
            memory.SetOffset(static_cast<unsigned>(key), value);
        state.ResetSelection();
        state.SetData(&memory);
        device.recorder.sent.clear();
        c.edit(state);
        FireSend();
        std::vector<std::vector<std::uint8_t>> expected;
        for (const char* message : c.sent)
            expected.push_back(Hex(message));
        EXPECT_EQ(Sent(), expected);
        EXPECT_FALSE(state.IsTimerRunning(CEdOffsetEditState::kSendTimerId));
        // After the send, the record of what was sent matches the data for every key.
        for (int k = 0; k < 88; ++k)
            ASSERT_EQ(state.GetLastSent().GetOffset(static_cast<unsigned>(k)),
                      memory.GetOffset(static_cast<unsigned>(k)));
    }
    state.SetData(&data);
}

TEST_F(OffsetEditState, AKeyWhoseSendFailedGoesAgainOnlyWhenItChangesAgain)
{
    // The first FireSend hands over keys 48 and 49 in ascending order. With failAt 0, key 48's
    // message is the failing one, and it still appears in the record.
    device.recorder.failAt = 0;
    Arrows(Arrow::Up);            // key 48 to 1: this send fails
    Arrows(Arrow::Right, kShift); // 48 and 49
    Arrows(Arrow::Up);            // 48 to 2, 49 to 1
    FireSend();
    EXPECT_EQ(Sent(), (std::vector<std::vector<std::uint8_t>>{Hex("F0 40 7F 10 06 01 31 45 40 02 F7"),
                                                              Hex("F0 40 7F 10 06 01 31 46 40 01 F7")}));
    device.recorder.sent.clear();
    Arrows(Arrow::Right); // 49 alone, to 2: key 48 stays as the failed send left it
    Arrows(Arrow::Up);
    // Only key 49 goes out: key 48 has not changed since its failed send, so it is not retried.
    FireSend();
    EXPECT_EQ(Sent(), std::vector<std::vector<std::uint8_t>>{Hex("F0 40 7F 10 06 01 31 46 40 02 F7")});
}

// ---- The instrument refusing, or the data going while it is asked --------------------------

TEST_F(OffsetEditState, NoEditWithoutTheInstrumentOrWhenItsDataGoesWhileAsked)
{
    const std::vector<std::pair<const char*, std::function<bool(CEdOffsetEditState&)>>> edits = {
        {"press", [](CEdOffsetEditState& s) { return s.Press(Hit(10, 10), kNone); }},
        {"arrow up",
         [](CEdOffsetEditState& s) {
             s.StepArrow(Arrow::Up, kNone);
             return true;
         }},
        {"arrow left",
         [](CEdOffsetEditState& s) {
             s.StepArrow(Arrow::Left, kNone);
             return true;
         }},
        {"undo",
         [](CEdOffsetEditState& s) {
             s.Undo();
             return true;
         }},
        {"redo",
         [](CEdOffsetEditState& s) {
             s.Redo();
             return true;
         }},
        {"reset",
         [](CEdOffsetEditState& s) {
             s.Reset();
             return true;
         }},
    };
    // There are three refusals: no device, a device that is not ready, and a device whose ask
    // callback removes the state's data mid-ask.
    const std::vector<std::pair<const char*, std::function<void()>>> refusals = {
        {"no instrument", [this] { connected = false; }},
        {"not ready", [this] { device.ready = false; }},
        {"data taken away while asking", [this] { device.onAsk = [this] { state.SetData(nullptr); }; }},
    };
    for (const auto& [refusal, arrange] : refusals) {
        for (const auto& [name, edit] : edits) {
            SCOPED_TRACE(std::string(refusal) + ": " + name);
            // Each pass restores the data, an empty history, the default selection and a ready
            // instrument before arranging the refusal. SetData also replaces the nullptr the third
            // refusal leaves.
            data.SetOffset(40, 9);
            data.ClearHistory();
            state.ResetSelection();
            state.SetData(&data);
            connected = true;
            device.ready = true;
            device.onAsk = nullptr;
            arrange();
            if (std::string(name) == "press")
                EXPECT_FALSE(edit(state));
            else
                edit(state);
            // Release, EndArrowStep and FireSend close any gesture or pending send, so a
            // half-accepted edit would show in the checks below.
            state.Release(Hit(12, 12), kNone);
            state.EndArrowStep();
            FireSend();
            EXPECT_EQ(Offsets(), (std::map<int, int>{{40, 9}}));
            EXPECT_EQ(data.GetSnapshotCount(), 0);
            // The selection stays on key 48 even after Arrow Left: moving the cursor also needs
            // the instrument.
            EXPECT_EQ(Selected(), std::vector<int>{48});
            EXPECT_TRUE(device.recorder.sent.empty());
        }
    }
}

// Hovering and Ctrl+A ask nothing of the instrument.
TEST_F(OffsetEditState, HoverAndSelectAllWorkWithoutTheInstrument)
{
    connected = false;
    data.SetOffset(3, -8);
    state.SetData(&data);
    state.Move(Hit(3, 50), kNone);
    EXPECT_EQ(state.GetHoverKey(), 3);
    EXPECT_EQ(state.GetHoverValue(), 50);
    state.SelectAll();
    EXPECT_EQ(state.GetSelectedCount(), 88);
    EXPECT_EQ(state.GetWorkingValue(3), -8);
    EXPECT_EQ(state.GetSingleSelectedKey(), -1);
    // Neither hover nor select-all asks the instrument anything. With all 88 keys selected, no
    // single key is reported.
    EXPECT_EQ(device.asked, 0);
}

} // namespace
