// The firmware update from the file to the instrument: a generated update file played through
// the MIDI library's sequencer to the simulated instrument on in-process ports, with the device
// link hearing the instrument's answers. The progress clock is ticked by hand; only the playback
// runs in real time.
#include "EdFirmwareUpdate.h"
#include "EdDeviceLink.h"
#include "EdDocument.h"
#include "EdLibraryDialogs.h"
#include "EdMessageBox.h"
#include "Qjx1VirtualInstrument.h"
#include "RunLoopUntil.h"
#include "SilencedOutput.h"
#include "SmfBuilder.h"
#include "SmfSysExReader.h"
#include "SyncingLinkUi.h"
#include "TessarineVirtualPortFaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using Faults = CTessarineVirtualPortFaults;

namespace {

// How much sooner than its time since the start of the playback a message may leave: the first
// tick of the timer counts the time since its previous tick (one period), and the clock counts
// whole milliseconds.
std::int64_t ClockSlackUs()
{
    // The slack is one timer period plus one millisecond, converted to microseconds. A period of
    // 10, for example, gives (10 + 1) × 1000 = 11000 µs.
    return (static_cast<std::int64_t>(tsrGetTimerPeriod()) + 1) * 1000;
}

// The update file is read twice: once here as the file the sequencer plays, and once by SetUp
// through ReadSmfSysEx as the list of messages the instrument must end up with.
const QString kFirmwareFile = QStringLiteral(TOVIN_FIRMWARE_FILE);
// These three texts must match the library's message boxes character for character. The
// load-failure test pairs each one with one kind of bad file.
const QString kNotAnSmf = QString::fromWCharArray(L"このファイルはＳＭＦではありません");
const QString kOpenFailed = QString::fromWCharArray(L"ファイルオープンに失敗");
const QString kWrongTrackLength = QString::fromWCharArray(L"実際のトラック長が違います");

// The main frame's side of the update, as the link keeps it.
struct LinkHost : IEdFirmwareHost
{
    // This is set by Connect before anything calls through the host. It is a raw pointer and does
    // not own the link.
    CEdDeviceLink* link = nullptr;
    // Counts every readiness check the update makes. The not-ready test expects exactly one check
    // before Start gives up.
    int readyChecks = 0;
    bool EnsureDeviceReady() override
    {
        ++readyChecks;
        return link->EnsureDeviceReady();
    }
    bool IsFirmwareUpdateDone() const override { return link->IsFirmwareUpdateDone(); }
    void SetFirmwareUpdateDone(bool done) override { link->SetFirmwareUpdateDone(done); }
};

class FirmwareUpdate : public testing::Test
{
protected:
    // Selects the in-process ports before any link or sequencer exists, so that everything
    // afterwards talks to the simulated instrument.
    void SetUp() override
    {
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        // Message boxes are collected into boxes instead of being shown. The previous function is
        // kept so TearDown can put it back.
        previousBox = EdSetMessageBoxFunction([this](const QString& text) { boxes.push_back(text); });
        EdInstallLibraryDialogs();
        document.CreateUserMemories();
        // The reference list that every received-firmware comparison is checked against. A file of
        // 10 messages or fewer is rejected as a setup failure.
        expected = ReadSmfSysEx(kFirmwareFile);
        ASSERT_GT(expected.size(), 10u);
    }
    void TearDown() override
    {
        // The update is destroyed first because it reaches the link through host. Destroying the
        // link first would leave it calling through a dangling pointer.
        update.reset();
        link.reset();
        // A count of 0 lifts any send failure that a test switched on. Without this, the failure
        // would carry over to the next test's ports.
        Faults::FailSends(instrument.Input(), 0);
        // Removes the dialog hooks that EdInstallLibraryDialogs put into the library, then
        // restores the message box function and closes the port layer.
        tsrSetMessageBoxFunction(nullptr, nullptr);
        tsrSetFileChooserFunction(nullptr, nullptr);
        EdSetMessageBoxFunction(previousBox);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    // The link connected and, unless told otherwise, synchronised; the update over it.
    void Connect(bool synchronise = true)
    {
        // The link is created afresh in each test. The ui and host pointers are set before Start,
        // so anything Start triggers can already reach the link.
        link = std::make_unique<CEdDeviceLink>(document, ui);
        ui.link = link.get();
        host.link = link.get();
        link->Start();
        ASSERT_TRUE(link->IsConnected());
        if (synchronise) {
            link->StartSynchronisation();
            // The update needs a ready device. Connect(false) skips synchronisation so that the
            // update's own readiness check fails.
            ASSERT_TRUE(link->IsDeviceReady());
        }
        ui.synchronise = synchronise;
        update = std::make_unique<CEdFirmwareUpdate>(host);
        // The pause is only recorded, never slept. The log is snapshotted at that moment so a test
        // can see what was sent before the file began to play.
        update->SetPauseFunction([this](int ms) {
            pauses.push_back(ms);
            logAtPause = instrument.Device().Log();
        });
    }

    std::vector<Qjx1Bytes> FirmwareReceived()
    {
        std::vector<Qjx1Bytes> messages;
        // Only the firmware receiver's messages are collected, as raw bytes. Silencing and marker
        // messages are left out, so the result compares directly with Expected().
        const auto firmware = instrument.Device().Firmware();
        for (const auto& m : firmware.Messages())
            messages.push_back(m.bytes);
        return messages;
    }
    std::vector<Qjx1Bytes> Expected() const
    {
        std::vector<Qjx1Bytes> messages;
        for (const auto& m : expected)
            messages.push_back(m.bytes);
        return messages;
    }

    // Sends a message of no meaning to the instrument and waits until it arrived: whatever was
    // sent before it has arrived too.
    void SendMarker()
    {
        // A short system exclusive message (F0 … F7) that neither the firmware receiver nor the
        // test file uses.
        const std::uint8_t marker[] = {0xF0, 0x7D, 0x01, 0x02, 0xF7};
        ASSERT_EQ(tsrMidiOutLongMsg(marker, sizeof marker), 0);
        // The ports deliver in order, so once the marker is the newest log entry, every earlier
        // send has arrived too. Any later check of the log or firmware is therefore final.
        ASSERT_TRUE(RunLoopUntil([&] {
            const auto log = instrument.Device().Log();
            return !log.empty() && log.back().bytes == Qjx1Bytes(std::begin(marker), std::end(marker));
        }));
    }

    Qjx1VirtualInstrument instrument;
    CEdDocument document;
    SyncingLinkUi ui;
    LinkHost host;
    std::unique_ptr<CEdDeviceLink> link;
    std::unique_ptr<CEdFirmwareUpdate> update;
    std::vector<SmfSysEx> expected;
    std::vector<QString> boxes;
    std::vector<int> pauses;
    std::vector<Qjx1LogEntry> logAtPause;
    EdMessageBoxFunction previousBox;
};

TEST_F(FirmwareUpdate, TheInstrumentReceivesTheWholeFileInOrderAndAtItsPace)
{
    Connect();
    const auto logBefore = instrument.Device().Log().size();
    ASSERT_TRUE(update->Start(kFirmwareFile));
    EXPECT_EQ(update->GetStatus(), QStringLiteral("Installing new version..."));
    EXPECT_TRUE(update->IsProgressRunning());

    // Silenced, then the pause, then the file.
    ASSERT_EQ(pauses, std::vector<int>{CEdFirmwareUpdate::kSettleMs});
    // Exactly 16 messages arrive between Start and the pause. Each is a control change 0x7B (All
    // Notes Off) with value 0, sent on channels 1 to 16 in turn (status 0xB0 to 0xBF).
    ASSERT_EQ(logAtPause.size(), logBefore + 16);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(logAtPause[logBefore + i].bytes, (Qjx1Bytes{static_cast<std::uint8_t>(0xB0 + i), 0x7B, 0x00}));

    // The texts alternate every two seconds of the clock; the file plays for longer than the
    // ticks take.
    const struct
    {
        // These are cumulative tick counts, not increments. The loop below only ticks the
        // difference from the previous step.
        int ticks;
        const char* text;
        bool warning;
    } steps[] = {
        {1, "Installing new version...", false},   {19, "Installing new version...", false},
        {20, "Do not turn off the QJX1...", true}, {39, "Do not turn off the QJX1...", true},
        {40, "Installing new version...", false},
    };
    // Each Tick advances the elapsed time by 100 ms. The text therefore changes between 19 ticks
    // (1900 ms) and 20 ticks (2000 ms), and changes back at 40 ticks (4000 ms).
    int ticked = 0;
    int lastPercentage = 0;
    for (const auto& step : steps) {
        for (; ticked < step.ticks; ++ticked)
            EXPECT_TRUE(update->Tick().repaintProgress);
        EXPECT_EQ(update->GetStatus(), QString::fromLatin1(step.text)) << step.ticks;
        EXPECT_EQ(update->IsWarningPeriod(), step.warning) << step.ticks;
        EXPECT_EQ(update->GetElapsedMs(), step.ticks * 100);
        // The percentage may stay the same from one step to the next but must never drop, and it
        // must stay at or below 100 while the file still plays.
        EXPECT_GE(update->GetPercentage(), lastPercentage);
        EXPECT_LE(update->GetPercentage(), 100);
        lastPercentage = update->GetPercentage();
    }
    ASSERT_TRUE(update->IsPlaying());

    // Playback is now left to finish in real time. No Tick is made while waiting, so the progress
    // has not yet seen the stop.
    ASSERT_TRUE(RunLoopUntil([&] { return !update->IsPlaying(); }));
    // The clock has run past the end and the progress has not seen the stop yet.
    EXPECT_EQ(update->GetPercentage(), CEdFirmwareUpdate::kOverrunPercentage);
    // The first Tick after playback ends reports the stop. It also sets the final status and
    // clears the percentage to -1.
    const auto result = update->Tick();
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(update->GetStatus(), QStringLiteral("Your software is up to date"));
    EXPECT_FALSE(update->IsProgressRunning());
    EXPECT_EQ(update->GetPercentage(), -1);

    const auto firmware = instrument.Device().Firmware();
    EXPECT_EQ(FirmwareReceived(), Expected());
    EXPECT_TRUE(firmware.Faults().empty()) << firmware.Faults().front();
    EXPECT_EQ(firmware.GetStatus(), Qjx1FirmwareReceiver::Status::Installed);
    EXPECT_EQ(instrument.Device().GetState().firmwareMinor, 5);
    // After an accepted install the link's done flag stays unset. The refusal test, by contrast,
    // waits for this flag to become set.
    EXPECT_FALSE(link->IsFirmwareUpdateDone());
    // No message went out before its time in the file: its clock starts when the sequencer
    // plays, after the silencing (the pause is only recorded here; one tick is one millisecond).
    const std::int64_t playUs = logAtPause.back().timeMs * 1000;
    const auto& received = firmware.Messages();
    for (std::size_t i = 0; i < received.size() && i < expected.size(); ++i)
        EXPECT_GE(received[i].arrivalUs, playUs + static_cast<std::int64_t>(expected[i].tick) * 1000 - ClockSlackUs())
            << i;
}

TEST_F(FirmwareUpdate, TheInstrumentsRefusalShowsFailedAndThePlaybackRunsToItsEnd)
{
    auto knobs = instrument.Device().GetKnobs();
    // The instrument is set to refuse at this knob value. Even so, every message of the file is
    // still expected to arrive, and the receiver is expected to end in Refused.
    knobs.refuseFirmwareAfter = 5;
    instrument.Device().SetKnobs(knobs);
    Connect();
    ASSERT_TRUE(update->Start(kFirmwareFile));
    // The refusal is heard through the link while the sequencer is still playing. That is why
    // IsPlaying is still true on the next line.
    ASSERT_TRUE(RunLoopUntil([&] { return link->IsFirmwareUpdateDone(); }));
    ASSERT_TRUE(update->IsPlaying());
    // A Tick made while playback is still running reports the stop as soon as the done flag is
    // set, and shows Failed.
    EXPECT_TRUE(update->Tick().stopped);
    EXPECT_EQ(update->GetStatus(), QStringLiteral("Failed"));
    EXPECT_EQ(update->GetPercentage(), -1);

    // Stopping the progress does not stop the sequencer. The whole file still reaches the
    // instrument.
    ASSERT_TRUE(RunLoopUntil([&] { return tsrSeqIsRunning() == 0; }));
    EXPECT_EQ(FirmwareReceived(), Expected());
    EXPECT_EQ(instrument.Device().Firmware().GetStatus(), Qjx1FirmwareReceiver::Status::Refused);
    // A later Tick must not replace Failed with the up-to-date text.
    update->Tick();
    EXPECT_EQ(update->GetStatus(), QStringLiteral("Failed"));
}

TEST_F(FirmwareUpdate, AFileThatEndsAtTickZeroIsUpToDateAtTheFirstTick)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zero.mid"));
    {
        // The first two messages of the real file, both at tick 0.
        SmfBuilder::Bytes track;
        // Each message becomes one system exclusive event with delta time 0. The event is F0, then
        // the length as a variable-length number, then the bytes after F0 up to and including F7.
        // For example, an 11-byte message is written as F0, 0A, and 10 bytes.
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& m = expected[i].bytes;
            track.push_back(0x00);
            track.push_back(0xF0);
            const auto length = SmfBuilder::Variable(static_cast<std::uint32_t>(m.size() - 1));
            track.insert(track.end(), length.begin(), length.end());
            track.insert(track.end(), m.begin() + 1, m.end());
        }
        const auto end = SmfBuilder::EndOfTrack();
        track.insert(track.end(), end.begin(), end.end());
        // The built file has one track: the two events followed by End of Track.
        const auto file = SmfBuilder(0, 500).Track(track).Build();
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    Connect();
    ASSERT_TRUE(update->Start(path));
    // The last event is at tick 0, so the file has no length. Even so, the progress reports 0
    // percent rather than failing.
    EXPECT_EQ(update->GetEventManager().GetLastEventTime(-1), 0u);
    EXPECT_EQ(update->GetPercentage(), 0);
    ASSERT_TRUE(RunLoopUntil([&] { return !update->IsPlaying(); }));
    // The first Tick after a zero-length playback already reports the stop with the up-to-date
    // text.
    EXPECT_TRUE(update->Tick().stopped);
    EXPECT_EQ(update->GetStatus(), QStringLiteral("Your software is up to date"));
    EXPECT_EQ(FirmwareReceived(), (std::vector<Qjx1Bytes>{expected[0].bytes, expected[1].bytes}));
}

TEST_F(FirmwareUpdate, AnInstrumentThatIsNotReadyGetsNothing)
{
    Connect(false);
    EXPECT_FALSE(update->Start(kFirmwareFile));
    // Start checks readiness once and gives up. It does not pause, load the file or start the
    // sequencer.
    EXPECT_EQ(host.readyChecks, 1);
    EXPECT_EQ(update->GetStatus(), QStringLiteral("Installing new version..."));
    EXPECT_FALSE(update->IsProgressRunning());
    EXPECT_EQ(tsrSeqGetEventManager(), nullptr);
    EXPECT_EQ(tsrSeqIsRunning(), 0);
    EXPECT_TRUE(pauses.empty());
    // The marker shows that nothing was still in flight from Start before the firmware receiver is
    // checked.
    SendMarker();
    EXPECT_TRUE(FirmwareReceived().empty());
}

TEST_F(FirmwareUpdate, StoppingDuringPlaybackStopsTheSequencerAndSilencesTheOutput)
{
    Connect();
    ASSERT_TRUE(update->Start(kFirmwareFile));
    // Waiting for three firmware messages makes sure the stop lands in the middle of the file
    // rather than before it begins.
    ASSERT_TRUE(RunLoopUntil([&] { return instrument.Device().Firmware().Messages().size() >= 3; }));
    update->Stop();
    EXPECT_EQ(tsrSeqIsRunning(), 0);
    EXPECT_EQ(tsrSeqGetEventManager(), nullptr);
    EXPECT_FALSE(update->IsProgressRunning());
    const auto sentBeforeStop = FirmwareReceived().size();
    // If Stop had come too late, all messages would already be there and the next checks would
    // prove nothing.
    EXPECT_LT(sentBeforeStop, expected.size());

    SendMarker();
    // After the marker arrives, no further firmware message may have been sent after the stop.
    EXPECT_EQ(FirmwareReceived().size(), sentBeforeStop);
    ExpectSilencedBeforeMarker(instrument.Device().Log());
    // Nothing is left to report.
    EXPECT_FALSE(update->Tick().stopped);
}

TEST_F(FirmwareUpdate, APlaybackCutShortByAFailedSendIsNoUpdate)
{
    Connect();
    ASSERT_TRUE(update->Start(kFirmwareFile));
    ASSERT_TRUE(RunLoopUntil([&] { return instrument.Device().Firmware().Messages().size() >= 3; }));
    // Without a count, the sends to the instrument's input fail from this point on. TearDown lifts
    // the failure with 0.
    Faults::FailSends(instrument.Input());
    ASSERT_TRUE(RunLoopUntil([&] { return tsrSeqIsRunning() == 0; }));
    // The sequencer ends early and records a non-zero play error. The next Tick turns this into
    // Failed instead of the up-to-date text.
    EXPECT_NE(tsrSeqGetPlayError(), 0);
    EXPECT_TRUE(update->Tick().stopped);
    EXPECT_EQ(update->GetStatus(), QStringLiteral("Failed"));
}

TEST_F(FirmwareUpdate, AFileThatCannotBeLoadedShowsTheLibrarysMessageAndPlaysNothing)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("Qjx1Upd105.mid"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html>404 Not Found</html>");
    }
    const QString shortFile = dir.filePath(QStringLiteral("Qjx1Upd106.mid"));
    {
        QFile whole(QStringLiteral(TOVIN_FIRMWARE_FILE));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(shortFile);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // Only the first four fifths of the real file are kept. A 10000-byte file, for example,
        // becomes 8000 bytes, so the header is intact but the track is too short.
        cut.write(bytes.left(bytes.size() * 4 / 5));
    }
    const struct
    {
        QString path;
        QString box;
    } cases[] = {
        {garbage, kNotAnSmf},
        {dir.filePath(QStringLiteral("missing.mid")), kOpenFailed},
        // A download that stopped part way: it opens, with the library's box, and is never played.
        {shortFile, kWrongTrackLength},
    };
    Connect();
    for (const auto& c : cases) {
        // The boxes are cleared for each case, so each case must produce exactly its own one box
        // and no other.
        boxes.clear();
        EXPECT_FALSE(update->Start(c.path));
        EXPECT_EQ(boxes, std::vector<QString>{c.box});
        EXPECT_EQ(update->GetStatus(), QStringLiteral("Installing new version..."));
        EXPECT_FALSE(update->IsProgressRunning());
        EXPECT_EQ(tsrSeqGetEventManager(), nullptr);
    }
    SendMarker();
    EXPECT_TRUE(FirmwareReceived().empty());
    // The loader was left closed: a good file loads afterwards.
    EXPECT_TRUE(update->Start(kFirmwareFile));
}

