/*
 * Drives the MIDI setting window through a fake main frame and checks the data object, the state
 * of its child widgets and the SysEx byte lists the frame recorded. Each fixture test builds a
 * frame that holds the window, gives the window a default data object, then shows and activates
 * the frame so focus and mouse moves behave as on screen. Widgets are found by object name and are
 * clicked, hovered or sent key events. Key events reach KeyDown and KeyUp directly, while keys
 * typed into the pedal editor go through Qt and posted events. The frame's ready flag and
 * readyChecks counter let a test take the instrument away and prove that the window asked before
 * changing anything. Parameterised suites run the pedal editor over tables of typed text and tab
 * moves, and the last tests check layout geometry and grabbed pixels.
 */
#include "EdMidiSettingWnd.h"
#include "ByteHelpers.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdImgText.h"
#include "EdMidiSettingData.h"
#include "EdOutputButton.h"
#include "EdPedalEdit.h"
#include "EdTextStatic.h"
#include "FakeFrameServices.h"
#include "RecordingSender.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The main frame as the window sees it: it answers EnsureDeviceReady as told and records what
// is sent. The window fills the frame's client area as the MIDI setting screen does.
class TestFrame : public FakeFrameServices
{
public:
    // The window is built with the frame as its parent and is given the frame's full rectangle, so
    // LayoutFollowsTheWidth works from a width of 595. Half of that, rounded down, is 297.
    TestFrame() : FakeFrameServices(2)
    {
        resize(595, 450);
        window = new CEdMidiSettingWnd(this);
        window->setGeometry(rect());
    }

    // Only DestroyingTheWindowCommitsTheOpenEditor deletes the window early, and it sets this
    // pointer back to null right after.
    CEdMidiSettingWnd* window = nullptr;
};

class MidiSettingWnd : public testing::Test
{
protected:
    // The data object starts at its defaults, and later tests rely on them: channel 0, left,
    // center and right pedal 67, 66 and 64, and Keyboard to MIDI OUT on.
    void SetUp() override
    {
        wnd = frame.window;
        wnd->SetData(&data);
        frame.show();
        // The frame must be the active window, or the editor's hasFocus checks and QTest key
        // clicks would not see focus.
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        // A move to where the pointer already is gets dropped, and the last test may have left it
        // at a point this one moves to: park it on the background, never twice at the same spot.
        static int park = 0;
        // park runs 1, 2, … 49, 0, so the pointer lands at x 200 to 249 on row 440, and two tests
        // in a row never use the same spot.
        park = (park + 1) % 50;
        QTest::mouseMove(wnd, QPoint(200 + park, 440));
    }

    template <typename T>
    T* Child(const char* name) const
    {
        // A missing child is reported with its name as a non-fatal failure and comes back as null.
        // Callers that must stop on it use ASSERT.
        T* child = wnd->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Buttons are numbered 1 to 16 while the data holds channels 0 to 15, so button n stands for
    // channel n - 1.
    CEdImgButton* ChannelButton(int number) const
    {
        return Child<CEdImgButton>(("channel" + std::to_string(number)).c_str());
    }
    // The name joins the two digits, so source 3 and destination 1 give "switch31". The five
    // switches used are 11, 21, 31, 12 and 22.
    CEdOutputButton* Switch(int source, int destination) const
    {
        return Child<CEdOutputButton>(("switch" + std::to_string(source) + std::to_string(destination)).c_str());
    }
    // Pedals are numbered 1 left, 2 center, 3 right, and the same numbers are used for the value
    // boxes and the arrows.
    CEdImgText* ValueBox(int pedal) const { return Child<CEdImgText>(("pedalValue" + std::to_string(pedal)).c_str()); }
    CEdImgButton* Arrow(int pedal, bool up) const
    {
        return Child<CEdImgButton>(((up ? "pedalUp" : "pedalDown") + std::to_string(pedal)).c_str());
    }
    // Returns null when no editor is open. EditorCount lets tests prove that at most one editor
    // ever exists.
    CEdPedalEdit* Editor() const { return wnd->findChild<CEdPedalEdit*>(); }
    int EditorCount() const { return static_cast<int>(wnd->findChildren<CEdPedalEdit*>().size()); }

    std::vector<Bytes> Sent() const
    {
        // Every recorded message must ask for a reconnect on error. Only the bytes are kept, so a
        // test can compare the list directly with Hex values.
        std::vector<Bytes> sent;
        for (const CEdSysExMessage& message : frame.sent) {
            EXPECT_TRUE(message.reconnectOnError);
            sent.push_back(message.bytes);
        }
        return sent;
    }
    void ClearSent() { frame.sent.clear(); }

    void Press(Qt::Key key, bool autoRepeat = false)
    {
        // The event goes straight to KeyDown and skips focus and Qt dispatch. autoRepeat lets a
        // test act out a key held down.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        wnd->KeyDown(&event);
    }
    void Release(Qt::Key key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        wnd->KeyUp(&event);
    }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // The point 5 pixels in from the left and bottom edges lies outside every child in the layout,
    // so the window itself receives the click.
    void ClickBackground() { QTest::mouseClick(wnd, Qt::LeftButton, {}, QPoint(5, wnd->height() - 5)); }
    // Keys typed into the editor reach the window as posted messages.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // ASSERT in a void helper only returns from the helper. The calling test carries on with
        // the failure recorded.
        ASSERT_NE(Editor(), nullptr);
        QTest::keyClick(Editor(), key, modifiers);
        QCoreApplication::sendPostedEvents(wnd);
    }
    void TypeText(const char* text)
    {
        ASSERT_NE(Editor(), nullptr);
        // No posted events are flushed here, so the text stays in the editor and nothing reaches
        // the window until Type is used.
        QTest::keyClicks(Editor(), QString::fromLatin1(text));
    }

