// The about dialog's firmware row from its button to the instrument: the update file the build
// generates is served by the stand-in update server on 127.0.0.1, downloaded into the update
// folder and played through the MIDI library's sequencer to the simulated instrument on
// in-process ports, whose answers reach the dialog through the device link. The dialog's progress
// is ticked by hand; only the playback runs in real time.
#include "AboutDlg.h"
#include "AwaitUpdate.h"
#include "EdAboutHost.h"
#include "EdAppFolders.h"
#include "EdDeviceLink.h"
#include "EdDocument.h"
#include "EdFirmwareUpdate.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdLibraryDialogs.h"
#include "EdMessageBox.h"
#include "EdUpdateState.h"
#include "FakeVersionProvider.h"
#include "Qjx1VirtualInstrument.h"
#include "RunLoopUntil.h"
#include "SilencedOutput.h"
#include "SmfSysExReader.h"
#include "SyncingLinkUi.h"
#include "UpdateServerFixture.h"

#include <Tessarine.h>

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// How much sooner than its time since the start of the playback a message may leave: the first
// tick of the timer counts the time since its previous tick (one period), and the clock counts
// whole milliseconds.
std::int64_t ClockSlackUs()
{
    return (static_cast<std::int64_t>(tsrGetTimerPeriod()) + 1) * 1000;
}

