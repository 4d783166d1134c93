// The editor program itself.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "NeedsTool.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the child environment from the test's own. HOME and XDG_RUNTIME_DIR both point at the
// temporary folder, so the lock file the tests look for lands there and every test gets a
// single-instance space of its own. The offscreen platform lets the editor run its windows without
// a display.
QProcessEnvironment Environment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// An editor without an instrument: it waits in its connect dialog, holding the single-instance
// lock in `home`, until it is ended.
bool StartLockHolder(QProcess& holder, const QTemporaryDir& home)
{
    QProcessEnvironment environment = Environment(home);
    // TESSARINE_PORTS is set to "none" so the holder finds no instrument and stays waiting instead
    // of going on.
    environment.insert(QStringLiteral("TESSARINE_PORTS"), QStringLiteral("none"));
    holder.setProcessEnvironment(environment);
    holder.start(QStringLiteral(TOVIN_PATH), QStringList());
    // Five seconds to start; a binary that cannot be launched fails here rather than in the lock
    // loop.
    if (!holder.waitForStarted(5000))
        return false;
    const QString lock = home.filePath(QStringLiteral("Tovin.lock"));
    // Polls at most 200 times 50 ms, about ten seconds, and stops early if the holder exits.
    // waitForFinished(50) serves as a sleep that also notices the exit.
    for (int wait = 0; wait < 200 && !QFile::exists(lock) && holder.state() == QProcess::Running; ++wait)
        holder.waitForFinished(50);
    // Both checks are needed: a lock left behind by a holder that has already ended would not keep
    // a second editor out.
    return QFile::exists(lock) && holder.state() == QProcess::Running;
}

TEST(TovinProgram, SecondStartEndsSilently)
{
#ifndef TOVIN_SIMULATOR
    // GTEST_SKIP returns from the test body, so nothing after it runs in a build without the
    // simulator.
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    QProcess first;
    first.setProcessEnvironment(Environment(home));
    // The first instance uses the simulated instrument, so it has something to hold on to while
    // the second one starts.
    first.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate")});
    ASSERT_TRUE(first.waitForStarted(5000));
    // The first instance holds its lock file in the runtime folder once it has started.
    const QString lock = home.filePath(QStringLiteral("Tovin.lock"));
    // Unlike StartLockHolder, this loop does not stop when the first instance exits early; the
    // ASSERT below then fails on the missing lock after about ten seconds.
    for (int wait = 0; wait < 200 && !QFile::exists(lock); ++wait)
        first.waitForFinished(50);
    ASSERT_TRUE(QFile::exists(lock));

    QProcess second;
    second.setProcessEnvironment(Environment(home));
    second.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate")});
    // A second instance that did not end within ten seconds would mean the lock was not honoured.
    ASSERT_TRUE(second.waitForFinished(10000)) << "a second editor kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Silent means nothing at all on standard output, not even the synchronisation line the first
    // instance prints.
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    // The second start must not disturb the first: it is still running when the second has ended.
    EXPECT_EQ(first.state(), QProcess::Running);

    // terminate, not kill, so the first instance can let go of its lock before the temporary
    // folder is removed.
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
    // With --screenshot the editor ends by itself after writing the picture, so waitForFinished is
    // the whole run.
    editor.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate"), QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(editor.waitForFinished(30000));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_TRUE(editor.readAllStandardOutput().contains("synchronisation: Complete"));
    QImage image(shot);
    // 640 by 480 is the size checked for the saved picture.
    EXPECT_EQ(image.size(), QSize(640, 480));
}