    CEdMidiSettingData data;
    TestFrame frame;
    CEdMidiSettingWnd* wnd = nullptr;
};

// Gives the 1-based numbers of the active buttons. If only the tenth button is active, the result
// is {10}.
std::vector<int> ActiveChannels(const std::vector<CEdImgButton*>& buttons)
{
    std::vector<int> active;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->IsActive())
            active.push_back(static_cast<int>(i) + 1);
    return active;
}

// --- showing the data ---

TEST_F(MidiSettingWnd, ShowsTheSettingsItIsGiven)
{
    CEdMidiSettingData other;
    // Channel 9 is shown on button 10, as the ActiveChannels check below expects.
    other.SetChannel(9);
    other.SetLeftPedalCC(11);
    other.SetCenterPedalCC(0);
    other.SetRightPedalCC(127);
    // As the dump stores them: masked bits.
    other.SetKeyboardToMidiOut(0);
    // A stored 2 or 4 counts as on and 0 as off, as the switch checks below show.
    other.SetMidiInToMidiOut(2);
    other.SetPcToMidiOut(4);
    other.SetKeyboardToUsbMidiOut(0);
    other.SetMidiInToUsbMidiOut(2);
    wnd->SetData(&other);

    std::vector<CEdImgButton*> buttons;
    for (int n = 1; n <= 16; ++n)
        buttons.push_back(ChannelButton(n));
    EXPECT_EQ(ActiveChannels(buttons), std::vector<int>{10});
    EXPECT_EQ(ValueBox(1)->text(), "11");
    EXPECT_EQ(ValueBox(2)->text(), "0");
    EXPECT_EQ(ValueBox(3)->text(), "127");
    EXPECT_FALSE(Switch(1, 1)->IsActive());
    EXPECT_TRUE(Switch(2, 1)->IsActive());
    EXPECT_TRUE(Switch(3, 1)->IsActive());
    EXPECT_FALSE(Switch(1, 2)->IsActive());
    EXPECT_TRUE(Switch(2, 2)->IsActive());
    EXPECT_TRUE(Sent().empty());

    // A channel outside 0-15 marks no button.
    wnd->SelectChannelButton(16);
    EXPECT_TRUE(ActiveChannels(buttons).empty());
}

