// The real main frame against the simulated instrument on in-process ports.
#include "EdMainFrame.h"
#include "AboutDlg.h"
#include "ByteHelpers.h"
#include "EdConnectDlg.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdImgButton.h"
#include "EdInitDlg.h"
#include "EdSkinResources.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveGraph.h"
#include "LightBoxDlg.h"
#include "MemoriesMatch.h"
#include "Qjx1VirtualInstrument.h"
#include "ScratchDocuments.h"
#include "TessarineVirtualPortFaults.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using Faults = CTessarineVirtualPortFaults;

namespace {

// How each modal dialog is answered; every run is counted.
struct DialogScript
{
    std::function<int(CEdConnectDlg&)> onConnect = [](CEdConnectDlg&) { return int(QDialog::Rejected); };
    std::function<int(CEdInitDlg&)> onSync = [](CEdInitDlg& d) { return d.exec(); };
    int connectRuns = 0;
    int syncRuns = 0;
    QStringList syncResults;
};

class MainFrame : public testing::Test
{
protected:
    void SetUp() override
    {
        EdInitSkinResources();
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        CEdInitDlg::SetTickInterval(20);
        EdSetModalRunner([this](QDialog& dialog) {
            if (auto* connect = qobject_cast<CEdConnectDlg*>(&dialog)) {
                ++script.connectRuns;
                return script.onConnect(*connect);
            }
            auto* sync = qobject_cast<CEdInitDlg*>(&dialog);
            EXPECT_NE(sync, nullptr);
            ++script.syncRuns;
            const int result = script.onSync(*sync);
            script.syncResults.append(sync->GetStatusText());
            return result;
        });
    }
    void TearDown() override
    {
        frame.reset();
        EdSetModalRunner({});
        CEdInitDlg::SetTickInterval(0);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    void MakeFrame()
    {
        document.emplace();
        frame = std::make_unique<CMainFrame>(*document);
    }

    // Ticks the dialog by hand until it shows a result; returns the tick that showed it.
    static int TickUntilResult(CEdInitDlg& dialog, int maxTicks = 60)
    {
        for (int tick = 1; tick <= maxTicks; ++tick) {
            QCoreApplication::processEvents();
            dialog.Tick();
            if (dialog.Progress().GetStatus() != CEdSyncProgress::Status::Receiving)
                return tick;
        }
        return -1;
    }

    DialogScript script;
    ScratchDocuments documents;
    std::optional<CEdDocument> document;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrame, FullSynchronisationFillsAllFiveMemories)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    ASSERT_TRUE(frame->DeviceLink().IsConnected());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("QJX Editor"));
    EXPECT_EQ(frame->size(), QSize(640, 480));

    frame->DeviceLink().StartSynchronisation();
    EXPECT_EQ(script.syncRuns, 1);
    EXPECT_EQ(script.syncResults, QStringList{QStringLiteral("Complete")});
    EXPECT_TRUE(frame->DeviceLink().IsDeviceReady());
    EXPECT_EQ(frame->DeviceLink().GetSyncState(), 0);

    const Qjx1State state = instrument.Device().GetState();
    ExpectMemoriesMatch(*document, state);
    EXPECT_EQ(frame->GetUserMemory(), state.currentMemory);
    EXPECT_EQ(frame->DeviceLink().GetFirmwareVersion(), QStringLiteral("1.04"));
    EXPECT_EQ(frame->DeviceLink().GetCheckSum(), QStringLiteral("3A7C"));
    EXPECT_EQ(frame->DeviceLink().GetAutoPowerOff(), state.autoPowerOff);

    // The request went out first, and the instrument heard its current memory back.
    instrument.Device().WaitIdle();
    const auto log = instrument.Device().Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front().bytes, Hex("F0 40 7F 00 06 01 00 F7"));
    EXPECT_EQ(log.back().bytes, Hex("F0 40 7F 10 06 01 30 02 F7"));
}