// A screenshot run that has no synchronisation or no picture to show for it fails with 1, which
// a script cannot mistake for a command-line mistake (2).
TEST(TovinProgram, ScreenshotRunWithoutResultFails)
{
    // One row per way a screenshot run can fail; the ports and arguments pick the case, and the
    // expected file and error text describe its outcome.
    struct Case
    {
        const char* label;
        QStringList args;
        const char* ports; // TESSARINE_PORTS
        const char* shot;  // relative to the home folder
        bool shotWritten;
        const char* err;
    };
    // The "no instrument" row writes its picture but still exits 1, because nothing was
    // synchronised.
    std::vector<Case> cases = {
        // The user sees the connect dialog, and that is the picture.
        {"no instrument", {}, "none", "connect.png", true, ""},
    };
#ifdef TOVIN_SIMULATOR
    // Only a build with the simulator can reach the writing step, so only it gets the
    // unwritable-file row.
    cases.push_back({"unwritable file",
                     {QStringLiteral("--simulate")},
                     "",
                     "missing/folder/sync.png",
                     false,
                     "cannot write the screenshot"});
#endif
    for (const auto& c : cases) {
        QTemporaryDir home;
        QProcessEnvironment environment = Environment(home);
        // An empty value is still inserted for the simulated row, so whatever the test's own
        // environment holds under this name never reaches the child.
        environment.insert(QStringLiteral("TESSARINE_PORTS"), QString::fromLatin1(c.ports));
        // Removed so that a TOVIN_SIMULATE in the test's own environment cannot reach the child.
        environment.remove(QStringLiteral("TOVIN_SIMULATE"));
        // The path is relative to the home folder. "missing/folder" does not exist there, which is
        // what makes that row unwritable.
        const QString shot = home.filePath(QString::fromLatin1(c.shot));
        QProcess editor;
        editor.setProcessEnvironment(environment);
        // --screenshot and its file always come last, after the row's own arguments.
        editor.start(QStringLiteral(TOVIN_PATH), c.args + QStringList{QStringLiteral("--screenshot"), shot});
        ASSERT_TRUE(editor.waitForFinished(60000)) << c.label;
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << c.label;
        EXPECT_EQ(editor.exitCode(), 1) << c.label;
        // The file must exist exactly when the row says so: the connect picture is written, the
        // unwritable one is not.
        EXPECT_EQ(QFile::exists(shot), c.shotWritten) << c.label;
        // An empty expected text always matches, so the "no instrument" row checks only the exit
        // code and the file.
        EXPECT_TRUE(editor.readAllStandardError().contains(c.err)) << c.label;
    }
}

// Help and version answer on standard output; a mistake ends with 2 and says what was wrong.
// None of them starts the editor: beside a running editor they still answer, where a start
// would end silently.
TEST(TovinProgram, CommandLine)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char* out; // expected in standard output
        const char* err; // expected in standard error
    };
    // Every row runs beside the lock holder. An argument list that really started the editor would
    // end silently with 0 and empty output, and the out and err checks catch that. TOVIN_VERSION
    // is pasted into the expected version line at compile time.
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
        // Qt's own options are left to Qt, with their values.
        {{"-platform", "offscreen", "--version"}, 0, "Tovin " TOVIN_VERSION "\n", ""},
        {{"-style=fusion", "-reverse", "--help"}, 0, "--simulate", ""},
        {{"--platform", "offscreen", "extra"}, 2, "", "extra"},
        {{"--reverse=yes"}, 2, "", "reverse"},
    };
#ifndef TOVIN_SIMULATOR
    // Only a build without the simulator refuses --simulate as a mistake.
    cases.push_back({{"--simulate"}, 2, "", "not built"});
#endif
    QTemporaryDir home;
    QProcess holder;
    // A running editor in the same home stands by for the whole table.
    ASSERT_TRUE(StartLockHolder(holder, home));
    // Each row runs in a fresh process. A successful row must print nothing on standard error, and
    // a failing row nothing on standard output, so the two streams never mix.
    const auto run = [&](const Case& c) {
        const auto label = c.args.join(QLatin1Char(' ')).toStdString();
        QProcess editor;
        editor.setProcessEnvironment(Environment(home));
        editor.start(QStringLiteral(TOVIN_PATH), c.args);
        // A row that does not end within ten seconds has started the editor instead of answering.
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
    };
    for (const auto& c : cases)
        run(c);
    // The holder must have outlived every row; no command-line answer may end or take over the
    // running editor.
    EXPECT_EQ(holder.state(), QProcess::Running);
    holder.terminate();
    // Once the holder has ended, the restore case runs alone. Its exit code 1 shows the missing
    // file is refused before any instrument is looked for, with nothing sent.
    holder.waitForFinished(5000);
    // Without another editor: the file is read before any instrument is looked for.
    run({{"--restore", "missing.syx"}, 1, "", "missing.syx does not exist; nothing was sent"});
}

