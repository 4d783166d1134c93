// The device link without any window, against the simulated instrument on in-process ports.
#include "EdDeviceLink.h"
#include "ByteHelpers.h"
#include "EdDocument.h"
#include "EdMessageBox.h"
#include "MemoriesMatch.h"
#include "MidiInput.h"
#include "Qjx1Instrument.h"
#include "Qjx1VirtualInstrument.h"
#include "TessarineVirtualPortFaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Faults = CTessarineVirtualPortFaults;

namespace {

// The window layer as the link sees it: records what it is told and when, and runs its
// "dialogs" as nested event loops, as modal dialogs do.
struct FakeUi : IEdLinkDialogs
{
    CEdDeviceLink* link = nullptr;
    std::vector<std::string> lines;
    int connectDialogs = 0;
    int syncDialogs = 0;
    bool dialogOpenedWhileHandlingInput = false;
    std::function<void(int memory)> onCurveStored;
    std::function<void(int memory)> onMemorySelected;
    std::function<bool()> dialogDone;

    void ShowConnectDialog() override
    {
        ++connectDialogs;
        dialogOpenedWhileHandlingInput |= link->IsHandlingInput();
    }
    void RunInitDialog() override
    {
        ++syncDialogs;
        dialogOpenedWhileHandlingInput |= link->IsHandlingInput();
        // What the synchronisation dialog does: ask, then let the dump arrive in its own loop.
        link->SendSyncRequest();
        const auto states = std::count(lines.begin(), lines.end(), "state");
        // Ready, stopped, or told that the dump's end left it not ready; a test whose reports
        // come in another order says itself when the dialog would end.
        RunLoopUntil([this, states] {
            if (dialogDone)
                return dialogDone();
            return link->IsDeviceReady() || link->Decoder().IsDumpStopped() ||
                   std::count(lines.begin(), lines.end(), "state") > states;
        });
    }
    void OnUserMemorySelectedByDevice(int memory)
    {
        lines.push_back("selected " + std::to_string(memory));
        if (onMemorySelected)
            onMemorySelected(memory);
    }
    void OnAutoPowerOffReported(int index) { lines.push_back("power off " + std::to_string(index)); }
    void OnDumpStartedByInstrument() { lines.push_back("instrument dump"); }
    void OnDumpCurveStored(int memory)
    {
        lines.push_back("curve " + std::to_string(memory));
        if (onCurveStored)
            onCurveStored(memory);
    }
    void OnDumpMemoryStored(int memory) { lines.push_back("stored " + std::to_string(memory)); }
    void OnDeviceStateChanged() { lines.push_back("state"); }
    void OnDeviceAppeared()
    {
        lines.push_back("appeared");
        // What the connect dialog's Sync does.
        link->EnsureDeviceReady();
    }
    void OnDeviceNote(std::uint32_t packed) { lines.push_back("note " + std::to_string(packed & 0xFFFFFF)); }

    // Listens to the link's reports as the frame does.
    void Attach(CEdDeviceLink* newLink)
    {
        link = newLink;
        QObject::connect(link, &CEdDeviceLink::UserMemorySelectedByDevice,
                         [this](int m) { OnUserMemorySelectedByDevice(m); });
        QObject::connect(link, &CEdDeviceLink::AutoPowerOffReported, [this](int i) { OnAutoPowerOffReported(i); });
        QObject::connect(link, &CEdDeviceLink::DumpStartedByInstrument, [this] { OnDumpStartedByInstrument(); });
        QObject::connect(link, &CEdDeviceLink::DumpCurveStored, [this](int m) { OnDumpCurveStored(m); });
        QObject::connect(link, &CEdDeviceLink::DumpMemoryStored, [this](int m) { OnDumpMemoryStored(m); });
        QObject::connect(link, &CEdDeviceLink::DeviceStateChanged, [this] { OnDeviceStateChanged(); });
        QObject::connect(link, &CEdDeviceLink::DeviceAppeared, [this] { OnDeviceAppeared(); });
        QObject::connect(link, &CEdDeviceLink::DeviceNote, [this](quint32 packed) { OnDeviceNote(packed); });
    }

