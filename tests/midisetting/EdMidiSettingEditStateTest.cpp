// The MIDI setting screen's editing without a window: calls as the window makes them, the state,
// what it reports and the bytes it sends. The window's own part (buttons, the editor field,
// layout, texts) is EdMidiSettingWndTest's.
#include "EdMidiSettingEditState.h"
#include "ByteHelpers.h"
#include "EdMidiSettingData.h"
#include "RecordingDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using State = CEdMidiSettingEditState;

// Turns each hex string into its bytes, in order; an empty list gives an empty vector, which is
// how a case says nothing was sent.
std::vector<Bytes> HexList(const std::vector<const char*>& messages)
{
    std::vector<Bytes> bytes;
    for (const char* message : messages)
        bytes.push_back(Hex(message));
    return bytes;
}

// Value-initialised, so every index not listed stays false; Lit({1, 3}) lights switches 1 and 3
// only.
State::SwitchFlags Lit(std::initializer_list<int> indices)
{
    State::SwitchFlags lit{};
    for (int i : indices)
        lit[static_cast<std::size_t>(i)] = true;
    return lit;
}

// Every signal of the state is turned into one text entry in log, so a test can compare the whole
// sequence of reports, in order, with a list of strings.
class MidiSettingEditState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data is set before the signals are connected, so anything this first SetData reports
        // is not logged.
        state.SetData(&data);
        QObject::connect(&state, &State::dataChanged, [this] { Log("data"); });
        QObject::connect(&state, &State::channelChanged, [this](int c) { Log("channel " + std::to_string(c)); });
        QObject::connect(&state, &State::pedalChanged,
                         [this](int p, int v) { Log("pedal " + std::to_string(p) + " " + std::to_string(v)); });
        QObject::connect(&state, &State::switchChanged,
                         [this](int i, bool on) { Log("switch " + std::to_string(i) + (on ? " on" : " off")); });
        QObject::connect(&state, &State::switchLitChanged,
                         [this](int i, bool lit) { Log("lit " + std::to_string(i) + (lit ? " on" : " off")); });
        QObject::connect(&state, &State::cursorChanged, [this](int i) { Log("cursor " + std::to_string(i)); });
        QObject::connect(&state, &State::pedalEditorOpened, [this](int p, const QString& text) {
            Log("editor " + std::to_string(p) + " " + text.toStdString());
        });
        QObject::connect(&state, &State::pedalEditorClosed, [this] { Log("editor closed"); });
        QObject::connect(&state, &State::pedalEditorKept, [this] { Log("editor kept"); });
    }

    void Log(const std::string& entry) { log.push_back(entry); }
    // Each recorded message must ask for reconnection on error; the bytes are returned in the
    // order they were sent.
    std::vector<Bytes> Sent() const
    {
        std::vector<Bytes> sent;
        for (const CEdSysExMessage& m : device.recorder.sent) {
            EXPECT_TRUE(m.reconnectOnError);
            sent.push_back(m.bytes);
        }
        return sent;
    }
    // device.asked is not reset here: tests read it before a change and compare afterwards.
    void Clear()
    {
        device.recorder.sent.clear();
        log.clear();
    }
    // Opens the editor of pedal and leaves text in it.
    void Type(int pedal, const char* text)
    {
        state.EditPedal(pedal);
        ASSERT_EQ(state.GetEditorPedal(), pedal);
        state.SetPedalEditorText(QString::fromUtf8(text));
    }

    RecordingDevice device;
    bool connected = true;
    CEdMidiSettingData data;
    // Declared after device, connected and data, so those exist when state is built; the lambda
    // reads connected on every call, so a test can take the instrument away at any time by setting
    // it false.
    State state{[this]() -> IEdDeviceAccess* { return connected ? &device : nullptr; }};
    std::vector<std::string> log;
};

// ---- Channel -------------------------------------------------------------------------------

struct ChannelCase
{
    // from and channel are the stored zero-based values, so 15 is the channel shown as 16; asked
    // says whether the device was asked at all.
    const char* name;
    int from;
    std::function<void(State&)> change;
    int channel;
    bool asked;
    std::vector<const char*> sent;
};

