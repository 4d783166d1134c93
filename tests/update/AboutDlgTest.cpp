/*
 * Drives the about dialog against a fake host and a loopback update server. It checks which update
 * rows and buttons show, how a failed update start is reported, when the staged check fires, the
 * footer held by Shift, the manual button, and keyboard access to the check box. FakeAboutHost
 * serves as both host and instrument: it owns a fake version provider and the update state built
 * on it. The fixture points the documents folder at a temporary directory and swaps in a desktop
 * opener and a message box that record into m_events, then puts the previous ones back in
 * TearDown.
 */
#include "AboutDlg.h"
#include "AwaitUpdate.h"
#include "EdAboutHost.h"
#include "EdAppFolders.h"
#include "EdImgButton.h"
#include "EdMessageBox.h"
#include "EdUpdateDownload.h"
#include "EdUpdateState.h"
#include "FakeVersionProvider.h"
#include "UpdateServerFixture.h"

#include <QApplication>
#include <QTest>

#include <vector>

namespace {

// Hands itself out as the instrument, so the dialog reads firmware, check sum and the check-update
// flag from the public fields below. It always reports a connected, ready, non-demo instrument
// whose firmware update is not done.
class FakeAboutHost : public IEdAboutHost, public IEdInstrumentInfo
{
public:
    // versions is declared before state, so it is already constructed when state is built from it;
    // swapping the two field declarations would hand the state an unconstructed provider.
    explicit FakeAboutHost(EdUpdateServers servers) : state(versions, std::move(servers)) {}

    CEdUpdateState& UpdateState() override { return state; }
    IEdInstrumentInfo& Instrument() override { return *this; }
    QString GetFirmwareVersion() const override { return firmware; }
    QString GetCheckSum() const override { return checkSum; }
    bool GetCheckUpdate() const override { return checkUpdate; }
    // This is the only path by which the dialog writes the check box back; the background-click
    // test reads checkUpdate to see when that happens.
    void SetCheckUpdate(bool check) override { checkUpdate = check; }
    bool IsConnected() const override { return true; }
    bool IsDemoMode() const override { return false; }
    bool EnsureDeviceReady() override { return true; }
    bool IsFirmwareUpdateDone() const override { return false; }
    // Writes are dropped, so IsFirmwareUpdateDone stays false for every test.
    void SetFirmwareUpdateDone(bool) override {}

    CFakeVersionProvider versions;
    CEdUpdateState state;
    // The check sum appears in the footer as "Check Sum 1A2B" while Shift is held.
    QString firmware = QStringLiteral("1.04");
    QString checkSum = QStringLiteral("1A2B");
    bool checkUpdate = true;
};

class ed_about_dlg_test : public UpdateServerFixture
{
protected:
    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        // Failing here stops SetUp before any global override is installed, so TearDown has
        // nothing half-set to undo.
        ASSERT_TRUE(m_documents.isValid());
        EdSetDocumentsFolderOverride(m_documents.path());
        m_host = std::make_unique<FakeAboutHost>(Servers());
        // Short limits make the information requests give up quickly when the server is silent or
        // refuses.
        m_host->state.SetInfoLimits(ShortLimits());
        // The trailing slash matters: the manual test appends kManualFileName directly and
        // compares the opened path as an exact string.
        m_host->versions.moduleFolder = m_documents.path() + QStringLiteral("/bin/");
        // The old opener is kept for TearDown. The recorder always reports success, so the dialog
        // never takes its own failure path after an open.
        m_previousOpener = EdSetDesktopOpener([this](const QString& path) {
            m_events.push_back(QStringLiteral("open ") + path);
            return true;
        });
        m_previousBox =
            EdSetMessageBoxFunction([this](const QString& text) { m_events.push_back(QStringLiteral("box ") + text); });
    }
    // Restores the globals changed in SetUp, so later tests in the same process see the normal
    // opener, message box and documents folder.
    void TearDown() override
    {
        EdSetDesktopOpener(m_previousOpener);
        EdSetMessageBoxFunction(m_previousBox);
        EdSetDocumentsFolderOverride(QString());
    }

    // isHidden reflects only explicit hiding of the button, so this works on a dialog that was
    // never shown, where isVisible would be false for every child.
    static bool Shown(const CAboutDlg& dialog, int id) { return !dialog.Button(id)->isHidden(); }

    QTemporaryDir m_documents;
    std::unique_ptr<FakeAboutHost> m_host;
    EdDesktopOpener m_previousOpener;
    EdMessageBoxFunction m_previousBox;
    std::vector<QString> m_events;
};

} // namespace

