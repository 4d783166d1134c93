// Evening out the keyboard by playing, through the real main frame against the simulated
// instrument on in-process ports: keys that answer softer or louder are measured and evened,
// and every way out without Apply leaves the instrument holding exactly what it held.
#include "EdConnectDlg.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdImgButton.h"
#include "EdInitDlg.h"
#include "EdMainFrame.h"
#include "EdMenuWnd.h"
#include "EdMessageDlg.h"
#include "EdOffsetWnd.h"
#include "EdSkinResources.h"
#include "EdTouchCurveSelectWnd.h"
#include "LightBoxDlg.h"
#include "Qjx1VirtualInstrument.h"
#include "ScratchDocuments.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace {

// Where two memories of the instrument differ, in words; empty when they are alike.
std::string Differences(const Qjx1Memory& was, const Qjx1Memory& is)
{
    std::ostringstream out;
    if (was.curveName != is.curveName)
        out << "curve name; ";
    for (int in = 0; in < 128; ++in) {
        if (was.curve[in] != is.curve[in])
            out << "curve[" << in << "] " << was.curve[in] << " -> " << is.curve[in] << "; ";
    }
    for (int note = 0; note < 128; ++note) {
        if (was.offsets[note] != is.offsets[note])
            out << "offset " << note << " " << was.offsets[note] << " -> " << is.offsets[note] << "; ";
    }
    if (!(was == is) && out.str().empty())
        out << "settings";
    return out.str();
}

// Memory 1 of the simulated instrument: a shaped curve and voiced bass keys, so that what the
// calibration borrows and gives back is more than zeros and a straight line.
constexpr int kMemory = 1;