// Traced: from 15, StepChannel(1) stores 0 and sends nothing until SendChannel; ChangeChannel with
// 16 or -1 leaves 3 stored and never asks the device.
TEST_F(MidiSettingEditState, ChannelChangesAndWhatTheySend)
{
    // clang-format off
    const ChannelCase cases[] = {
        {"right from 16 wraps to 1 and waits",   15, [](State& s) { s.StepChannel(1); },          0,  true,  {}},
        {"a step and its release send once",     8,  [](State& s) { s.StepChannel(1); s.SendChannel(); },
                                                                                                  9,  true,  {"F0 40 7F 10 06 01 32 00 04 00 F7"}},
        {"a chosen channel without sending",     0,  [](State& s) { s.ChangeChannel(5, false); }, 5,  true,  {}},
        {"channel 17 is none",                   3,  [](State& s) { s.ChangeChannel(16, true); }, 3,  false, {}},
        {"channel 0 below is none",              3,  [](State& s) { s.ChangeChannel(-1, true); }, 3,  false, {}},
    };
    // clang-format on
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        data.SetChannel(c.from);
        Clear();
        const int asked = device.asked;
        c.change(state);
        EXPECT_EQ(data.GetChannel(), c.channel);
        EXPECT_EQ(device.asked > asked, c.asked);
        EXPECT_EQ(Sent(), HexList(c.sent));
        // An unchanged channel must report nothing; a changed one reports exactly one entry with
        // the new value.
        const std::vector<std::string> reported =
            c.channel == c.from ? std::vector<std::string>{}
                                : std::vector<std::string>{"channel " + std::to_string(c.channel)};
        EXPECT_EQ(log, reported);
    }
}

// ---- The pedal editor ----------------------------------------------------------------------

struct EditorTextCase
{
    // closes is what ClosePedalEditor returns; stored is the left pedal's number afterwards.
    const char* text;
    bool closes;
    int stored;
};

// An empty text keeps the editor open and the default 67; "128" is capped at 127, while "-", a
// non-ASCII digit and a leading space all store 0, and "1 2" stores 1.
TEST_F(MidiSettingEditState, TheEditorsTextStoresANumberFrom0To127)
{
    // clang-format off
    const EditorTextCase cases[] = {
        {"",      false, 67},
        {"-",     true,  0},
        {"0",     true,  0},
        {"128",   true,  127},
        {"\u0663", true,  0},   // a digit, but not one of 0-9
        {" 7",    true,  0},
        {"1 2",   true,  1},
    };
    // clang-format on
    for (const EditorTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        data.Reset();
        Clear();
        Type(1, c.text);
        EXPECT_EQ(state.ClosePedalEditor(), c.closes);
        EXPECT_EQ(state.IsEditingPedal(), !c.closes);
        EXPECT_EQ(data.GetLeftPedalCC(), c.stored);
        // The expected message carries the stored number in byte 8, so for "128" that byte becomes
        // 127.
        Bytes expected = Hex("F0 40 7F 10 06 01 33 43 00 F7");
        expected[8] = static_cast<std::uint8_t>(c.stored);
        EXPECT_EQ(Sent(), c.closes ? std::vector<Bytes>{expected} : std::vector<Bytes>{});
        // Closing with "67" leaves no editor open for the next case, which matters after the empty
        // text, whose editor stayed open.
        state.SetPedalEditorText(QStringLiteral("67"));
        EXPECT_TRUE(state.ClosePedalEditor());
    }
}

// typed is the text left in the open editor of editorPedal before change runs; currentPedal is the
// pedal the state reports afterwards.
struct PendingCase
{
    const char* name;
    int editorPedal;
    const char* typed;
    std::function<void(State&)> change;
    std::vector<const char*> sent;
    bool editorStays;
    int currentPedal;
};