TEST_F(MidiSettingWnd, WithoutDataNothingChangesAndNothingIsSent)
{
    // With no data, every click and key below must leave the fixture's data at its defaults and
    // send nothing.
    wnd->SetData(nullptr);
    Click(ChannelButton(3));
    Click(Arrow(1, true));
    Click(Switch(1, 1));
    Click(ValueBox(2));
    Press(Qt::Key_Right);
    Release(Qt::Key_Right);
    EXPECT_EQ(EditorCount(), 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(data.GetChannel(), 0);
    EXPECT_EQ(data.GetLeftPedalCC(), 67);
    EXPECT_EQ(data.GetKeyboardToMidiOut(), 1);
}

// --- transmit channel ---

TEST_F(MidiSettingWnd, ChannelButtonSendsItsChannelAndIsTheOnlyOneChecked)
{
    struct Case
    {
        int button;
        const char* message;
    };
    // Each case clears the record first, so every click must send exactly one message and leave
    // only its own button active.
    for (const Case& c : {Case{16, "F0 40 7F 10 06 01 32 00 00 02 F7"}, Case{1, "F0 40 7F 10 06 01 32 01 00 00 F7"},
                          Case{7, "F0 40 7F 10 06 01 32 40 00 00 F7"}, Case{8, "F0 40 7F 10 06 01 32 00 01 00 F7"},
                          Case{14, "F0 40 7F 10 06 01 32 00 40 00 F7"}, Case{15, "F0 40 7F 10 06 01 32 00 00 01 F7"}}) {
        SCOPED_TRACE(c.button);
        ClearSent();
        Click(ChannelButton(c.button));
        EXPECT_EQ(data.GetChannel(), c.button - 1);
        EXPECT_EQ(Sent(), std::vector<Bytes>{Hex(c.message)});
        for (int n = 1; n <= 16; ++n)
            EXPECT_EQ(ChannelButton(n)->IsActive(), n == c.button) << n;
    }
}

TEST_F(MidiSettingWnd, LeftAndRightChangeTheChannelAndSendOnRelease)
{
    // Left from channel 0 wraps to 15. The press changes the channel and moves the check mark, but
    // only the release sends.
    Press(Qt::Key_Left);
    EXPECT_EQ(data.GetChannel(), 15);
    EXPECT_TRUE(ChannelButton(16)->IsActive());
    EXPECT_FALSE(ChannelButton(1)->IsActive());
    EXPECT_TRUE(Sent().empty());
    Release(Qt::Key_Left);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 32 00 00 02 F7")});

    // Held down: repeated presses step on, their repeated releases send nothing, the last sends.
    ClearSent();
    // Starting from 15, three presses step 15 to 0, then 1, then 2. The releases marked as
    // auto-repeat send nothing, and only the final real release sends channel 2.
    Press(Qt::Key_Right);
    Release(Qt::Key_Right, true);
    Press(Qt::Key_Right, true);
    Release(Qt::Key_Right, true);
    Press(Qt::Key_Right, true);
    EXPECT_EQ(data.GetChannel(), 2);
    EXPECT_TRUE(Sent().empty());
    Release(Qt::Key_Right);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 32 04 00 00 F7")});
    EXPECT_TRUE(ChannelButton(3)->IsActive());
}

// --- pedal steps ---

TEST_F(MidiSettingWnd, ArrowsStepThePedalWrappingAndSendIt)
{
    struct Case
    {
        int pedal;
        bool up;
        int from;
        int to;
        const char* message;
    };
    // The cases cover the wrap both ways, 127 up to 0 and 0 down to 127, plus ordinary steps on
    // the center pedal. All three pedals start at the same value so the test can prove that only
    // the clicked one moved.
    for (const Case& c : {Case{3, true, 127, 0, "F0 40 7F 10 06 01 33 40 00 F7"},
                          Case{1, false, 0, 127, "F0 40 7F 10 06 01 33 43 7F F7"},
                          Case{2, true, 66, 67, "F0 40 7F 10 06 01 33 42 43 F7"},
                          Case{2, false, 66, 65, "F0 40 7F 10 06 01 33 42 41 F7"}}) {
        SCOPED_TRACE(std::to_string(c.pedal) + (c.up ? " up" : " down"));
        data.SetLeftPedalCC(c.from);
        data.SetCenterPedalCC(c.from);
        data.SetRightPedalCC(c.from);
        // Setting the same object again refreshes the value boxes after the data was changed
        // behind the window's back.
        wnd->SetData(&data);
        ClearSent();
        Click(Arrow(c.pedal, c.up));
        const int values[] = {data.GetLeftPedalCC(), data.GetCenterPedalCC(), data.GetRightPedalCC()};
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(values[p - 1], p == c.pedal ? c.to : c.from) << "pedal " << p;
        EXPECT_EQ(ValueBox(c.pedal)->text(), QString::number(c.to));
        EXPECT_EQ(Sent(), std::vector<Bytes>{Hex(c.message)});
        // Stepping a pedal makes it the current pedal, which Enter later opens in the editor.
        EXPECT_EQ(wnd->State().GetCurrentPedal(), c.pedal);
    }
}

// --- routing switches ---

TEST_F(MidiSettingWnd, SwitchClickTogglesItAndSendsTheWholeSetting)
{
    struct Case
    {
        int source;
        int destination;
        const char* message;
    };
    // From the defaults: on, off, off, on, on.
    for (const Case& c : {Case{1, 1, "F0 40 7F 10 06 01 34 00 03 F7"}, Case{2, 1, "F0 40 7F 10 06 01 34 03 03 F7"},
                          Case{3, 1, "F0 40 7F 10 06 01 34 05 03 F7"}, Case{1, 2, "F0 40 7F 10 06 01 34 01 02 F7"},
                          Case{2, 2, "F0 40 7F 10 06 01 34 01 01 F7"}}) {
        SCOPED_TRACE(std::to_string(c.source) + "," + std::to_string(c.destination));
        // Reset and SetData put every switch back at its default, so each case toggles from a
        // known state.
        data.Reset();
        wnd->SetData(&data);
        ClearSent();
        CEdOutputButton* button = Switch(c.source, c.destination);
        const bool wasOn = button->IsActive();
        Click(button);
        EXPECT_EQ(Sent(), std::vector<Bytes>{Hex(c.message)});
        EXPECT_EQ(button->IsActive(), !wasOn);
        // After a click the switch keeps no highlight but becomes the keyboard cursor, as the
        // State checks show.
        EXPECT_FALSE(button->IsHighlighted());
        EXPECT_EQ(wnd->State().GetRoutingSource(), c.source);
        EXPECT_EQ(wnd->State().GetRoutingDestination(), c.destination);
    }
}

TEST_F(MidiSettingWnd, ASwitchStoredAsItsMaskedBitTurnsOffWithOneClick)
{
    // The switch is stored as 2, which counts as on. One click clears it to 0 and sends the same
    // bytes as toggling the default 1 in the previous test.
    data.SetMidiInToUsbMidiOut(2);
    wnd->SetData(&data);
    Click(Switch(2, 2));
    EXPECT_EQ(data.GetMidiInToUsbMidiOut(), 0);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 34 01 01 F7")});
}

TEST_F(MidiSettingWnd, UpAndDownWalkTheSwitchesAndSpaceTogglesTheOneUnderTheCursor)
{
    // Nothing under the cursor yet: Space has nothing to toggle.
    Release(Qt::Key_Space);
    EXPECT_TRUE(Sent().empty());

    // From no cursor, Down visits 11, 21, 31, 12 in that order, so four presses land on switch 12.
    for (int i = 0; i < 4; ++i)
        Press(Qt::Key_Down);
    EXPECT_EQ(wnd->State().GetRoutingSource(), 1);
    EXPECT_EQ(wnd->State().GetRoutingDestination(), 2);
    const std::pair<int, int> all[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}};
    for (const auto& [s, d] : all)
        EXPECT_EQ(Switch(s, d)->IsHighlighted(), s == 1 && d == 2) << s << "," << d;

    // Space acts on release and toggles Keyboard to USB MIDI OUT from 1 to 0.
    Release(Qt::Key_Space);
    EXPECT_EQ(data.GetKeyboardToUsbMidiOut(), 0);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 34 01 02 F7")});
    // The toggled switch loses its light but keeps the cursor: Space again turns it back on.
    EXPECT_FALSE(Switch(1, 2)->IsHighlighted());
    ClearSent();
    Release(Qt::Key_Space);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 34 01 03 F7")});

    // Down wraps from the last to the first, Up from the first to the last.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(wnd->State().GetRoutingSource(), 1);
    EXPECT_EQ(wnd->State().GetRoutingDestination(), 1);
    Press(Qt::Key_Up);
    EXPECT_EQ(wnd->State().GetRoutingSource(), 2);
    EXPECT_EQ(wnd->State().GetRoutingDestination(), 2);
    EXPECT_TRUE(Switch(2, 2)->IsHighlighted());
    EXPECT_FALSE(Switch(1, 1)->IsHighlighted());
}