const QString kFirmwareFile = QStringLiteral(TOVIN_FIRMWARE_FILE);
// The same generator's file with every message at tick 0.
const QString kAtOnceFile = QStringLiteral(TOVIN_FIRMWARE_AT_ONCE_FILE);
const QString kServedPath = QStringLiteral("/worldwide/downloads/Qjx1Upd105.mid");
const QString kInstalling = QStringLiteral("Installing new version...");
const QString kDoNotTurnOff = QStringLiteral("Do not turn off the QJX1...");
const QString kUpToDate = QStringLiteral("Your software is up to date");
const QString kFailed = QStringLiteral("Failed");
const QString kNotAnSmf = QString::fromWCharArray(L"このファイルはＳＭＦではありません");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for the playback to end without running the event loop, so that no timer of the dialog
// ticks meanwhile.
bool WaitForPlaybackEnd()
{
    QDeadlineTimer deadline(10000);
    while (tsrSeqIsRunning() == 1) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The main frame's side: the update results, and the instrument through the device link.
class LinkAboutHost : public IEdAboutHost, public IEdInstrumentInfo
{
public:
    LinkAboutHost(CEdDeviceLink& link, EdUpdateServers servers) : state(versions, std::move(servers)), m_link(link) {}

    CEdUpdateState& UpdateState() override { return state; }
    IEdInstrumentInfo& Instrument() override { return *this; }
    QString GetFirmwareVersion() const override { return m_link.GetFirmwareVersion(); }
    QString GetCheckSum() const override { return m_link.GetCheckSum(); }
    bool GetCheckUpdate() const override { return checkUpdate; }
    void SetCheckUpdate(bool check) override { checkUpdate = check; }
    bool IsConnected() const override { return m_link.IsConnected(); }
    bool IsDemoMode() const override { return m_link.IsDemoMode(); }
    bool EnsureDeviceReady() override
    {
        ++readyChecks;
        return m_link.EnsureDeviceReady();
    }
    bool IsFirmwareUpdateDone() const override { return m_link.IsFirmwareUpdateDone(); }
    void SetFirmwareUpdateDone(bool done) override { m_link.SetFirmwareUpdateDone(done); }

    CFakeVersionProvider versions;
    CEdUpdateState state;
    bool checkUpdate = true;
    int readyChecks = 0;

private:
    CEdDeviceLink& m_link;
};

class AboutDlgFirmware : public UpdateServerFixture
{
protected:
    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        ASSERT_TRUE(m_documents.isValid());
        EdSetDocumentsFolderOverride(m_documents.path());
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        m_previousBox = EdSetMessageBoxFunction([this](const QString& text) { m_boxes.push_back(text); });
        EdInstallLibraryDialogs();
        m_document.CreateUserMemories();
        m_expected = ReadSmfSysEx(kFirmwareFile);
        ASSERT_GT(m_expected.size(), 10u);
        PutInfo(QStringLiteral("Qjx12015.txt"), QStringLiteral("1.05\r\n"));
    }
    void TearDown() override
    {
        Disconnect();
        tsrSetMessageBoxFunction(nullptr, nullptr);
        tsrSetFileChooserFunction(nullptr, nullptr);
        EdSetMessageBoxFunction(m_previousBox);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
        EdSetDocumentsFolderOverride(QString());
    }

    void Serve(const QByteArray& bytes) { PutFile(kServedPath, bytes); }

    // The link connected and, unless told otherwise, synchronised; the firmware update offered
    // (1.05 for the instrument's 1.04) and the dialog open over it.
    void Open(bool synchronise = true)
    {
        Disconnect();
        m_link = std::make_unique<CEdDeviceLink>(m_document, m_ui);
        m_ui.link = m_link.get();
        m_ui.synchronise = synchronise;
        m_link->Start();
        ASSERT_TRUE(m_link->IsConnected());
        if (synchronise) {
            m_link->StartSynchronisation();
            ASSERT_TRUE(m_link->IsDeviceReady());
        }
        m_host = std::make_unique<LinkAboutHost>(*m_link, Servers());
        m_host->state.SetInfoLimits(ShortLimits());
        m_host->state.SetUpdateCheckDone(true);
        ASSERT_TRUE(AwaitFirmwareCheck(m_host->state, QStringLiteral("1.04")));
        ASSERT_EQ(m_host->state.GetFirmwareUpdateUrl(), Address() + kServedPath);
        m_dialog = std::make_unique<CAboutDlg>(*m_host);
        m_dialog->SetDownloadLimits(ShortLimits());
    }
    void Disconnect()
    {
        m_dialog.reset();
        m_host.reset();
        m_link.reset();
    }

    void PressUpdate()
    {
        m_dialog->Button(CAboutDlg::kFirmwareButtonId)->click();
        AwaitIdle(*m_dialog);
    }

    std::vector<Qjx1Bytes> FirmwareReceived()
    {
        std::vector<Qjx1Bytes> messages;
        const Qjx1FirmwareReceiver firmware = m_instrument.Device().Firmware();
        for (const auto& m : firmware.Messages())
            messages.push_back(m.bytes);
        return messages;
    }
    std::vector<Qjx1Bytes> Expected(const std::vector<SmfSysEx>& file) const
    {
        std::vector<Qjx1Bytes> messages;
        for (const auto& m : file)
            messages.push_back(m.bytes);
        return messages;
    }

    // Sends a message of no meaning to the instrument and waits until it arrived: whatever was
    // sent before it has arrived too.
    void SendMarker()
    {
        const std::uint8_t marker[] = {0xF0, 0x7D, 0x01, 0x02, 0xF7};
        ASSERT_EQ(tsrMidiOutLongMsg(marker, sizeof marker), 0);
        ASSERT_TRUE(RunLoopUntil([&] {
            const auto log = m_instrument.Device().Log();
            return !log.empty() && log.back().bytes == Qjx1Bytes(std::begin(marker), std::end(marker));
        }));
    }

    // The firmware row's picture state: the separator under it and the warning beside it.
    bool SeparatorShown() const { return !m_dialog->Picture(CAboutDlg::kFirmwareSeparatorId)->isHidden(); }
    bool WarningShown() const { return !m_dialog->Picture(CAboutDlg::kWarningPictureId)->isHidden(); }
    QString Status() const { return m_dialog->GetStatus(CAboutDlg::FirmwareRow); }

    QTemporaryDir m_documents;
    Qjx1VirtualInstrument m_instrument;
    CEdDocument m_document;
    SyncingLinkUi m_ui;
    std::unique_ptr<CEdDeviceLink> m_link;
    std::unique_ptr<LinkAboutHost> m_host;
    std::unique_ptr<CAboutDlg> m_dialog;
    std::vector<SmfSysEx> m_expected;
    std::vector<QString> m_boxes;
    EdMessageBoxFunction m_previousBox;
};