// The pending number is stored and sent before the change's own message; for "next pedal" the
// editor of pedal 3 stores 5 and opens again on pedal 1, since Tab wraps round.
TEST_F(MidiSettingEditState, AChangeElsewhereStoresTheTypedNumberFirst)
{
    // clang-format off
    const PendingCase cases[] = {
        {"pedal step", 1, "10", [](State& s) { s.StepPedalCC(3, true); },
         {"F0 40 7F 10 06 01 33 43 0A F7", "F0 40 7F 10 06 01 33 40 41 F7"}, false, 3},
        {"channel", 1, "10", [](State& s) { s.ChangeChannel(2, true); },
         {"F0 40 7F 10 06 01 33 43 0A F7", "F0 40 7F 10 06 01 32 04 00 00 F7"}, false, 1},
        {"switch", 1, "10", [](State& s) { s.ToggleSwitch(2); },
         {"F0 40 7F 10 06 01 33 43 0A F7", "F0 40 7F 10 06 01 34 05 03 F7"}, false, 1},
        {"next pedal", 3, "5", [](State& s) { s.EditNextPedal(); },
         {"F0 40 7F 10 06 01 33 40 05 F7"}, true, 1},
        {"an empty editor stays while another pedal steps", 2, "", [](State& s) { s.StepPedalCC(1, false); },
         {"F0 40 7F 10 06 01 33 43 42 F7"}, true, 1},
    };
    // clang-format on
    for (const PendingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes whatever the previous case left open; the test expects this to succeed even on
        // the first pass, before any editor was opened.
        state.SetPedalEditorText(QStringLiteral("0"));
        ASSERT_TRUE(state.ClosePedalEditor());
        // Reset comes after the close, so the 0 that the close stored does not carry into the
        // case.
        data.Reset();
        Type(c.editorPedal, c.typed);
        // Cleared after Type, so only what the change sends is compared.
        Clear();
        c.change(state);
        EXPECT_EQ(Sent(), HexList(c.sent));
        EXPECT_EQ(state.IsEditingPedal(), c.editorStays);
        EXPECT_EQ(state.GetCurrentPedal(), c.currentPedal);
    }
}

TEST_F(MidiSettingEditState, TabAndShiftTabWalkThePedalsRound)
{
    // Indexed by pedal minus one: from pedal 3, Tab goes to 1 and Shift+Tab to 2.
    const int next[] = {2, 3, 1};
    const int previous[] = {3, 1, 2};
    for (int pedal = 1; pedal <= 3; ++pedal) {
        Type(pedal, "9");
        state.EditNextPedal();
        EXPECT_EQ(state.GetEditorPedal(), next[pedal - 1]);
        state.EditPreviousPedal();
        EXPECT_EQ(state.GetEditorPedal(), pedal);
        // Coming back shows "9", the number stored when the editor left this pedal.
        EXPECT_EQ(state.GetPedalEditorText(), "9");
        state.EditPreviousPedal();
        EXPECT_EQ(state.GetEditorPedal(), previous[pedal - 1]);
        EXPECT_TRUE(state.ClosePedalEditor());
    }
    // Without an open editor they do nothing.
    Clear();
    state.EditNextPedal();
    state.EditPreviousPedal();
    EXPECT_FALSE(state.IsEditingPedal());
    EXPECT_TRUE(log.empty());
}

// ---- Routing switches ----------------------------------------------------------------------

struct SpaceCase
{
    const char* name;
    // Starting from no cursor, the first press puts the cursor on switch 0, so 4 presses reach
    // switch 3.
    int cursorSteps; // Down presses from no cursor; 0 for none
    State::SwitchFlags lit;
    int toggled; // switch index, -1 for none
    const char* sent;
};

