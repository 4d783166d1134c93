// The editor program itself.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QProcessEnvironment Environment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

TEST(TovinProgram, SecondStartEndsSilently)
{
#ifndef TOVIN_SIMULATOR
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    QProcess first;
    first.setProcessEnvironment(Environment(home));
    first.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate")});
    ASSERT_TRUE(first.waitForStarted(5000));
    // The first instance holds its lock file in the runtime folder once it has started.
    const QString lock = home.filePath(QStringLiteral("Tovin.lock"));
    for (int wait = 0; wait < 200 && !QFile::exists(lock); ++wait)
        first.waitForFinished(50);
    ASSERT_TRUE(QFile::exists(lock));

    QProcess second;
    second.setProcessEnvironment(Environment(home));
    second.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate")});
    ASSERT_TRUE(second.waitForFinished(10000)) << "a second editor kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    first.waitForFinished(5000);
}

TEST(TovinProgram, SimulatedRunSynchronisesAndSavesItsScreenshot)
{
#ifndef TOVIN_SIMULATOR
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    QProcess editor;
    editor.setProcessEnvironment(Environment(home));
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    editor.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate"), QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(editor.waitForFinished(30000));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_TRUE(editor.readAllStandardOutput().contains("synchronisation: Complete"));
    QImage image(shot);
    EXPECT_EQ(image.size(), QSize(640, 480));
}

// Help and version answer on standard output; a mistake ends with 2 and says what was wrong.
// None of them starts the editor, so none takes the single-instance lock.
TEST(TovinProgram, CommandLine)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char* out; // expected in standard output
        const char* err; // expected in standard error
    };
    std::vector<Case> cases = {
        {{"--help"}, 0, "--screenshot <file>", ""},
        {{"-h"}, 0, "--simulate", ""},
        {{"--version"}, 0, "Tovin " TOVIN_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "bogus"},
        {{"--simulate", "--screenshot"}, 2, "", "screenshot"},
        {{"--screenshot", ""}, 2, "", "screenshot"},
        {{"document.tcv"}, 2, "", "document.tcv"},
        {{"--help"}, 0, "--restore <file>", ""},
        {{"--backup", "a.syx", "--restore", "b.syx"}, 2, "", "cannot be combined"},
        {{"--restore", "b.syx", "--screenshot", "s.png"}, 2, "", "cannot be combined"},
        {{"--backup", ""}, 2, "", "--backup needs a file name"},
        {{"--restore"}, 2, "", "restore"},
        // The file is read before any instrument is looked for.
        {{"--restore", "missing.syx"}, 1, "", "missing.syx does not exist; nothing was sent"},
    };
#ifndef TOVIN_SIMULATOR
    cases.push_back({{"--simulate"}, 2, "", "not built"});
#endif
    for (const auto& c : cases) {
        const auto label = c.args.join(QLatin1Char(' ')).toStdString();
        QTemporaryDir home;
        QProcess editor;
        editor.setProcessEnvironment(Environment(home));
        editor.start(QStringLiteral(TOVIN_PATH), c.args);
        ASSERT_TRUE(editor.waitForFinished(10000)) << label << ": the editor started";
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << label;
        EXPECT_EQ(editor.exitCode(), c.exitCode) << label;
        const QString out = QString::fromLocal8Bit(editor.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
        EXPECT_TRUE(out.contains(QString::fromLatin1(c.out))) << label << ": " << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.err))) << label << ": " << err.toStdString();
        if (c.exitCode == 0)
            EXPECT_TRUE(err.isEmpty()) << label << ": " << err.toStdString();
        else
            EXPECT_TRUE(out.isEmpty()) << label << ": " << out.toStdString();
        EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Tovin.lock")))) << label;
    }
}

// Backup and restore without a window, on the simulated instrument: one line each, exit code 0.
TEST(TovinProgram, SimulatedBackupAndRestore)
{
#ifndef TOVIN_SIMULATOR
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("memories.syx"));
    const auto run = [&](const QString& option) {
        QProcess editor;
        editor.setProcessEnvironment(Environment(home));
        editor.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate"), option, file});
        EXPECT_TRUE(editor.waitForFinished(60000)) << qPrintable(option);
        EXPECT_EQ(editor.exitCode(), 0) << qPrintable(QString::fromLocal8Bit(editor.readAllStandardError()));
        return QString::fromLocal8Bit(editor.readAllStandardOutput());
    };
    EXPECT_TRUE(run(QStringLiteral("--backup")).startsWith(QLatin1String("backup: memories 1-5 saved to ")));
    EXPECT_EQ(QFile(file).size(), 5 * 1465);
    EXPECT_EQ(run(QStringLiteral("--restore")),
              QStringLiteral("restore: Memories 1, 2, 3, 4, 5 restored and checked\n"));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Tovin.lock"))));
}

// A screenshot run is asked for a result: beside a running editor it cannot give one, and says so.
TEST(TovinProgram, ScreenshotRunBesideAnotherEditorFails)
{
    QTemporaryDir home;
    QProcess first;
    // No instrument: the first editor waits in its connect dialog, holding the lock.
    QProcessEnvironment environment = Environment(home);
    environment.insert(QStringLiteral("TESSARINE_PORTS"), QStringLiteral("none"));
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(TOVIN_PATH), QStringList());
    ASSERT_TRUE(first.waitForStarted(5000));
    const QString lock = home.filePath(QStringLiteral("Tovin.lock"));
    for (int wait = 0; wait < 200 && !QFile::exists(lock) && first.state() == QProcess::Running; ++wait)
        first.waitForFinished(50);
    ASSERT_TRUE(QFile::exists(lock));

    QProcess second;
    second.setProcessEnvironment(environment);
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    second.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(second.waitForFinished(10000)) << "a second editor kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_TRUE(second.readAllStandardError().contains("another editor is running"));
    EXPECT_FALSE(QFile::exists(shot));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    first.waitForFinished(5000);
}

} // namespace