TEST_F(MidiSettingWnd, UpFromNoCursorGoesToTheLastSwitch)
{
    Press(Qt::Key_Up);
    EXPECT_EQ(wnd->State().GetRoutingSource(), 2);
    EXPECT_EQ(wnd->State().GetRoutingDestination(), 2);
    EXPECT_TRUE(Switch(2, 2)->IsHighlighted());
}

TEST_F(MidiSettingWnd, SpaceTogglesTheSwitchUnderTheMouse)
{
    // One Down puts the cursor on switch 11, which is lit together with the hovered switch 31.
    Press(Qt::Key_Down); // cursor on Keyboard to MIDI OUT
    CEdOutputButton* hovered = Switch(3, 1);
    QTest::mouseMove(hovered, QPoint(11, 7));
    ASSERT_TRUE(hovered->IsHighlighted());
    // Both are lit; the search goes row by row and finds Keyboard to MIDI OUT first.
    Release(Qt::Key_Space);
    // The first Space clears Keyboard to MIDI OUT. As the earlier test showed, a toggled switch
    // loses its light, so the next Space finds the hovered switch.
    EXPECT_EQ(data.GetKeyboardToMidiOut(), 0);
    ClearSent();
    // Now only the hovered switch is lit.
    Release(Qt::Key_Space);
    EXPECT_EQ(data.GetPcToMidiOut(), 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 34 04 03 F7")});
}

TEST_F(MidiSettingWnd, AMouseMoveOverTheBackgroundTakesTheLightAndThenTheCursor)
{
    // Two Downs put the cursor on switch 21.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    ASSERT_TRUE(Switch(2, 1)->IsHighlighted());
    // The two points differ by two pixels so that the second move is not dropped. The first move
    // takes away the light only, and the second clears the cursor to 0, 0.
    QTest::mouseMove(wnd, QPoint(8, wnd->height() - 8));
    EXPECT_FALSE(Switch(2, 1)->IsHighlighted());
    EXPECT_EQ(wnd->State().GetRoutingSource(), 2);
    EXPECT_EQ(wnd->State().GetRoutingDestination(), 1);
    QTest::mouseMove(wnd, QPoint(6, wnd->height() - 6));
    EXPECT_EQ(wnd->State().GetRoutingSource(), 0);
    EXPECT_EQ(wnd->State().GetRoutingDestination(), 0);
    // A move over a switch is the switch's own: it lights up, the cursor stays cleared.
    QTest::mouseMove(Switch(1, 2), QPoint(5, 5));
    EXPECT_TRUE(Switch(1, 2)->IsHighlighted());
    EXPECT_EQ(wnd->State().GetRoutingSource(), 0);
}

TEST_F(MidiSettingWnd, NewDataClearsTheCursorAndItsLight)
{
    // SetData with the same object is enough to clear the cursor. Space afterwards finds nothing
    // and sends nothing.
    Press(Qt::Key_Down);
    wnd->SetData(&data);
    EXPECT_EQ(wnd->State().GetRoutingSource(), 0);
    EXPECT_FALSE(Switch(1, 1)->IsHighlighted());
    Release(Qt::Key_Space);
    EXPECT_TRUE(Sent().empty());
}

// --- the instrument not ready ---

TEST_F(MidiSettingWnd, NothingChangesWhileTheInstrumentIsNotReady)
{
    // Every action must call EnsureDeviceReady, so readyChecks rises, yet must change no data,
    // open no editor and send nothing.
    frame.ready = false;
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"channel button", [&] { Click(ChannelButton(5)); }},
        {"left key",
         [&] {
             Press(Qt::Key_Left);
             Release(Qt::Key_Left);
         }},
        {"up arrow", [&] { Click(Arrow(2, true)); }},
        {"down arrow", [&] { Click(Arrow(3, false)); }},
        {"switch", [&] { Click(Switch(3, 1)); }},
        {"value box", [&] { Click(ValueBox(1)); }},
        {"enter key", [&] { Press(Qt::Key_Return); }},
        {"space on the cursor",
         [&] {
             Press(Qt::Key_Down);
             Release(Qt::Key_Space);
         }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        const int asked = frame.readyChecks;
        action();
        EXPECT_GT(frame.readyChecks, asked) << "the change was never attempted";
        EXPECT_EQ(EditorCount(), 0);
    }
    EXPECT_TRUE(Sent().empty());
    CEdMidiSettingData defaults;
    EXPECT_EQ(data.GetChannel(), defaults.GetChannel());
    EXPECT_EQ(data.GetCenterPedalCC(), defaults.GetCenterPedalCC());
    EXPECT_EQ(data.GetRightPedalCC(), defaults.GetRightPedalCC());
    EXPECT_EQ(data.GetPcToMidiOut(), defaults.GetPcToMidiOut());
    EXPECT_EQ(data.GetKeyboardToMidiOut(), defaults.GetKeyboardToMidiOut());
    EXPECT_TRUE(ChannelButton(1)->IsActive());
    EXPECT_FALSE(ChannelButton(5)->IsActive());
    EXPECT_FALSE(Switch(3, 1)->IsActive());
}