// Lit switches win over the cursor, and rows win over index order: with 1 and 3 lit, switch 3 of
// the keyboard row is toggled; with 2 and 4 lit, switch 4 of the MIDI IN row.
TEST_F(MidiSettingEditState, SpaceTogglesTheFirstLitSwitchRowByRowElseTheCursors)
{
    // clang-format off
    const SpaceCase cases[] = {
        {"nothing lit, no cursor",           0, Lit({}),     -1, nullptr},
        {"nothing lit: the cursor's",        4, Lit({}),     3,  "F0 40 7F 10 06 01 34 01 02 F7"},
        {"a lit switch before the cursor's", 1, Lit({2}),    2,  "F0 40 7F 10 06 01 34 05 03 F7"},
        {"the keyboard row first",           0, Lit({1, 3}), 3,  "F0 40 7F 10 06 01 34 01 02 F7"},
        {"then the MIDI IN row",             0, Lit({2, 4}), 4,  "F0 40 7F 10 06 01 34 01 01 F7"},
    };
    // clang-format on
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        data.Reset();
        // Setting the data again takes the cursor away, so each case counts its presses from no
        // cursor.
        state.SetData(&data);
        for (int i = 0; i < c.cursorSteps; ++i)
            state.MoveCursor(1);
        Clear();
        state.ToggleLitOrCursor(c.lit);
        EXPECT_EQ(Sent(), c.sent ? HexList({c.sent}) : std::vector<Bytes>{});
        for (int i = 0; i < State::kSwitchCount; ++i) {
            // After Reset, switches 0, 3 and 4 are on and the others off.
            const bool defaultOn = i == 0 || i == 3 || i == 4;
            EXPECT_EQ(state.IsSwitchOn(i), i == c.toggled ? !defaultOn : defaultOn) << i;
        }
        if (c.toggled >= 0) {
            EXPECT_EQ(state.GetCursorIndex(), c.toggled);
            // The switch's own report comes before any light or cursor report.
            EXPECT_EQ(log.front(),
                      "switch " + std::to_string(c.toggled) + (state.IsSwitchOn(c.toggled) ? " on" : " off"));
        }
    }
}

struct BackgroundCase
{
    const char* name;
    int cursorSteps;
    State::SwitchFlags lit;
    int cursor;
    std::vector<std::string> reported;
};

// The first lit switch in index order becomes the cursor: Lit({3, 1}) darkens 1 and then 3 and
// moves the cursor to 1. A cursor already on the first lit switch (5 presses put it on 4) gives
// only the light report.
TEST_F(MidiSettingEditState, ThePointerOverTheBackgroundDarkensTheSwitchesAndKeepsTheFirstAsCursor)
{
    // clang-format off
    const BackgroundCase cases[] = {
        {"nothing lit takes the cursor away", 3, Lit({}),     -1, {"cursor -1"}},
        {"the first lit in list order",       0, Lit({3, 1}), 1,  {"lit 1 off", "lit 3 off", "cursor 1"}},
        {"the cursor's own light",            5, Lit({4}),    4,  {"lit 4 off"}},
        {"nothing at all",                    0, Lit({}),     -1, {}},
    };
    // clang-format on
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.SetData(&data);
        for (int i = 0; i < c.cursorSteps; ++i)
            state.MoveCursor(1);
        Clear();
        state.PointerOverBackground(c.lit);
        EXPECT_EQ(state.GetCursorIndex(), c.cursor);
        EXPECT_EQ(log, c.reported);
        EXPECT_TRUE(Sent().empty());
    }
}

// Outputs outside the pairs that have a switch, and indices outside 0 to 4, neither ask the device
// nor send; SwitchIndex and SwitchSource answer -1 and 0 for them.
TEST_F(MidiSettingEditState, SwitchesOutsideTheFiveAreNoneAndAskNothing)
{
    const int asked = device.asked;
    state.ChangeOutput(3, 2, 1);
    state.ChangeOutput(0, 0, 1);
    state.ChangeOutput(1, 3, 0);
    state.ToggleSwitch(5);
    state.ToggleSwitch(-1);
    state.ToggleLitOrCursor(Lit({}));
    EXPECT_EQ(device.asked, asked);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(state.GetCursorIndex(), -1);
    EXPECT_EQ(State::SwitchIndex(3, 2), -1);
    EXPECT_EQ(State::SwitchSource(7), 0);
    // A value stored as it comes still reads as on.
    state.ChangeOutput(2, 2, 7);
    EXPECT_EQ(data.GetMidiInToUsbMidiOut(), 7);
    EXPECT_TRUE(state.IsSwitchOn(4));
    EXPECT_EQ(Sent(), HexList({"F0 40 7F 10 06 01 34 01 03 F7"}));
}

// ---- What the state reports ----------------------------------------------------------------