TEST_F(MainFrame, DumpThatStopsFailsAtItsDeadline)
{
    const struct
    {
        int stopAt;    // 7 * memory + block
        int syncState; // the state the dump reaches
    } cases[] = {{0, 1}, {7 * 2 + 4, 1 + 7 * 2 + 4}, {7 * 4 + 6, 35}};
    for (const auto& c : cases) {
        Qjx1VirtualInstrument instrument;
        Qjx1Knobs knobs;
        knobs.stopAtBlock = c.stopAt;
        instrument.Device().SetKnobs(knobs);
        CEdInitDlg::SetTickInterval(3600 * 1000); // only the test ticks
        int failedAt = -1;
        script.onSync = [&](CEdInitDlg& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return frame->DeviceLink().GetSyncState() == c.syncState; }));
            failedAt = TickUntilResult(dialog);
            return int(QDialog::Accepted);
        };
        MakeFrame();
        frame->DeviceLink().StartSynchronisation();
        // Ticks count from 1; the deadline is (state + 2) seconds of elapsed time from tick 1.
        EXPECT_EQ(failedAt, c.syncState + 4) << c.stopAt;
        EXPECT_EQ(script.syncResults.last(), QStringLiteral("Failed"));
        EXPECT_FALSE(frame->DeviceLink().IsDeviceReady());
        frame.reset();
    }
}

TEST_F(MainFrame, NoAnswerFailsAtTheFourthTickAndClosesAtTheSeventh)
{
    Qjx1VirtualInstrument instrument;
    Qjx1Knobs knobs;
    knobs.silent = true;
    instrument.Device().SetKnobs(knobs);
    CEdInitDlg::SetTickInterval(3600 * 1000);
    int failedAt = -1, closedAt = -1;
    script.onSync = [&](CEdInitDlg& dialog) {
        dialog.show();
        failedAt = TickUntilResult(dialog);
        for (int tick = failedAt + 1; tick <= 20 && dialog.isVisible(); ++tick) {
            dialog.Tick();
            closedAt = tick;
        }
        return dialog.result();
    };
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    EXPECT_EQ(failedAt, 4);
    EXPECT_EQ(closedAt, 7);
}

TEST_F(MainFrame, LateAutoPowerOffTurnsFailedIntoComplete)
{
    Qjx1VirtualInstrument instrument;
    // The whole dump arrives, but the report that makes the instrument ready comes after the
    // deadline of the completed dump (state 37: tick 41).
    Qjx1Knobs knobs;
    knobs.autoPowerOffDelayMs = 1000;
    instrument.Device().SetKnobs(knobs);
    CEdInitDlg::SetTickInterval(3600 * 1000);
    QStringList shown;
    script.onSync = [&](CEdInitDlg& dialog) {
        dialog.show();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return frame->DeviceLink().GetSyncState() == CEdSysExDecoder::kSyncComplete; }));
        EXPECT_EQ(TickUntilResult(dialog), 41);
        shown.append(dialog.GetStatusText());
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->DeviceLink().IsDeviceReady(); }));
        dialog.Tick();
        shown.append(dialog.GetStatusText());
        return int(QDialog::Accepted);
    };
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Failed"), QStringLiteral("Complete")}));
}

TEST_F(MainFrame, DataChangeOnTheInstrumentStartsANewSynchronisation)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());

    Qjx1State changed = instrument.Device().GetState();
    changed.memories[1].curveName = u"Changed on the panel";
    instrument.Device().SetState(changed);
    instrument.Device().AnnounceDataChange();
    QTRY_COMPARE(script.syncRuns, 2);
    EXPECT_EQ(script.syncResults.last(), QStringLiteral("Complete"));
    EXPECT_EQ(document->GetUserMemoryAt(1)->GetTouchCurve()->GetName(), QStringLiteral("Changed on the panel"));
    EXPECT_TRUE(frame->DeviceLink().IsDeviceReady());
}

