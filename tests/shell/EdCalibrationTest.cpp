// Evening out the keyboard by playing, through the real main frame against the simulated
// instrument on in-process ports: keys that answer softer or louder are measured and evened,
// and every way out without Apply leaves the instrument holding exactly what it held.
#include "EdConnectDlg.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdImgButton.h"
#include "EdInitDlg.h"
#include "EdLoanReturnFile.h"
#include "EdMainFrame.h"
#include "EdMenuWnd.h"
#include "EdMessageBox.h"
#include "EdMessageDlg.h"
#include "EdOffsetWnd.h"
#include "EdSkinResources.h"
#include "EdTouchCurveSelectWnd.h"
#include "FileSizeLimit.h"
#include "LightBoxDlg.h"
#include "MemoriesMatch.h"
#include "NonRegularFiles.h"
#include "Qjx1VirtualInstrument.h"
#include "ScratchDocuments.h"
#include "TessarineVirtualPortFaults.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <sstream>

using Faults = CTessarineVirtualPortFaults;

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
    Faults::FailSends(instrument.Input());
    Press(Qt::Key_Return);
    EXPECT_FALSE(Offsets()->IsCalibrating());
    EXPECT_TRUE(frame->Loan().IsReturnPending());
    QTRY_COMPARE(connectRuns, 1);
    const int evened = document->GetUserMemoryAt(kMemory)->GetOffsetData()->GetOffset(50 - 21);
    EXPECT_EQ(evened, 12);
    EXPECT_EQ(instrument.Device().GetState().memories[kMemory].offsets[30], 0) << "still as measured";

    // The player's next action finds it again; the synchronisation shows it as the calibration
    // left it, and it gets the memory as applied.
    Faults::FailSends(instrument.Input(), 0);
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

// The instrument taken away during a calibration, in the two ways an editor's end can find it:
// noticed already (the return waits), or not yet (the give-back at the end fails).
const struct
{
    const char* way;
    bool noticed;
} kAwayWays[] = {{"unplugged and noticed", true}, {"unplugged just before the end", false}};

// Calibrating, the instrument unplugged, the editor closed: the instrument keeps the straight
// curve and zero offsets in the memory.
void CalibrateUnplugAndEnd(Rig& t, bool noticed)
{
    t.MakeFrame();
    t.StartAndPlayAFew();
    t.instrument.Unplug();
    if (noticed) {
        t.frame->DeviceLink().Watch();
        EXPECT_TRUE(t.frame->Loan().IsReturnPending());
    }
    t.frame->close();
    t.frame.reset();
    t.document.reset();
    const Qjx1Memory left = t.instrument.Device().GetState().memories[kMemory];
    EXPECT_EQ(left.curve, Qjx1Memory().curve);
    EXPECT_EQ(left.offsets, Qjx1Memory().offsets);
    EXPECT_EQ(left.curveName, t.before.memories[kMemory].curveName);
}

