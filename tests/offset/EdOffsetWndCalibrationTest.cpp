// The offset window's calibration mode: its buttons, keys, clicks, texts and drawing. What the
// mode measures and sends is EdOffsetCalibrationTest's; the instrument's side EdCalibrationTest's.
#include "OffsetTestFrame.h"

#include "EdImgButton.h"
#include "EdKeyOffset.h"
#include "EdOffsetData.h"
#include "EdOffsetGraph.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class OffsetWndCalibration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame owns the window. Key 10 is set to 5 so tests can check that calibration leaves
        // stored offsets alone.
        frame = std::make_unique<OffsetTestFrame>();
        window = frame->window;
        data.SetOffset(10, 5);
        window->SetData(&data);
    }

    void Strike(int key, int velocity)
    {
        // The note number is the key plus 21; the note-off carries velocity 0.
        window->OnDeviceNote(NoteMessage(0x90, key + 21, velocity));
        window->OnDeviceNote(NoteMessage(0x80, key + 21, 0));
    }

    // Keys 10-20 three times at 70, key 15 nine softer.
    void PlaySome()
    {
        // 33 strikes over keys 10-20. Key 15 is struck 9 below the others, and this is what makes
        // its proposal +9 in the apply tests.
        for (int round = 0; round < 3; ++round)
            for (int key = 10; key <= 20; ++key)
                Strike(key, key == 15 ? 61 : 70);
    }

    // The grab is converted to RGB32 so the pixel reads below work on one known format.
    QImage Shot() const { return frame->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CEdOffsetData data;
    std::unique_ptr<OffsetTestFrame> frame;
    CEdOffsetWnd* window = nullptr;
};

TEST_F(OffsetWndCalibration, TheButtonTurnsTheModeOnAndOffAndTheToolbarFollows)
{
    // Something to undo, so the Undo button's offer shows before and after.
    KeyPress(window, Qt::Key_Up);
    ASSERT_TRUE(window->GetUndoButton()->IsEnabledLook());
    EXPECT_FALSE(window->GetApplyButton()->isVisibleTo(window));
    // The calibrate button is 30 by 30 at 124 pixels left of x 595; in the mode the apply button
    // appears 30 pixels further left.
    EXPECT_EQ(window->GetCalibrateButton()->geometry(), QRect(595 - 124, 0, 30, 30));

    window->GetCalibrateButton()->click();
    ASSERT_TRUE(window->IsCalibrating());
    // Starting the mode borrows the loan once, and ending it gives it back once.
    EXPECT_EQ(frame->loan.lends, 1);
    EXPECT_TRUE(window->GetCalibrateButton()->IsActive());
    EXPECT_TRUE(window->GetApplyButton()->isVisibleTo(window));
    EXPECT_EQ(window->GetApplyButton()->geometry(), QRect(595 - 154, 0, 30, 30));
    // While measuring, Undo, Redo and Reset look disabled. Afterwards Undo and Reset return, and
    // Redo stays off because nothing has been undone.
    EXPECT_FALSE(window->GetUndoButton()->IsEnabledLook());
    EXPECT_FALSE(window->GetRedoButton()->IsEnabledLook());
    EXPECT_FALSE(window->GetResetButton()->IsEnabledLook());

    window->GetCalibrateButton()->click();
    EXPECT_FALSE(window->IsCalibrating());
    EXPECT_EQ(frame->loan.givenBack, 1);
    EXPECT_FALSE(window->GetCalibrateButton()->IsActive());
    EXPECT_FALSE(window->GetApplyButton()->isVisibleTo(window));
    EXPECT_TRUE(window->GetUndoButton()->IsEnabledLook());
    EXPECT_FALSE(window->GetRedoButton()->IsEnabledLook());
    EXPECT_TRUE(window->GetResetButton()->IsEnabledLook());
}

