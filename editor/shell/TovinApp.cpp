#include "TovinApp.h"

#include "EdDocument.h"
#include "EdInitDlg.h"
#include "EdLibraryDialogs.h"
#include "EdMainFrame.h"
#include "EdMemoryCommand.h"
#include "EdMessageBox.h"
#include "EdScreenshot.h"
#include "EdScreenshotTour.h"
#include "EdSkinResources.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

CEdApp::CEdApp(int& argc, char** argv) : QApplication(argc, argv) {}

CTovinApp::CTovinApp(int& argc, char** argv, SimulatorStarter startSimulator)
    : CEdApp(argc, argv), m_startSimulator(std::move(startSimulator))
{
    setApplicationName(QStringLiteral("Tovin"));
    setApplicationDisplayName(CEdMainFrame::kTitle);
    setApplicationVersion(QStringLiteral(TOVIN_VERSION));
    ParseArguments();
}

CTovinApp::~CTovinApp() = default;

void CTovinApp::ParseArguments()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Editor for the QJX1 keyboard controller."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption simulate(QStringLiteral("simulate"),
                                      QStringLiteral("Use the simulated instrument (also TOVIN_SIMULATE=1)."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save the window with the synchronisation result to <file>, then quit; exit code 0 "
                       "only when the editor synchronised."),
        QStringLiteral("file"));
    const QCommandLineOption screenshots(
        QStringLiteral("screenshots"),
        QStringLiteral("Save one picture per screen and dialog into <folder>, then quit."), QStringLiteral("folder"));
    const QCommandLineOption backup(
        QStringLiteral("backup"),
        QStringLiteral("Save the instrument's five user memories to <file> (.syx) without a window; exit code 0 "
                       "when saved."),
        QStringLiteral("file"));
    const QCommandLineOption restore(
        QStringLiteral("restore"),
        QStringLiteral("Write the user memories of <file> into the instrument and check them, without a window; "
                       "exit code 0 when restored."),
        QStringLiteral("file"));
    parser.addOption(simulate);
    parser.addOption(screenshot);
    parser.addOption(screenshots);
    parser.addOption(backup);
    parser.addOption(restore);

    const auto fail = [this](const QString& problem) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(applicationName()), qPrintable(problem),
                     qPrintable(applicationName()));
        m_commandLineExit = kExitUsage;
    };
    if (!parser.parse(arguments()))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        m_commandLineExit = 0;
        return;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(applicationName()), qPrintable(applicationVersion()));
        m_commandLineExit = 0;
        return;
    }
    // The editor opens no files.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    m_simulate = parser.isSet(simulate) || qEnvironmentVariable("TOVIN_SIMULATE") == QLatin1String("1");
    if (m_simulate && !m_startSimulator)
        return fail(QStringLiteral("the simulated instrument is not built into this program "
                                   "(--simulate or TOVIN_SIMULATE=1)"));
    m_screenshotPath = parser.value(screenshot);
    if (parser.isSet(screenshot) && m_screenshotPath.isEmpty())
        return fail(QStringLiteral("--screenshot needs a file name"));
    m_screenshotFolder = parser.value(screenshots);
    if (!m_screenshotFolder.isEmpty()) {
        QDir().mkpath(m_screenshotFolder);
        m_screenshotPath = QDir(m_screenshotFolder).filePath(EdSyncDialogShotName());
    }
    if (parser.isSet(backup) || parser.isSet(restore)) {
        if (parser.isSet(backup) + parser.isSet(restore) + parser.isSet(screenshot) > 1)
            return fail(QStringLiteral("--backup, --restore and --screenshot cannot be combined"));
        m_memoryBackup = parser.isSet(backup);
        m_memoryFile = parser.value(*m_memoryBackup ? backup : restore);
        if (m_memoryFile.isEmpty())
            return fail(
                QStringLiteral("--%1 needs a file name").arg(QLatin1String(*m_memoryBackup ? "backup" : "restore")));
    }
}