TEST_F(AboutDlgFirmware, TheServedFileReachesTheInstrumentWholeAndTheRowEndsUpToDate)
{
    const QByteArray served = ReadAll(kFirmwareFile);
    Serve(served);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(m_host->GetFirmwareVersion(), QStringLiteral("1.04"));
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    const QImage before = m_dialog->grab().toImage();

    PressUpdate();
    ASSERT_TRUE(m_dialog->IsFirmwareUpdateRunning());
    EXPECT_TRUE(m_dialog->Button(CAboutDlg::kFirmwareButtonId)->isHidden());
    EXPECT_EQ(Status(), kInstalling);
    EXPECT_EQ(ReadAll(EdGetUpdateFolder() + QStringLiteral("/Qjx1Upd105.mid")), served);
    EXPECT_EQ(m_server->RequestedPaths().back(), kServedPath.toStdString());
    EXPECT_EQ(m_host->readyChecks, 1);
    // One update at a time: while this one plays no other row starts.
    const std::size_t requests = m_server->RequestedPaths().size();
    const QString editorRow = m_dialog->GetStatus(CAboutDlg::EditorRow);
    m_dialog->OnUpdateButton(CAboutDlg::kEditorButtonId);
    AwaitIdle(*m_dialog);
    EXPECT_EQ(m_dialog->GetStatus(CAboutDlg::EditorRow), editorRow);
    EXPECT_EQ(m_server->RequestedPaths().size(), requests);

    // The texts and the warning picture alternate every two seconds of the progress; the bar
    // replaces the separator throughout. The file plays for longer than the ticks take.
    const struct
    {
        int ticks;
        const QString& text;
        bool warning;
    } steps[] = {
        {1, kInstalling, false},   {19, kInstalling, false}, {20, kDoNotTurnOff, true},
        {39, kDoNotTurnOff, true}, {40, kInstalling, false},
    };
    int ticked = 0;
    for (const auto& step : steps) {
        for (; ticked < step.ticks; ++ticked)
            m_dialog->OnProgressTimer();
        EXPECT_EQ(Status(), step.text) << step.ticks;
        EXPECT_EQ(WarningShown(), step.warning) << step.ticks;
        EXPECT_FALSE(SeparatorShown()) << step.ticks;
        EXPECT_GE(m_dialog->GetFirmwarePercentage(), 0) << step.ticks;
        EXPECT_LE(m_dialog->GetFirmwarePercentage(), 100) << step.ticks;
    }
    ASSERT_EQ(tsrSeqIsRunning(), 1);
    // The bar is drawn under the row (y 86 to 96) where the separator was.
    const QRect strip(0, CAboutDlg::kProgressBarY, m_dialog->width(), CAboutDlg::kProgressBarHeight);
    EXPECT_NE(m_dialog->grab(strip).toImage(), before.copy(strip));
    // Busy: a click on the background keeps the dialog, the check box keeps its state.
    QTest::mouseClick(m_dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 160));
    EXPECT_TRUE(m_dialog->isVisible());
    m_dialog->OnCheckBox();
    EXPECT_TRUE(m_dialog->IsCheckBoxChecked());

    ASSERT_TRUE(RunLoopUntil([&] { return tsrSeqIsRunning() == 0; }));
    m_dialog->OnProgressTimer();
    EXPECT_FALSE(m_dialog->IsFirmwareUpdateRunning());
    EXPECT_EQ(Status(), kUpToDate);
    EXPECT_EQ(m_dialog->GetFirmwarePercentage(), -1);
    EXPECT_TRUE(SeparatorShown());
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(m_dialog->grab(strip).toImage(), before.copy(strip));

    // Every SysEx message of the file, byte for byte, in order, and none before its time in the
    // file. The file's clock starts when the sequencer plays, at least the 100 ms pause after the
    // output was silenced (one tick is one millisecond). The instrument itself checks the pause
    // of one millisecond per byte after each message.
    const auto firmware = m_instrument.Device().Firmware();
    EXPECT_EQ(FirmwareReceived(), Expected(m_expected));
    EXPECT_TRUE(firmware.Faults().empty()) << firmware.Faults().front();
    EXPECT_EQ(firmware.GetStatus(), Qjx1FirmwareReceiver::Status::Installed);
    const auto log = m_instrument.Device().Log();
    const auto first = std::find_if(log.begin(), log.end(),
                                    [&](const Qjx1LogEntry& entry) { return entry.bytes == m_expected.front().bytes; });
    const auto silenced = std::find_if(std::make_reverse_iterator(first), log.rend(), [](const Qjx1LogEntry& entry) {
        return entry.bytes == Qjx1Bytes{0xBF, 0x7B, 0x00};
    });
    ASSERT_NE(silenced, log.rend());
    const std::int64_t playUs = (silenced->timeMs + CEdFirmwareUpdate::kSettleMs) * 1000;
    const auto& received = firmware.Messages();
    for (std::size_t i = 0; i < received.size() && i < m_expected.size(); ++i)
        EXPECT_GE(received[i].arrivalUs, playUs + static_cast<std::int64_t>(m_expected[i].tick) * 1000 - ClockSlackUs())
            << i;
    // The instrument confirms its new version; the row shows it.
    EXPECT_TRUE(RunLoopUntil([&] { return m_host->GetFirmwareVersion() == QStringLiteral("1.05"); }));
    EXPECT_FALSE(m_host->IsFirmwareUpdateDone());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AboutDlgFirmware, TheInstrumentsRefusalShowsFailedWhileThePlaybackRunsToItsEnd)
{
    auto knobs = m_instrument.Device().GetKnobs();
    knobs.refuseFirmwareAfter = 5;
    m_instrument.Device().SetKnobs(knobs);
    Serve(ReadAll(kFirmwareFile));
    ASSERT_NO_FATAL_FAILURE(Open());
    PressUpdate();
    ASSERT_TRUE(m_dialog->IsFirmwareUpdateRunning());
    // The dialog's own timer may see the 23/7D first; the next tick by hand then does nothing.
    ASSERT_TRUE(RunLoopUntil([&] { return m_host->IsFirmwareUpdateDone(); }));
    m_dialog->OnProgressTimer();
    EXPECT_EQ(Status(), kFailed);
    EXPECT_FALSE(m_dialog->IsFirmwareUpdateRunning());
    EXPECT_EQ(m_dialog->GetFirmwarePercentage(), -1);
    EXPECT_TRUE(SeparatorShown());
    EXPECT_FALSE(WarningShown());
    // The playback is not stopped by the refusal.
    EXPECT_EQ(tsrSeqIsRunning(), 1);
    ASSERT_TRUE(RunLoopUntil([&] { return tsrSeqIsRunning() == 0; }));
    EXPECT_EQ(FirmwareReceived(), Expected(m_expected));
    EXPECT_EQ(m_instrument.Device().Firmware().GetStatus(), Qjx1FirmwareReceiver::Status::Refused);
    m_dialog->OnProgressTimer();
    EXPECT_EQ(Status(), kFailed);
    EXPECT_EQ(m_host->GetFirmwareVersion(), QStringLiteral("1.04"));
}