    // Processes events until the condition holds; false after five seconds.
    static bool RunLoopUntil(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(5000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

class DeviceLink : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        previousBox = EdSetMessageBoxFunction([this](const QString& text) {
            boxes.push_back(text);
            boxShownWhileHandlingInput |= link && link->IsHandlingInput();
        });
        document.CreateUserMemories();
    }
    void TearDown() override
    {
        link.reset();
        EdSetMessageBoxFunction(previousBox);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    void StartLink()
    {
        link = std::make_unique<CEdDeviceLink>(document, ui);
        ui.Attach(link.get());
        link->Start();
    }

    CEdDocument document;
    FakeUi ui;
    std::unique_ptr<CEdDeviceLink> link;
    std::vector<QString> boxes;
    bool boxShownWhileHandlingInput = false;
    EdMessageBoxFunction previousBox;
};

TEST_F(DeviceLink, SynchronisesWithoutAnyWindow)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    ASSERT_TRUE(link->IsConnected());
    link->StartSynchronisation();
    EXPECT_EQ(ui.syncDialogs, 1);
    EXPECT_TRUE(link->IsSynchronised());
    ExpectMemoriesMatch(document, instrument.Device().GetState());
    EXPECT_EQ(link->Decoder().GetRefusedNestedMessages(), 0);
}

// A report handler that opens a modal dialog in the middle of a dump receives the following
// blocks in the dialog's loop; the decoder is never entered twice and the dump completes.
TEST_F(DeviceLink, DialogOpenedFromAReportDoesNotReenterTheDecoder)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    bool sawLaterMemory = false;
    bool dialogOpen = false;
    ui.onCurveStored = [&](int memory) {
        if (dialogOpen) {
            sawLaterMemory |= memory > 1;
            return;
        }
        if (memory != 1)
            return;
        dialogOpen = true;
        FakeUi::RunLoopUntil([&] { return sawLaterMemory; });
        dialogOpen = false;
    };
    link->StartSynchronisation();
    EXPECT_TRUE(sawLaterMemory);
    EXPECT_EQ(link->Decoder().GetRefusedNestedMessages(), 0);
    EXPECT_TRUE(link->IsSynchronised());
    ExpectMemoriesMatch(document, instrument.Device().GetState());
}

// A dump with a lost block leaves the editor not ready, so edits go through the
// synchronisation again; the retry's dump start is taken as its answer, not as the instrument
// starting a dump of its own, and the retry completes.
TEST_F(DeviceLink, LostBlockFailsAndTheRetryCompletes)
{
    for (const int lost : {0 * 7 + 0, 2 * 7 + 3, 4 * 7 + 6}) {
        SCOPED_TRACE(lost);
        Qjx1VirtualInstrument instrument;
        Qjx1Knobs knobs;
        knobs.dropBlock = lost;
        knobs.dropOnce = true;
        instrument.Device().SetKnobs(knobs);
        StartLink();
        link->StartSynchronisation();
        instrument.Device().WaitIdle();
        // Everything the instrument sent, 10/37 included, has been handled.
        FakeUi::RunLoopUntil([&] { return ui.Has("state"); });
        EXPECT_FALSE(link->IsDeviceReady());
        EXPECT_FALSE(link->IsSynchronised());
        EXPECT_FALSE(ui.Has("power off 2"));

        // The instrument's own auto power-off report does not make stale data ready.
        instrument.Output().Send(Hex("F0 40 7F 10 06 01 37 01 F7"));
        FakeUi::RunLoopUntil([&] { return link->GetAutoPowerOff() == 1; });
        EXPECT_FALSE(link->IsDeviceReady());

        const int dialogs = ui.syncDialogs;
        EXPECT_TRUE(link->EnsureDeviceReady());
        EXPECT_EQ(ui.syncDialogs, dialogs + 1);
        EXPECT_TRUE(link->IsSynchronised());
        EXPECT_FALSE(ui.Has("instrument dump"));
        ExpectMemoriesMatch(document, instrument.Device().GetState());
        link.reset();
        ui.lines.clear();
    }
}

// Parameter reports may come at any point: 10/37 before the dump's end makes the instrument
// ready at the end, not before.
TEST_F(DeviceLink, PowerOffReportBeforeTheDumpEndReadiesAtTheEnd)
{
    Qjx1VirtualInstrument instrument;
    Qjx1Knobs knobs;
    knobs.reportsFirst = true;
    instrument.Device().SetKnobs(knobs);
    StartLink();
    bool readyBeforeEnd = false;
    ui.onCurveStored = [&](int) { readyBeforeEnd |= link->IsDeviceReady(); };
    // The report that leaves it not ready comes first here: the dialog waits for the dump.
    ui.dialogDone = [&] { return link->IsSynchronised(); };
    link->StartSynchronisation();
    EXPECT_FALSE(readyBeforeEnd);
    EXPECT_TRUE(link->IsSynchronised());
    EXPECT_TRUE(ui.Has("power off 2"));
    ExpectMemoriesMatch(document, instrument.Device().GetState());
}

TEST_F(DeviceLink, MessageLostDuringTheDumpFailsIt)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    std::uint32_t lost = 5;
    link->SetLossCounter([&] { return lost; });
    ui.onCurveStored = [&](int memory) { lost += memory == 2 ? 1 : 0; };
    link->StartSynchronisation();
    // Every block arrived, and still the synchronisation failed.
    EXPECT_TRUE(ui.Has("stored 4"));
    EXPECT_EQ(link->GetSysExLossSinceSync(), 1u);
    EXPECT_FALSE(link->IsDeviceReady());
    EXPECT_FALSE(link->IsSynchronised());
    // Losses before the synchronisation started do not count against it.
    ui.onCurveStored = nullptr;
    EXPECT_TRUE(link->EnsureDeviceReady());
    EXPECT_TRUE(link->IsSynchronised());
}