// An editor that was killed leaves its lock file behind; the next start finds its owner gone,
// takes the lock and starts, rather than ending as a second editor.
TEST(TovinProgram, AKilledEditorsLockDoesNotKeepTheNextOneOut)
{
#ifndef TOVIN_SIMULATOR
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    QProcess killed;
    // The killed editor is one without an instrument, so it holds the lock file and nothing else.
    ASSERT_TRUE(StartLockHolder(killed, home));
    // kill sends SIGKILL, so the editor gets no chance to remove its lock file; the ASSERT below
    // makes sure it is still there.
    killed.kill();
    killed.waitForFinished(5000);
    ASSERT_TRUE(QFile::exists(home.filePath(QStringLiteral("Tovin.lock"))));

    QProcess next;
    next.setProcessEnvironment(Environment(home));
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    // A full simulated screenshot run: it ends with 0 only if it got past the stale lock and
    // synchronised.
    next.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate"), QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(next.waitForFinished(30000));
    // On failure the standard error is shown, to tell a lock refusal from another failure.
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    EXPECT_TRUE(next.readAllStandardOutput().contains("synchronisation: Complete"));
}

// Over ssh or in a script there is no display: what needs no window still runs.
TEST(TovinProgram, CommandsWithoutAWindowNeedNoDisplay)
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("memories.syx"));
    struct Case
    {
        QStringList args;
        int exitCode;
        const char* out;
        const char* err;
    };
    std::vector<Case> cases = {
        {{"--help"}, 0, "--backup <file>", ""},
        {{"--version"}, 0, "Tovin " TOVIN_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "bogus"},
        {{"--restore", "missing.syx"}, 1, "", "missing.syx does not exist"},
    };
#ifdef TOVIN_SIMULATOR
    // The backup row must come before the restore row: the restore reads the file the backup
    // wrote.
    cases.push_back({{"--simulate", "--backup", file}, 0, "backup: memories 1-5 saved to ", ""});
    // Both rows name the same file in the temporary home.
    cases.push_back({{"--simulate", "--restore", file}, 0, "restore: ", ""});
#endif
    QProcessEnvironment environment = Environment(home);
    // Without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, nothing in the environment picks a Qt
    // platform for the child.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& c : cases) {
        const auto label = c.args.join(QLatin1Char(' ')).toStdString();
        QProcess editor;
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(TOVIN_PATH), c.args);
        // Up to a minute per row, as the simulated backup and restore talk to the instrument.
        ASSERT_TRUE(editor.waitForFinished(60000)) << label;
        const QString out = QString::fromLocal8Bit(editor.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << label << ": " << err.toStdString();
        EXPECT_EQ(editor.exitCode(), c.exitCode) << label << ": " << err.toStdString();
        EXPECT_TRUE(out.contains(QString::fromLatin1(c.out))) << label << ": " << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.err))) << label << ": " << err.toStdString();
    }
}