// A slow instrument's dump takes longer than the deadline of a dump that has not begun. When it
// announces a change, the editor takes that dump and asks for the reports only once it ended:
// every change ends "Complete", also one announced while the last result is still on screen.
TEST_F(MainFrame, APacedInstrumentsAnnouncedChangesEachEndComplete)
{
    for (const bool whileTheResultShows : {false, true}) {
        SCOPED_TRACE(whileTheResultShows ? "announced while the result shows" : "announced after the dialog closed");
        Qjx1VirtualInstrument instrument;
        MakeFrame();
        frame->DeviceLink().StartSynchronisation();
        ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
        // 37 messages 20 ms apart: 740 ms, where a dump with no block yet fails after 300 ms.
        CEdInitDlg::SetTickInterval(100);
        Qjx1Knobs knobs;
        knobs.paceMs = 20;
        instrument.Device().SetKnobs(knobs);
        script.syncResults.clear();
        int announced = 0;
        const auto announce = [&] {
            Qjx1State changed = instrument.Device().GetState();
            changed.memories[static_cast<std::size_t>(announced % 5)].curveName =
                QStringLiteral("Change %1").arg(announced).toStdU16String();
            instrument.Device().SetState(changed);
            instrument.Device().AnnounceDataChange();
            ++announced;
        };
        script.onSync = [&](CEdInitDlg& dialog) {
            if (whileTheResultShows)
                QObject::connect(&dialog, &CEdInitDlg::ResultShown, &dialog, [&] {
                    if (announced < 5)
                        announce();
                });
            return dialog.exec();
        };
        if (whileTheResultShows) {
            announce();
        } else {
            for (int change = 0; change < 5; ++change) {
                announce();
                ASSERT_TRUE(QTest::qWaitFor([&] { return script.syncResults.size() == change + 1; }, 20000));
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.syncResults.size() == 5; }, 30000))
            << script.syncResults.size();
        EXPECT_EQ(script.syncResults, QStringList(5, QStringLiteral("Complete")));
        EXPECT_TRUE(frame->DeviceLink().IsDeviceReady());
        for (int change = 0; change < 5; ++change)
            EXPECT_EQ(document->GetUserMemoryAt(change)->GetTouchCurve()->GetName(),
                      QStringLiteral("Change %1").arg(change));
        instrument.Device().WaitIdle();
        QCoreApplication::processEvents();
        EXPECT_EQ(script.syncResults.size(), 5) << "no dialog beyond one per change";
        // Its captures end with this pass: the next frame's first synchronisation must not run it.
        script.onSync = DialogScript().onSync;
        frame.reset();
        CEdInitDlg::SetTickInterval(20);
    }
}

// After "Failed" the editor holds nothing it could build on. A dump the instrument then starts
// of its own accord opens the dialog as an announced change does, instead of filling the
// memories unseen, and the next announcement is followed as well.
TEST_F(MainFrame, ADumpNobodyAskedForAfterAFailedSynchronisationIsFollowedByTheDialog)
{
    Qjx1VirtualInstrument instrument;
    Qjx1Knobs knobs;
    knobs.silent = true;
    instrument.Device().SetKnobs(knobs);
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    ASSERT_EQ(script.syncResults, QStringList{QStringLiteral("Failed")});
    knobs.silent = false;
    instrument.Device().SetKnobs(knobs);

    for (int change = 0; change < 2; ++change) {
        Qjx1State changed = instrument.Device().GetState();
        changed.memories[3].curveName = QStringLiteral("Unasked %1").arg(change).toStdU16String();
        instrument.Device().SetState(changed);
        instrument.Device().AnnounceDataChange();
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.syncResults.size() == change + 2; }, 10000)) << change;
        EXPECT_EQ(script.syncResults.last(), QStringLiteral("Complete"));
        EXPECT_EQ(document->GetUserMemoryAt(3)->GetTouchCurve()->GetName(), QStringLiteral("Unasked %1").arg(change));
        EXPECT_TRUE(frame->DeviceLink().IsDeviceReady());
        EXPECT_EQ(frame->DeviceLink().GetSyncState(), 0);
    }
}

TEST_F(MainFrame, MemoryChosenOnTheInstrumentBecomesCurrentAndIsEchoed)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    instrument.Device().WaitIdle();
    instrument.Device().SelectMemoryOnPanel(4);
    QTRY_COMPARE(frame->GetUserMemory(), 4);
    EXPECT_EQ(frame->GetCurrentUserMemory(), document->GetUserMemoryAt(4));
    QTRY_COMPARE(instrument.Device().Log().back().bytes, Hex("F0 40 7F 10 06 01 30 04 F7"));
}

TEST_F(MainFrame, DemoModeSendsNothing)
{
    Qjx1VirtualInstrument instrument;
    Faults::RefuseOpen(instrument.Input());
    script.onConnect = [](CEdConnectDlg& dialog) {
        dialog.show();
        QTest::mouseClick(dialog.DemoButton(), Qt::LeftButton);
        return dialog.result();
    };
    MakeFrame();
    ASSERT_FALSE(frame->DeviceLink().IsConnected());
    frame->show();
    frame->ShowConnectDialog();
    EXPECT_EQ(script.connectRuns, 1);
    EXPECT_TRUE(frame->DeviceLink().IsDemoMode());
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("[DEMO] ")));
    EXPECT_TRUE(frame->DeviceLink().EnsureDeviceReady());

    Faults::RefuseOpen(instrument.Input(), 0);
    const auto message = Hex("F0 40 7F 10 06 01 30 01 F7");
    EXPECT_TRUE(frame->DeviceLink().SendSysEx(message.data(), static_cast<int>(message.size()), true));
    EXPECT_TRUE(instrument.Device().Log().empty());
}