// Through the real library: a message cut to the input buffer during the dump is counted there,
// and the link reads the count.
TEST_F(DeviceLink, MessageCutByTheLibraryDuringTheDumpFailsIt)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    ui.onCurveStored = [&](int memory) {
        if (memory != 2)
            return;
        std::vector<std::uint8_t> tooLong(1500, 0x11);
        tooLong.front() = 0xF0;
        tooLong.back() = 0xF7;
        instrument.Output().Send(tooLong);
    };
    // The cut message may be counted before or after the dump's last report: the dialog, as the
    // real one does over its seconds, sees both.
    ui.dialogDone = [&] {
        return link->GetSysExLossSinceSync() > 0 && ui.Has("stored 4") && (ui.Has("state") || link->IsDeviceReady());
    };
    link->StartSynchronisation();
    EXPECT_TRUE(ui.Has("stored 4"));
    EXPECT_EQ(link->GetSysExLossSinceSync(), 1u);
    EXPECT_FALSE(link->IsDeviceReady());
    EXPECT_FALSE(link->IsSynchronised());
}

TEST_F(DeviceLink, DialogsAskedForDuringInputWaitForTheEventLoop)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    link->StartSynchronisation();
    ASSERT_TRUE(link->IsSynchronised());

    // The instrument changes its data: the dialog opens after the message, not inside it.
    const int before = ui.syncDialogs;
    instrument.Device().AnnounceDataChange();
    ASSERT_TRUE(FakeUi::RunLoopUntil([&] { return ui.syncDialogs > before; }));
    EXPECT_TRUE(ui.Has("instrument dump"));
    EXPECT_TRUE(link->IsSynchronised());

    // A failed send from a report handler asks for the connect dialog once, afterwards.
    ui.onMemorySelected = [&](int) {
        Faults::FailSends(instrument.Input());
        link->SendSysEx(Hex("F0 40 7F 10 06 01 30 01 F7").data(), 9, true);
        link->SendSysEx(Hex("F0 40 7F 10 06 01 30 01 F7").data(), 9, true);
        EXPECT_EQ(ui.connectDialogs, 0);
    };
    instrument.Device().SelectMemoryOnPanel(1);
    ASSERT_TRUE(FakeUi::RunLoopUntil([&] { return ui.connectDialogs > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.connectDialogs, 1);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(ui.dialogOpenedWhileHandlingInput);
}

// The instrument's own dump as a loaded machine delivers it: the link has handled its start and
// queued the synchronisation before the first block is posted, so that block waits in Qt's queue
// behind the queued call. The dialog's loop must still receive it and everything after it.
TEST_F(DeviceLink, SynchronisationQueuedDuringInputReceivesTheInputQueuedBehindIt)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    link->StartSynchronisation();
    ASSERT_TRUE(link->IsSynchronised());

    const auto ownDump = Qjx1Instrument(instrument.Device().GetState()).AnnounceDataChange();
    const int before = ui.syncDialogs;
    instrument.Output().Send(ownDump.front().bytes);
    ASSERT_TRUE(instrument.Output().WaitDelivered());
    DeliverMidiInput(link.get());
    ASSERT_TRUE(ui.Has("instrument dump"));
    ASSERT_EQ(ui.syncDialogs, before);
    for (std::size_t i = 1; i < ownDump.size(); ++i)
        instrument.Output().Send(ownDump[i].bytes);
    ASSERT_TRUE(instrument.Output().WaitDelivered());

    ASSERT_TRUE(FakeUi::RunLoopUntil([&] { return ui.syncDialogs > before; }));
    EXPECT_TRUE(link->IsSynchronised());
    ExpectMemoriesMatch(document, instrument.Device().GetState());
}

TEST_F(DeviceLink, UnknownCommandBoxIsShownFromTheEventLoop)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    instrument.Output().Send(Hex("F0 40 7F 23 06 01 55 00 F7"));
    ASSERT_TRUE(FakeUi::RunLoopUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxShownWhileHandlingInput);
}