TEST_F(OffsetWndCalibration, NoEditReachesTheOffsetsWhileMeasuring)
{
    window->OnCalibrate();
    PlaySome();
    // Messages from playing are cleared, so anything sent after this would come from the blocked
    // edits.
    frame->sent.clear();
    const struct
    {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"arrow up", [&] { KeyPress(window, Qt::Key_Up); }},
        {"Ctrl+A then down",
         [&] {
             KeyPress(window, Qt::Key_A, Qt::ControlModifier);
             KeyPress(window, Qt::Key_Down);
         }},
        {"a drag",
         [&] {
             Drag(window, {PointOf(*window, 30, 40), PointOf(*window, 34, 60)});
         }},
        {"undo, redo, reset",
         [&] {
             window->OnUndo();
             window->OnRedo();
             window->OnReset();
         }},
        {"the menu's commands",
         [&] {
             window->OnCommand(CEdOffsetWnd::CmdUndo);
             window->OnCommand(CEdOffsetWnd::CmdReset);
         }},
    };
    for (const auto& e : edits) {
        e.edit();
        // Firing the send timer directly would flush any edit that slipped through.
        window->State().OnTimer(CEdOffsetEditState::kSendTimerId);
        EXPECT_TRUE(window->IsCalibrating()) << e.what;
        EXPECT_EQ(data.GetOffset(10), 5) << e.what;
        // Key 30 is on the drag's path and must stay 0.
        EXPECT_EQ(data.GetOffset(30), 0) << e.what;
        EXPECT_FALSE(data.CanUndo()) << e.what;
        EXPECT_TRUE(frame->sent.empty()) << e.what;
    }
}

TEST_F(OffsetWndCalibration, EnterAppliesAndEscapeCancels)
{
    const struct
    {
        Qt::Key key;
        int offset15; // after the key
        bool undoable;
    } cases[] = {{Qt::Key_Return, 9, true}, {Qt::Key_Enter, 9, true}, {Qt::Key_Escape, 0, false}};
    for (const auto& c : cases) {
        // A new frame per case gives fresh data with no history and fresh loan counters.
        OffsetTestFrame host;
        CEdOffsetData offsets;
        host.window->SetData(&offsets);
        host.window->OnCalibrate();
        for (int round = 0; round < 3; ++round) {
            for (int key = 10; key <= 20; ++key) {
                host.window->OnDeviceNote(NoteMessage(0x90, key + 21, key == 15 ? 61 : 70));
                host.window->OnDeviceNote(NoteMessage(0x80, key + 21, 0));
            }
        }
        KeyPress(host.window, c.key);
        EXPECT_FALSE(host.window->IsCalibrating()) << c.key;
        EXPECT_EQ(offsets.GetOffset(15), c.offset15) << c.key;
        EXPECT_EQ(offsets.CanUndo(), c.undoable) << c.key;
        EXPECT_EQ(host.loan.givenBack, 1) << c.key;
    }
}