TEST_F(MainFrame, ConnectDialogClickCancelsAndSyncRetries)
{
    script.onConnect = [this](CEdConnectDlg& dialog) {
        dialog.show();
        if (script.connectRuns == 1) {
            QTest::mouseClick(dialog.SyncButton(), Qt::LeftButton); // still no instrument
        } else {
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(5, 100));
        }
        return dialog.result();
    };
    MakeFrame();
    frame->ShowConnectDialog();
    EXPECT_EQ(script.connectRuns, 2); // Sync without an instrument shows the dialog again
    EXPECT_FALSE(frame->DeviceLink().IsConnected());
}

TEST_F(MainFrame, BusyPortsOfTwoInstruments)
{
    const struct
    {
        bool firstOutBusy, firstInBusy, secondInBusy;
        bool connected;
        int answeringInstrument; // which one receives the request: 0, 1, or -1 for none
    } cases[] = {
        {true, false, false, true, 1},  // second output with the first input: the second hears it
        {true, true, false, true, 1},   // then the first input busy too: the whole second pair
        {false, true, false, true, 0},  // first input busy: second input with the first output
        {false, true, true, false, -1}, // both inputs busy
    };
    for (const auto& c : cases) {
        Qjx1VirtualInstrument first;
        Qjx1VirtualInstrument second("ZELVO USB MIDI 2");
        if (c.firstOutBusy)
            Faults::RefuseOpen(first.Input());
        if (c.firstInBusy)
            Faults::RefuseOpen(first.Output());
        if (c.secondInBusy)
            Faults::RefuseOpen(second.Output());
        MakeFrame();
        EXPECT_EQ(frame->DeviceLink().IsConnected(), c.connected);
        if (c.connected) {
            ASSERT_TRUE(frame->DeviceLink().SendSyncRequest());
            first.Device().WaitIdle();
            second.Device().WaitIdle();
            EXPECT_EQ(first.Device().Log().size(), c.answeringInstrument == 0 ? 1u : 0u);
            EXPECT_EQ(second.Device().Log().size(), c.answeringInstrument == 1 ? 1u : 0u);
        }
        frame.reset();
    }
}

TEST_F(MainFrame, GenericUsbMidiPortsAreFoundThroughTheFirstInputsName)
{
    // Only ports called "USB-MIDI": found by the fallback name, opened by input port 0's name.
    Qjx1VirtualInstrument instrument("USB-MIDI");
    MakeFrame();
    EXPECT_TRUE(frame->DeviceLink().Session().FindDevicePorts());
    EXPECT_FALSE(frame->DeviceLink().Session().FindPortsByName(QStringLiteral("ZELVO USB MIDI")));
    ASSERT_TRUE(frame->DeviceLink().IsConnected());
    frame->DeviceLink().StartSynchronisation();
    EXPECT_EQ(script.syncResults, QStringList{QStringLiteral("Complete")});
}

TEST_F(MainFrame, FailedSendDropsToNotConnected)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
    Faults::FailSends(instrument.Input());

    const auto message = Hex("F0 40 7F 10 06 01 30 01 F7");
    EXPECT_FALSE(frame->DeviceLink().SendSysEx(message.data(), static_cast<int>(message.size()), false));
    EXPECT_TRUE(frame->DeviceLink().IsConnected()); // without reconnect the failure is ignored
    EXPECT_EQ(script.connectRuns, 0);
    EXPECT_FALSE(frame->DeviceLink().SendSysEx(message.data(), static_cast<int>(message.size()), true));
    EXPECT_FALSE(frame->DeviceLink().IsConnected());
    EXPECT_FALSE(frame->DeviceLink().IsDeviceReady());
    // The dialog comes once what sent has finished, once for two failures.
    EXPECT_FALSE(frame->DeviceLink().SendSysEx(message.data(), static_cast<int>(message.size()), true));
    EXPECT_EQ(script.connectRuns, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(script.connectRuns, 1);
}