TEST_F(AboutDlgFirmware, ASongEndOfZeroEndsAtTheFirstTick)
{
    const auto atOnce = ReadSmfSysEx(kAtOnceFile);
    ASSERT_GE(atOnce.size(), 2u);
    ASSERT_EQ(atOnce.back().tick, 0u);
    Serve(ReadAll(kAtOnceFile));
    ASSERT_NO_FATAL_FAILURE(Open());
    PressUpdate();
    ASSERT_TRUE(m_dialog->IsFirmwareUpdateRunning());
    EXPECT_EQ(m_dialog->FirmwareUpdate()->GetEventManager().GetLastEventTime(-1), 0u);
    EXPECT_EQ(m_dialog->GetFirmwarePercentage(), 0);
    ASSERT_TRUE(WaitForPlaybackEnd());
    m_dialog->OnProgressTimer();
    EXPECT_FALSE(m_dialog->IsFirmwareUpdateRunning());
    EXPECT_EQ(m_dialog->FirmwareUpdate()->GetElapsedMs(), 100);
    EXPECT_EQ(Status(), kUpToDate);
    EXPECT_EQ(FirmwareReceived(), Expected(atOnce));
}

TEST_F(AboutDlgFirmware, TheTextTablesTextsReachTheFirmwareRow)
{
    Serve(ReadAll(kAtOnceFile));
    ASSERT_NO_FATAL_FAILURE(Open());
    QStringList texts = CAboutDlg::DefaultTexts();
    texts[CAboutDlg::Installing] = QStringLiteral("Wird installiert...");
    texts[CAboutDlg::UpToDate] = QStringLiteral("Ihre Software ist aktuell");
    m_dialog->SetTexts(texts);
    PressUpdate();
    ASSERT_TRUE(m_dialog->IsFirmwareUpdateRunning());
    EXPECT_EQ(Status(), texts[CAboutDlg::Installing]);
    ASSERT_TRUE(WaitForPlaybackEnd());
    m_dialog->OnProgressTimer();
    EXPECT_EQ(Status(), texts[CAboutDlg::UpToDate]);
}