TEST(MidiSettingWndAlone, WithoutAFrameNothingChanges)
{
    CEdMidiSettingData data;
    // A window built without a frame has nobody to ask whether the instrument is ready. The State
    // calls and EditLeftPedal go past the widgets, and still nothing may change.
    CEdMidiSettingWnd wnd;
    wnd.resize(595, 450);
    wnd.SetData(&data);
    wnd.State().ChangeChannel(4, true);
    wnd.State().StepPedalCC(1, true);
    wnd.State().ChangeOutput(1, 1, 0);
    wnd.EditLeftPedal();
    EXPECT_EQ(data.GetChannel(), 0);
    EXPECT_EQ(data.GetLeftPedalCC(), 67);
    EXPECT_EQ(data.GetKeyboardToMidiOut(), 1);
    EXPECT_FALSE(wnd.IsEditingPedal());
}

// --- the pedal editor ---

TEST_F(MidiSettingWnd, ValueBoxClickOpensTheEditorOverTheBox)
{
    // Opening sends nothing. The editor takes the box's text with all of it selected, takes focus,
    // and sits one pixel inside the box on every side.
    Click(ValueBox(2));
    ASSERT_EQ(EditorCount(), 1);
    CEdPedalEdit* editor = Editor();
    EXPECT_TRUE(wnd->IsEditingPedal());
    EXPECT_EQ(editor->text(), "66");
    EXPECT_EQ(editor->selectedText(), "66");
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->geometry(), ValueBox(2)->geometry().adjusted(1, 1, -1, -1));
    EXPECT_EQ(editor->font().pixelSize(), 13);
    EXPECT_EQ(wnd->State().GetCurrentPedal(), 2);
    EXPECT_TRUE(Sent().empty());
}

struct TypedCase
{
    const char* name;
    // Typed keys pass through the editor's own key filtering, character by character.
    const char* typed;  // keys typed over the selected value
    // setText skips that key filtering, so the text arrives whole and only the window's parsing
    // applies.
    const char* pasted; // or text put into the editor as a paste would
    Qt::Key closeKey;
    // The value expected in the data and the value box, always within 0 to 127.
    int stored;
};

// Lets googletest print a parameter by its name instead of raw bytes.
void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PedalEditorText : public MidiSettingWnd, public testing::WithParamInterface<TypedCase>
{};

TEST_P(PedalEditorText, StoresTheNumberLimitedAndSendsIt)
{
    const TypedCase& c = GetParam();
    Click(ValueBox(1));
    ASSERT_NE(Editor(), nullptr);
    // Typed "12a" and "-9" store 12 and 9, so letters and the minus sign never enter the editor.
    // Pasted text keeps its leading number: "12a" gives 12, while "-5" and "abc" give 0. Values
    // above 127, such as 200 or the huge paste, store 127.
    if (c.typed)
        TypeText(c.typed);
    else
        Editor()->setText(QString::fromLatin1(c.pasted));
    Type(c.closeKey);
    EXPECT_EQ(EditorCount(), 0);
    EXPECT_EQ(data.GetLeftPedalCC(), c.stored);
    EXPECT_EQ(ValueBox(1)->text(), QString::number(c.stored));
    Bytes expected = Hex("F0 40 7F 10 06 01 33 43 00 F7");
    // Only the byte at index 8 differs between cases, and it carries the stored value. For 200
    // typed, it becomes 127.
    expected[8] = static_cast<std::uint8_t>(c.stored);
    EXPECT_EQ(Sent(), std::vector<Bytes>{expected});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MidiSettingWnd, PedalEditorText, testing::Values(
    //        name                 typed    pasted                  close key        stored
    TypedCase{"enter_200",         "200",   nullptr,                Qt::Key_Return,  127},
    TypedCase{"keypad_enter",      "12",    nullptr,                Qt::Key_Enter,   12},
    TypedCase{"letters_not_typed", "12a",   nullptr,                Qt::Key_Return,  12},
    TypedCase{"escape_stores_too", "5",     nullptr,                Qt::Key_Escape,  5},
    TypedCase{"leading_zeros",     "007",   nullptr,                Qt::Key_Return,  7},
    TypedCase{"minus_typed",       "-9",    nullptr,                Qt::Key_Return,  9},
    TypedCase{"pasted_12a",        nullptr, "12a",                  Qt::Key_Return,  12},
    TypedCase{"pasted_negative",   nullptr, "-5",                   Qt::Key_Return,  0},
    TypedCase{"pasted_letters",    nullptr, "abc",                  Qt::Key_Return,  0},
    TypedCase{"pasted_huge",       nullptr, "99999999999999999999", Qt::Key_Return,  127}),
    [](const testing::TestParamInfo<TypedCase>& param) { return std::string(param.param.name); });
// clang-format on