TEST_F(MainFrame, ASendThatFailsInAClickOnTheCurveAsksForTheInstrumentOnceTheEditIsDone)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    frame->DeviceLink().StartSynchronisation();
    ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
    frame->ShowScreen(CEdMainFrame::TouchCurveEdit);
    auto* editor = frame->findChild<CEdTouchCurveEditWnd*>();
    ASSERT_NE(editor, nullptr);
    QWidget* graph = editor->GetGraph();
    const CEdTouchCurveData::Table before = editor->GetData()->Points();
    CEdTouchCurveData::Table atDialog{};
    script.onConnect = [&](CEdConnectDlg&) {
        atDialog = editor->GetData()->Points();
        return int(QDialog::Rejected);
    };

    Faults::FailSends(instrument.Input());
    QTest::mouseClick(graph, Qt::LeftButton, {}, graph->rect().center());
    EXPECT_EQ(script.connectRuns, 0) << "never in the middle of the click";
    QCoreApplication::processEvents();
    EXPECT_EQ(script.connectRuns, 1);
    // The point the click made is in the curve, and was there when the dialog asked.
    EXPECT_NE(editor->GetData()->Points(), before);
    EXPECT_EQ(atDialog, editor->GetData()->Points());
    EXPECT_FALSE(frame->DeviceLink().IsConnected());
}

TEST_F(MainFrame, UnpluggedInstrumentShowsTheConnectDialogOnTheNextAction)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    instrument.Unplug();
    EXPECT_FALSE(frame->DeviceLink().EnsureDeviceReady());
    EXPECT_EQ(script.connectRuns, 1);
    EXPECT_FALSE(frame->DeviceLink().IsConnected());

    // Plugged in again, the next action reconnects and synchronises.
    instrument.Plug();
    EXPECT_TRUE(frame->DeviceLink().EnsureDeviceReady());
    EXPECT_TRUE(frame->DeviceLink().IsConnected());
}

TEST_F(MainFrame, NotesGoToTheScreenThatListens)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    std::vector<std::uint32_t> offsetNotes, editorNotes;
    frame->SetNoteReceiver(CEdMainFrame::Offset, [&](std::uint32_t n) { offsetNotes.push_back(n); });
    frame->SetNoteReceiver(CEdMainFrame::TouchCurveEdit, [&](std::uint32_t n) { editorNotes.push_back(n); });

    frame->ShowScreen(CEdMainFrame::MidiSetting);
    instrument.Device().PlayNote(60, 90, 0);
    // A memory chosen on the instrument after the note arrives after it too: once the frame
    // has taken it, the note had its chance to reach a screen.
    instrument.Device().SelectMemoryOnPanel(3);
    QTRY_COMPARE(frame->GetUserMemory(), 3);
    frame->ShowScreen(CEdMainFrame::Offset);
    instrument.Device().PlayNote(62, 91, 0);
    QTRY_COMPARE(offsetNotes.size(), 2u);
    EXPECT_EQ(offsetNotes[0] & 0xFFF0, 0x3E90u); // note-on 62, on memory 3's channel
    EXPECT_TRUE(editorNotes.empty());
}

} // namespace