// A backup on a disk that fills part way is no backup: exit code 1, the reason, the old file.
TEST(TovinProgram, BackupOnAFullDiskFailsAndKeepsTheOldFile)
{
#ifndef TOVIN_SIMULATOR
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("memories.syx"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // This text must still be in the file after the failed backup.
        old.write("an older backup");
    }
    QProcess editor;
    editor.setProcessEnvironment(Environment(home));
    // The modifier runs in the child between fork and exec, so the limits apply to the editor only
    // and not to the test.
    editor.setChildProcessModifier([] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // editor, so the editor lives to report it.
        std::signal(SIGXFSZ, SIG_IGN);
        // A file size limit of 4096 bytes, below the 5 × 1465 = 7325 bytes a full backup takes, so
        // the write stops part way. The hard limit stays unlimited.
        const rlimit limit{4096, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    editor.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate"), QStringLiteral("--backup"), file});
    ASSERT_TRUE(editor.waitForFinished(60000));
    // Exit code 1 is the run's failure code.
    EXPECT_EQ(editor.exitCode(), 1);
    EXPECT_TRUE(editor.readAllStandardError().contains("cannot write"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old backup is byte for byte as before.
    EXPECT_EQ(old.readAll(), QByteArray("an older backup"));
    // Only the backup's own name may be left. A leftover sibling such as a partly written copy
    // would also match the pattern, hidden files included.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("memories.syx*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("memories.syx")});
}

// In the child, before the editor starts: `folder` becomes a file system of its own of 64 KiB
// with only 4 KiB left, seen by this process alone. Exits 77 where the system allows no mount.
void MountAlmostFullDisk(const char* folder, const char* filler)
{
    // Read before unshare: once the new user namespace is entered, the ids still have to be mapped
    // to these values.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // A new mount namespace keeps the tmpfs out of sight of every other process. A non-root user
    // also needs a user namespace of its own to be allowed to mount.
    if (::unshare(CLONE_NEWNS | (uid != 0 ? CLONE_NEWUSER : 0)) != 0)
        ::_exit(77);
    // Writes `length` bytes of `text` to a /proc file in one write and reports whether all of them
    // went. It uses only system calls, as the child runs before exec.
    const auto put = [](const char* file, const char* text, std::size_t length) {
        const int fd = ::open(file, O_WRONLY);
        const bool ok = fd >= 0 && ::write(fd, text, length) == static_cast<ssize_t>(length);
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    if (uid != 0) {
        char map[64];
        // The result is not checked. Denying setgroups is what lets an unprivileged process write
        // its gid_map.
        put("/proc/self/setgroups", "deny", 4);
        // Maps the user's id onto itself, one id wide, so files made in the namespace keep their
        // owner.
        int n = std::snprintf(map, sizeof map, "%u %u 1", static_cast<unsigned>(uid), static_cast<unsigned>(uid));
        if (!put("/proc/self/uid_map", map, static_cast<std::size_t>(n)))
            ::_exit(77);
        n = std::snprintf(map, sizeof map, "%u %u 1", static_cast<unsigned>(gid), static_cast<unsigned>(gid));
        if (!put("/proc/self/gid_map", map, static_cast<std::size_t>(n)))
            ::_exit(77);
    }
    // Marking every mount private first keeps the tmpfs mount from propagating back to the parent
    // namespace. The tmpfs is 64 KiB.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder, "tmpfs", 0, "size=64k") != 0)
        ::_exit(77);
    // The filler takes up the space on the new file system.
    const int fd = ::open(filler, O_CREAT | O_WRONLY, 0600);
    static const char block[4096] = {};
    off_t size = 0;
    // Writes whole 4096-byte blocks until one fails; `size` counts only the blocks that went
    // through.
    while (fd >= 0 && ::write(fd, block, sizeof block) == static_cast<ssize_t>(sizeof block))
        size += static_cast<off_t>(sizeof block);
    // The loop must have stopped on ENOSPC, a really full disk. Cutting one block back leaves
    // about 4 KiB free. If not even one block fitted, the negative length makes ftruncate fail and
    // the child exits 77.
    if (fd < 0 || errno != ENOSPC || ::ftruncate(fd, size - static_cast<off_t>(sizeof block)) != 0)
        ::_exit(77);
    ::close(fd);
}

// A disk that is really full (not a file size limit): the reason names it as such.
TEST(TovinProgram, BackupOnADiskThatIsFullSaysSo)
{
#ifndef TOVIN_SIMULATOR
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("small disk"));
    // The mount point must exist before the child mounts over it.
    ASSERT_TRUE(QDir().mkdir(folder));
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray fillerName = QFile::encodeName(folder + QStringLiteral("/filler"));
    QProcess editor;
    editor.setProcessEnvironment(Environment(home));
    // Captured by reference: the byte arrays live until the end of the test, and their data is
    // read in the child before exec.
    editor.setChildProcessModifier([&] { MountAlmostFullDisk(folderName.constData(), fillerName.constData()); });
    editor.start(QStringLiteral(TOVIN_PATH),
                 {QStringLiteral("--simulate"), QStringLiteral("--backup"), folder + QStringLiteral("/memories.syx")});
    ASSERT_TRUE(editor.waitForFinished(60000));
    // 77 comes only from MountAlmostFullDisk, and it turns the test into a skip rather than a
    // failure.
    if (editor.exitCode() == 77)
        TOVIN_SKIP_WITHOUT_TOOL("no mount namespace for a small file system");
    EXPECT_EQ(editor.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(editor.readAllStandardError());
    // The reason must be the full disk, named with the file, and not a generic write error.
    EXPECT_TRUE(error.contains(QStringLiteral("memories.syx: the disk is full"))) << error.toStdString();
}

// A FIFO named as the backup is no file to replace: refused with a sentence, and still a FIFO.
TEST(TovinProgram, BackupOntoAFifoIsRefusedAndLeavesIt)
{
#ifndef TOVIN_SIMULATOR
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    const QString fifo = home.filePath(QStringLiteral("memories.syx"));
    // The FIFO takes the backup's own name.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess editor;
    editor.setProcessEnvironment(Environment(home));
    // A plain open for writing of a FIFO with no reader blocks, so a run that tried one would hit
    // the one-minute wait instead of ending with 1.
    editor.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate"), QStringLiteral("--backup"), fifo});
    ASSERT_TRUE(editor.waitForFinished(60000));
    EXPECT_EQ(editor.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(editor.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("memories.syx: it is not a regular file"))) << error.toStdString();
    // lstat, so the check sees the entry itself and not anything it might point to.
    struct stat status
    {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // AllEntries and System are needed here because a FIFO is not a regular file; nothing else
    // named like the backup may appear beside it.
    EXPECT_EQ(
        QDir(home.path()).entryList({QStringLiteral("memories.syx*")}, QDir::AllEntries | QDir::System | QDir::Hidden),
        QStringList{QStringLiteral("memories.syx")});
}

// Backup and restore without a window, on the simulated instrument: one line each, exit code 0.
TEST(TovinProgram, SimulatedBackupAndRestore)
{
#ifndef TOVIN_SIMULATOR
    GTEST_SKIP() << "built without the simulated instrument";
#endif
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("memories.syx"));
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void, and this lambda returns the output.
    const auto run = [&](const QString& option) {
        QProcess editor;
        editor.setProcessEnvironment(Environment(home));
        editor.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate"), option, file});
        EXPECT_TRUE(editor.waitForFinished(60000)) << qPrintable(option);
        EXPECT_EQ(editor.exitCode(), 0) << qPrintable(QString::fromLocal8Bit(editor.readAllStandardError()));
        return QString::fromLocal8Bit(editor.readAllStandardOutput());
    };
    EXPECT_TRUE(run(QStringLiteral("--backup")).startsWith(QLatin1String("backup: memories 1-5 saved to ")));
    // Five memories at 1465 bytes each: 7325 bytes.
    EXPECT_EQ(QFile(file).size(), 5 * 1465);
    // The whole output is one exact line; restore reads back what it sent and checks it.
    EXPECT_EQ(run(QStringLiteral("--restore")),
              QStringLiteral("restore: Memories 1, 2, 3, 4, 5 restored and checked\n"));
    // Each run let go of the single instance: an editor starts after them.
    QProcess editor;
    editor.setProcessEnvironment(Environment(home));
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    // A screenshot run ends with 0 only if it got the single instance, so this shows the backup
    // and restore runs released it.
    editor.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--simulate"), QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(editor.waitForFinished(30000));
    EXPECT_EQ(editor.exitCode(), 0);
}

// A screenshot run is asked for a result: beside a running editor it cannot give one, and says so.
TEST(TovinProgram, ScreenshotRunBesideAnotherEditorFails)
{
    // The first editor has no instrument and holds the lock.
    QTemporaryDir home;
    QProcess first;
    ASSERT_TRUE(StartLockHolder(first, home));

    QProcess second;
    QProcessEnvironment environment = Environment(home);
    // No instrument for the second one either, so the only reason it can fail is the other editor.
    environment.insert(QStringLiteral("TESSARINE_PORTS"), QStringLiteral("none"));
    second.setProcessEnvironment(environment);
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    second.start(QStringLiteral(TOVIN_PATH), {QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(second.waitForFinished(10000)) << "a second editor kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // 3 sets this case apart from 1, a run without a result, and 2, a command-line mistake.
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_TRUE(second.readAllStandardError().contains("another editor is running"));
    // Nothing is written, not even the connect dialog's picture a lone run without an instrument
    // would save.
    EXPECT_FALSE(QFile::exists(shot));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    first.waitForFinished(5000);
}

} // namespace
