// The curve editor's point editing without a window: input in grid positions and keys, the
// resulting mode, curve and messages, and what is reported to the screen.
#include "EdCurvePointEditor.h"

#include "CurvePoints.h"
#include "EdDeviceAccess.h"
#include "EdTouchCurveMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Points = std::map<int, int>;
using Step = std::function<void(CEdCurvePointEditor&)>;

// The frame as the editor sees it: ready or not, and every message in order.
class FakeDevice : public IEdDeviceAccess
{
public:
    // Counts each readiness check and answers with `ready`, so setting `ready` to false makes the
    // device look unavailable.
    bool EnsureDeviceReady() override
    {
        ++readyChecks;
        return ready;
    }
    bool IsDeviceReady() const override { return ready; }
    bool IsDemoMode() const override { return false; }
    // Copies the bytes together with the reconnect flag and always reports success, so `sent`
    // holds every message in order for the cases to compare.
    bool SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError) override
    {
        sent.push_back({std::vector<std::uint8_t>(data, data + length), reconnectOnError});
        return true;
    }

    bool ready = true;
    int readyChecks = 0;
    std::vector<CEdSysExMessage> sent;
};

// Builds the message for the point that was at IN `oldIn` and is now at (in, out). The rows expect
// OUT -1 where a point is removed, e.g. Point(30, 30, -1).
CEdSysExMessage Point(int oldIn, int in, int out)
{
    return EdMakeCurvePointMessage(oldIn, in, out);
}

// Indexes both arrays by the enum values, so it relies on Move, Delete and None, Drag, Key,
// DragAndKey being numbered from 0 in that order. Comparing these strings makes failures print the
// mode as text.
std::string Name(EdPointEditState state)
{
    static const char* const tools[] = {"Move", "Delete"};
    static const char* const holds[] = {"None", "Drag", "Key", "DragAndKey"};
    return std::string(tools[static_cast<int>(state.tool)]) + "/" + holds[static_cast<int>(state.hold)];
}

class PointEditor : public testing::Test
{
protected:
    // A curve with the end points and `inner`, handed as the frame hands it.
    void Use(std::initializer_list<std::pair<int, int>> inner)
    {
        // Reset leaves only (0, 0) and (127, 127), so each row starts from the end points plus
        // `inner`. Clearing `sent` after SetCurve keeps earlier rows' messages out of the
        // comparison.
        curve.Reset();
        for (const auto& [in, out] : inner)
            curve.SetPoint(in, out);
        editor.SetCurve(&curve);
        device.sent.clear();
    }
    // Every signal as one line of `log`, in order.
    void Listen()
    {
        // Each signal becomes one line in `log`, so a test checks both the order of the reports
        // and how many there are.
        auto record = [this](std::string line) { log.push_back(std::move(line)); };
        QObject::connect(&editor, &CEdCurvePointEditor::stateChanged,
                         [record](EdPointEditState s) { record("state " + Name(s)); });
        QObject::connect(&editor, &CEdCurvePointEditor::selectionChanged, [record](EdGridPoint p) {
            record("selection " + std::to_string(p.in) + "," + std::to_string(p.out));
        });
        QObject::connect(&editor, &CEdCurvePointEditor::displayChanged, [record] { record("display"); });
        QObject::connect(&editor, &CEdCurvePointEditor::curveChanged, [record] { record("curve"); });
        QObject::connect(&editor, &CEdCurvePointEditor::historyChanged, [record](bool undo, bool redo) {
            record(std::string("history ") + (undo ? "1" : "0") + (redo ? "1" : "0"));
        });
    }
    void Key(EdPointKey key, bool control = false)
    {
        // A full press and release, for keys whose hold should not outlast the call.
        editor.KeyDown(key, control);
        editor.KeyUp(key);
    }

