// The curve editor window in a stand-in frame: what each edit does to the curve and sends.
#include "ByteHelpers.h"
#include "CurveEditTestFrame.h"
#include "CurvePoints.h"

#include "EdImgButton.h"
#include "EdImgText.h"
#include "EdNameEdit.h"
#include "EdTouchCurveMessages.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Points = std::map<int, int>;

// Literal bytes of the reset message, compared whole against what OnReset and OnLearn send.
// Because it is a literal and not built by the window's message code, a change in how that message
// is built fails these tests.
const std::vector<std::uint8_t> kResetMessage = Hex("F0 40 7F 10 06 01 39 F7");

// Builds the expected point message with the same EdMakeCurvePointMessage call the window uses, so
// tests compare bytes without spelling them out. The removal tests pass an out of -1 here, and
// oldIn is the IN the point had before the edit.
std::vector<std::uint8_t> PointMessage(int oldIn, int in, int out)
{
    return EdMakeCurvePointMessage(oldIn, in, out).bytes;
}

// Each test gets a fresh curve bound to the window owned by `frame`. Every edit lands in `curve`,
// and every message the window sends is collected in `frame.sent`.
class CurveEditWnd : public testing::Test
{
protected:
    // A curve that is only reset has just its two end points, (0,0) and (127,127), as the first
    // assertions of several tests show.
    void SetUp() override { w->SetData(&curve); }

    // Calling SetData again after replacing the inner points is needed because the window picks
    // its selection and drag origin when it is handed a curve. HandingACurveSelectsItsMiddlePoint
    // shows this.
    void Use(std::initializer_list<std::pair<int, int>> inner)
    {
        SetInnerPoints(curve, inner);
        w->SetData(&curve);
    }
    // Uses the window's own grid-to-pixel mapping, so clicks and drags land on exact grid cells
    // whatever the layout numbers are.
    QPoint At(int in, int out) const { return w->PixelOf(in, out); }
    // The tests read IsEnabledLook, the button's look, to see whether undo and redo are on offer.
    CEdImgButton* Undo() const { return w->GetButton(CEdTouchCurveEditWnd::IdUndo); }
    CEdImgButton* Redo() const { return w->GetButton(CEdTouchCurveEditWnd::IdRedo); }
    // The full 128-entry table, so the instrument's copy can be compared with it whole.
    std::array<int, 128> Table() const { return curve.Points(); }

    // Declared before `frame`, so members are destroyed in reverse order: the window goes first
    // and never points at a destroyed curve while it is torn down.
    CEdTouchCurveData curve;
    CurveEditTestFrame frame;
    // Initialised after `frame` in declaration order, so `frame.window` already exists when it is
    // copied here.
    CEdTouchCurveEditWnd* w = frame.window;
};

// Plot inset in the 640x480 window: 77 left, 48 + 18 = 66 top, 55 right, 33 bottom.
TEST_F(CurveEditWnd, LayoutFollowsTheToolbarOrderAndThePlotInset)
{
    const EdGraphRect plot = w->GetPlotRect();
    EXPECT_EQ(plot.left, 77);
    EXPECT_EQ(plot.top, 48 + 18);
    EXPECT_EQ(plot.right, 640 - 55);
    EXPECT_EQ(plot.bottom, 480 - 33);
    EXPECT_EQ(w->GetNameText()->geometry(), QRect(0, 0, 130, 30));
    // The rename button sits directly after the 130-pixel name field.
    EXPECT_EQ(w->GetButton(CEdTouchCurveEditWnd::IdRename)->geometry(), QRect(130, 0, 30, 30));
    // Right to left: back, three separators, reset, delete point, redo, undo, three separators, learn.
    const std::pair<CEdTouchCurveEditWnd::Control, int> rightToLeft[] = {
        {CEdTouchCurveEditWnd::IdBack, 610},        {CEdTouchCurveEditWnd::IdReset, 574},
        {CEdTouchCurveEditWnd::IdDeletePoint, 544}, {CEdTouchCurveEditWnd::IdRedo, 514},
        {CEdTouchCurveEditWnd::IdUndo, 484},        {CEdTouchCurveEditWnd::IdLearn, 448}};
    // Each button is 30x30 at the top edge. Back ends at the right border (640 - 30 = 610). Each
    // run of three separators takes 6 pixels: 610 - 30 - 6 = 574 for reset, and 484 - 30 - 6 = 448
    // for learn.
    for (const auto& [id, x] : rightToLeft)
        EXPECT_EQ(w->GetButton(id)->geometry(), QRect(x, 0, 30, 30)) << id;
    // 640 - 447 = 193.
    EXPECT_EQ(w->GetPositionPanelOrigin(), QPoint(640 - 447, 54));
    EXPECT_EQ(w->GetButton(CEdTouchCurveEditWnd::IdDeletePoint)->toolTip(), QStringLiteral("Delete Touch Curve point"));
    EXPECT_EQ(w->GetNameText()->toolTip(), QStringLiteral("Rename"));
}

