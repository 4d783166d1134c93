// Backup and restore from the command line: the real editor and qjx1-sim as two programs on
// a JACK server of the test's own.
#include "EdMemoryFile.h"
#include "JackServer.h"
#include "MemoriesMatch.h"
#include "NeedsTool.h"
#include "Qjx1State.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Result of one editor run. A run that hits its deadline returns this default (exit code -1, empty
// texts), so a caller's exit-code check fails instead of the test hanging.
struct EditorRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Each run gets HOME and XDG_RUNTIME_DIR in the test's temporary folder, the offscreen platform
// and JACK ports. TOVIN_SIMULATE is removed from the inherited environment so a value set in the
// shell running the tests never reaches the editor.
EditorRun RunEditor(const QTemporaryDir& home, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSARINE_PORTS"), QStringLiteral("jack"));
    environment.remove(QStringLiteral("TOVIN_SIMULATE"));
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(TOVIN_PATH), arguments);
    // Up to 90 seconds per run. On timeout the editor is killed and waited for, so no process
    // outlives the test.
    if (!editor.waitForFinished(90000)) {
        editor.kill();
        editor.waitForFinished();
        return {};
    }
    // Standard output and standard error come back separately, since the channel mode is left at
    // its default.
    return {editor.exitCode(), QString::fromLocal8Bit(editor.readAllStandardOutput()),
            QString::fromLocal8Bit(editor.readAllStandardError())};
}

// Waits until the simulator has printed `marker` `count` times, keeping everything it printed.
bool ReadSimUntil(QProcess& sim, const QString& marker, QString& seen, int count = 1)
{
    // The five seconds cover the whole wait, not each read. Each pass waits up to 100 ms and
    // appends whatever arrived. The count includes text already in `seen` before the call, so
    // callers clear it when only new output should count.
    QDeadlineTimer deadline(5000);
    while (seen.count(marker) < count) {
        if (deadline.hasExpired())
            return false;
        sim.waitForReadyRead(100);
        seen += QString::fromLocal8Bit(sim.readAll());
    }
    return true;
}