TEST_F(AboutDlgFirmware, AnUpdateThatCannotStartPlaysNothingAndSaysFailed)
{
    const struct
    {
        const char* name;
        QByteArray served; // nothing served: the server answers 404
        bool synchronised;
        int readyChecks;
        std::vector<QString> boxes;
    } cases[] = {
        {"no file on the server", {}, true, 0, {}},
        {"the instrument is not ready", ReadAll(kFirmwareFile), false, 1, {}},
        {"a file that is no SMF", QByteArray("<html>404 Not Found</html>"), true, 1, {kNotAnSmf}},
    };
    for (const auto& c : cases) {
        QFile::remove(m_root.path() + kServedPath);
        if (!c.served.isEmpty())
            Serve(c.served);
        m_boxes.clear();
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Open(c.synchronised));
        PressUpdate();
        EXPECT_FALSE(m_dialog->IsFirmwareUpdateRunning()) << c.name;
        EXPECT_EQ(Status(), QStringLiteral("Failed")) << c.name;
        EXPECT_EQ(m_host->readyChecks, c.readyChecks) << c.name;
        EXPECT_EQ(m_boxes, c.boxes) << c.name;
        EXPECT_EQ(tsrSeqGetEventManager(), nullptr) << c.name;
        EXPECT_EQ(tsrSeqIsRunning(), 0) << c.name;
        EXPECT_TRUE(SeparatorShown()) << c.name;
        // Nothing runs, so it can be tried again: the same attempt, the same result.
        EXPECT_FALSE(m_dialog->Button(CAboutDlg::kFirmwareButtonId)->isHidden()) << c.name;
        m_dialog->OnUpdateButton(CAboutDlg::kFirmwareButtonId);
        AwaitIdle(*m_dialog);
        EXPECT_EQ(m_host->readyChecks, 2 * c.readyChecks) << c.name;
        EXPECT_EQ(Status(), QStringLiteral("Failed")) << c.name;
        SendMarker();
        EXPECT_TRUE(FirmwareReceived().empty()) << c.name;
    }
}

TEST_F(AboutDlgFirmware, ClosingDuringPlaybackStopsTheSequencerAndSilencesTheOutput)
{
    Serve(ReadAll(kFirmwareFile));
    ASSERT_NO_FATAL_FAILURE(Open());
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    PressUpdate();
    ASSERT_TRUE(RunLoopUntil([&] { return m_instrument.Device().Firmware().Messages().size() >= 3; }));
    ASSERT_EQ(tsrSeqIsRunning(), 1);
    // Escape, or the window manager's close.
    m_dialog->reject();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(tsrSeqIsRunning(), 0);
    EXPECT_EQ(tsrSeqGetEventManager(), nullptr);
    EXPECT_FALSE(m_dialog->IsFirmwareUpdateRunning());
    EXPECT_EQ(m_dialog->FirmwareUpdate(), nullptr);
    const auto sentBeforeClose = FirmwareReceived().size();
    EXPECT_LT(sentBeforeClose, m_expected.size());

    SendMarker();
    EXPECT_EQ(FirmwareReceived().size(), sentBeforeClose);
    ExpectSilencedBeforeMarker(m_instrument.Device().Log());
    // The check box state is saved as at any close.
    EXPECT_TRUE(m_host->checkUpdate);
}

} // namespace