// A null QString in the table means keep the default line. Only the undo text is replaced, and it
// reaches the undo button's tooltip too.
TEST_F(CurveEditWnd, ATextTableWithoutSomeLinesKeepsTheirDefaults)
{
    // Lines a short text table lacks come as null texts.
    QStringList texts(CEdTouchCurveEditWnd::TextCount, QString());
    texts[CEdTouchCurveEditWnd::TextUndo] = QStringLiteral("Zurück");
    w->SetTexts(texts);
    const QStringList defaults = CEdTouchCurveEditWnd::DefaultTexts();
    for (int i = 0; i < CEdTouchCurveEditWnd::TextCount; ++i) {
        if (i != CEdTouchCurveEditWnd::TextUndo) {
            EXPECT_EQ(w->GetTexts()[i], defaults[i]) << i;
        }
    }
    EXPECT_EQ(w->GetTexts()[CEdTouchCurveEditWnd::TextUndo], QStringLiteral("Zurück"));
    EXPECT_EQ(w->GetButton(CEdTouchCurveEditWnd::IdUndo)->toolTip(), QStringLiteral("Zurück"));
    EXPECT_EQ(w->GetButton(CEdTouchCurveEditWnd::IdDeletePoint)->toolTip(),
              defaults[CEdTouchCurveEditWnd::TextDeletePoint]);
    // The learn tooltip kept its default, so it is not empty.
    EXPECT_FALSE(w->GetButton(CEdTouchCurveEditWnd::IdLearn)->toolTip().isEmpty());
}

// (64,30) is far from both end points, so the click adds a point instead of selecting one. The add
// is one undo step, and nothing is left to redo.
TEST_F(CurveEditWnd, AClickBesideAllPointsAddsOneAndSendsIt)
{
    EXPECT_FALSE(Undo()->IsEnabledLook());
    Click(w, At(64, 30));
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].bytes, Hex("F0 40 7F 10 06 01 38 40 40 00 1E F7"));
    // Point edits ask to reconnect if sending fails.
    EXPECT_TRUE(frame.sent[0].reconnectOnError);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {64, 30}, {127, 127}}));
    EXPECT_EQ(w->GetSelected(), (EdGridPoint{64, 30}));
    EXPECT_TRUE(Undo()->IsEnabledLook());
    EXPECT_FALSE(Redo()->IsEnabledLook());
}

// While the mouse is held only the editor's display table moves: -1 marks the old IN as empty and
// 43 shows the dragged OUT. The curve and the instrument are untouched until release.
TEST_F(CurveEditWnd, DraggingAPointSidewaysSendsWhereItCameFrom)
{
    Use({{40, 50}});
    MoveTo(w, At(40, 50));
    Press(w, At(40, 50));
    MoveTo(w, At(43, 52), true);
    // While dragging only the display follows the mouse; the curve changes on release.
    EXPECT_EQ(w->PointEditor().DisplayTable()[40], -1);
    EXPECT_EQ(w->PointEditor().DisplayTable()[43], 52);
    EXPECT_EQ(curve.GetPoint(40), 50);
    EXPECT_TRUE(frame.sent.empty());
    // The last shown position (45,50) differs from the one seen mid-drag (43,52). Only the final
    // one is written, in one message that carries IN 40, where the point came from.
    MoveTo(w, At(45, 50), true);
    Release(w, At(45, 50));

    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].bytes[7], 0x28);
    EXPECT_EQ(frame.sent[0].bytes[8], 0x2D);
    EXPECT_EQ(frame.sent[0].bytes, PointMessage(40, 45, 50));
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {45, 50}, {127, 127}}));
    // After release the drag origin follows the point, so a next drag starts from (45,50).
    EXPECT_EQ(w->PointEditor().Origin(), (EdGridPoint{45, 50}));
}

// End points keep their IN whatever the mouse does and take only the OUT. For example, dragging
// (127,127) toward (100,90) leaves (127,90).
TEST_F(CurveEditWnd, EndPointsMoveOnlyVertically)
{
    struct Case
    {
        int fromIn, fromOut, toIn, toOut;
        Points expected;
    };
    const Case cases[] = {
        {127, 127, 100, 90, {{0, 0}, {127, 90}}},
        {127, 127, 127, 0, {{0, 0}, {127, 0}}},
        {0, 0, 30, 20, {{0, 20}, {127, 127}}},
        {0, 0, 0, 127, {{0, 127}, {127, 127}}},
    };
    for (const Case& c : cases) {
        curve.Reset();
        w->SetData(&curve);
        frame.sent.clear();
        // The middle step is halfway in IN at the target OUT. In the first case (127 + 100) / 2 =
        // 113, so the mouse passes (113,90).
        Drag(w, {At(c.fromIn, c.fromOut), At((c.fromIn + c.toIn) / 2, c.toOut), At(c.toIn, c.toOut)});
        EXPECT_EQ(CurvePoints(curve), c.expected) << c.fromIn << " to " << c.toIn;
        ASSERT_EQ(frame.sent.size(), 1u);
        // IN stays at fromIn on both sides of the message, because the end point never moves
        // sideways.
        EXPECT_EQ(frame.sent[0].bytes, PointMessage(c.fromIn, c.fromIn, c.toOut));
        EXPECT_EQ(w->GetSelected(), (EdGridPoint{c.fromIn, c.toOut}));
    }
}

// The release at (5,5) is outside the plot, so the point keeps the last grid position it was shown
// at, (60,70), and one message is sent.
TEST_F(CurveEditWnd, ADragReleasedOffTheGridLeavesThePointWhereItWasLastShown)
{
    Use({{40, 50}});
    Drag(w, {At(40, 50), At(60, 70), QPoint(5, 5)});
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {60, 70}, {127, 127}}));
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].bytes, PointMessage(40, 60, 70));
}