TEST(CalibrationAcrossRuns, AReturnWaitingWhenTheEditorEndsIsGivenBackAtTheNextStart)
{
    for (const auto& away : kAwayWays) {
        SCOPED_TRACE(away.way);
        Rig t;
        CalibrateUnplugAndEnd(t, away.noticed);
        const QString file = EdLoanReturnFilePath();
        EXPECT_TRUE(QFileInfo(file).isFile());
        const Qjx1State original = t.before;
        const int entries = t.curveEntries;

        // The next start, on the same folders, with the instrument back.
        t.instrument.Plug();
        t.MakeFrame();
        t.Settle();
        const Qjx1State after = t.instrument.Device().GetState();
        for (int m = 0; m < Qjx1State::kMemoryCount; ++m)
            EXPECT_EQ(Differences(original.memories[m], after.memories[m]), "") << "memory " << m + 1;
        ExpectMemoriesMatch(*t.document, original);
        EXPECT_EQ(t.frame->Windows().GetTouchCurveSelectWnd()->GetCount(), entries) << "no straight curve entry";
        EXPECT_FALSE(t.frame->Loan().IsReturnPending());
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

TEST(CalibrationAcrossRuns, WhatThePlayerChangedOnTheInstrumentMeanwhileIsKept)
{
    const struct
    {
        const char* change;
        std::function<void(Qjx1Memory&)> play;
        bool curveBack;
        bool offsetsBack;
    } changes[] = {
        {"a key's offset set", [](Qjx1Memory& m) { m.offsets[64] = 9; }, true, false},
        {"another curve chosen",
         [](Qjx1Memory& m) {
             m.curveName = u"Played";
             m.curve[64] = 90;
         },
         false, true},
        {"the curve renamed", [](Qjx1Memory& m) { m.curveName = u"Renamed"; }, false, true},
        {"both",
         [](Qjx1Memory& m) {
             m.curve[30] = 50;
             m.offsets[21] = -3;
         },
         false, false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        Rig t;
        CalibrateUnplugAndEnd(t, true);
        const Qjx1State original = t.before;
        Qjx1State played = t.instrument.Device().GetState();
        change.play(played.memories[kMemory]);
        t.instrument.Device().SetState(played);

        t.instrument.Plug();
        t.MakeFrame();
        t.Settle();
        Qjx1Memory expected = played.memories[kMemory];
        if (change.curveBack)
            expected.curve = original.memories[kMemory].curve;
        if (change.offsetsBack)
            expected.offsets = original.memories[kMemory].offsets;
        const Qjx1State after = t.instrument.Device().GetState();
        EXPECT_EQ(Differences(expected, after.memories[kMemory]), "");
        ExpectMemoriesMatch(*t.document, after);
        EXPECT_FALSE(t.frame->Loan().IsReturnPending());
        EXPECT_FALSE(QFileInfo::exists(EdLoanReturnFilePath()));
    }
}

// What a saved return of memory 2 as the instrument had it before a calibration would be.
CEdLoanReturn ReturnOf(const Qjx1Memory& memory)
{
    CEdLoanReturn r;
    r.memory = kMemory;
    r.curve = memory.curve;
    r.curveName = QString::fromStdU16String(memory.curveName);
    for (int key = 0; key < CEdLoanReturn::kKeys; ++key)
        r.offsets[static_cast<std::size_t>(key)] = memory.offsets[static_cast<std::size_t>(key + 21)];
    return r;
}

TEST(CalibrationAcrossRuns, AFileThatIsNoSavedReturnIsIgnored)
{
    const QByteArray good = *EdWriteLoanReturn(ReturnOf(Qjx1State::Believable().memories[kMemory]));
    const auto write = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
    };
    QByteArray damaged = good;
    damaged[200] = static_cast<char>(damaged[200] ^ 0x10);
    const auto special = [](SpecialFile kind) {
        return [kind](const QString& path) {
            bool made = false;
            MakeSpecialFile(path, kind, made);
            return made;
        };
    };
    struct File
    {
        const char* file;
        std::function<bool(const QString&)> make;
    };
    std::vector<File> files = {
        {"empty", write({})},
        {"cut short", write(good.left(good.size() / 2))},
        {"a byte damaged", write(damaged)},
        {"much too long", write(good + QByteArray(4 << 20, 'x'))},
        {"text", write("memory=2\ncurve=Normal\n")},
    };
    for (const SpecialFile kind : SpecialFilesHere()) {
        if (kind != SpecialFile::LinkToDevice)
            files.push_back({SpecialFileName(kind), special(kind)});
    }
    for (const auto& file : files) {
        SCOPED_TRACE(file.file);
        Rig t;
        // The instrument as a calibration leaves the memory: what a wrongly read file would change.
        Qjx1State lent = t.instrument.Device().GetState();
        lent.memories[kMemory].curve = Qjx1Memory().curve;
        lent.memories[kMemory].offsets = Qjx1Memory().offsets;
        t.instrument.Device().SetState(lent);
        ASSERT_TRUE(file.make(EdLoanReturnFilePath()));

        t.MakeFrame();
        t.Settle();
        EXPECT_FALSE(t.frame->Loan().IsReturnPending());
        const Qjx1State after = t.instrument.Device().GetState();
        EXPECT_EQ(Differences(lent.memories[kMemory], after.memories[kMemory]), "");
        ExpectMemoriesMatch(*t.document, after);
    }
}

TEST(CalibrationAcrossRuns, AReturnThatCannotBeKeptForTheNextStartIsReported)
{
    TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    Rig t;
    QStringList told;
    const EdMessageBoxFunction old = EdSetMessageBoxFunction([&](const QString& text) { told << text; });
    t.MakeFrame();
    t.StartAndPlayAFew();
    t.instrument.Unplug();
    t.frame->DeviceLink().Watch();
    {
        // As on a full disk.
        ScopedFileSizeLimit limit(100);
        t.frame->close();
    }
    EdSetMessageBoxFunction(old);
    const QFileInfo file(EdLoanReturnFilePath());
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(FolderEntries(file.absolutePath()).filter(QStringLiteral("Calibration")), QStringList())
        << "no half file";
    EXPECT_EQ(told.filter(QStringLiteral("user memory 2")).size(), 1) << told.join(QLatin1Char('\n')).toStdString();
}

} // namespace
