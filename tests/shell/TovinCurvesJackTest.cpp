// The instrument's own curves reach the curve library through real MIDI ports: the editor and
// qjx1-sim as two programs on a JACK server of the test's own. The instrument is given its
// curves by the editor's own restore, then a second editor synchronises with it.
#include "EdCurveFiles.h"
#include "EdMemoryFile.h"
#include "EdMemorySection.h"
#include "EdUserMemory.h"
#include "JackServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

// A single output text, because the editor's channels are merged.
struct EditorRun
{
    int exitCode = -1;
    QString output;
};

// Same setup as the backup test's runner, but XDG_CONFIG_HOME is also moved into the temporary
// home, so the editor's configuration files land there, and both output streams are read as one.
EditorRun RunEditor(const QTemporaryDir& home, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSARINE_PORTS"), QStringLiteral("jack"));
    environment.remove(QStringLiteral("TOVIN_SIMULATE"));
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::MergedChannels);
    editor.start(QStringLiteral(TOVIN_PATH), arguments);
    if (!editor.waitForFinished(90000)) {
        editor.kill();
        editor.waitForFinished();
        return {};
    }
    return {editor.exitCode(), QString::fromLocal8Bit(editor.readAll())};
}

// A file that cannot be opened reads as empty bytes, which compares equal to an empty file.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The map is keyed by file name, so two folders compare equal only with the same names and the
// same bytes, in any listing order. Subfolders are not included.
std::map<QString, QByteArray> Files(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files[name] = Bytes(QDir(folder).filePath(name));
    return files;
}

// The std::map hands the points to SetPoint in ascending input order.
void SetCurve(CEdTouchCurveData& curve, const QString& name, std::map<int, int> points)
{
    curve.SetName(name);
    curve.Reset();
    for (auto [in, out] : points)
        curve.SetPoint(in, out);
}

// These are the same bytes written to User_000.tcv, so a file's contents can be compared directly
// with a curve.
QByteArray Record(const CEdTouchCurveData& curve)
{
    const auto bytes = curve.Store();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TEST(TovinCurvesOnJack, TheInstrumentsCurvesAreFoundOrKeptAsUserCurves)
{
    std::string whyNot;
    const auto server = JackServer::Start(whyNot);
    if (!server)
        GTEST_SKIP() << "no JACK server for the two-program test: " << whyNot;
    const QDir factory(QStringLiteral(TOVIN_FACTORY_DIR));
    const QStringList factoryNames = EdListCurveFiles(factory.path());
    // Seven factory files are expected; indices 0 and 6 are used below.
    ASSERT_EQ(factoryNames.size(), 7);
    const auto factoryFiles = Files(factory.path());

    // Memories 0 and 1 hold factory curves (1 not its default), 2 the user's own file, 3 and 4
    // curves the library has never seen, one named in Japanese.
    std::array<CEdUserMemory, 5> memories;
    EdLoadCurve(factory.filePath(factoryNames[0]), *memories[0].GetTouchCurve());
    EdLoadCurve(factory.filePath(factoryNames[6]), *memories[1].GetTouchCurve());
    SetCurve(*memories[2].GetTouchCurve(), QStringLiteral("Mine"), {{20, 70}, {100, 110}});
    SetCurve(*memories[3].GetTouchCurve(), QStringLiteral("Concert Grand"), {{16, 9}, {48, 40}, {112, 118}});
    SetCurve(*memories[4].GetTouchCurve(), QStringLiteral("\u30b9\u30bf\u30b8\u30aa\u30fb\u30d4\u30a2\u30ce"),
             {{24, 30}, {80, 99}});
    // All five memories get reserved -1. The kept files are checked later to carry the factory
    // normal curve's reserved value, so that value must come from the factory file, not from the
    // memory.
    for (auto& memory : memories)
        memory.GetTouchCurve()->SetReserved(-1);

    QTemporaryDir home;
    const QString userFolder = home.filePath(QStringLiteral("Documents/QJX Editor/Touch Curve"));
    ASSERT_TRUE(QDir().mkpath(userFolder));
    const QString mine = QDir(userFolder).filePath(QStringLiteral("User_000.tcv"));
    {
        QFile file(mine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Record(*memories[2].GetTouchCurve()));
        // An old modification time means any rewrite of the user's file by the editor would show
        // as a changed time, which is checked below.
        const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    // The time is read back after the file is closed, so the comparison uses what the file system
    // actually stored.
    const QDateTime mineModified = QFileInfo(mine).lastModified();

    std::vector<CEdMemorySection> sections;
    for (int m = 0; m < 5; ++m)
        sections.push_back(EdMakeMemorySection(m, memories[static_cast<std::size_t>(m)]));
    const QString restoreFile = home.filePath(QStringLiteral("five-curves.syx"));
    ASSERT_EQ(EdSaveMemoryFile(restoreFile, sections), QString());

    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(QJX1_SIM_PATH),
              {QStringLiteral("--api"), QStringLiteral("jack"), QStringLiteral("--quiet")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000)) << "qjx1-sim did not come up";

    const EditorRun restore = RunEditor(home, {QStringLiteral("--restore"), restoreFile});
    ASSERT_EQ(restore.exitCode, 0) << qPrintable(restore.output);
    // The restore runs without a window: it keeps no curve.
    EXPECT_EQ(Files(userFolder).size(), 1u);

    // A second editor, with a window for the screenshot, synchronises with the instrument that now
    // holds the restored curves.
    const EditorRun sync = RunEditor(home, {QStringLiteral("--screenshot"), home.filePath(QStringLiteral("shot.png"))});
    ASSERT_EQ(sync.exitCode, 0) << qPrintable(sync.output);

    // Exactly two new files, each the factory normal file's copy holding one new curve; the
    // user's own file untouched; the factory files as they were.
    const auto files = Files(userFolder);
    // The user's file plus exactly two new ones, one for each of memories 3 and 4.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at(QStringLiteral("User_000.tcv")), Record(*memories[2].GetTouchCurve()));
    EXPECT_EQ(QFileInfo(mine).lastModified(), mineModified);
    CEdTouchCurveData normal;
    EdLoadCurve(factory.filePath(factoryNames[0]), normal);
    std::vector<CEdTouchCurveData> kept(2);
    int k = 0;
    // The map iterates in file-name order and User_000.tcv is skipped. The two new files are
    // therefore paired in name order with memories 3 and 4 by the check below.
    for (const auto& [name, bytes] : files) {
        if (name == QStringLiteral("User_000.tcv"))
            continue;
        EdLoadCurve(QDir(userFolder).filePath(name), kept[static_cast<std::size_t>(k++)]);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(kept[i].IsEqual(memories[3 + i].GetTouchCurve()));
        EXPECT_EQ(kept[i].GetReserved(), normal.GetReserved());
    }
    // The synchronisation must leave every factory file byte for byte as it was.
    EXPECT_EQ(Files(factory.path()), factoryFiles);

    sim.terminate();
    sim.waitForFinished(5000);
}

} // namespace