TEST_F(CurveEditWnd, DoubleClickRemovesInnerPointsButNeverAnEndPoint)
{
    Use({{64, 64}});
    DoubleClick(w, At(0, 0));
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {64, 64}, {127, 127}}));
    // The double click on an end point may still send messages, so each one is checked instead of
    // expecting none.
    for (const CEdSysExMessage& m : frame.sent)
        EXPECT_EQ(m.bytes[9], 0) << "a removal was sent";

    // The same gesture on an inner point removes it: the end point had its chance above.
    frame.sent.clear();
    // The point at 64 is removed and the selection drops to (0,0). The removal is compared with
    // the last message sent.
    DoubleClick(w, At(64, 64));
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {127, 127}}));
    ASSERT_FALSE(frame.sent.empty());
    EXPECT_EQ(frame.sent.back().bytes, Hex("F0 40 7F 10 06 01 38 40 40 01 7F F7"));
    // It was selected: the point below takes the selection.
    EXPECT_EQ(w->GetSelected(), (EdGridPoint{0, 0}));
    // Undo brings the removed point back with its old OUT.
    w->OnUndo();
    EXPECT_EQ(curve.GetPoint(64), 64);
}

// The second press on the unchanged point adds no snapshot, so undo does not step through empty
// changes. Each click still sends its message, which makes two in all.
TEST_F(CurveEditWnd, PressingTwiceWithoutAChangeRecordsOneSnapshot)
{
    Use({{64, 64}});
    Click(w, At(64, 64));
    const int snapshots = curve.GetSnapshotCount();
    Click(w, At(64, 64));
    EXPECT_EQ(curve.GetSnapshotCount(), snapshots);
    EXPECT_EQ(frame.sent.size(), 2u);
}

TEST_F(CurveEditWnd, DeleteModeRemovesClickedInnerPointsAndEndsWhenNoneIsLeft)
{
    Use({{30, 20}, {90, 100}});
    w->OnDeletePoint();
    EXPECT_TRUE(w->PointEditor().IsDeleteMode());
    EXPECT_TRUE(w->GetButton(CEdTouchCurveEditWnd::IdDeletePoint)->IsActive());

    // A click on an end point in delete mode removes nothing and sends nothing, but the window
    // still asked the frame whether the instrument is ready.
    Click(w, At(0, 0));
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_GT(frame.readyChecks, 0);

    // (31,21) is beside (30,20) and still hits it. The removal message has the same old and new IN
    // and an OUT of -1.
    Click(w, At(31, 21));
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].bytes, PointMessage(30, 30, -1));
    EXPECT_TRUE(w->PointEditor().IsDeleteMode());
    EXPECT_TRUE(Undo()->IsEnabledLook());

    // Removing the last inner point leaves nothing to delete, so delete mode ends and its button
    // goes inactive.
    Click(w, At(90, 100));
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {127, 127}}));
    EXPECT_FALSE(w->PointEditor().IsDeleteMode());
    EXPECT_FALSE(w->GetButton(CEdTouchCurveEditWnd::IdDeletePoint)->IsActive());

    // Each removal is its own undo step.
    w->OnUndo();
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {90, 100}, {127, 127}}));
}

TEST_F(CurveEditWnd, AHeldKeyIsOneUndoStepAndOneMessage)
{
    // Use selects the single inner point, (64,40).
    Use({{64, 40}});
    ASSERT_EQ(w->GetSelected(), (EdGridPoint{64, 40}));
    const int snapshots = curve.GetSnapshotCount();
    // 40 rising to 51 means this held press gives eleven one-step moves. They are gathered into
    // one snapshot and one message with the final value.
    KeyPress(w, Qt::Key_Up, Qt::NoModifier, 10);
    EXPECT_EQ(curve.GetPoint(64), 51);
    EXPECT_EQ(curve.GetSnapshotCount(), snapshots + 1);
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].bytes, PointMessage(64, 64, 51));

    // The held key was the only step, so after undoing it nothing is left to undo and redo becomes
    // available.
    w->OnUndo();
    EXPECT_EQ(curve.GetPoint(64), 40);
    EXPECT_FALSE(curve.CanUndo());
    EXPECT_FALSE(Undo()->IsEnabledLook());
    EXPECT_TRUE(Redo()->IsEnabledLook());
}

