// The real editor and the simulated instrument as two programs on JACK ports: a full
// synchronisation through real MIDI ports, as on a machine with the instrument attached.
#include "JackServer.h"
#include "NeedsTool.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The editor's environment: a home and a runtime folder of its own, so editors of tests running
// side by side neither share a profile nor take each other's single-instance lock.
QProcessEnvironment EditorEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSARINE_PORTS"), QStringLiteral("jack"));
    environment.remove(QStringLiteral("TOVIN_SIMULATE"));
    return environment;
}

struct ScreenshotRun
{
    int exitCode = -1;
    QString output;
};

ScreenshotRun RunEditorForScreenshot(const QTemporaryDir& home, int timeoutMs)
{
    QProcess editor;
    editor.setProcessEnvironment(EditorEnvironment(home));
    editor.setProcessChannelMode(QProcess::MergedChannels);
    editor.start(QStringLiteral(TOVIN_PATH),
                 {QStringLiteral("--screenshot"), home.filePath(QStringLiteral("shot.png"))});
    if (!editor.waitForFinished(timeoutMs)) {
        editor.kill();
        editor.waitForFinished();
        return {};
    }
    return {editor.exitCode(), QString::fromLocal8Bit(editor.readAll())};
}

// qjx1-sim leaves one block of the dump out ("--drop M.B"): the editor must not call that
// synchronisation complete, and a healthy instrument afterwards synchronises completely.
class TovinOnJackLostBlock : public testing::TestWithParam<const char*>
{};

TEST_P(TovinOnJackLostBlock, EndsFailedThenCompleteWithAHealthyInstrument)
{
    std::string whyNot;
    const auto server = JackServer::Start(whyNot);
    if (!server)
        TOVIN_SKIP_WITHOUT_TOOL("no JACK server for the two-program test: " << whyNot);
    QTemporaryDir home;
    {
        QProcess sim;
        sim.start(QStringLiteral(QJX1_SIM_PATH), {QStringLiteral("--api"), QStringLiteral("jack"),
                                                  QStringLiteral("--drop"), QString::fromLatin1(GetParam())});
        ASSERT_TRUE(sim.waitForStarted(5000));
        ASSERT_TRUE(sim.waitForReadyRead(5000)) << "qjx1-sim did not come up";
        // Three attempts (the screenshot run retries twice), each up to its deadline and close.
        const ScreenshotRun run = RunEditorForScreenshot(home, 170000);
        EXPECT_NE(run.exitCode, 0) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QStringLiteral("synchronisation: Failed"))) << qPrintable(run.output);
        sim.terminate();
        sim.waitForFinished(5000);
    }
    QProcess healthy;
    healthy.start(QStringLiteral(QJX1_SIM_PATH), {QStringLiteral("--api"), QStringLiteral("jack")});
    ASSERT_TRUE(healthy.waitForStarted(5000));
    ASSERT_TRUE(healthy.waitForReadyRead(5000));
    const ScreenshotRun run = RunEditorForScreenshot(home, 40000);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QStringLiteral("synchronisation: Complete"))) << qPrintable(run.output);
    healthy.terminate();
    healthy.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Memories, TovinOnJackLostBlock, testing::Values("0.0", "2.3", "4.0"));

TEST(TovinOnJack, SynchronisesWithQjx1SimThroughRealPorts)
{
    std::string whyNot;
    const auto server = JackServer::Start(whyNot);
    if (!server)
        TOVIN_SKIP_WITHOUT_TOOL("no JACK server for the two-program test: " << whyNot);

    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(QJX1_SIM_PATH), {QStringLiteral("--api"), QStringLiteral("jack")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000)) << "qjx1-sim did not come up";

    QTemporaryDir home;
    QProcess editor;
    editor.setProcessEnvironment(EditorEnvironment(home));
    editor.setProcessChannelMode(QProcess::SeparateChannels);
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    editor.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(editor.waitForFinished(40000)) << "the editor did not finish";
    const QString output = QString::fromLocal8Bit(editor.readAllStandardOutput());
    EXPECT_EQ(editor.exitCode(), 0) << qPrintable(output)
                                    << qPrintable(QString::fromLocal8Bit(editor.readAllStandardError()));
    EXPECT_TRUE(output.contains(QStringLiteral("synchronisation: Complete"))) << qPrintable(output);
    EXPECT_TRUE(QFile::exists(shot));

    sim.write("state\n");
    sim.waitForReadyRead(2000);
    sim.terminate();
    sim.waitForFinished(5000);
    const QString simLog = QString::fromLocal8Bit(sim.readAll());
    EXPECT_TRUE(simLog.contains(QStringLiteral("<- F0 40 7F 00 06 01 00 F7"))) << qPrintable(simLog);
    // The editor said goodbye on its way out.
    EXPECT_TRUE(simLog.contains(QStringLiteral("<- F0 40 7F 31 06 01 03 F7"))) << qPrintable(simLog);
}

} // namespace