TEST_F(DeviceLink, NotesGoToTheWindowLayer)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    instrument.Output().SendShort(0x403C90); // note-on 60, velocity 64
    instrument.Output().SendShort(0x0000B0); // a controller: not a note
    instrument.Output().SendShort(0x003C80);
    ASSERT_TRUE(FakeUi::RunLoopUntil([&] { return ui.lines.size() >= 2; }));
    // The controller came between the two notes, so its absence is certain once both arrived.
    EXPECT_EQ(ui.lines,
              (std::vector<std::string>{"note " + std::to_string(0x403C90), "note " + std::to_string(0x003C80)}));
}

TEST_F(DeviceLink, InstrumentGoneIsNoticedByTheWatch)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    link->StartSynchronisation();
    ASSERT_TRUE(link->IsSynchronised());
    bool alive = true;
    link->SetAliveCheck([&] { return alive; });
    link->Watch();
    EXPECT_TRUE(link->IsConnected());
    alive = false;
    link->Watch();
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->IsDeviceReady());
    EXPECT_TRUE(ui.Has("state"));
}

// Unplugged and plugged in again: the watch notices both, and the instrument is opened afresh
// and synchronised once, by itself.
TEST_F(DeviceLink, InstrumentPluggedInIsConnectedAndSynchronisedByItself)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    link->StartSynchronisation();
    ASSERT_TRUE(link->IsSynchronised());

    instrument.Unplug();
    link->Watch();
    EXPECT_FALSE(link->IsConnected());
    link->Watch(); // still gone: nothing appears
    EXPECT_FALSE(ui.Has("appeared"));

    const int syncs = ui.syncDialogs;
    instrument.Plug();
    link->Watch();
    // Reported from the event loop: the dialog it leads to must not run beneath the watch.
    EXPECT_FALSE(ui.Has("appeared"));
    QCoreApplication::sendPostedEvents(link.get());
    EXPECT_TRUE(ui.Has("appeared"));
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(ui.syncDialogs, syncs + 1);
    EXPECT_TRUE(link->IsSynchronised());
    ExpectMemoriesMatch(document, instrument.Device().GetState());
}

// A synchronisation dialog that counts how many run at once and lets the watch tick while open.
struct CountingUi : FakeUi
{
    int running = 0;
    int mostAtOnce = 0;
    void RunInitDialog() override
    {
        mostAtOnce = std::max(mostAtOnce, ++running);
        link->Watch(); // starts nothing while a synchronisation runs
        FakeUi::RunInitDialog();
        --running;
    }
};

TEST_F(DeviceLink, QuickPlugAndUnplugEndsConnectedWithOneSynchronisationAtATime)
{
    Qjx1VirtualInstrument instrument;
    CountingUi counting;
    link = std::make_unique<CEdDeviceLink>(document, counting);
    counting.Attach(link.get());
    link->Start();
    link->StartSynchronisation();
    for (int i = 0; i < 10; ++i) {
        instrument.Unplug();
        link->Watch();
        instrument.Plug();
        link->Watch();
        QCoreApplication::sendPostedEvents(link.get());
    }
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(link->IsSynchronised());
    EXPECT_EQ(counting.mostAtOnce, 1);
    EXPECT_EQ(counting.syncDialogs, 11);
}

TEST_F(DeviceLink, ShutdownSaysGoodbyeAndIgnoresLaterInput)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    link->StartSynchronisation();
    ASSERT_TRUE(link->IsSynchronised());

    // Input the library has already posted, not handled yet when the link shuts down.
    const auto before = ui.lines;
    instrument.Device().SelectMemoryOnPanel(3);
    instrument.Device().PlayNote(60, 100);
    instrument.Output().Send(Hex("F0 40 7F 10 06 01 37 01 F7"));
    instrument.Device().WaitIdle();
    link->Shutdown();
    instrument.Device().WaitIdle();
    EXPECT_TRUE(instrument.Device().ExitReceived());
    EXPECT_FALSE(link->IsConnected());
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.lines, before);
    EXPECT_EQ(link->GetAutoPowerOff(), 2);

    // Once only: a second shutdown says no second goodbye.
    link->Shutdown();
    instrument.Device().WaitIdle();
    const auto log = instrument.Device().Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const Qjx1LogEntry& e) { return e.bytes == Hex("F0 40 7F 31 06 01 03 F7"); }),
              1);
}

TEST_F(DeviceLink, GoodbyeToAVanishedInstrumentShowsNoDialog)
{
    Qjx1VirtualInstrument instrument;
    StartLink();
    link->StartSynchronisation();
    ASSERT_TRUE(link->IsSynchronised());
    Faults::FailSends(instrument.Input());
    link->Shutdown();
    EXPECT_EQ(ui.connectDialogs, 0);
}

} // namespace