    FakeDevice device;
    // The editor asks for its device through the lambda below on each use. Setting `host` to
    // nullptr later therefore makes it see no device at all.
    IEdDeviceAccess* host = &device;
    CEdTouchCurveData curve;
    // Declared after `device`, `host` and `curve`, so everything the lambda reads exists before
    // the editor is built.
    CEdCurvePointEditor editor{[this] { return host; }};
    std::vector<std::string> log;
};

TEST(PointKeys, KeysOfTheKeyboardMapToWhatTheyDoToThePoints)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        EdPointKey expected;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, EdPointKey::Left},
        {Qt::Key_Right, Qt::ShiftModifier, EdPointKey::Right},
        {Qt::Key_Up, Qt::ControlModifier, EdPointKey::Up},
        {Qt::Key_Down, Qt::NoModifier, EdPointKey::Down},
        {Qt::Key_Return, Qt::NoModifier, EdPointKey::Enter},
        {Qt::Key_Enter, Qt::KeypadModifier, EdPointKey::Enter},
        {Qt::Key_Return, Qt::ShiftModifier, EdPointKey::ShiftEnter},
        {Qt::Key_Tab, Qt::NoModifier, EdPointKey::NextPoint},
        {Qt::Key_Tab, Qt::ShiftModifier, EdPointKey::PreviousPoint},
        {Qt::Key_Backtab, Qt::ShiftModifier, EdPointKey::PreviousPoint},
        {Qt::Key_Space, Qt::NoModifier, EdPointKey::Other},
        {Qt::Key_Delete, Qt::NoModifier, EdPointKey::Other},
    };
    // The same key can map differently by modifier: Return alone is Enter, with Shift it is
    // ShiftEnter. Tab with Shift and Backtab both map to PreviousPoint.
    for (const Case& c : cases)
        EXPECT_EQ(EdPointKeyOf(c.key, c.modifiers), c.expected) << c.key;
}