// A plain arrow moves one step and Ctrl moves ten. Inner points stay within IN 1..126 and OUT
// 0..127: 120 + 10 stops at 126, 5 - 10 stops at 1, OUT 120 + 10 stops at 127, and 5 - 10 stops at
// 0.
TEST_F(CurveEditWnd, ArrowStepsStopAtTheInnerRangeAndTheVelocityRange)
{
    struct Case
    {
        int in, out, key;
        Qt::KeyboardModifiers modifiers;
        EdGridPoint expected;
    };
    const Case cases[] = {
        {120, 90, Qt::Key_Right, Qt::ControlModifier, {126, 90}}, {120, 90, Qt::Key_Right, Qt::NoModifier, {121, 90}},
        {126, 90, Qt::Key_Right, Qt::NoModifier, {126, 90}},      {5, 90, Qt::Key_Left, Qt::ControlModifier, {1, 90}},
        {50, 90, Qt::Key_Left, Qt::ControlModifier, {40, 90}},    {50, 120, Qt::Key_Up, Qt::ControlModifier, {50, 127}},
        {50, 5, Qt::Key_Down, Qt::ControlModifier, {50, 0}},      {50, 5, Qt::Key_Down, Qt::NoModifier, {50, 4}},
    };
    for (const Case& c : cases) {
        Use({{c.in, c.out}});
        frame.sent.clear();
        KeyPress(w, c.key, c.modifiers);
        EXPECT_EQ(w->GetSelected(), c.expected) << c.in << " key " << c.key;
        EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {c.expected.in, c.expected.out}, {127, 127}})) << c.in;
        ASSERT_EQ(frame.sent.size(), 1u);
        // The message pairs the IN before the key press with the clamped position.
        EXPECT_EQ(frame.sent[0].bytes, PointMessage(c.in, c.expected.in, c.expected.out));
    }
}

// A reset curve selects (0,0). Ctrl+Right is ignored there, Ctrl+Up raises it to 10, Tab moves to
// (127,127), Left is ignored, and Down lowers it to 126.
TEST_F(CurveEditWnd, EndPointsTakeUpAndDownButNotLeftAndRight)
{
    // Two points: the first one is selected.
    ASSERT_EQ(w->GetSelected(), (EdGridPoint{0, 0}));
    KeyPress(w, Qt::Key_Right, Qt::ControlModifier);
    KeyPress(w, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 10}, {127, 127}}));
    KeyPress(w, Qt::Key_Tab);
    KeyPress(w, Qt::Key_Left);
    KeyPress(w, Qt::Key_Down);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 10}, {127, 126}}));
}

// Use selects 64, the middle of three inner points. Tab stops at 127 and Backtab at 0: the
// repeated targets in the table show there is no wrap-around.
TEST_F(CurveEditWnd, TabAndBacktabWalkThePointsWithoutChangingAnything)
{
    Use({{30, 20}, {64, 60}, {100, 110}});
    ASSERT_EQ(w->GetSelected().in, 64);
    const std::pair<int, int> steps[] = {{Qt::Key_Tab, 100},     {Qt::Key_Tab, 127},    {Qt::Key_Tab, 127},
                                         {Qt::Key_Backtab, 100}, {Qt::Key_Backtab, 64}, {Qt::Key_Backtab, 30},
                                         {Qt::Key_Backtab, 0},   {Qt::Key_Backtab, 0}};
    for (const auto& [key, in] : steps) {
        // Qt reports Backtab together with Shift, so the press carries that modifier.
        KeyPress(w, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(w->GetSelected(), (EdGridPoint{in, curve.GetPoint(in)}));
        EXPECT_EQ(w->PointEditor().Origin(), w->GetSelected());
    }
    // Walking changes only the selection, so nothing is sent and no snapshot is taken.
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(curve.GetSnapshotCount(), 0);
    EXPECT_FALSE(Undo()->IsEnabledLook());
}

// Enter adds a point at IN + 1 with the selected point's OUT and selects it. Shift+Enter adds one
// at IN - 1.
TEST_F(CurveEditWnd, EnterAddsANeighbourWithTheSameOut)
{
    Use({{64, 60}});
    KeyPress(w, Qt::Key_Return);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {64, 60}, {65, 60}, {127, 127}}));
    EXPECT_EQ(w->GetSelected(), (EdGridPoint{65, 60}));
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].bytes, PointMessage(65, 65, 60));

    // Left of 65 there is a point already.
    KeyPress(w, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(CurvePoints(curve).size(), 4u);
    // The selection goes back to 64, whose left neighbour 63 is free.
    KeyPress(w, Qt::Key_Backtab, Qt::ShiftModifier);
    KeyPress(w, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {63, 60}, {64, 60}, {65, 60}, {127, 127}}));
    EXPECT_EQ(frame.sent.back().bytes, PointMessage(63, 63, 60));
}

// Enter in delete mode removes the selected point and moves the selection to the point below it.
// Delete mode stays on while inner points remain.
TEST_F(CurveEditWnd, EnterInDeleteModeRemovesTheSelectedPoint)
{
    Use({{30, 20}, {64, 60}});
    ASSERT_EQ(w->GetSelected().in, 64);
    w->OnDeletePoint();
    KeyPress(w, Qt::Key_Return);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {30, 20}, {127, 127}}));
    EXPECT_EQ(w->GetSelected(), (EdGridPoint{30, 20}));
    EXPECT_TRUE(w->PointEditor().IsDeleteMode());
    ASSERT_FALSE(frame.sent.empty());
    EXPECT_EQ(frame.sent.front().bytes, PointMessage(64, 64, -1));
    // The message that removes 64 is sent once, not repeated by later messages.
    EXPECT_EQ(
        std::count_if(frame.sent.begin(), frame.sent.end(), [](const CEdSysExMessage& m) { return m.bytes[8] == 64; }),
        1);
    // The second Enter removes (30,20), the last inner point, which ends delete mode.
    KeyPress(w, Qt::Key_Return);
    EXPECT_FALSE(w->PointEditor().IsDeleteMode());
}