TEST(LibraryDialogs, TheFileChooserIsAQtFileDialogWithTheLibrarysFilter)
{
    EdInstallLibraryDialogs();
    QStringList filters;
    const auto answer = [&](bool accept) {
        // A zero-delay timer fires inside the modal dialog's own event loop. This lets the
        // callback find the dialog as the active modal widget and answer it.
        QTimer::singleShot(0, [&, accept] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            if (accept) {
                // With its drive on Windows: the dialog takes a path without one for a name in its folder.
                dialog->selectFile(QFileInfo(kFirmwareFile).absoluteFilePath());
                static_cast<QDialog*>(dialog)->accept();
            } else {
                dialog->reject();
            }
        });
    };
    answer(true);
    // Passing a null name makes the loader ask the installed chooser for the file. The timer above
    // then picks the firmware file, which has one track.
    ASSERT_EQ(tsrSmfLoaderOpen(nullptr), 1);
    EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 1);
    tsrSmfLoaderClose();
    // The filters are read from the dialog itself, which shows that the library's filter string
    // was converted.
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Midi Files (*.mid)"), QStringLiteral("All Files (*.*)")}));

    answer(false);
    // A rejected dialog makes the open fail with 0, and no file is loaded.
    EXPECT_EQ(tsrSmfLoaderOpen(nullptr), 0);
    // This test has no fixture, so it removes the library hooks itself.
    tsrSetFileChooserFunction(nullptr, nullptr);
    tsrSetMessageBoxFunction(nullptr, nullptr);
}

TEST(LibraryDialogs, FiltersInTheLibrarysFormBecomeQtFilters)
{
    const struct
    {
        const char* library;
        const char* qt;
    } cases[] = {
        {"Midi Files (*.mid)|*.mid|All Files (*.*)|*.*||", "Midi Files (*.mid);;All Files (*.*)"},
        {"Songs|*.mid;*.smf||", "Songs (*.mid *.smf)"},
        {"Broken|", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EdLibraryFilterToQt(QString::fromLatin1(c.library)), QString::fromLatin1(c.qt)) << c.library;
}

} // namespace