TEST_F(MidiSettingEditState, EveryChangeIsReportedOnceInOrder)
{
    // Traced: ToggleSwitch(1) leaves the cursor on 1, so MoveCursor(1) darkens 1, lights 2 and
    // reports cursor 2. Typing 5 and pressing Tab stores it on pedal 1 and opens pedal 2, whose
    // empty editor blocks the move to pedal 3. Changing the data closes the editor and drops the
    // cursor to -1.
    Clear();
    state.ChangeChannel(3, true);
    state.StepPedalCC(2, true);
    state.ToggleSwitch(1);
    state.MoveCursor(1);
    state.EditPedal(1);
    state.SetPedalEditorText(QStringLiteral("5"));
    state.EditNextPedal();
    state.SetPedalEditorText(QString());
    state.EditPedal(3);
    CEdMidiSettingData other;
    state.SetData(&other);
    state.SetData(nullptr);
    state.MoveCursor(1);
    const std::vector<std::string> expected = {
        "channel 3",
        "pedal 2 67",
        "switch 1 on",
        "lit 1 off",
        "cursor 1",
        "lit 1 off",
        "lit 2 on",
        "cursor 2",
        "editor 1 67",
        "pedal 1 5",
        "editor closed",
        "editor 2 67",
        "editor kept", // an empty editor cannot close
        "editor closed",
        "data",
        "lit 2 off",
        "cursor -1",
        // Without data the cursor still walks, but nothing else is shown.
        "lit 0 on",
        "cursor 0",
    };
    EXPECT_EQ(log, expected);
    // Pedal 2 is the centre pedal: StepPedalCC(2, true) raised its default 66 to 67 in data, and
    // other was never touched.
    EXPECT_EQ(other.GetCenterPedalCC(), 66);
    EXPECT_EQ(data.GetCenterPedalCC(), 67);
}

// ---- The instrument refusing, or the data changing while it is asked ------------------------

TEST_F(MidiSettingEditState, NothingChangesWithoutTheInstrument)
{
    // Each way of refusing is tried against each of the four changes: a missing device, a device
    // that is not ready, and data removed during the ask.
    const std::vector<std::pair<const char*, std::function<void()>>> refusals = {
        {"no instrument", [this] { connected = false; }},
        {"not ready", [this] { device.ready = false; }},
        {"data taken away while asking", [this] { device.onAsk = [this] { state.SetData(nullptr); }; }},
    };
    const std::vector<std::pair<const char*, std::function<void(State&)>>> changes = {
        {"channel", [](State& s) { s.ChangeChannel(4, true); }},
        {"pedal step", [](State& s) { s.StepPedalCC(3, false); }},
        {"switch", [](State& s) { s.ToggleSwitch(0); }},
        {"editor", [](State& s) { s.EditPedal(2); }},
    };
    for (const auto& [refusal, arrange] : refusals) {
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(std::string(refusal) + ": " + name);
            connected = true;
            device.ready = true;
            device.onAsk = nullptr;
            data.Reset();
            state.SetData(&data);
            Clear();
            arrange();
            change(state);
            EXPECT_FALSE(state.IsEditingPedal());
            EXPECT_TRUE(Sent().empty());
            CEdMidiSettingData defaults;
            // Comparing the stored form against fresh defaults checks the whole of the data at
            // once, not only the field that was changed.
            EXPECT_EQ(data.Store(), defaults.Store());
        }
    }
}

// Closing still succeeds and the editor closes, but 99 is stored neither in the old data nor in
// the new data, and nothing is sent.
TEST_F(MidiSettingEditState, AnEditorWhoseMemoryChangesWhileAskedClosesUnstored)
{
    Type(1, "99");
    CEdMidiSettingData other;
    device.onAsk = [&] { state.SetData(&other); };
    EXPECT_TRUE(state.ClosePedalEditor());
    EXPECT_FALSE(state.IsEditingPedal());
    EXPECT_EQ(data.GetLeftPedalCC(), 67);
    EXPECT_EQ(other.GetLeftPedalCC(), 67);
    EXPECT_TRUE(Sent().empty());
}

} // namespace