TEST_F(CurveEditWnd, HeldKeysThatPassOverPointsLeaveTheInstrumentWithTheCurveShown)
{
    // With two inner points the window selects the second one, 42, so Backtab moves to 40.
    Use({{40, 50}, {42, 70}});
    frame.PlugInstrument(curve.Points());
    KeyPress(w, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(w->GetSelected().in, 40);
    // 40 -> 41 -> 42 (the point there is overwritten) -> 43.
    KeyPress(w, Qt::Key_Right, Qt::NoModifier, 2);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {43, 50}, {127, 127}}));
    EXPECT_EQ(frame.InstrumentCurve(), Table());

    // Enter held adds a row of points; every one reaches the instrument.
    KeyPress(w, Qt::Key_Return, Qt::NoModifier, 3);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {43, 50}, {44, 50}, {45, 50}, {46, 50}, {47, 50}, {127, 127}}));
    EXPECT_EQ(frame.InstrumentCurve(), Table());
}

// The instrument starts with the curve's own table, so any mismatch after undo or redo comes from
// the messages sent.
TEST_F(CurveEditWnd, UndoAndRedoBringTheInstrumentsCurveBackExactly)
{
    Use({{20, 10}, {40, 50}, {64, 70}, {100, 115}});
    frame.PlugInstrument(curve.Points());
    const auto original = Table();

    Drag(w, {At(40, 50), At(44, 55), At(45, 60)});
    const auto dragged = Table();
    ASSERT_NE(dragged, original);
    EXPECT_EQ(frame.InstrumentCurve(), dragged);

    w->OnUndo();
    EXPECT_EQ(Table(), original);
    EXPECT_EQ(frame.InstrumentCurve(), original);
    w->OnRedo();
    EXPECT_EQ(Table(), dragged);
    EXPECT_EQ(frame.InstrumentCurve(), dragged);
    EXPECT_FALSE(Redo()->IsEnabledLook());

    // Several edits of every kind, undone to the start and redone to the end.
    KeyPress(w, Qt::Key_Down, Qt::ControlModifier, 2);
    DoubleClick(w, At(100, 115));
    Click(w, At(80, 20));
    w->OnReset();
    const auto last = Table();
    EXPECT_EQ(frame.InstrumentCurve(), last);
    // Undo is applied until the history is exhausted; the table and the instrument must then both
    // be back at the start.
    while (curve.CanUndo())
        w->OnUndo();
    EXPECT_EQ(Table(), original);
    EXPECT_EQ(frame.InstrumentCurve(), original);
    while (curve.CanRedo())
        w->OnRedo();
    EXPECT_EQ(Table(), last);
    EXPECT_EQ(frame.InstrumentCurve(), last);
}

// Reset sends its own message and selects (0,0).
TEST_F(CurveEditWnd, ResetSendsItsMessageAndCanBeUndone)
{
    Use({{40, 50}});
    w->OnReset();
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].bytes, kResetMessage);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {127, 127}}));
    EXPECT_EQ(w->GetSelected(), (EdGridPoint{0, 0}));
    EXPECT_TRUE(Undo()->IsEnabledLook());
    w->OnUndo();
    EXPECT_EQ(curve.GetPoint(40), 50);
    // Undoing a reset sends the point back as a point message with its IN of 40.
    EXPECT_EQ(frame.sent.back().bytes, PointMessage(40, 40, 50));
}

// With the instrument not ready each of the seven actions asks the frame and gives up. Nothing
// changes, nothing is sent, no learning starts, no name field opens and no snapshot is taken.
TEST_F(CurveEditWnd, NothingIsEditedWithoutAReadyInstrument)
{
    Use({{40, 50}});
    frame.ready = false;
    const auto before = Table();
    Click(w, At(64, 30));
    Drag(w, {At(40, 50), At(45, 60)});
    DoubleClick(w, At(40, 50));
    KeyPress(w, Qt::Key_Up);
    w->OnReset();
    w->OnLearn();
    w->OnF2();
    EXPECT_GE(frame.readyChecks, 7);
    EXPECT_EQ(Table(), before);
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_FALSE(w->IsLearning());
    EXPECT_EQ(w->GetNameEdit(), nullptr);
    EXPECT_EQ(curve.GetSnapshotCount(), 0);
}

TEST_F(CurveEditWnd, RenameSendsTheNameOnlyWhenItChanged)
{
    // The new name is handed over with SetData so the field opens on it.
    curve.SetName(QStringLiteral("Soft"));
    w->SetData(&curve);
    w->OnF2();
    CEdNameEdit* edit = w->GetNameEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Soft"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Soft"));
    // The field opens on the whole name selected and accepts up to 40 characters.
    EXPECT_EQ(edit->maxLength(), 40);
    // Typed, then typed back: the same text.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    // Events are processed before checking, so the field is found closed even if closing waits for
    // the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->GetNameEdit(), nullptr);
    // The text ended equal to the old name, so nothing is sent.
    EXPECT_TRUE(frame.sent.empty());

    w->OnF2();
    edit = w->GetNameEdit();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("Hard"));
    // Typing replaced the fully selected "Soft" with "Hard". Escape commits the name here; it does
    // not cancel it.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->GetNameEdit(), nullptr);
    EXPECT_EQ(curve.GetName(), QStringLiteral("Hard"));
    EXPECT_EQ(w->GetNameText()->text(), QStringLiteral("Hard"));
    ASSERT_EQ(frame.sent.size(), 1u);
    // The rename message is 129 bytes: the expected header, zeros after it and 0xF7 as the last
    // byte.
    std::vector<std::uint8_t> expected(129, 0);
    const auto head = Hex("F0 40 7F 10 06 01 3A 0C 48 00 00 61 00 00 72 00 00 64 00 00");
    std::copy(head.begin(), head.end(), expected.begin());
    expected.back() = 0xF7;
    EXPECT_EQ(frame.sent[0].bytes, expected);
}