// The instrument, the editor's document and its frame, with the modal dialogs answered: the
// connect dialog is refused (and counted), the synchronisation runs on its own.
struct Rig
{
    Rig()
    {
        EdInitSkinResources();
        EXPECT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        CEdInitDlg::SetTickInterval(20);
        EdSetModalRunner([this](QDialog& dialog) {
            if (qobject_cast<CEdConnectDlg*>(&dialog)) {
                ++connectRuns;
                return int(QDialog::Rejected);
            }
            if (qobject_cast<CEdMessageDlg*>(&dialog))
                return int(QDialog::Accepted);
            if (qobject_cast<CEdInitDlg*>(&dialog))
                ++syncRuns;
            return dialog.exec();
        });
    }
    ~Rig()
    {
        frame.reset();
        EdSetModalRunner({});
        CEdInitDlg::SetTickInterval(0);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    // The frame, shown and synchronised, on memory 1's offset screen.
    void MakeFrame()
    {
        document.emplace();
        frame = std::make_unique<CMainFrame>(*document);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->DeviceLink().StartSynchronisation();
        ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
        frame->GetFooterWnd()->SelectMemory(kMemory, false);
        frame->GetMenuWnd()->ScreenButton(CEdMainFrame::Offset)->click();
        instrument.Device().WaitIdle();
        ASSERT_EQ(instrument.Device().GetState().currentMemory, kMemory);
        before = instrument.Device().GetState();
        curveEntries = frame->Windows().GetTouchCurveSelectWnd()->GetCount();
    }

    CEdOffsetWnd* Offsets() const { return frame->Windows().GetOffsetWnd(); }
    const CEdKeyCalibration& Measurement() const { return Offsets()->Calibration().Measurement(); }

    // A key as the platform delivers it to the window.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    }

    int SampleCount() const
    {
        int count = 0;
        for (int key = 0; key < 88; ++key)
            count += Measurement().GetSampleCount(key);
        return count;
    }

    // Strikes on the instrument, and the wait until the screen has every one of them.
    void Play(const std::vector<std::pair<int, int>>& strikes)
    {
        const int expected = SampleCount() + static_cast<int>(strikes.size());
        for (const auto& [note, strike] : strikes)
            instrument.Device().PlayNote(note, strike, 0);
        QTRY_COMPARE_WITH_TIMEOUT(SampleCount(), expected, 10000);
    }

    // The calibration on, as the player starts it, and the instrument playing raw.
    void StartAndPlayAFew()
    {
        Press(Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(Offsets()->IsCalibrating());
        instrument.Device().WaitIdle();
        const Qjx1Memory lent = instrument.Device().GetState().memories[kMemory];
        EXPECT_EQ(lent.curve, Qjx1Memory().curve) << "the straight line while measuring";
        EXPECT_EQ(lent.offsets, Qjx1Memory().offsets) << "offsets 0 while measuring";
        Play({{30, 70}, {31, 71}, {60, 69}, {60, 70}});
    }

    // Everything the instrument was sent has arrived.
    void Settle()
    {
        QCoreApplication::processEvents();
        instrument.Device().WaitIdle();
        QCoreApplication::processEvents();
    }

    ScratchDocuments documents;
    Qjx1VirtualInstrument instrument;
    std::optional<CEdDocument> document;
    std::unique_ptr<CMainFrame> frame;
    Qjx1State before;
    int curveEntries = 0;
    int connectRuns = 0;
    int syncRuns = 0;
};

class Calibration : public testing::Test, public Rig
{};

TEST_F(Calibration, FiveUnevenKeysAreEvenedAndOneUndoBringsTheOldOffsetsBack)
{
    const std::map<int, int> bias{{45, -15}, {52, -8}, {60, 6}, {67, 11}, {76, 20}};
    for (const auto& [note, delta] : bias)
        instrument.Device().SetKeyBias(note, delta);
    MakeFrame();
    Press(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(Offsets()->IsCalibrating());

    // Every key from F2 up three times at one strength, a little unevenly as hands are, with one
    // strike far too hard. The voiced bass keys below are not played.
    std::mt19937 random(30);
    std::uniform_int_distribution<int> jitter(-1, 1);
    std::vector<std::pair<int, int>> strikes;
    for (int round = 0; round < 3; ++round) {
        for (int note = 41; note <= 108; ++note)
            strikes.emplace_back(note, 80 + jitter(random));
    }
    strikes[68 + 70 - 41].second = 122;
    Play(strikes);
    EXPECT_EQ(Measurement().GetMeasuredKeyCount(), 68);
    EXPECT_EQ(Measurement().GetDroppedCount(), 1);

    Press(Qt::Key_Return);
    EXPECT_FALSE(Offsets()->IsCalibrating());
    // The changed keys go out after the offset screen's delay, which the test lets pass at once.
    Offsets()->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    Settle();

    const Qjx1Memory evened = instrument.Device().GetState().memories[kMemory];
    EXPECT_EQ(evened.curve, before.memories[kMemory].curve) << "the memory's own curve is back";
    for (int note = 21; note <= 108; ++note) {
        const auto biased = bias.find(note);
        if (biased == bias.end()) {
            EXPECT_EQ(evened.offsets[note], before.memories[kMemory].offsets[note]) << "note " << note;
            continue;
        }
        EXPECT_NEAR(evened.offsets[note], -biased->second, 1) << "note " << note;
        EXPECT_EQ(document->GetUserMemoryAt(kMemory)->GetOffsetData()->GetOffset(note - 21), evened.offsets[note]);
    }

    // Struck alike now, the evened keys answer like their neighbours (the curve may round one
    // step apart).
    std::vector<int> heard;
    frame->SetNoteReceiver(CEdMainFrame::Offset, [&](std::uint32_t packed) {
        if ((packed & 0xF0) == 0x90)
            heard.push_back(static_cast<int>((packed >> 16) & 0x7F));
    });
    for (const auto& [note, delta] : bias) {
        heard.clear();
        instrument.Device().PlayNote(note, 80, 0);
        instrument.Device().PlayNote(note + 1, 80, 0);
        QTRY_COMPARE(heard.size(), 2u);
        EXPECT_NEAR(heard[0], heard[1], 2) << "note " << note;
    }

    // One step of Undo gives the instrument its old offsets back, byte for byte.
    Press(Qt::Key_Z, Qt::ControlModifier);
    Offsets()->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    Settle();
    EXPECT_EQ(Differences(before.memories[kMemory], instrument.Device().GetState().memories[kMemory]), "");
    EXPECT_FALSE(document->GetUserMemoryAt(kMemory)->GetOffsetData()->CanUndo());
    // And Redo the evened ones.
    Press(Qt::Key_Y, Qt::ControlModifier);
    Offsets()->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    Settle();
    EXPECT_EQ(Differences(evened, instrument.Device().GetState().memories[kMemory]), "");
}

TEST_F(Calibration, AnApplyWhoseSendsFailReachesTheInstrumentOnceItIsBack)
{
    instrument.Device().SetKeyBias(50, -12);
    MakeFrame();
    StartAndPlayAFew();
    Play({{49, 70}, {50, 70}, {51, 70}});
    // The instrument stops taking messages before anything noticed: Apply's sends fail.
    instrument.Input().FailSends(CTessarineVirtualPort::kAlways);
    Press(Qt::Key_Return);
    EXPECT_FALSE(Offsets()->IsCalibrating());
    EXPECT_TRUE(frame->Loan().IsReturnPending());
    QTRY_COMPARE(connectRuns, 1);
    const int evened = document->GetUserMemoryAt(kMemory)->GetOffsetData()->GetOffset(50 - 21);
    EXPECT_EQ(evened, 12);
    EXPECT_EQ(instrument.Device().GetState().memories[kMemory].offsets[30], 0) << "still as measured";

    // The player's next action finds it again; the synchronisation shows it as the calibration
    // left it, and it gets the memory as applied.
    instrument.Input().FailSends(0);
    ASSERT_TRUE(frame->DeviceLink().EnsureDeviceReady());
    QTRY_VERIFY(!frame->Loan().IsReturnPending());
    Offsets()->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    Settle();
    // Its curve, and the offsets as applied: every key played evened (the voiced F#1 and G1
    // among them), the others as they were.
    CEdOffsetData* applied = document->GetUserMemoryAt(kMemory)->GetOffsetData();
    EXPECT_EQ(applied->GetOffset(50 - 21), evened);
    EXPECT_EQ(applied->GetOffset(30 - 21), 0);
    EXPECT_EQ(applied->GetOffset(22 - 21), before.memories[kMemory].offsets[22]);
    Qjx1Memory expected = before.memories[kMemory];
    for (int key = 0; key < 88; ++key)
        expected.offsets[key + 21] = applied->GetOffset(key);
    EXPECT_EQ(Differences(expected, instrument.Device().GetState().memories[kMemory]), "");
    EXPECT_EQ(frame->Windows().GetTouchCurveSelectWnd()->GetCount(), curveEntries);
}

TEST(CalibrationWaysOut, EveryWayOutWithoutApplyLeavesTheInstrumentAsItWas)
{
    const struct
    {
        const char* way;
        std::function<void(Rig&)> out;
        int memoryAfter; // the instrument's current memory afterwards
    } ways[] = {
        {"Escape", [](Rig& t) { t.Press(Qt::Key_Escape); }, kMemory},
        {"the button again", [](Rig& t) { t.Offsets()->GetCalibrateButton()->click(); }, kMemory},
        {"Ctrl+E again", [](Rig& t) { t.Press(Qt::Key_E, Qt::ControlModifier); }, kMemory},
        {"another screen", [](Rig& t) { t.Press(Qt::Key_Tab, Qt::ControlModifier); }, kMemory},
        {"another memory in the editor", [](Rig& t) { t.Press(Qt::Key_4); }, 3},
        {"another memory on the instrument",
         [](Rig& t) {
             t.instrument.Device().SelectMemoryOnPanel(3);
             QTRY_COMPARE(t.frame->GetUserMemory(), 3);
         },
         3},
        {"the cable pulled and plugged in again",
         [](Rig& t) {
             t.instrument.Unplug();
             t.frame->DeviceLink().Watch();
             EXPECT_FALSE(t.Offsets()->IsCalibrating());
             EXPECT_TRUE(t.frame->Loan().IsReturnPending());
             t.instrument.Plug();
             // The next look finds the instrument, connects and synchronises.
             t.frame->DeviceLink().Watch();
             QTRY_VERIFY(!t.frame->Loan().IsReturnPending());
         },
         kMemory},
        {"the instrument's own dump",
         [](Rig& t) {
             t.instrument.Device().AnnounceDataChange();
             QTRY_COMPARE(t.syncRuns, 2);
             QTRY_VERIFY(!t.frame->Loan().IsReturnPending());
         },
         kMemory},
        {"the window closed", [](Rig& t) { t.frame->close(); }, kMemory},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Rig t;
        t.MakeFrame();
        t.StartAndPlayAFew();
        way.out(t);
        t.Settle();
        EXPECT_FALSE(t.Offsets() && t.Offsets()->IsCalibrating());
        const Qjx1State after = t.instrument.Device().GetState();
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(Differences(t.before.memories[m], after.memories[m]), "") << "memory " << m + 1;
        EXPECT_EQ(after.currentMemory, way.memoryAfter);
        // The editor holds what the instrument holds, and the curve library found no new curve.
        if (t.Offsets()) {
            CEdUserMemory* memory = t.document->GetUserMemoryAt(kMemory);
            for (int key = 0; key < 88; ++key)
                EXPECT_EQ(memory->GetOffsetData()->GetOffset(key), after.memories[kMemory].offsets[key + 21]);
            for (int in = 0; in < 128; ++in)
                EXPECT_EQ(memory->GetTouchCurve()->GetPoint(in), after.memories[kMemory].curve[in]);
            EXPECT_EQ(t.frame->Windows().GetTouchCurveSelectWnd()->GetCount(), t.curveEntries);
        }
        EXPECT_EQ(t.connectRuns, 0);
    }
}

} // namespace