bool CTovinApp::InitInstance()
{
    // One editor per user: a second start brings the first one's window to the front and ends
    // silently.
    const QString runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    m_instanceGuard = std::make_unique<CEdInstanceGuard>(runtimeFolder.isEmpty() ? QDir::tempPath() : runtimeFolder,
                                                         QFileInfo(applicationFilePath()).baseName());
    if (!m_instanceGuard->TryAcquire()) {
        // A screenshot run must say it took none.
        if (!m_screenshotPath.isEmpty()) {
            std::fprintf(stderr, "%s: another editor is running; no screenshot taken\n", qPrintable(applicationName()));
            m_notStartedExit = kExitAnotherInstance;
        } else if (m_memoryBackup) {
            // It holds the instrument: a restore behind its back would leave it showing old data.
            std::fprintf(stderr, "%s: another editor is running; close it first\n", qPrintable(applicationName()));
            m_notStartedExit = kExitAnotherInstance;
        } else {
            m_instanceGuard->AskFirstToShow();
        }
        return false;
    }

    if (m_memoryBackup) {
        m_notStartedExit = RunMemoryCommand();
        return false;
    }

    EdInitSkinResources();
    EdInstallLibraryDialogs();
    EdSetMessageBoxFunction([](const QString& text) {
        QMessageBox::information(QApplication::activeWindow(), CEdMainFrame::kTitle, text);
    });

    if (m_simulate)
        m_simulatedInstrument = m_startSimulator();

    m_document = std::make_unique<CEdDocument>();
    m_frame = std::make_unique<CMainFrame>(*m_document);
    if (!m_screenshotPath.isEmpty()) {
        QObject::connect(m_frame.get(), &CEdMainFrame::SynchronisationResultShown, m_frame.get(),
                         [this](QDialog* dialog) { SaveScreenshot(dialog); });
        // Without an instrument the connect dialog is what the user sees.
        QObject::connect(m_frame.get(), &CEdMainFrame::ConnectDialogShown, m_frame.get(), [this](QDialog* dialog) {
            SaveScreenshot(dialog);
            dialog->reject();
        });
        // Whatever happens, a screenshot run ends: after its three attempts could each have
        // run to the longest deadline and closed.
        constexpr int kAttempts = 3;
        constexpr int kLongestAttemptMs =
            CEdSyncProgress::DeadlineMs(CEdSysExDecoder::kSyncComplete) + 4 * CEdSyncProgress::kTickMs;
        QTimer::singleShot(kAttempts * kLongestAttemptMs, this, [this] {
            SaveScreenshot(nullptr);
            exit(1);
        });
    }
    QObject::connect(m_instanceGuard.get(), &CEdInstanceGuard::ShowRequested, m_frame.get(), [this] {
        if (m_frame->isMinimized())
            m_frame->showNormal();
        m_frame->raise();
        m_frame->activateWindow();
    });
    m_frame->RestoreWindowPlacement();
    m_frame->LoadUpdateSetting();
    m_frame->show();

    // After the window is on the screen: synchronise, or ask for the instrument.
    m_frame->RunAfterFirstPaint([this] {
        if (m_frame->IsConnected())
            m_frame->StartSynchronisation();
        else
            m_frame->ShowConnectDialog();
        // A screenshot run does what a user does after "Failed": tries again, a few times.
        for (int retry = 0; retry < 2 && !m_screenshotPath.isEmpty() && !m_synchronised && m_frame->IsConnected();
             ++retry) {
            m_screenshotSaved = false;
            m_frame->StartSynchronisation();
        }
        if (!m_screenshotFolder.isEmpty() && m_synchronised && !EdSaveScreenTour(*m_frame, m_screenshotFolder))
            exit(1);
        // A screenshot run tells by its exit code whether the editor synchronised and the
        // picture was written.
        else if (!m_screenshotPath.isEmpty())
            exit(m_synchronised && m_screenshotWritten ? 0 : 1);
        // The start-up check the user asked for (Setting/CheckUpdate): its results in the dialog.
        else if (m_frame->GetCheckUpdate()) {
            m_frame->CheckForUpdates();
            m_frame->ShowAboutDialog();
            m_frame->UpdateState().SetStartupCheckShown(true);
        }
    });
    return true;
}

int CTovinApp::RunMemoryCommand()
{
    if (m_simulate)
        m_simulatedInstrument = m_startSimulator();
    const int code =
        EdRunMemoryCommand(*m_memoryBackup ? EdMemoryCommand::Backup : EdMemoryCommand::Restore, m_memoryFile);
    m_simulatedInstrument.reset();
    m_instanceGuard->Release();
    return code;
}

void CTovinApp::SaveScreenshot(QDialog* dialog)
{
    if (m_screenshotSaved || !m_frame)
        return;
    m_screenshotSaved = true;
    if (const auto* sync = qobject_cast<CEdInitDlg*>(dialog)) {
        m_synchronised = sync->Progress().GetStatus() == CEdSyncProgress::Status::Complete;
        std::printf("synchronisation: %s\n", qPrintable(sync->GetStatusText()));
    }
    m_screenshotWritten = EdGrabWindowWithDialog(m_frame.get(), dialog).save(m_screenshotPath);
    if (m_screenshotWritten)
        std::printf("screenshot: %s\n", qPrintable(QFileInfo(m_screenshotPath).absoluteFilePath()));
    else
        std::fprintf(stderr, "cannot write the screenshot %s\n", qPrintable(m_screenshotPath));
    std::fflush(stdout);
}

int CTovinApp::ExitInstance()
{
    m_frame.reset();
    m_document.reset();
    m_simulatedInstrument.reset();
    if (m_instanceGuard)
        m_instanceGuard->Release();
    return 0;
}