struct MoveCase
{
    const char* name;
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class PedalEditorMove : public MidiSettingWnd, public testing::WithParamInterface<MoveCase>
{};

// Tab goes 1 to 2 to 3 and back to 1, and Backtab goes the other way. The move first stores 9 into
// the pedal that was left, which sends one message for it.
TEST_P(PedalEditorMove, ClosesThisEditorAndOpensTheNextPedals)
{
    const MoveCase& c = GetParam();
    Click(ValueBox(c.from));
    TypeText("9");
    Type(c.key, c.modifiers);
    ASSERT_EQ(EditorCount(), 1);
    EXPECT_EQ(wnd->State().GetCurrentPedal(), c.to);
    EXPECT_EQ(Editor()->geometry(), ValueBox(c.to)->geometry().adjusted(1, 1, -1, -1));
    EXPECT_TRUE(Editor()->hasFocus());
    EXPECT_EQ(ValueBox(c.from)->text(), "9");
    // The byte at index 7 for pedals 1, 2 and 3. These match the arrow test's messages for the
    // left, center and right pedal.
    const std::uint8_t ids[] = {0x43, 0x42, 0x40};
    Bytes expected = Hex("F0 40 7F 10 06 01 33 00 09 F7");
    expected[7] = ids[c.from - 1];
    EXPECT_EQ(Sent(), std::vector<Bytes>{expected});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MidiSettingWnd, PedalEditorMove, testing::Values(
    //       name                from key              modifiers          to
    MoveCase{"tab_left",         1,   Qt::Key_Tab,     Qt::NoModifier,    2},
    MoveCase{"tab_center",       2,   Qt::Key_Tab,     Qt::NoModifier,    3},
    MoveCase{"tab_right",        3,   Qt::Key_Tab,     Qt::NoModifier,    1},
    MoveCase{"backtab_left",     1,   Qt::Key_Backtab, Qt::ShiftModifier, 3},
    MoveCase{"backtab_center",   2,   Qt::Key_Backtab, Qt::ShiftModifier, 1},
    MoveCase{"backtab_right",    3,   Qt::Key_Backtab, Qt::ShiftModifier, 2}),
    [](const testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(MidiSettingWnd, AnEmptyEditorStaysOpenAndAlone)
{
    Click(ValueBox(1));
    // An empty editor has no number to store, so every attempt below must leave this one editor in
    // place, with focus, over the left box.
    Editor()->clear();
    const std::vector<std::pair<const char*, std::function<void()>>> attempts = {
        {"enter", [&] { Type(Qt::Key_Return); }},
        {"escape", [&] { Type(Qt::Key_Escape); }},
        {"tab", [&] { Type(Qt::Key_Tab); }},
        {"shift tab", [&] { Type(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"background click", [&] { ClickBackground(); }},
        {"other value box", [&] { Click(ValueBox(3)); }},
        {"enter key of the window", [&] { Press(Qt::Key_Return); }},
        {"close asked by the frame", [&] { EXPECT_FALSE(wnd->ClosePedalEditor()); }},
        {"open asked again", [&] { wnd->OpenPedalEditor(); }},
    };
    for (const auto& [name, attempt] : attempts) {
        SCOPED_TRACE(name);
        attempt();
        ASSERT_EQ(EditorCount(), 1);
        EXPECT_EQ(Editor()->geometry(), ValueBox(1)->geometry().adjusted(1, 1, -1, -1));
        EXPECT_TRUE(Editor()->hasFocus());
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(data.GetLeftPedalCC(), 67);
    // Once a digit is typed, Return closes the editor and stores 3.
    TypeText("3");
    Type(Qt::Key_Return);
    EXPECT_EQ(EditorCount(), 0);
    EXPECT_EQ(data.GetLeftPedalCC(), 3);
}

TEST_F(MidiSettingWnd, AnEditorThatCannotCloseKeepsItsOwnPedal)
{
    Click(ValueBox(1));
    // The empty editor cannot close, yet the right arrow still steps that pedal from 64 to 65. The
    // editor stays bound to the left pedal.
    Editor()->clear();
    // Stepping another pedal still happens; the open editor still belongs to the left pedal.
    Click(Arrow(3, true));
    EXPECT_EQ(data.GetRightPedalCC(), 65);
    ASSERT_EQ(EditorCount(), 1);
    ClearSent();
    // The arrow click took focus away from the editor, and TypeText needs focus to reach it.
    Editor()->setFocus();
    TypeText("21");
    Type(Qt::Key_Return);
    EXPECT_EQ(data.GetLeftPedalCC(), 21);
    EXPECT_EQ(data.GetRightPedalCC(), 65);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 33 43 15 F7")});
    // Closing the editor makes its pedal current again, even though the right pedal was stepped
    // last.
    EXPECT_EQ(wnd->State().GetCurrentPedal(), 1);
}

TEST_F(MidiSettingWnd, EditorWaitsForTheInstrumentAndTheFrameCommitsIt)
{
    Click(ValueBox(3));
    TypeText("88");
    // With the instrument not ready, Return keeps the editor open and neither stores nor sends.
    frame.ready = false;
    Type(Qt::Key_Return);
    EXPECT_TRUE(wnd->IsEditingPedal());
    EXPECT_EQ(data.GetRightPedalCC(), 64);
    EXPECT_TRUE(Sent().empty());
    // Leaving the screen commits an open editor.
    frame.ready = true;
    // ClosePedalEditor returns true once the value is stored. The earlier empty-editor test shows
    // it returns false while the editor must stay open.
    EXPECT_TRUE(wnd->ClosePedalEditor());
    EXPECT_FALSE(wnd->IsEditingPedal());
    EXPECT_EQ(data.GetRightPedalCC(), 88);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 33 40 58 F7")});
    // With no editor open there is nothing to commit and nothing to ask.
    const int asked = frame.readyChecks;
    EXPECT_TRUE(wnd->ClosePedalEditor());
    EXPECT_EQ(frame.readyChecks, asked);
}

TEST_F(MidiSettingWnd, ChangesElsewhereCommitTheOpenEditorFirst)
{
    // Each case reopens the left editor with 10 typed. The editor's message must come first; the
    // change's own message may follow it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"channel button", [&] { Click(ChannelButton(2)); }},
        {"arrow", [&] { Click(Arrow(2, true)); }},
        {"switch", [&] { Click(Switch(1, 1)); }},
        {"background click", [&] { ClickBackground(); }},
        {"resize", [&] { wnd->resize(wnd->width() - 1, wnd->height()); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        data.Reset();
        wnd->SetData(&data);
        Click(ValueBox(1));
        TypeText("10");
        ClearSent();
        change();
        EXPECT_EQ(EditorCount(), 0);
        EXPECT_EQ(data.GetLeftPedalCC(), 10);
        ASSERT_FALSE(Sent().empty());
        EXPECT_EQ(Sent().front(), Hex("F0 40 7F 10 06 01 33 43 0A F7"));
    }
}

TEST_F(MidiSettingWnd, KeysOfTheScreenWaitWhileTheEditorIsOpen)
{
    // While the editor is open, the screen's channel, cursor and Space keys do nothing at all.
    Click(ValueBox(1));
    Press(Qt::Key_Left);
    Release(Qt::Key_Left);
    Press(Qt::Key_Down);
    Release(Qt::Key_Space);
    EXPECT_EQ(data.GetChannel(), 0);
    EXPECT_EQ(wnd->State().GetRoutingSource(), 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(wnd->IsEditingPedal());
}

TEST_F(MidiSettingWnd, EnterOpensTheEditorOfThePedalLastStepped)
{
    // The down arrow takes the right pedal from 64 to 63. Return then opens the editor on pedal 3
    // showing 63, and opening sends nothing.
    Click(Arrow(3, false));
    ClearSent();
    Press(Qt::Key_Return);
    ASSERT_EQ(EditorCount(), 1);
    EXPECT_EQ(Editor()->text(), "63");
    EXPECT_EQ(Editor()->geometry(), ValueBox(3)->geometry().adjusted(1, 1, -1, -1));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MidiSettingWnd, AnotherMemorysDataDropsTheOpenEditorUnstored)
{
    Click(ValueBox(1));
    TypeText("5");
    // The same object again (a refresh) keeps what is being typed.
    wnd->SetData(&data);
    EXPECT_TRUE(wnd->IsEditingPedal());
    EXPECT_EQ(Editor()->text(), "5");

    CEdMidiSettingData other;
    other.SetLeftPedalCC(30);
    // A different object closes the editor without storing "5" into either object, and the boxes
    // show the new object's values.
    wnd->SetData(&other);
    EXPECT_FALSE(wnd->IsEditingPedal());
    EXPECT_EQ(other.GetLeftPedalCC(), 30);
    EXPECT_EQ(data.GetLeftPedalCC(), 67);
    EXPECT_EQ(ValueBox(1)->text(), "30");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MidiSettingWnd, DestroyingTheWindowCommitsTheOpenEditor)
{
    Click(ValueBox(2));
    TypeText("1");
    // The frame outlives the window, so the message sent while the window is destroyed is still
    // recorded.
    delete frame.window;
    frame.window = nullptr;
    EXPECT_EQ(data.GetCenterPedalCC(), 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Hex("F0 40 7F 10 06 01 33 42 01 F7")});
}

// --- texts, layout and look ---

TEST_F(MidiSettingWnd, TextsReachHeadersAndTips)
{
    // These strings are the window's own default texts, checked before any SetTexts call.
    EXPECT_EQ(Child<CEdTextStatic>("header2")->text(), "Pedal CC#");
    EXPECT_EQ(ChannelButton(16)->toolTip(), "Channel 16");
    EXPECT_EQ(ValueBox(3)->toolTip(), "Assigns a CC# to the right pedal");
    EXPECT_EQ(Arrow(1, false)->toolTip(), "CC# value down");
    EXPECT_EQ(Switch(3, 1)->toolTip(), "From PC to MIDI OUT");

    QStringList texts;
    // kTextCount entries named T0, T1, … make it easy to see which index feeds which header or
    // tip.
    for (int i = 0; i < CEdMidiSettingWnd::kTextCount; ++i)
        texts << QStringLiteral("T%1").arg(i);
    wnd->SetTexts(texts);
    EXPECT_EQ(wnd->GetTexts(), texts);
    EXPECT_EQ(Child<CEdTextStatic>("header1")->text(), "T0");
    // A header is resized to fit its new text.
    EXPECT_EQ(Child<CEdTextStatic>("header1")->size(), Child<CEdTextStatic>("header1")->CalcTextRect().size());
    // A channel tip is text 11, then a space, then the button number.
    EXPECT_EQ(ChannelButton(1)->toolTip(), "T11 1");
    EXPECT_EQ(ValueBox(1)->toolTip(), "T12");
    EXPECT_EQ(Arrow(2, true)->toolTip(), "T15");
    EXPECT_EQ(Switch(2, 2)->toolTip(), "T21");

    // A short list replaces only what it holds.
    wnd->SetTexts({QStringLiteral("Sendekanal")});
    EXPECT_EQ(wnd->GetTexts()[0], "Sendekanal");
    EXPECT_EQ(wnd->GetTexts()[1], "T1");
    EXPECT_EQ(wnd->GetTexts().size(), CEdMidiSettingWnd::kTextCount);
}

TEST_F(MidiSettingWnd, LayoutFollowsTheWidth)
{
    // c is half the width, 297 for 595, and the centered columns are placed from it.
    const int c = wnd->width() / 2;
    struct Case
    {
        const char* name;
        QRect expected;
    };
    const Case cases[] = {
        {"header1", QRect(25, 10, 0, 0)},
        {"header2", QRect(25, 110, 0, 0)},
        {"header3", QRect(25, 280, 0, 0)},
        {"rule1", QRect(25, 100, wnd->width() - 55, 2)},
        {"rule2", QRect(25, 270, wnd->width() - 55, 2)},
        {"channel1", QRect(c - 240, 50, 30, 30)},
        {"channel8", QRect(c - 30, 50, 30, 30)},
        {"channel9", QRect(c, 50, 30, 30)},
        {"channel16", QRect(c + 210, 50, 30, 30)},
        {"pedalPicture1", QRect(c - 150, 110, 80, 90)},
        {"pedalPicture2", QRect(c - 40, 110, 80, 90)},
        {"pedalPicture3", QRect(c + 70, 110, 80, 90)},
        {"pedalValue2", QRect(c - 37, 226, 51, 24)},
        {"pedalUp2", QRect(c + 15, 226, 24, 12)},
        {"pedalDown2", QRect(c + 15, 238, 24, 11)},
        {"midiOutPicture", QRect(35, 320, 75, 75)},
        {"switch11", QRect(110, 320, 167, 25)},
        {"switch21", QRect(110, 345, 167, 25)},
        {"switch31", QRect(110, 370, 167, 25)},
        {"usbMidiOutPicture", QRect(c, 320, 75, 75)},
        {"switch12", QRect(c + 75, 332, 167, 25)},
        {"switch22", QRect(c + 75, 357, 167, 25)},
    };
    for (const Case& cs : cases) {
        const QWidget* child = Child<QWidget>(cs.name);
        ASSERT_NE(child, nullptr);
        // An empty expected rectangle checks the position only, since headers size themselves to
        // their text.
        if (cs.expected.isEmpty())
            EXPECT_EQ(child->pos(), cs.expected.topLeft()) << cs.name;
        else
            EXPECT_EQ(child->geometry(), cs.expected) << cs.name;
    }
    // At a width of 700, c becomes 350, so channel 9 sits at 350 and the rule is 700 - 55 = 645
    // wide.
    wnd->resize(700, 450);
    EXPECT_EQ(ChannelButton(9)->x(), 350);
    EXPECT_EQ(Child<QWidget>("rule1")->width(), 645);
}

// Colour of one pixel of the window as it shows on screen.
QRgb PixelAt(const QImage& image, QPoint point)
{
    // Masks off alpha so the result compares with a plain 0xRRGGBB value.
    return image.pixel(point) & 0xFFFFFF;
}

TEST_F(MidiSettingWnd, DrawsItsGradientAndPedalLabels)
{
    const QImage shot = wnd->grab().toImage();
    // When the environment variable names a directory, the shot is also saved there for viewing.
    if (const QByteArray dir = qgetenv("TOVIN_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/midi-setting-window.png"));
    // The top and bottom rows sample the two ends of the background gradient.
    EXPECT_EQ(PixelAt(shot, QPoint(2, 0)), 0xEEEEEEu);
    EXPECT_EQ(PixelAt(shot, QPoint(2, shot.height() - 1)), 0xCDCDCDu);

    // A label sits in the 20-pixel band under each pedal picture; the band is plain gradient
    // without the texts.
    const QRect band = Child<QWidget>("pedalPicture2")->geometry().translated(0, 90);
    auto inked = [&](const QImage& image) {
        int count = 0;
        for (int y = band.top(); y < band.top() + 20; ++y)
            for (int x = band.left() - 15; x < band.right() + 15; ++x)
                if (qGray(image.pixel(x, y)) < 0x90)
                    ++count;
        return count;
    };
    EXPECT_GT(inked(shot), 20);
    QStringList texts = wnd->GetTexts();
    texts[4] = QStringLiteral(""); // empty, not missing: a missing entry keeps its default
    ASSERT_FALSE(texts[4].isNull());
    wnd->SetTexts(texts);
    // With label 4 set to an empty text, the band has no ink at all, so the ink counted above came
    // from that label.
    EXPECT_EQ(inked(wnd->grab().toImage()), 0);
}

TEST_F(MidiSettingWnd, EditorAndCursorAsTheyShow)
{
    // Two Downs put the cursor on switch 21, so it shows in the shot along with the editor.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Click(ValueBox(2));
    TypeText("12");
    const QImage shot = wnd->grab().toImage();
    if (const QByteArray dir = qgetenv("TOVIN_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/midi-setting-window-editing.png"));
    // A light field over the dark value box, which shows again once the number is stored.
    const QPoint inBox = ValueBox(2)->geometry().center() + QPoint(18, 0);
    EXPECT_GT(qGray(shot.pixel(inBox)), 0xC0);
    Type(Qt::Key_Return);
    EXPECT_LT(qGray(wnd->grab().toImage().pixel(inBox)), 0x80);
}

} // namespace
