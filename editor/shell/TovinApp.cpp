#include "TovinApp.h"

#include "EdDocument.h"
#include "EdInitDlg.h"
#include "EdInstanceLock.h"
#include "EdLibraryDialogs.h"
#include "EdMainFrame.h"
#include "EdMemoryBackupCommandLine.h"
#include "EdMessageBox.h"
#include "EdScreenshot.h"
#include "EdScreenshotTour.h"
#include "EdSkinResources.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

CEdApp::CEdApp(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {
void SetApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tovin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVIN_VERSION));
}

// One editor per user: the guard for this run, in the runtime folder.
std::unique_ptr<CEdInstanceGuard> MakeInstanceGuard()
{
    const QString runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return std::make_unique<CEdInstanceGuard>(runtimeFolder.isEmpty() ? QDir::tempPath() : runtimeFolder,
                                              QFileInfo(QCoreApplication::applicationFilePath()).baseName());
}

// --backup or --restore: the whole run, without a window; the exit code.
int RunMemoryCommand(const CTovinCommandLine& line, const TovinSimulatorStarter& startSimulator)
{
    auto guard = MakeInstanceGuard();
    if (!guard->TryAcquire()) {
        // It holds the instrument: a restore behind its back would leave it showing old data.
        std::fprintf(stderr, "%s: another editor is running; close it first\n",
                     qPrintable(QCoreApplication::applicationName()));
        return CTovinApp::kExitAnotherInstance;
    }
    std::shared_ptr<void> simulated;
    if (line.simulate)
        simulated = startSimulator();
    const int code = EdRunMemoryBackupCommand(
        *line.memoryBackup ? EdMemoryBackupCommand::Backup : EdMemoryBackupCommand::Restore, line.memoryFile);
    simulated.reset();
    guard->Release();
    return code;
}
} // namespace

CTovinApp::CTovinApp(int& argc, char** argv, CTovinCommandLine commandLine, TovinSimulatorStarter startSimulator)
    : CEdApp(argc, argv), m_line(std::move(commandLine)), m_startSimulator(std::move(startSimulator))
{
    SetApplicationNames();
    setApplicationDisplayName(CEdMainFrame::kTitle);
}

int TovinMain(int argc, char** argv, TovinSimulatorStarter startSimulator, const std::function<void()>& beforeStart)
{
    EdUseStartingConsole();
    CTovinCommandLine line;
    {
        QCoreApplication core(argc, argv);
        SetApplicationNames();
        line = CTovinCommandLine::Parse(core.arguments(), static_cast<bool>(startSimulator));
        if (line.exitNow)
            return *line.exitNow;
        if (!line.NeedsWindow())
            return RunMemoryCommand(line, startSimulator);
    }
    CTovinApp app(argc, argv, std::move(line), std::move(startSimulator));
    if (beforeStart)
        beforeStart();
    if (!app.InitInstance())
        return app.NotStartedExitCode();
    const int result = CTovinApp::exec();
    app.ExitInstance();
    return result;
}

CTovinApp::~CTovinApp() = default;

bool CTovinApp::InitInstance()
{
    // One editor per user: a second start brings the first one's window to the front and ends
    // silently.
    m_instanceGuard = MakeInstanceGuard();
    if (!m_instanceGuard->TryAcquire()) {
        // A screenshot run must say it took none.
        if (!m_line.screenshotPath.isEmpty()) {
            std::fprintf(stderr, "%s: another editor is running; no screenshot taken\n", qPrintable(applicationName()));
            m_notStartedExit = kExitAnotherInstance;
        } else {
            m_instanceGuard->AskFirstToShow();
        }
        return false;
    }

    EdInitSkinResources();
    EdInstallLibraryDialogs();
    EdSetMessageBoxFunction([](const QString& text) {
        QMessageBox::information(QApplication::activeWindow(), CEdMainFrame::kTitle, text);
    });

    if (m_line.simulate)
        m_simulatedInstrument = m_startSimulator();

    m_document = std::make_unique<CEdDocument>();
    m_frame = std::make_unique<CMainFrame>(*m_document);
    if (!m_line.screenshotPath.isEmpty()) {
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
        CEdDeviceLink& link = m_frame->DeviceLink();
        if (link.IsConnected())
            link.StartSynchronisation();
        else
            m_frame->ShowConnectDialog();
        // A screenshot run does what a user does after "Failed": tries again, a few times.
        for (int retry = 0; retry < 2 && !m_line.screenshotPath.isEmpty() && !m_synchronised && link.IsConnected();
             ++retry) {
            m_screenshotSaved = false;
            link.StartSynchronisation();
        }
        if (!m_line.screenshotFolder.isEmpty() && m_synchronised &&
            !EdSaveScreenTour(*m_frame, m_line.screenshotFolder))
            exit(1);
        // A screenshot run tells by its exit code whether the editor synchronised and the
        // picture was written.
        else if (!m_line.screenshotPath.isEmpty())
            exit(m_synchronised && m_screenshotWritten ? 0 : 1);
        // The start-up check the user asked for (Setting/CheckUpdate): its results in the dialog.
        else if (m_frame->GetCheckUpdate()) {
            m_frame->CheckForUpdates([this] {
                m_frame->ShowAboutDialog();
                m_frame->UpdateState().SetStartupCheckShown(true);
            });
        }
    });
    return true;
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
    m_screenshotWritten = EdGrabWindowWithDialog(m_frame.get(), dialog).save(m_line.screenshotPath);
    if (m_screenshotWritten)
        std::printf("screenshot: %s\n", qPrintable(QFileInfo(m_line.screenshotPath).absoluteFilePath()));
    else
        std::fprintf(stderr, "cannot write the screenshot %s\n", qPrintable(m_line.screenshotPath));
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