TEST_F(CurveEditWnd, AClickElsewhereOrACommandClosesTheRename)
{
    // A click on the name opens the field over it.
    QTest::mouseClick(w->GetNameText(), Qt::LeftButton);
    ASSERT_NE(w->GetNameEdit(), nullptr);
    // The field covers the name text, inset 1 pixel at the top and left and 2 at the bottom and
    // right.
    EXPECT_EQ(w->GetNameEdit()->geometry(), w->GetNameText()->geometry().adjusted(1, 1, -2, -2));
    QTest::keyClicks(w->GetNameEdit(), QStringLiteral("Mine"));
    // A click elsewhere in the window commits the typed name.
    Click(w, QPoint(300, 20));
    EXPECT_EQ(w->GetNameEdit(), nullptr);
    EXPECT_EQ(curve.GetName(), QStringLiteral("Mine"));

    w->OnF2();
    QTest::keyClicks(w->GetNameEdit(), QStringLiteral("Other"));
    // A command closes the field and commits its text as well. The two renames account for both
    // messages, so entering delete mode sent none.
    w->OnDeletePoint();
    EXPECT_EQ(w->GetNameEdit(), nullptr);
    EXPECT_EQ(curve.GetName(), QStringLiteral("Other"));
    EXPECT_EQ(frame.sent.size(), 2u);
}

TEST_F(CurveEditWnd, BackShowsTheSelectionScreen)
{
    // Back asks the frame to show screen 0 once.
    w->OnClose();
    EXPECT_EQ(frame.shownScreens, std::vector<int>{0});
}

TEST_F(CurveEditWnd, HandingACurveSelectsItsMiddlePointAndShowsItsHistory)
{
    struct Case
    {
        std::initializer_list<std::pair<int, int>> inner;
        EdGridPoint expected;
    };
    // With n inner points the cases select inner point n / 2 in IN order, counting from 0 (1 →
    // first, 2 and 3 → second). An empty list selects (0,0).
    const Case cases[] = {
        {{}, {0, 0}},
        {{{64, 30}}, {64, 30}},
        {{{30, 10}, {60, 40}}, {60, 40}},
        {{{30, 10}, {60, 40}, {90, 80}}, {60, 40}},
    };
    for (const Case& c : cases) {
        SetInnerPoints(curve, c.inner);
        w->SetData(&curve);
        EXPECT_EQ(w->GetSelected(), c.expected);
        EXPECT_EQ(w->PointEditor().Origin(), c.expected);
    }

    // Handing over another curve ends delete mode. Undo and redo then follow that curve's own
    // history (one entry) and its name.
    w->OnDeletePoint();
    CEdTouchCurveData other;
    other.PushHistory();
    other.SetName(QStringLiteral("Other"));
    w->SetData(&other);
    EXPECT_FALSE(w->PointEditor().IsDeleteMode());
    EXPECT_TRUE(Undo()->IsEnabledLook());
    EXPECT_FALSE(Redo()->IsEnabledLook());
    EXPECT_EQ(w->GetNameText()->text(), QStringLiteral("Other"));
    // `curve` took no snapshots in this test, so undo is off again.
    w->SetData(&curve);
    EXPECT_FALSE(Undo()->IsEnabledLook());
}

TEST_F(CurveEditWnd, ContextMenuChecksLearningAndDeleteModeAndGreysUndoAndRedo)
{
    // Collects the menu texts, with "-" for separators, and the (enabled, checked) state of each
    // action, keyed by the command id in its data.
    auto states = [this] {
        std::unique_ptr<QMenu> menu = w->CreateContextMenu();
        std::map<int, std::pair<bool, bool>> byCommand; // enabled, checked
        QStringList texts;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                texts.append(QStringLiteral("-"));
                continue;
            }
            texts.append(a->text());
            byCommand[a->data().toInt()] = {a->isEnabled(), a->isChecked()};
        }
        return std::make_pair(texts, byCommand);
    };
    const auto [texts, fresh] = states();
    EXPECT_EQ(texts, (QStringList{"Learn Touch Curve\tSpace", "-", "Undo\tCtrl+Z", "Redo\tCtrl+Y",
                                  "Delete Touch Curve point\tDelete", "Reset\tF5", "-",
                                  "Back to Touch Curve selection\tBack"}));
    EXPECT_EQ(fresh.at(CEdTouchCurveEditWnd::CmdUndo), std::make_pair(false, false));
    EXPECT_EQ(fresh.at(CEdTouchCurveEditWnd::CmdRedo), std::make_pair(false, false));
    EXPECT_EQ(fresh.at(CEdTouchCurveEditWnd::CmdLearn), std::make_pair(true, false));
    EXPECT_EQ(fresh.at(CEdTouchCurveEditWnd::CmdDeletePoint), std::make_pair(true, false));

    // The click adds (64,30). CmdUndo removes it again (-1 means no point at IN 64), which makes
    // redo available, and CmdDeletePoint turns delete mode on.
    Click(w, At(64, 30));
    w->OnCommand(CEdTouchCurveEditWnd::CmdUndo);
    EXPECT_EQ(curve.GetPoint(64), -1);
    w->OnCommand(CEdTouchCurveEditWnd::CmdDeletePoint);
    const auto [unused, edited] = states();
    EXPECT_EQ(edited.at(CEdTouchCurveEditWnd::CmdUndo).first, false);
    EXPECT_EQ(edited.at(CEdTouchCurveEditWnd::CmdRedo).first, true);
    EXPECT_EQ(edited.at(CEdTouchCurveEditWnd::CmdDeletePoint).second, true);

    w->OnCommand(CEdTouchCurveEditWnd::CmdLearn);
    ASSERT_TRUE(w->IsLearning());
    EXPECT_EQ(states().second.at(CEdTouchCurveEditWnd::CmdLearn).second, true);
}