namespace {

TEST_F(MainFrame, InstrumentPluggedInWhileTheConnectDialogShowsClosesItAndSynchronises)
{
    Qjx1VirtualInstrument instrument;
    instrument.Unplug();
    MakeFrame();
    ASSERT_FALSE(frame->DeviceLink().IsConnected());
    script.onConnect = [&](CEdConnectDlg& dialog) {
        EXPECT_EQ(frame->windowTitle(), CEdMainFrame::kNotConnectedTitle);
        instrument.Plug();
        // Nobody presses anything: the watch finds the instrument and the dialog closes.
        return dialog.exec();
    };
    frame->ShowConnectDialog();
    EXPECT_EQ(script.connectRuns, 1);
    EXPECT_EQ(script.syncRuns, 1);
    EXPECT_EQ(script.syncResults, QStringList{QStringLiteral("Complete")});
    EXPECT_TRUE(frame->DeviceLink().IsDeviceReady());
    EXPECT_EQ(frame->windowTitle(), CEdMainFrame::kTitle);
}

// The instrument comes back and the watch starts its synchronisation; pulled again one second
// into that dump, "Failed" shows within two seconds (the watch keeps looking while the dialog
// runs), and the next return synchronises.
TEST_F(MainFrame, AnUnplugDuringASynchronisationStartedByAReplugFailsWithinTwoSeconds)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
    instrument.Unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->DeviceLink().IsConnected(); }, 3000));

    // A dump of 3.7 s, on the dialog's own clock of one tick a second.
    CEdInitDlg::SetTickInterval(1000);
    Qjx1Knobs knobs;
    knobs.paceMs = 100;
    instrument.Device().SetKnobs(knobs);
    QElapsedTimer sinceUnplug;
    qint64 failedAfterMs = -1;
    script.onSync = [&](CEdInitDlg& dialog) {
        QTimer::singleShot(1000, &dialog, [&] {
            sinceUnplug.start();
            instrument.Unplug();
        });
        QObject::connect(&dialog, &CEdInitDlg::ResultShown, &dialog, [&] {
            if (sinceUnplug.isValid())
                failedAfterMs = sinceUnplug.elapsed();
        });
        return dialog.exec();
    };
    instrument.Plug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.syncResults.size() == 2; }, 30000));
    EXPECT_EQ(script.syncResults.last(), QStringLiteral("Failed"));
    EXPECT_GE(failedAfterMs, 0);
    EXPECT_LT(failedAfterMs, 2000);
    EXPECT_FALSE(frame->DeviceLink().IsConnected());

    knobs.paceMs = 0;
    instrument.Device().SetKnobs(knobs);
    script.onSync = [](CEdInitDlg& dialog) { return dialog.exec(); };
    instrument.Plug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.syncResults.size() == 3; }, 15000));
    EXPECT_EQ(script.syncResults.last(), QStringLiteral("Complete"));
    EXPECT_TRUE(frame->DeviceLink().IsDeviceReady());
}

TEST_F(MainFrame, UnplugWhileConnectedIsShownWithinASecondAndAHalf)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
    QElapsedTimer clock;
    clock.start();
    instrument.Unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!frame->DeviceLink().IsConnected(), 1500);
    EXPECT_EQ(frame->windowTitle(), CEdMainFrame::kNotConnectedTitle);
    EXPECT_EQ(script.connectRuns, 0) << "the dialog waits for the next action";
}

} // namespace

namespace {

TEST_F(MainFrame, InformationButtonAndCtrlIOpenTheAboutDialogWithTheInstrumentsVersion)
{
    Qjx1VirtualInstrument instrument;
    MakeFrame();
    frame->DeviceLink().StartSynchronisation();
    ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
    int aboutRuns = 0;
    EdSetModalRunner([&](QDialog& dialog) {
        aboutRuns += qobject_cast<CAboutDlg*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // The dialog comes once the checks ended.
    QTest::keyClick(frame->windowHandle(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aboutRuns == 1; }, 5000));
    frame->GetFooterWnd()->InformationButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return aboutRuns == 2; }, 5000));
    // No update server is configured here: the checks ask nobody and offer nothing.
    EXPECT_FALSE(frame->UpdateState().IsSoftwareUpdateAvailable());
    EXPECT_FALSE(frame->IsFirmwareUpdateAvailable());

    // A second request while the checks run adds nothing: their end comes first.
    int thens = 0;
    frame->CheckForUpdates([&] { ++thens; });
    frame->CheckForUpdates([&] { ++thens; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return thens == 1; }, 5000));
    // Every check that was started has ended, so a second report would have come by now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->UpdateState().IsChecking(); }, 5000));
    EXPECT_EQ(thens, 1);
}

} // namespace

// The first dialog must not cover a window the user has not seen yet.
TEST_F(MainFrame, TheFirstDialogWaitsForTheWindowsFirstPaint)
{
    MakeFrame();
    int paints = 0;
    int paintsWhenRun = -1;
    struct PaintCounter : QObject
    {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } counter(paints);
    frame->installEventFilter(&counter);
    frame->RunAfterFirstPaint([&] { paintsWhenRun = paints; });
    frame->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paintsWhenRun >= 0; }, 5000));
    EXPECT_GE(paintsWhenRun, 1);
    frame->removeEventFilter(&counter);
}

TEST_F(MainFrame, AWindowNeverPaintedStillRunsItsFirstDialog)
{
    MakeFrame();
    bool ran = false;
    frame->RunAfterFirstPaint([&] { ran = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, CEdMainFrame::kFirstPaintGraceMs * 5));
    EXPECT_FALSE(frame->isVisible());
}