TEST_F(ed_about_dlg_test, rows_show_the_available_updates_and_their_buttons)
{
    struct Case
    {
        bool software, firmware, driver;
        bool editorButton, firmwareButton, driverButton;
    };
    // Row four shows that when firmware and driver are both available, only the driver button
    // appears, while the firmware row still says an update is available. The editor button follows
    // the software flag alone.
    const Case cases[] = {
        {false, false, false, false, false, false}, {true, false, false, true, false, false},
        {false, true, false, false, true, false},   {false, true, true, false, false, true},
        {true, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        m_host->state.SetSoftwareUpdateAvailable(c.software);
        m_host->state.SetFirmwareUpdateAvailable(c.firmware);
        m_host->state.SetDriverUpdateAvailable(c.driver);
        // A fresh dialog per case, because the rows are read from the state when the dialog is
        // built.
        CAboutDlg dialog(*m_host);
        // The size stays the same whichever rows carry an update.
        EXPECT_EQ(dialog.size(), QSize(326, 209));
        EXPECT_EQ(Shown(dialog, CAboutDlg::kEditorButtonId), c.editorButton);
        EXPECT_EQ(Shown(dialog, CAboutDlg::kFirmwareButtonId), c.firmwareButton);
        EXPECT_EQ(Shown(dialog, CAboutDlg::kDriverButtonId), c.driverButton);
        const QString available = QStringLiteral("A new version is available");
        EXPECT_EQ(dialog.GetStatus(CAboutDlg::EditorRow), c.software ? available : QString());
        EXPECT_EQ(dialog.GetStatus(CAboutDlg::FirmwareRow), c.firmware ? available : QString());
        EXPECT_EQ(dialog.GetStatus(CAboutDlg::DriverRow), c.driver ? available : QString());
        EXPECT_TRUE(Shown(dialog, CAboutDlg::kManualButtonId));
    }
}

TEST_F(ed_about_dlg_test, an_update_that_cannot_start_says_failed_and_blocks_nothing)
{
    m_host->state.SetSoftwareUpdateAvailable(true);
    m_host->state.SetFirmwareUpdateAvailable(true);
    m_host->versions.driverVersion.clear();
    // The software check runs to completion against a good information file before the server is
    // switched, so the editor row has a download address to try.
    PutInfo(QStringLiteral("QjxEditor.txt"), QStringLiteral("1.7"));
    AwaitSoftwareCheck(m_host->state);
    m_host->state.SetUpdateCheckDone(true);
    // From here every request gets a not-found answer, so both update starts fail at their
    // download.
    m_server->SetMode(CLoopbackHttpServer::Mode::NotFound);

    CAboutDlg dialog(*m_host);
    dialog.SetDownloadLimits(ShortLimits());
    const QString failed = QStringLiteral("Failed");
    QTest::mouseClick(dialog.Button(CAboutDlg::kFirmwareButtonId), Qt::LeftButton);
    AwaitIdle(dialog);
    EXPECT_EQ(dialog.GetStatus(CAboutDlg::FirmwareRow), failed);
    // A failed start leaves its button visible so the user can try again.
    EXPECT_FALSE(dialog.Button(CAboutDlg::kFirmwareButtonId)->isHidden());
    // Counted after the firmware attempt, so the checks below see only the editor's requests:
    // exactly one per attempt.
    const int requestsBefore = m_server->RequestCount();

    // Nothing runs, so the editor's download may start; it fails the same way and can be retried.
    dialog.OnUpdateButton(CAboutDlg::kEditorButtonId);
    AwaitIdle(dialog);
    EXPECT_EQ(m_server->RequestCount(), requestsBefore + 1);
    EXPECT_EQ(dialog.GetStatus(CAboutDlg::EditorRow), failed);
    EXPECT_FALSE(dialog.Button(CAboutDlg::kEditorButtonId)->isHidden());
    dialog.OnUpdateButton(CAboutDlg::kEditorButtonId);
    AwaitIdle(dialog);
    EXPECT_EQ(m_server->RequestCount(), requestsBefore + 2);
    // Two failed downloads leave no partial file in the update folder.
    EXPECT_TRUE(QDir(EdGetUpdateFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(ed_about_dlg_test, staged_check_runs_on_the_first_opening_only)
{
    PutInfo(QStringLiteral("QjxEditor.txt"), QStringLiteral("1.7"));
    m_host->checkUpdate = true;
    CAboutDlg first(*m_host);
    EXPECT_TRUE(first.IsCheckTimerRunning());
    // The editor button stays hidden until the staged check has reported.
    EXPECT_TRUE(first.Button(CAboutDlg::kEditorButtonId)->isHidden());
    // Armed after seven ticks, acting on the eighth.
    for (int tick = 0; tick < 7; ++tick)
        first.OnCheckTimer();
    AwaitIdle(first);
    EXPECT_EQ(m_server->RequestCount(), 0);
    EXPECT_TRUE(first.IsCheckTimerRunning());
    first.OnCheckTimer();
    AwaitIdle(first);
    EXPECT_FALSE(first.IsCheckTimerRunning());
    EXPECT_EQ(m_server->RequestCount(), 1);
    EXPECT_EQ(first.GetStatus(CAboutDlg::EditorRow), QStringLiteral("A new version is available"));
    EXPECT_FALSE(first.Button(CAboutDlg::kEditorButtonId)->isHidden());
    // Marking the software check done in the shared state is what keeps the second dialog's timer
    // off.
    EXPECT_TRUE(m_host->state.IsSoftwareCheckDone());

    CAboutDlg second(*m_host);
    EXPECT_FALSE(second.IsCheckTimerRunning());
    for (int tick = 0; tick < 10; ++tick)
        second.OnCheckTimer();
    AwaitIdle(second);
    // Ten ticks on the second dialog add no request; the count stays at the first dialog's single
    // request.
    EXPECT_EQ(m_server->RequestCount(), 1);
}

TEST_F(ed_about_dlg_test, staged_check_arms_later_without_the_start_up_check)
{
    PutInfo(QStringLiteral("QjxEditor.txt"), QStringLiteral("1.7"));
    m_host->checkUpdate = false;
    CAboutDlg dialog(*m_host);
    // With the start-up check off, nine ticks pass without a request and the tenth sends it, two
    // ticks later than the eight needed when the check is on.
    for (int tick = 0; tick < 9; ++tick)
        dialog.OnCheckTimer();
    AwaitIdle(dialog);
    EXPECT_EQ(m_server->RequestCount(), 0);
    dialog.OnCheckTimer();
    AwaitIdle(dialog);
    EXPECT_EQ(m_server->RequestCount(), 1);
    EXPECT_FALSE(dialog.IsCheckTimerRunning());
}

TEST_F(ed_about_dlg_test, shift_shows_the_check_sum_while_held)
{
    m_host->state.SetUpdateCheckDone(true);
    CAboutDlg dialog(*m_host);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A snapshot taken before pressing, so the two comparisons below show that the footer changes
    // pixels and leaves no trace once released.
    const QImage before = dialog.grab().toImage();
    QTest::keyPress(&dialog, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(dialog.IsFooterShown());
    EXPECT_EQ(dialog.GetCheckSumLine(), QStringLiteral("Check Sum 1A2B"));
    EXPECT_NE(dialog.grab().toImage(), before);
    QTest::keyRelease(&dialog, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(dialog.IsFooterShown());
    EXPECT_EQ(dialog.grab().toImage(), before);
}

TEST_F(ed_about_dlg_test, missing_manual_reports_and_opens_the_program_folder)
{
    m_host->state.SetUpdateCheckDone(true);
    CAboutDlg dialog(*m_host);
    // The folder exists but the manual file does not, so the message box and the folder open both
    // happen.
    QDir().mkpath(m_host->versions.moduleFolder);
    QTest::mouseClick(dialog.Button(CAboutDlg::kManualButtonId), Qt::LeftButton);
    // The order is part of the contract: the error box comes first, then the program folder is
    // opened.
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0], QStringLiteral("box ERROR_FILE_NOT_FOUND"));
    EXPECT_EQ(m_events[1], QStringLiteral("open ") + m_host->versions.moduleFolder);

    m_events.clear();
    QFile manual(m_host->versions.moduleFolder + CAboutDlg::kManualFileName);
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    // Calling the slot directly takes the same path as the click; with the file present, only the
    // file is opened and no box appears.
    dialog.OnManual();
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0], QStringLiteral("open ") + manual.fileName());
}

TEST_F(ed_about_dlg_test, check_box_state_saved_when_a_click_on_the_background_closes)
{
    m_host->state.SetUpdateCheckDone(true);
    m_host->checkUpdate = true;
    CAboutDlg dialog(*m_host);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.IsCheckBoxChecked());
    QTest::mouseClick(dialog.Button(CAboutDlg::kCheckBoxId), Qt::LeftButton);
    EXPECT_FALSE(dialog.IsCheckBoxChecked());
    // Unticking alone does not reach the host; the flag is written only when the dialog closes.
    EXPECT_TRUE(m_host->checkUpdate);
    // A click on empty background at this point accepts and hides the dialog, and only then is the
    // unticked state saved.
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(20, 160));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(m_host->checkUpdate);
}

// The dialog works from the keyboard: it opens holding the focus itself, Tab reaches the check
// box and Space ticks it.
TEST_F(ed_about_dlg_test, tab_reaches_the_check_box_and_space_ticks_it)
{
    m_host->state.SetUpdateCheckDone(true);
    m_host->checkUpdate = true;
    CAboutDlg dialog(*m_host);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // No button holds Space or Return before the user tabs to it.
    EXPECT_EQ(QApplication::focusWidget(), &dialog);
    QWidget* checkBox = dialog.Button(CAboutDlg::kCheckBoxId);
    // At most eight presses, so a check box left out of the tab chain fails the assertion instead
    // of looping forever. Keys go to the widget with focus, or to the dialog if none has it.
    for (int tab = 0; tab < 8 && QApplication::focusWidget() != checkBox; ++tab)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), checkBox);
    // Space unticks the box because it opened checked.
    QTest::keyClick(checkBox, Qt::Key_Space);
    EXPECT_FALSE(dialog.IsCheckBoxChecked());
}