// Each row runs its steps on a curve with an inner point at (40, 50), or two for the delete
// cases, and ends in a mode, a curve and the messages sent.
TEST_F(PointEditor, InputSequencesEndInOneModeWithTheCurveAndMessagesTheyMake)
{
    using enum EdPointTool;
    using enum EdPointHold;
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        EdPointEditState state;
        Points points;
        std::vector<CEdSysExMessage> sent;
        bool twoInner = false;
    };
    // Each factory captures its position by value, so the returned Step can run after the
    // factory's arguments are gone.
    auto press = [](int in, int out) { return Step([=](CEdCurvePointEditor& e) { e.Press(EdGridPoint{in, out}); }); };
    auto move = [](int in, int out) { return Step([=](CEdCurvePointEditor& e) { e.Move(EdGridPoint{in, out}); }); };
    auto release = [](int in, int out) {
        return Step([=](CEdCurvePointEditor& e) { e.Release(EdGridPoint{in, out}); });
    };
    auto down = [](EdPointKey key) { return Step([=](CEdCurvePointEditor& e) { e.KeyDown(key, false); }); };
    auto up = [](EdPointKey key) { return Step([=](CEdCurvePointEditor& e) { e.KeyUp(key); }); };
    const Step toggleDelete = [](CEdCurvePointEditor& e) { e.ToggleDeleteMode(); };
    const Step finish = [](CEdCurvePointEditor& e) { e.FinishKeyEdit(); };

    // Rows with twoInner start from (30, 20) and (64, 60), and their first Enter acts on 64. In
    // the held-key drag row, Up lifts the dragged point from 60 to 61, and its release sends (45,
    // 45, 61) before the drag's release sends (45, 47, 62).
    const Case cases[] = {
        {"a press holds a drag", {press(40, 50), move(45, 60)}, {Move, Drag}, {{0, 0}, {40, 50}, {127, 127}}, {}},
        {"a release ends it",
         {press(40, 50), release(45, 60)},
         {Move, None},
         {{0, 0}, {45, 60}, {127, 127}},
         {Point(40, 45, 60)}},
        {"a key held during a drag sends at its release, the drag at its own",
         {press(40, 50), move(45, 60), down(EdPointKey::Up), up(EdPointKey::Up), release(47, 62)},
         {Move, None},
         {{0, 0}, {40, 50}, {47, 62}, {127, 127}},
         {Point(45, 45, 61), Point(45, 47, 62)}},
        {"a drag released while the key is still down leaves the key held",
         {press(40, 50), down(EdPointKey::Up), release(40, 52)},
         {Move, Key},
         {{0, 0}, {40, 52}, {127, 127}},
         {Point(40, 40, 52)}},
        {"delete mode entered during a drag drops the drag unsent",
         {press(40, 50), move(45, 60), toggleDelete, release(45, 60)},
         {Delete, None},
         {{0, 0}, {40, 50}, {127, 127}},
         {}},
        {"a command while a key is held sends the key's edit once",
         {down(EdPointKey::Down), down(EdPointKey::Down), finish, up(EdPointKey::Down)},
         {Move, None},
         {{0, 0}, {40, 48}, {127, 127}},
         {Point(40, 40, 48)}},
        {"Tab neither holds nor sends",
         {down(EdPointKey::NextPoint)},
         {Move, None},
         {{0, 0}, {40, 50}, {127, 127}},
         {}},
        {"Enter in delete mode removes the selected point at once and resends the next selection at release",
         {toggleDelete, down(EdPointKey::Enter), up(EdPointKey::Enter)},
         {Delete, None},
         {{0, 0}, {30, 20}, {127, 127}},
         {Point(64, 64, -1), Point(30, 30, 20)},
         true},
        {"removing the last inner point leaves delete mode, the key still held",
         {toggleDelete, down(EdPointKey::Enter), down(EdPointKey::Enter)},
         {Move, Key},
         {{0, 0}, {127, 127}},
         {Point(64, 64, -1), Point(30, 30, -1)},
         true},
        {"in delete mode a press removes the inner point hit and holds nothing",
         {toggleDelete, press(31, 21)},
         {Delete, None},
         {{0, 0}, {64, 60}, {127, 127}},
         {Point(30, 30, -1)},
         true},
    };
    // Outlives the loop: the editor still points at it when the next row hands its curve.
    CEdTouchCurveData other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row rebuilds the curve, so no point or history from an earlier row carries over.
        if (c.twoInner)
            Use({{30, 20}, {64, 60}});
        else
            Use({{40, 50}});
        for (const Step& step : c.steps)
            step(editor);
        // Modes are compared as text so a failure shows both names.
        EXPECT_EQ(Name(editor.State()), Name(c.state));
        EXPECT_EQ(CurvePoints(curve), c.points);
        EXPECT_EQ(device.sent, c.sent);
        // Whatever was held, the next curve starts with nothing held.
        editor.SetCurve(&other);
        EXPECT_EQ(Name(editor.State()), "Move/None");
    }
}

TEST_F(PointEditor, TabKeepsTheFocusOnceAndOnlyWhenTheSelectionMoved)
{
    // Before any key, the selection is the inner point at 40.
    Use({{40, 50}});
    ASSERT_EQ(editor.Selected().in, 40);
    editor.KeyDown(EdPointKey::NextPoint, false);
    EXPECT_EQ(editor.Selected().in, 127);
    // TakeTabStep answers true once per selection move made by Tab, then false until Tab moves it
    // again.
    EXPECT_TRUE(editor.TakeTabStep());
    EXPECT_FALSE(editor.TakeTabStep());

    // At the last point Tab moves nothing: the focus may leave the graph.
    editor.KeyDown(EdPointKey::NextPoint, false);
    // From 127 NextPoint finds no later point, so no step is recorded.
    EXPECT_FALSE(editor.TakeTabStep());

    // Any later key ends a step not yet taken.
    editor.KeyDown(EdPointKey::PreviousPoint, false);
    editor.KeyDown(EdPointKey::Other, false);
    EXPECT_FALSE(editor.TakeTabStep());
    // PreviousPoint moved the selection back to 40, but the Other key that followed cancelled the
    // step. Tab keys change no point, so nothing was sent and no snapshot was taken.
    EXPECT_EQ(editor.Selected().in, 40);
    EXPECT_TRUE(device.sent.empty());
    EXPECT_EQ(curve.GetSnapshotCount(), 0);
}