// ---- Learning --------------------------------------------------------------------------------

class CurveEditLearning : public CurveEditWnd
{
protected:
    // Every learning test starts from two inner points, with the instrument holding the same
    // table.
    void SetUp() override
    {
        Use({{30, 60}, {90, 100}});
        frame.PlugInstrument(curve.Points());
    }
    // Advances the clock before each note-on on note 60, so the timing between samples is set by
    // stepMs.
    void Play(int velocity, int stepMs = 100)
    {
        frame.now += stepMs;
        w->OnMidiNote(NoteMessage(0x90, 60, velocity));
    }
    // Ticks of the learning timer until it stops or `ms` have passed.
    void Tick(int ms)
    {
        // Each tick is 100 ms. The loop stops as soon as the learning timer stops, so ticks after
        // the end are never delivered.
        for (int t = 0; t < ms && w->IsTimerRunning(CEdTouchCurveEditWnd::kLearnTimerId); t += 100) {
            frame.now += 100;
            w->OnTimer(CEdTouchCurveEditWnd::kLearnTimerId);
        }
    }
};

TEST_F(CurveEditLearning, StartingResetsTheCurveAndWaitsForNotes)
{
    // Starting to learn resets the curve and sends the reset message. The silence timer waits for
    // the first note.
    w->OnLearn();
    EXPECT_TRUE(w->IsLearning());
    EXPECT_TRUE(w->GetButton(CEdTouchCurveEditWnd::IdLearn)->IsActive());
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].bytes, kResetMessage);
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {127, 127}}));
    EXPECT_FALSE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLearnTimerId));
    Play(50);
    EXPECT_TRUE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLearnTimerId));
}

TEST_F(CurveEditLearning, EndsAfterThreeSecondsOfSilenceAndWritesTheLearnedCurve)
{
    w->OnLearn();
    // Six note-ons, 100 ms apart. The learned curve below has a point at each played velocity, and
    // its selection (80,72) is inner point 6 / 2.
    for (int v : {20, 40, 60, 80, 100, 120})
        Play(v);
    // A release and a velocity-0 note-on neither count nor restart the silence.
    frame.now += 1000;
    w->OnMidiNote(NoteMessage(0x80, 60, 64));
    w->OnMidiNote(NoteMessage(0x90, 60, 0));
    EXPECT_EQ(w->GetLearnSession().Samples().size(), 6u);
    // The silence runs from the last counted note: 1000 + 1900 = 2900 ms is not yet three seconds.
    // The next 100 ms tick reaches 3000 ms and ends the learning.
    Tick(1900);
    EXPECT_TRUE(w->IsLearning());
    EXPECT_TRUE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLearnTimerId));
    Tick(100);
    EXPECT_FALSE(w->IsLearning());
    EXPECT_FALSE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLearnTimerId));
    EXPECT_FALSE(w->GetButton(CEdTouchCurveEditWnd::IdLearn)->IsActive());
    EXPECT_EQ(CurvePoints(curve),
              (Points{{0, 0}, {20, 18}, {40, 36}, {60, 54}, {80, 72}, {100, 92}, {120, 114}, {127, 127}}));
    EXPECT_EQ(frame.InstrumentCurve(), Table());
    EXPECT_EQ(w->GetSelected(), (EdGridPoint{80, 72}));
}

TEST_F(CurveEditLearning, EndsAtThe126thNote)
{
    w->OnLearn();
    // 125 notes at 20 ms steps keep learning going; the 126th note ends it at once, without
    // waiting for the silence.
    for (int i = 0; i < 125; ++i)
        Play(1 + i, 20);
    EXPECT_TRUE(w->IsLearning());
    Play(126, 20);
    EXPECT_FALSE(w->IsLearning());
    EXPECT_FALSE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLearnTimerId));
    const auto learned = Table();
    EXPECT_GT(CurvePoints(curve).size(), 2u);
    EXPECT_EQ(frame.InstrumentCurve(), learned);

    // Learning is over: a 127th note changes and sends nothing.
    const std::size_t sent = frame.sent.size();
    Play(127, 20);
    EXPECT_EQ(Table(), learned);
    EXPECT_EQ(frame.sent.size(), sent);

    // One undo brings back the curve from before the learning, in the instrument too.
    w->OnUndo();
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {30, 60}, {90, 100}, {127, 127}}));
    EXPECT_EQ(frame.InstrumentCurve(), Table());
}

