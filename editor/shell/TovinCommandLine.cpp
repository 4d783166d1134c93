/*
 * Turns the program's arguments into a CTovinCommandLine before any window system exists. Qt's own
 * application options are stripped out first. A QCommandLineParser then reads help, version,
 * --simulate and the screenshot and memory options. Help, version and every usage mistake print
 * their text and return at once, with exitNow set to 0 or kExitUsage. Otherwise the fields are
 * filled for the caller to act on: --screenshots makes its folder and points screenshotPath into
 * it, and --backup and --restore are checked against each other and against --screenshot.
 */
#include "TovinCommandLine.h"

#include "EdScreenshotTour.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Qt's own options (-platform offscreen, -style=fusion, -reverse...) are the application
// object's: the editor's parser passes over them and the window's QApplication takes them.
QStringList WithoutQtOptions(const QStringList& arguments)
{
    // These options take a value, attached with '=' or as the next argument, and both are dropped.
    // For example, "-platform offscreen" removes two entries and "--style=fusion" removes one.
    static const QStringList withValue = {QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
                                          QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
                                          QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
                                          QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
                                          QStringLiteral("display"),         QStringLiteral("geometry"),
                                          QStringLiteral("style"),           QStringLiteral("stylesheet")};
    // These flags take no value. A flag written with '=value' does not match here and is kept, so
    // the editor's own parser sees it.
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // The program name at index 0 and every word without a leading dash pass through
        // unchanged.
        if (i == 0 || !argument.startsWith(u'-')) {
            kept.append(argument);
            continue;
        }
        // Everything from "--" on is positional and is copied as it stands, even words that look
        // like Qt options.
        if (argument == QLatin1String("--")) {
            kept.append(arguments.mid(i));
            break;
        }
        // Both the single-dash and double-dash forms are accepted, so "-style" and "--style" both
        // give the name "style".
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        const bool valueAttached = equals >= 0;
        if (valueAttached)
            name.truncate(equals);
        if (withValue.contains(name)) {
            // The value is the next argument, so it is skipped along with the option. When the
            // option is the last argument, i runs past the end and the loop stops.
            if (!valueAttached)
                ++i;
            continue;
        }
        if (flags.contains(name) && !valueAttached)
            continue;
        kept.append(argument);
    }
    return kept;
}

} // namespace

CTovinCommandLine CTovinCommandLine::Parse(const QStringList& arguments, bool simulatorBuilt)
{
    CTovinCommandLine line;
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

    const QString name = QCoreApplication::applicationName();
    // The lambda captures line by reference and returns a copy of it. Each early failure therefore
    // prints the problem and a hint to stderr, and ends the run with kExitUsage.
    const auto fail = [&](const QString& problem) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(name), qPrintable(problem), qPrintable(name));
        line.exitNow = kExitUsage;
        return line;
    };
    // Unknown options and missing values are reported from the filtered list, so Qt's options
    // never count as mistakes here.
    if (!parser.parse(WithoutQtOptions(arguments)))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        line.exitNow = 0;
        return line;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(name), qPrintable(QCoreApplication::applicationVersion()));
        line.exitNow = 0;
        return line;
    }
    // The editor opens no files.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    // Either switch turns the simulator on. The environment variable counts only when it is
    // exactly "1".
    line.simulate = parser.isSet(simulate) || qEnvironmentVariable("TOVIN_SIMULATE") == QLatin1String("1");
    if (line.simulate && !simulatorBuilt)
        return fail(QStringLiteral("the simulated instrument is not built into this program "
                                   "(--simulate or TOVIN_SIMULATE=1)"));
    line.screenshotPath = parser.value(screenshot);
    // An explicitly empty value such as "--screenshot=" is refused here; an option that was not
    // given leaves the path empty without error.
    if (parser.isSet(screenshot) && line.screenshotPath.isEmpty())
        return fail(QStringLiteral("--screenshot needs a file name"));
    line.screenshotFolder = parser.value(screenshots);
    // The folder is created with all its parents. screenshotPath is then set to the sync dialog's
    // picture inside it, which replaces any file given with --screenshot.
    if (!line.screenshotFolder.isEmpty()) {
        QDir().mkpath(line.screenshotFolder);
        line.screenshotPath = QDir(line.screenshotFolder).filePath(EdSyncDialogShotName());
    }
    if (parser.isSet(backup) || parser.isSet(restore)) {
        // The bools add up as 0 or 1, so --backup together with --screenshot sums to 2 and fails.
        if (parser.isSet(backup) + parser.isSet(restore) + parser.isSet(screenshot) > 1)
            return fail(QStringLiteral("--backup, --restore and --screenshot cannot be combined"));
        line.memoryBackup = parser.isSet(backup);
        // memoryBackup is only engaged here: true takes the file from --backup, false takes it
        // from --restore.
        line.memoryFile = parser.value(*line.memoryBackup ? backup : restore);
        if (line.memoryFile.isEmpty())
            return fail(
                QStringLiteral("--%1 needs a file name").arg(QLatin1String(*line.memoryBackup ? "backup" : "restore")));
    }
    return line;
}