TEST(TovinBackupOnJack, BackupThenRestoreOtherMemoriesThenBackupAgain)
{
    std::string whyNot;
    const auto server = JackServer::Start(whyNot);
    if (!server)
        TOVIN_SKIP_WITHOUT_TOOL("no JACK server for the two-program test: " << whyNot);
    QProcess sim;
    // Merged channels let ReadSimUntil's readAll see everything the simulator prints, whichever
    // stream it uses.
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(QJX1_SIM_PATH), {QStringLiteral("--api"), QStringLiteral("jack")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    // The simulator's first output is taken as the sign it is up before any editor looks for its
    // ports.
    ASSERT_TRUE(sim.waitForReadyRead(5000)) << "qjx1-sim did not come up";
    QTemporaryDir home;

    const QString first = home.filePath(QStringLiteral("first.syx"));
    const EditorRun backup = RunEditor(home, {QStringLiteral("--backup"), first});
    ASSERT_EQ(backup.exitCode, 0) << qPrintable(backup.out) << qPrintable(backup.err);
    EXPECT_TRUE(backup.out.startsWith(QLatin1String("backup: memories 1-5 saved to "))) << qPrintable(backup.out);
    const CEdMemoryFile saved = EdLoadMemoryFile(first);
    ASSERT_TRUE(saved.IsValid()) << qPrintable(saved.error);
    ASSERT_EQ(saved.sections.size(), 5u);
    const Qjx1State believable = Qjx1State::Believable();
    for (std::size_t m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        // Every saved memory must equal what Qjx1State::Believable() gives for the same index, the
        // contents the freshly started simulator is compared against.
        ExpectMemoryMatches(*saved.sections[m].content, believable.memories[m]);
    }

    // Other contents: every memory takes the next one's.
    std::vector<CEdMemorySection> rotated;
    // Memory m gets section (m + 1) % 5, so memory 4 takes memory 0's contents. After the restore,
    // no memory holds what it held before.
    for (int m = 0; m < 5; ++m)
        rotated.push_back(EdMakeMemorySection(m, *saved.sections[static_cast<std::size_t>((m + 1) % 5)].content));
    const QString other = home.filePath(QStringLiteral("other.syx"));
    // An empty string from EdSaveMemoryFile means the file was written.
    ASSERT_EQ(EdSaveMemoryFile(other, rotated), QString());
    const EditorRun restore = RunEditor(home, {QStringLiteral("--restore"), other});
    ASSERT_EQ(restore.exitCode, 0) << qPrintable(restore.out) << qPrintable(restore.err);
    EXPECT_EQ(restore.out, QStringLiteral("restore: Memories 1, 2, 3, 4, 5 restored and checked\n"));

    const QString again = home.filePath(QStringLiteral("again.syx"));
    ASSERT_EQ(RunEditor(home, {QStringLiteral("--backup"), again}).exitCode, 0);
    const CEdMemoryFile reread = EdLoadMemoryFile(again);
    ASSERT_TRUE(reread.IsValid()) << qPrintable(reread.error);
    for (std::size_t m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        // The second backup must show the rotation: for m = 4 the instrument's memory must match
        // believable memory 0.
        ExpectMemoryMatches(*reread.sections[m].content, believable.memories[(m + 1) % 5]);
    }

    // A damaged file: refused, and the instrument hears nothing of it.
    auto damagedSections = std::move(rotated);
    // Message 50 of section 2 is cut to 6 bytes. Saving still succeeds, so the damage is found
    // only by the editor's restore.
    damagedSections[2].messages[50].bytes.resize(6);
    const QString damaged = home.filePath(QStringLiteral("damaged.syx"));
    ASSERT_EQ(EdSaveMemoryFile(damaged, damagedSections), QString());
    QString seen;
    // Each of the three runs so far said goodbye: everything they sent has been printed.
    ASSERT_TRUE(ReadSimUntil(sim, QStringLiteral("<- F0 40 7F 31 06 01 03 F7"), seen, 3));
    seen.clear();
    const EditorRun refused = RunEditor(home, {QStringLiteral("--restore"), damaged});
    // A refused file must end the editor with exit code 1, not 0.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("damaged.syx refused: "))) << qPrintable(refused.err);
    EXPECT_TRUE(refused.err.contains(QLatin1String("nothing was sent"))) << qPrintable(refused.err);
    // The "state" command and the wait for "exit received" give the simulator time to print
    // anything the refused run sent before the check. Received messages show as lines starting
    // with "<- ".
    sim.write("state\n");
    ASSERT_TRUE(ReadSimUntil(sim, QStringLiteral("exit received"), seen));
    EXPECT_FALSE(seen.contains(QLatin1String("<- "))) << qPrintable(seen);

    sim.terminate();
    sim.waitForFinished(5000);
}

// The first dump loses a block: that synchronisation fails, the retry reads everything, and
// nothing is written into the instrument between the two.
TEST(TovinBackupOnJack, RetriesAfterALostBlockAndSavesWhatTheInstrumentHolds)
{
    std::string whyNot;
    const auto server = JackServer::Start(whyNot);
    if (!server)
        TOVIN_SKIP_WITHOUT_TOOL("no JACK server for the two-program test: " << whyNot);
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(QJX1_SIM_PATH),
              {QStringLiteral("--api"), QStringLiteral("jack"), QStringLiteral("--drop-once"), QStringLiteral("2.3")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000)) << "qjx1-sim did not come up";
    QTemporaryDir home;

    const QString path = home.filePath(QStringLiteral("backup.syx"));
    const EditorRun backup = RunEditor(home, {QStringLiteral("--backup"), path});
    ASSERT_EQ(backup.exitCode, 0) << qPrintable(backup.out) << qPrintable(backup.err);
    const CEdMemoryFile saved = EdLoadMemoryFile(path);
    ASSERT_TRUE(saved.IsValid()) << qPrintable(saved.error);
    ASSERT_EQ(saved.sections.size(), 5u);
    const Qjx1State believable = Qjx1State::Believable();
    for (std::size_t m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        ExpectMemoryMatches(*saved.sections[m].content, believable.memories[m]);
    }

    QString seen;
    // A single goodbye suffices here: only one editor run has happened.
    ASSERT_TRUE(ReadSimUntil(sim, QStringLiteral("<- F0 40 7F 31 06 01 03 F7"), seen));
    const QString request = QStringLiteral("<- F0 40 7F 00 06 01 00 F7");
    // Exactly two copies of the request line are expected, one for the failed attempt and one for
    // the retry.
    EXPECT_EQ(seen.count(request), 2) << qPrintable(seen);
    const qsizetype first = seen.indexOf(request);
    // This takes the text from the end of the first request to the start of the second. For
    // example, with the first request at 10, the second at 100 and a 26-character request, it is
    // mid(36, 64), covering positions 36 to 99.
    const QString between = seen.mid(first + request.size(), seen.indexOf(request, first + 1) - first - request.size());
    // Only the echo of the memory the instrument named may pass between the two requests.
    for (const QString& line : between.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("<- "))) {
            // Any other received line here would mean the instrument was written to between the
            // two attempts.
            EXPECT_TRUE(line.startsWith(QLatin1String("<- F0 40 7F 10 06 01 30 "))) << qPrintable(line);
        }
    }
    sim.terminate();
    sim.waitForFinished(5000);
}

} // namespace