TEST_F(PointEditor, AHeldKeyOverAnotherCurveIsDroppedButOverTheSameCurveReachesTheInstrument)
{
    Use({{40, 50}});
    // Up is pressed and not released; the edit to 51 is applied but waits for the release to be
    // sent.
    editor.KeyDown(EdPointKey::Up, false);
    // The screen shown again hands the same curve: the key's edit is still to be sent.
    editor.SetCurve(&curve);
    EXPECT_TRUE(editor.State().IsKeyHeld());
    editor.KeyUp(EdPointKey::Up);
    EXPECT_EQ(device.sent, std::vector<CEdSysExMessage>{Point(40, 40, 51)});

    // Another memory's curve: the instrument shows that memory now, nothing is sent.
    device.sent.clear();
    editor.KeyDown(EdPointKey::Up, false);
    CEdTouchCurveData other;
    // The second Up has already raised the old curve's point to 52. Handing another curve drops
    // the held key, so that value stays in the data without being sent.
    editor.SetCurve(&other);
    editor.KeyUp(EdPointKey::Up);
    EXPECT_FALSE(editor.State().IsKeyHeld());
    EXPECT_TRUE(device.sent.empty());
    EXPECT_EQ(curve.GetPoint(40), 52);
}

TEST_F(PointEditor, WithoutADeviceNothingIsEditedButThePointerIsFollowed)
{
    Use({{40, 50}});
    // From here the editor's device lookup returns nullptr.
    host = nullptr;
    const std::vector<Step> edits = {
        [](CEdCurvePointEditor& e) {
            e.Press(EdGridPoint{64, 30});
        },
        [](CEdCurvePointEditor& e) {
            e.Release(EdGridPoint{64, 30});
        },
        [](CEdCurvePointEditor& e) {
            e.DoubleClick(EdGridPoint{40, 50});
        },
        [](CEdCurvePointEditor& e) { e.KeyDown(EdPointKey::Up, false); },
        [](CEdCurvePointEditor& e) { e.KeyUp(EdPointKey::Up); },
        [](CEdCurvePointEditor& e) { e.Reset(); },
        [](CEdCurvePointEditor& e) { e.Undo(); },
    };
    for (const Step& edit : edits)
        edit(editor);
    // With no device, every step is ignored: the curve, mode and history stay as Use left them and
    // nothing is sent.
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {40, 50}, {127, 127}}));
    EXPECT_EQ(Name(editor.State()), "Move/None");
    EXPECT_EQ(curve.GetSnapshotCount(), 0);
    EXPECT_TRUE(device.sent.empty());

    editor.Move(EdGridPoint{41, 51});
    // Hovering still works without a device: 41, 51 lies within two steps of the point at 40.
    EXPECT_EQ(editor.HoverIn(), 40);
    EXPECT_EQ(editor.Pointer(), (EdGridPoint{41, 51}));
}