TEST_F(CurveEditLearning, AnyOtherCommandAbortsAndKeepsTheStraightLine)
{
    w->OnLearn();
    Play(40);
    Play(80);
    // Any command other than learn ends learning without writing the learned curve. The straight
    // line from the reset stays, and the instrument already holds it.
    w->OnDeletePoint();
    EXPECT_FALSE(w->IsLearning());
    EXPECT_FALSE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLearnTimerId));
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {127, 127}}));
    EXPECT_EQ(frame.InstrumentCurve(), Table());

    // The learn command itself stops it too.
    w->OnLearn();
    Play(40);
    w->OnLearn();
    EXPECT_FALSE(w->IsLearning());
    EXPECT_EQ(CurvePoints(curve), (Points{{0, 0}, {127, 127}}));
}

// Switching curves ends learning and writes nothing to either curve.
TEST_F(CurveEditLearning, AnotherMemorysCurveEndsLearningWithoutSendingIt)
{
    w->OnLearn();
    Play(40);
    const std::size_t sent = frame.sent.size();
    CEdTouchCurveData other;
    SetInnerPoints(other, {{50, 20}});
    w->SetData(&other);
    EXPECT_FALSE(w->IsLearning());
    EXPECT_FALSE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLearnTimerId));
    EXPECT_EQ(frame.sent.size(), sent);
    EXPECT_EQ(CurvePoints(other), (Points{{0, 0}, {50, 20}, {127, 127}}));
    // `other` is destroyed at the end of the test body, so the window is handed `curve` again
    // before then.
    w->SetData(&curve);
}

// While the learning timer runs the note highlight does not start its own timer. It starts only
// once learning has ended.
TEST_F(CurveEditLearning, TheHighlightTimerRunsOnlyWhenTheLearningTimerDoesNot)
{
    w->OnLearn();
    Play(40);
    EXPECT_FALSE(w->IsTimerRunning(CEdTouchCurveEditWnd::kHighlightTimerId));
    for (int i = 1; i < 126; ++i)
        Play(40 + i % 80, 10);
    ASSERT_FALSE(w->IsLearning());
    // The last note's highlight runs out on its own timer.
    EXPECT_TRUE(w->IsTimerRunning(CEdTouchCurveEditWnd::kHighlightTimerId));
    // The loop gives up after 1000 ms, so a highlight timer that never stops fails the test
    // instead of spinning on.
    for (int t = 0; t < 1000 && w->IsTimerRunning(CEdTouchCurveEditWnd::kHighlightTimerId); t += 100) {
        frame.now += 100;
        w->OnTimer(CEdTouchCurveEditWnd::kHighlightTimerId);
    }
    EXPECT_FALSE(w->IsTimerRunning(CEdTouchCurveEditWnd::kHighlightTimerId));
}

} // namespace

namespace {

// The live view while not learning: what 200 notes show, where markers land on the shown curve,
// that it never sends, repaints on its own period, and Escape clears it.
TEST_F(CurveEditWnd, PlayedNotesShowOnTheCurveWithoutSendingAnythingAndEscapeClearsThem)
{
    // Received velocities are compared with the curve's OUT values. A flat run at 64 lets one
    // velocity match a whole range of INs.
    Use({{40, 64}, {90, 64}}); // a flat run at 64
    const auto before = Table();
    for (int i = 0; i < 200; ++i) {
        frame.now = 10 * i;
        // 50 notes at 127, 20 at 64, then 10 + i % 100 for i from 70 to 199. The last group never
        // reaches 127 (at most 109), so at127 is exactly 50.
        const int velocity = i < 50 ? 127 : i < 70 ? 64 : 10 + i % 100;
        w->OnMidiNote(NoteMessage(0x90, 60, velocity));
        w->OnMidiNote(NoteMessage(0x80, 60, 0));
    }
    const CEdVelocityView& view = w->VelocityView();
    EXPECT_EQ(view.Stats().count, 200);
    EXPECT_EQ(view.Stats().at127, 50);
    EXPECT_EQ(view.Stats().highest, 127);
    EXPECT_EQ(view.OutCounts()[64], 20 + 1) << "20 played at 64, and 10 + 154 % 100";
    // Notes outside learning start the live repaint timer.
    EXPECT_TRUE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLiveTimerId));
    const std::vector<CEdVelocityView::Marker> markers = view.LiveMarkers(frame.now);
    ASSERT_FALSE(markers.empty());
    EXPECT_EQ(Table(), before);
    EXPECT_TRUE(frame.sent.empty());

    w->OnMidiNote(NoteMessage(0x90, 60, 64));
    // A velocity of 64 is shown across the whole run where the curve gives 64, IN 40 to 90.
    EXPECT_EQ(view.LiveMarkers(frame.now).back().in, (EdInRange{40, 90}));

    frame.now += CEdVelocityView::kFadeMs;
    // Once every marker has faded the live timer stops on its next tick.
    w->OnTimer(CEdTouchCurveEditWnd::kLiveTimerId);
    EXPECT_FALSE(w->IsTimerRunning(CEdTouchCurveEditWnd::kLiveTimerId)) << "nothing left to fade";

    // Escape clears the live view without touching the instrument.
    KeyPress(w, Qt::Key_Escape);
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_TRUE(frame.sent.empty());
}

} // namespace