TEST_F(OffsetWndCalibration, ClicksChooseTheReferenceAndRightClicksIncludeAnUnevenKey)
{
    window->OnCalibrate();
    PlaySome();
    // Key 30, struck at 40, 70 and 100, is too uneven to be trusted.
    for (int velocity : {40, 70, 100})
        Strike(30, velocity);
    const CEdKeyCalibration& m = window->Calibration().Measurement();
    ASSERT_FALSE(m.Result(30)->trusted);

    const QPoint key15 = PointOf(*window, 15, 90);
    // A left click on key 15 makes it the reference. The preview then puts key 12, played at 70, 9
    // steps below it: -9.
    Press(window, key15);
    Release(window, key15);
    EXPECT_EQ(m.GetReferenceKey(), 15);
    EXPECT_EQ(window->Calibration().PreviewOffsets()[12], -9);

    // A right click on key 30 includes it despite its unevenness, although the pointer is at a
    // negative value.
    SendMouse(window, QEvent::MouseButtonPress, PointOf(*window, 30, -50), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(m.IsApplied(30));
    EXPECT_EQ(data.GetOffset(15), 0) << "clicks edit nothing";
    // A plain press on the reference key again clears it to -1.
    Press(window, key15);
    EXPECT_EQ(m.GetReferenceKey(), -1);
}

TEST_F(OffsetWndCalibration, TheTextsComeFromTheTableWithEnglishDefaults)
{
    EXPECT_EQ(window->GetCalibrateButton()->toolTip(), "Even out the keys by playing");
    EXPECT_EQ(window->GetApplyButton()->toolTip(), "Apply the proposed offsets");
    // The table has TextCount entries; entries left empty keep their English default, as the apply
    // button's tooltip shows.
    QStringList texts(CEdOffsetWnd::TextCount);
    texts[CEdOffsetWnd::TextCalibrate] = QStringLiteral("Tasten angleichen");
    texts[CEdOffsetWnd::TextCalibrationProgress] = QStringLiteral("%1 von %2 Tasten");
    window->SetTexts(texts);
    EXPECT_EQ(window->GetCalibrateButton()->toolTip(), "Tasten angleichen");
    EXPECT_EQ(window->GetApplyButton()->toolTip(), "Apply the proposed offsets");

    window->OnCalibrate();
    PlaySome();
    const EdCalibrationView view = window->GetCalibrationView();
    // 11 of the 88 keys have been played; these numbers fill %1 and %2.
    EXPECT_EQ(view.progress, "11 von 88 Tasten");
    EXPECT_EQ(view.prompt, "Play every key three times, evenly, at the same strength");
    EXPECT_TRUE(view.details.isEmpty());
    // What assistive technology hears: the progress and the key played last with its proposal.
    EXPECT_TRUE(window->GetValueText().contains("11 von 88 Tasten"));
    // The last key played is key 20, named F2; played at the common 70, its proposal is 0.
    EXPECT_TRUE(window->GetValueText().endsWith("Key F2, Offset 0"));
    // Two more strikes on key 40, at 40 and 100, bring the left-out and uneven counts into the
    // details.
    Strike(40, 40);
    Strike(40, 100);
    EXPECT_EQ(window->GetCalibrationView().details,
              "Odd strikes left out: 2, keys too uneven: 1 (right-click one to include it)");
}

TEST_F(OffsetWndCalibration, TheGraphShowsSamplesAsDotsAndTheProposalAsAGhostLine)
{
    window->OnCalibrate();
    PlaySome();
    Strike(40, 70); // one sample so far
    const QImage image = Shot();
    const CEdOffsetPlotGeometry plot = window->GetPlotGeometry();
    const auto columnX = [&](int key) { return static_cast<int>(plot.ColumnLeft(key) + plot.ColumnWidth() / 2); };
    // Dot rows count up from the plot's bottom: the first dot's middle is 6 pixels up and dots are
    // 5 pixels apart, so the third is 10 above the first.
    const int lowest = plot.Bounds().bottom() - 4 - 2; // the first dot's middle row
    const int third = lowest - 2 * 5;
    // Three white dots for a key played three times, one for key 40, none for key 60.
    EXPECT_GT(qGray(image.pixel(columnX(12), lowest)), 230);
    EXPECT_GT(qGray(image.pixel(columnX(12), third)), 230);
    EXPECT_GT(qGray(image.pixel(columnX(40), lowest)), 230);
    EXPECT_LT(qGray(image.pixel(columnX(40), third)), 120);
    EXPECT_LT(qGray(image.pixel(columnX(60), lowest)), 120);
    // Key 15 is to go 9 up: a white tick across its column there, none for key 60.
    const int tick = static_cast<int>(std::lround(plot.ZeroY() - 1.0f - 9.0f * plot.ValueStep())) - 1;
    EXPECT_GT(qGray(image.pixel(columnX(15), tick)), 220);
    EXPECT_LT(qGray(image.pixel(columnX(60), tick)), 160);
}

TEST_F(OffsetWndCalibration, OtherDataEndsTheModeFirst)
{
    window->OnCalibrate();
    CEdOffsetData other;
    // Different data ends the mode and gives the loan back.
    window->SetData(&other);
    EXPECT_FALSE(window->IsCalibrating());
    EXPECT_EQ(frame->loan.givenBack, 1);
    // The same data again (the screen shown anew) keeps it.
    window->OnCalibrate();
    // Handing over the same data again keeps measuring.
    window->SetData(&other);
    EXPECT_TRUE(window->IsCalibrating());
}

TEST_F(OffsetWndCalibration, WithoutALoanOrAReadyInstrumentTheModeDoesNotStart)
{
    // Without a loan, or with the instrument not ready, the mode stays off and nothing is
    // borrowed.
    frame->hasLoan = false;
    window->OnCalibrate();
    EXPECT_FALSE(window->IsCalibrating());
    frame->hasLoan = true;
    frame->ready = false;
    window->OnCalibrate();
    EXPECT_FALSE(window->IsCalibrating());
    EXPECT_FALSE(window->GetCalibrateButton()->IsActive());
    EXPECT_EQ(frame->loan.lends, 0);
}

} // namespace