TEST_F(PointEditor, TheHoverAndPointerFollowTheMouseExceptDuringADrag)
{
    Use({{40, 50}});
    struct Case
    {
        const char* name;
        Step step;
        int hoverIn;
        EdGridPoint pointer;
    };
    // The hover is -1 whenever no point is near or a drag is running. Leave or Move(nullopt)
    // without a drag clears the pointer to an empty grid point.
    const Case cases[] = {
        {"near a point",
         [](CEdCurvePointEditor& e) {
             e.Move(EdGridPoint{42, 48});
         },
         40,
         {42, 48}},
        {"off the bands", [](CEdCurvePointEditor& e) { e.Move(std::nullopt); }, -1, {}},
        {"near again",
         [](CEdCurvePointEditor& e) {
             e.Move(EdGridPoint{39, 50});
         },
         40,
         {39, 50}},
        {"out of the window", [](CEdCurvePointEditor& e) { e.Leave(); }, -1, {}},
        {"pressed on the point",
         [](CEdCurvePointEditor& e) {
             e.Press(EdGridPoint{40, 50});
         },
         -1,
         {40, 50}},
        // Dragging over another point does not hover it, and leaving keeps the drag's position.
        {"dragged near the end",
         [](CEdCurvePointEditor& e) {
             e.Move(EdGridPoint{126, 126});
         },
         -1,
         {126, 126}},
        {"dragged out of the window", [](CEdCurvePointEditor& e) { e.Leave(); }, -1, {126, 126}},
        {"dragged off the bands", [](CEdCurvePointEditor& e) { e.Move(std::nullopt); }, -1, {}},
    };
    for (const Case& c : cases) {
        c.step(editor);
        EXPECT_EQ(editor.HoverIn(), c.hoverIn) << c.name;
        EXPECT_EQ(editor.Pointer(), c.pointer) << c.name;
    }
}

// Two inner points, 40 and 90, so the hover, press and drag below act on 90 without touching 40.
TEST_F(PointEditor, EachCallReportsWhatChangedOnceWhenItReturns)
{
    Use({{40, 50}, {90, 100}});
    Listen();
    struct Case
    {
        const char* name;
        Step step;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"hover",
         [](CEdCurvePointEditor& e) {
             e.Move(EdGridPoint{90, 99});
         },
         {"display"}},
        {"the same hover again",
         [](CEdCurvePointEditor& e) {
             // A hover that lands on the same point as before reports nothing.
             e.Move(EdGridPoint{90, 99});
         },
         {}},
        {"press",
         [](CEdCurvePointEditor& e) {
             e.Press(EdGridPoint{90, 100});
         },
         {"state Move/Drag", "display"}},
        {"drag",
         [](CEdCurvePointEditor& e) {
             e.Move(EdGridPoint{92, 101});
         },
         {"selection 92,101", "display"}},
        {"release",
         [](CEdCurvePointEditor& e) {
             // Release commits the drag: history reports undo available and no redo (`10`), then
             // the mode, then the curve.
             e.Release(EdGridPoint{92, 101});
         },
         {"history 10", "state Move/None", "curve"}},
        {"delete mode", [](CEdCurvePointEditor& e) { e.ToggleDeleteMode(); }, {"state Delete/None"}},
        {"undo", [](CEdCurvePointEditor& e) { e.Undo(); }, {"history 01", "selection 90,100", "display", "curve"}},
    };
    for (const Case& c : cases) {
        log.clear();
        c.step(editor);
        EXPECT_EQ(log, c.reported) << c.name;
    }
}

// A key ends whatever else was going on first, and acts on the selection that leaves: the
// window's handler stops learning here, which selects the middle point again.
TEST_F(PointEditor, AKeyActsAfterItsStartingHandlerAndReportsOnce)
{
    Use({{30, 20}, {64, 60}, {100, 110}});
    // NextPoint from the middle point 64 selects 100, the point the handler will move away from.
    editor.KeyDown(EdPointKey::NextPoint, false);
    ASSERT_EQ(editor.Selected().in, 100);
    int handled = 0;
    // The handler runs before the key acts. Because it selects the middle point again, the Up edit
    // lands on 64.
    QObject::connect(&editor, &CEdCurvePointEditor::keyEditStarting, [&] {
        ++handled;
        editor.SelectMiddlePoint();
    });
    Listen();
    editor.KeyDown(EdPointKey::Up, false);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(curve.GetPoint(64), 61);
    EXPECT_EQ(curve.GetPoint(100), 110);
    // All signals are sent once, after the key has finished, and the selection reported is the one
    // the handler chose.
    EXPECT_EQ(log, (std::vector<std::string>{"history 10", "state Move/Key", "selection 64,61", "display", "curve"}));

    // A key that does nothing to the points does not ask the handler.
    editor.KeyDown(EdPointKey::Other, false);
    EXPECT_EQ(handled, 1);
}

} // namespace
