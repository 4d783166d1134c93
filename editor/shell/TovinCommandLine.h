#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program was asked to do, read before any window system is touched, so the commands
// without a window (--help, --version, --backup, --restore) run where there is no display.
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
struct CTovinCommandLine
{
    static constexpr int kExitUsage = 2;

    // Help, the version or a mistake: the text is printed and the program ends with this code.
    std::optional<int> exitNow;
    bool simulate = false;
    QString screenshotPath;
    QString screenshotFolder;
    // --backup (true) or --restore (false), with its file.
    std::optional<bool> memoryBackup;
    QString memoryFile;

    // The application's name and version must be set; the texts go to standard output or error.
    static CTovinCommandLine Parse(const QStringList& arguments, bool simulatorBuilt);
    bool NeedsWindow() const { return !exitNow && !memoryBackup; }
};
