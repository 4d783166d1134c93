#pragma once

#include "EdInstanceGuard.h"
#include "TovinCommandLine.h"

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CEdDocument;
class CMainFrame;
class QDialog;

// The application base: start-up and shutdown as overridable steps.
class CEdApp : public QApplication
{
public:
    CEdApp(int& argc, char** argv);
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }
};

// Starts the simulated instrument and keeps it running while the result is held; empty in a
// program built without it.
using TovinSimulatorStarter = std::function<std::shared_ptr<void>()>;

// The editor program: one instance per user, one document and one main window for the run. The
// command line (TovinCommandLine.h) is read before it is made.
class CTovinApp : public CEdApp
{
public:
    // A screenshot, backup or restore run that found another editor running.
    static constexpr int kExitAnotherInstance = 3;

    CTovinApp(int& argc, char** argv, CTovinCommandLine commandLine, TovinSimulatorStarter startSimulator = {});
    ~CTovinApp() override;

    bool InitInstance() override;
    // The exit code when InitInstance declined to start: 0 for a plain second start, which
    // ends silently.
    int NotStartedExitCode() const { return m_notStartedExit; }
    int ExitInstance() override;

    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    void SaveScreenshot(QDialog* dialog);

    CTovinCommandLine m_line;
    std::unique_ptr<CEdInstanceGuard> m_instanceGuard;
    TovinSimulatorStarter m_startSimulator;
    std::shared_ptr<void> m_simulatedInstrument;
    std::unique_ptr<CEdDocument> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    int m_notStartedExit = 0;
    bool m_screenshotSaved = false;
    bool m_screenshotWritten = false;
    bool m_synchronised = false;
};

// The whole program: the command line first, without any window system; the commands that need
// no window run on a core application; then the editor. beforeStart runs once the editor's
// application exists, before its window is made.
int TovinMain(int argc, char** argv, TovinSimulatorStarter startSimulator,
              const std::function<void()>& beforeStart = {});
