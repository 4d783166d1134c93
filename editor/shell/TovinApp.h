#pragma once

#include "EdInstanceGuard.h"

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

// The editor program: one instance per user, one document and one main window for the run.
//   --simulate          use the simulated instrument on in-process ports (also TOVIN_SIMULATE=1);
//                       only in a program built with it
//   --screenshot FILE   save the window with the synchronisation result, then quit (exit code 0
//                       only when the editor synchronised and FILE was written, else 1)
//   --screenshots DIR   the same with one picture per screen and dialog, saved into DIR
//   --backup FILE       save the instrument's five user memories to FILE (.syx), without a window
//   --restore FILE      write FILE's memories into the instrument and check them, without a window
//                       (both: exit code 0 when done, 1 with a message when not)
//   --help, --version
// A mistake on the command line ends the program with exit code 2 and a message.
class CTovinApp : public CEdApp
{
public:
    // Starts the simulated instrument and keeps it running while the result is held; empty in a
    // program built without it.
    using SimulatorStarter = std::function<std::shared_ptr<void>()>;

    static constexpr int kExitUsage = 2;
    // A screenshot, backup or restore run that found another editor running.
    static constexpr int kExitAnotherInstance = 3;

    CTovinApp(int& argc, char** argv, SimulatorStarter startSimulator = {});
    ~CTovinApp() override;

    // Set when the command line asked for help or the version, or was wrong: the program
    // ends with this code without starting.
    std::optional<int> CommandLineExitCode() const { return m_commandLineExit; }
    bool InitInstance() override;
    // The exit code when InitInstance declined to start: 0 for a plain second start, which
    // ends silently.
    int NotStartedExitCode() const { return m_notStartedExit; }
    int ExitInstance() override;

    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    void ParseArguments();
    void SaveScreenshot(QDialog* dialog);
    // --backup or --restore: the whole run, without a window; the exit code.
    int RunMemoryCommand();

    std::unique_ptr<CEdInstanceGuard> m_instanceGuard;
    SimulatorStarter m_startSimulator;
    std::shared_ptr<void> m_simulatedInstrument;
    std::unique_ptr<CEdDocument> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    std::optional<int> m_commandLineExit;
    int m_notStartedExit = 0;
    bool m_simulate = false;
    QString m_screenshotPath;
    QString m_screenshotFolder;
    // --backup (true) or --restore (false), with its file.
    std::optional<bool> m_memoryBackup;
    QString m_memoryFile;
    bool m_screenshotSaved = false;
    bool m_screenshotWritten = false;
    bool m_synchronised = false;
};
