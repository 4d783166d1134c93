// qjx1-sim's command line: help and mistakes are answered before any MIDI port is opened, so
// these run without a MIDI system.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the process did not finish normally within the time allowed.
struct SimRun
{
    int exitCode = -1;
    QString out, err;
};

SimRun Sim(const QStringList& args)
{
    QProcess process;
    // QJX1_SIM_PATH is the simulator's path, given as a build-time definition.
    process.start(QStringLiteral(QJX1_SIM_PATH), args);
    process.closeWriteChannel();
    SimRun run;
    // A run that hangs for 10 s or crashes is killed and reported as the default run: exit code -1
    // and empty output.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(Qjx1SimCommandLine, HelpGoesToStandardOutput)
{
    // Both spellings must print the usage, with the options that take values, to standard output
    // and exit 0.
    for (const char* option : {"--help", "-h"}) {
        const SimRun run = Sim({QString::fromLatin1(option)});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: qjx1-sim"))) << option;
        EXPECT_TRUE(run.out.contains(QStringLiteral("--late-power-off MS"))) << option;
        EXPECT_TRUE(run.out.contains(QStringLiteral("--key-bias NOTE:DELTA"))) << option;
        EXPECT_TRUE(run.err.isEmpty()) << option;
    }
}

TEST(Qjx1SimCommandLine, MistakesExitWithTwoAndSayWhy)
{
    const struct
    {
        QStringList args;
        const char* named; // what the message must point at
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--quiet", "--help-me"}, "--help-me"},
        {{"--pace"}, "--pace"},
        {{"--pace", "abc"}, "abc"},
        {{"--pace", "-5"}, "-5"},
        {{"--late-power-off", "99999999999"}, "99999999999"},
        {{"--api", "coreaudio"}, "coreaudio"},
        {{"--stop-at", "5.0"}, "5.0"},
        {{"--drop", "1.7"}, "1.7"},
        {{"--drop", "1.2x"}, "1.2x"},
        {{"--refuse-firmware-after", "0"}, "--refuse-firmware-after"},
        {{"--refuse-firmware-after", "3x"}, "3x"},
        {{"--key-bias"}, "--key-bias"},
        {{"--key-bias", "60"}, "60"},
        {{"--key-bias", "60:"}, "60:"},
        {{"--key-bias", "128:5"}, "128:5"},
        {{"--key-bias", "60:-128"}, "60:-128"},
        {{"--key-bias", "60:5,"}, "60:5,"},
        {{"--key-bias", "60:5;61:3"}, "60:5;61:3"},
        {{"--key-bias", "60:5x"}, "60:5x"},
    };
    // Each mistake must exit with 2, name the offending argument on standard error along with the
    // usage, and print nothing on standard output; a zero count for --refuse-firmware-after is
    // named by its option, not by its value.
    for (const auto& c : cases) {
        const SimRun run = Sim(c.args);
        // The arguments joined with spaces label a failing case.
        const auto label = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, 2) << label;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.named))) << label << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: qjx1-sim"))) << label;
        EXPECT_TRUE(run.out.isEmpty()) << label;
    }
}

} // namespace
