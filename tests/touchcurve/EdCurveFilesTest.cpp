/*
 * Tests where the editor keeps its curve files under a documents folder, and how user files are
 * numbered, renumbered, created, saved, loaded and checked. They also cover how the demo folder is
 * removed. The CurveFiles fixture points the documents folder at a temporary directory through
 * EdSetDocumentsFolderOverride, and TearDown clears both folder overrides, so no test reaches the
 * machine's real folders or inherits another test's override. DemoCleanUp also points HOME at a
 * folder of its own and moves the current directory into an empty one, so it can check that
 * removing the demo folder writes nothing anywhere else; it restores both afterwards. The helpers
 * write curves as raw Store bytes and read names back through EdLoadCurve.
 */
#include "EdCurveFiles.h"
#include "EdArchive.h"
#include "EdTouchCurveData.h"
#include "FileSizeLimit.h"
#include "NonRegularFiles.h"
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Every test runs on a temporary documents folder, never the machine's own.
class CurveFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        // Set before any folder getter runs, so every path in the test derives from the temporary
        // folder.
        EdSetDocumentsFolderOverride(documents.path());
    }
    // Clears the factory override too, since some tests point it at a folder of their own.
    void TearDown() override
    {
        EdSetDocumentsFolderOverride({});
        EdSetFactoryCurveFolderOverride({});
    }

    // Writes the raw stored record of a default curve given this name, with no check of its
    // contents.
    static void WriteCurve(const QString& path, const QString& name)
    {
        CEdTouchCurveData curve;
        curve.SetName(name);
        const auto bytes = curve.Store();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // Writes a curve's stored record as it is, so a test can put points the loader refuses into a
    // file without going through the loader.
    static void WriteCurve(const QString& path, const CEdTouchCurveData& curve)
    {
        const auto bytes = curve.Store();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // Any load failure throws out of the test that calls this.
    static QString NameIn(const QString& path)
    {
        CEdTouchCurveData curve;
        EdLoadCurve(path, curve);
        return curve.GetName();
    }

    QTemporaryDir documents;
};

TEST_F(CurveFiles, FoldersAreCreatedUnderTheDocumentsFolder)
{
    const QString user = EdGetUserCurveFolder();
    // Asking for the folder also creates it, so it exists straight after the call.
    EXPECT_EQ(user, documents.path() + QStringLiteral("/QJX Editor/Touch Curve"));
    EXPECT_TRUE(QDir(user).exists());
    EXPECT_EQ(EdGetDemoFolder(), documents.path() + QStringLiteral("/QJX Editor/Demo"));
    EXPECT_EQ(EdGetUpdateFolder(), documents.path() + QStringLiteral("/QJX Editor/Update"));
    EXPECT_TRUE(QDir(EdGetDemoFolder()).exists());
    EXPECT_EQ(EdGetBackupFolder(), documents.path() + QStringLiteral("/QJX Editor/Backups"));
    EXPECT_TRUE(QDir(EdGetBackupFolder()).exists());
}

TEST_F(CurveFiles, AMissingDocumentsFolderIsMadeAnUnusableOneGivesNoPath)
{
    // A documents folder that does not exist yet is created along with the curve folder below it.
    EdSetDocumentsFolderOverride(documents.path() + QStringLiteral("/missing"));
    const QString made = EdGetUserCurveFolder();
    EXPECT_TRUE(made.startsWith(documents.path() + QStringLiteral("/missing/"))) << qPrintable(made);
    EXPECT_TRUE(QFileInfo(made).isDir());

    // A file where the documents folder should be.
    QFile file(documents.path() + QStringLiteral("/a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // When the documents path is a file, the getter gives an empty path rather than one it cannot
    // use.
    EdSetDocumentsFolderOverride(file.fileName());
    EXPECT_TRUE(EdGetUserCurveFolder().isEmpty());

    // "QJX Editor" exists as a file, so the folder cannot be made.
    QFile blocker(documents.path() + QStringLiteral("/QJX Editor"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Back on the real temporary folder, but with a file named "QJX Editor" blocking the
    // subfolder. The demo folder cannot be made, its getter gives an empty path, and creating a
    // curve file in that empty folder throws.
    EdSetDocumentsFolderOverride(documents.path());
    EXPECT_TRUE(EdGetDemoFolder().isEmpty());
    EXPECT_THROW(EdCreateCurveFile(EdGetDemoFolder(), QStringLiteral("User_000.tcv")), CEdFileException);
}

TEST_F(CurveFiles, JoinPathAddsOneSeparator)
{
    // A trailing slash on the folder does not double the separator.
    EXPECT_EQ(EdJoinPath(QStringLiteral("/a/b"), QStringLiteral("c.tcv")), QStringLiteral("/a/b/c.tcv"));
    EXPECT_EQ(EdJoinPath(QStringLiteral("/a/b/"), QStringLiteral("c.tcv")), QStringLiteral("/a/b/c.tcv"));
}

// The next number is the digits in the last entry's name plus one: "07_Zelvo_expressive.tcv" gives
// 8 and "ss__UU12.tcv.tcv" gives 13. A name without digits, or an empty one, gives 1, and a number
// as large as 99999999999999 comes out as 1000000000.
TEST(CurveFileNumbers, NextNumberFromTheLastEntry)
{
    const struct
    {
        const char* last;
        int next;
    } cases[] = {{"User_004.tcv", 5},
                 {"07_Zelvo_expressive.tcv", 8},
                 {"User_000.tcv", 1},
                 {"Soft.tcv", 1},
                 {"", 1},
                 {"User_999.tcv", 1000},
                 {"ss__UU12.tcv.tcv", 13},
                 {"User_99999999999999.tcv", 1000000000}};
    for (const auto& c : cases)
        EXPECT_EQ(EdNextFileNumber(QString::fromLatin1(c.last)), c.next) << c.last;
    // Numbers are padded to three digits but never cut, so 1234 keeps all four.
    EXPECT_EQ(EdUserFileName(5), QStringLiteral("User_005.tcv"));
    EXPECT_EQ(EdUserFileName(1234), QStringLiteral("User_1234.tcv"));
}

TEST_F(CurveFiles, RenumberingClosesGapsAndKeepsContents)
{
    const QString folder = EdGetUserCurveFolder();
    WriteCurve(EdJoinPath(folder, QStringLiteral("User_001.tcv")), QStringLiteral("First"));
    WriteCurve(EdJoinPath(folder, QStringLiteral("User_003.tcv")), QStringLiteral("Second"));

    // Files are renamed User_000, User_001, ... in list order, so the gap at 002 closes. The
    // returned names match a fresh listing, and each file keeps its curve.
    const QStringList names = EdRenumberUserFolder(folder);
    EXPECT_EQ(names, (QStringList{QStringLiteral("User_000.tcv"), QStringLiteral("User_001.tcv")}));
    EXPECT_EQ(EdListCurveFiles(folder), names);
    EXPECT_EQ(NameIn(EdJoinPath(folder, names[0])), QStringLiteral("First"));
    EXPECT_EQ(NameIn(EdJoinPath(folder, names[1])), QStringLiteral("Second"));
}

TEST_F(CurveFiles, RenumberingAroundAFileThatHoldsATargetName)
{
    // A.tcv sorts before User_000.tcv: moving it straight to User_000.tcv would collide.
    const QString folder = EdGetUserCurveFolder();
    WriteCurve(EdJoinPath(folder, QStringLiteral("A.tcv")), QStringLiteral("A"));
    WriteCurve(EdJoinPath(folder, QStringLiteral("User_000.tcv")), QStringLiteral("Zero"));
    WriteCurve(EdJoinPath(folder, QStringLiteral("User_002.tcv")), QStringLiteral("Two"));

    // List order A.tcv, User_000.tcv, User_002.tcv becomes 000, 001 and 002, holding A, Zero and
    // Two.
    const QStringList names = EdRenumberUserFolder(folder);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(EdListCurveFiles(folder), names);
    EXPECT_EQ(NameIn(EdJoinPath(folder, QStringLiteral("User_000.tcv"))), QStringLiteral("A"));
    EXPECT_EQ(NameIn(EdJoinPath(folder, QStringLiteral("User_001.tcv"))), QStringLiteral("Zero"));
    EXPECT_EQ(NameIn(EdJoinPath(folder, QStringLiteral("User_002.tcv"))), QStringLiteral("Two"));
}

TEST_F(CurveFiles, NewFileIsACopyOfTheFactoryNormalCurve)
{
    const QString folder = EdGetUserCurveFolder();
    // The number follows the given last entry, 4 → User_005.tcv, and the file starts as a copy of
    // the factory curve named Normal.
    const QString name = EdCreateCurveFile(folder, QStringLiteral("User_004.tcv"));
    EXPECT_EQ(name, QStringLiteral("User_005.tcv"));
    EXPECT_EQ(NameIn(EdJoinPath(folder, name)), QStringLiteral("Normal"));

    // Saving replaces the record; the copy must be writable even though the factory file is not.
    CEdTouchCurveData curve;
    curve.SetName(QStringLiteral("Mine"));
    curve.SetPoint(64, 100);
    EdSaveCurve(EdJoinPath(folder, name), curve);
    CEdTouchCurveData loaded;
    EdLoadCurve(EdJoinPath(folder, name), loaded);
    EXPECT_TRUE(loaded.IsEqual(&curve));

    // Never over an existing file.
    EXPECT_THROW(EdCreateCurveFile(folder, QStringLiteral("User_004.tcv")), CEdFileException);
}

TEST_F(CurveFiles, NewFileWithoutTheFactoryTemplateHoldsADefaultCurve)
{
    QTemporaryDir emptyFactory;
    EdSetFactoryCurveFolderOverride(emptyFactory.path());
    const QString folder = EdGetUserCurveFolder();
    // An empty last entry gives number 1. With no template in the factory folder, the file holds a
    // curve equal to a newly constructed one.
    const QString name = EdCreateCurveFile(folder, QString());
    EXPECT_EQ(name, QStringLiteral("User_001.tcv"));
    CEdTouchCurveData loaded;
    EdLoadCurve(EdJoinPath(folder, name), loaded);
    EXPECT_TRUE(loaded.IsEqual(std::make_unique<CEdTouchCurveData>().get()));
}

TEST_F(CurveFiles, SaveNeitherCreatesNorLeavesOldBytesBehind)
{
    const QString folder = EdGetUserCurveFolder();
    CEdTouchCurveData curve;
    // Saving needs an existing file: with none at the path it throws and creates nothing.
    EXPECT_THROW(EdSaveCurve(EdJoinPath(folder, QStringLiteral("User_000.tcv")), curve), CEdFileException);
    EXPECT_FALSE(QFile::exists(EdJoinPath(folder, QStringLiteral("User_000.tcv"))));

    const QString path = EdJoinPath(folder, QStringLiteral("User_000.tcv"));
    // The old record holds a 30-character name, and the new one is "Short". The file's size
    // afterwards equals the new record's size, so no bytes of the longer old record are left at
    // the end.
    curve.SetName(QString(30, QLatin1Char('n')));
    WriteCurve(path, curve.GetName());
    curve.SetName(QStringLiteral("Short"));
    EdSaveCurve(path, curve);
    EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(curve.Store().size()));
    EXPECT_EQ(NameIn(path), QStringLiteral("Short"));
}

// A disk that fills while a curve is saved: the user hears of it and the old curve stays.
TEST_F(CurveFiles, SaveOnAFullDiskFailsAndKeepsTheOldCurve)
{
    TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const QString folder = EdGetUserCurveFolder();
    const QString path = EdJoinPath(folder, QStringLiteral("User_000.tcv"));
    WriteCurve(path, QStringLiteral("Old"));
    // The file's bytes before the failed save, to compare with afterwards.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    CEdTouchCurveData curve;
    curve.SetName(QString(60, QLatin1Char('n')));
    {
        // A 64-byte limit makes writing the record with its 60-character name fail; the limit ends
        // at the brace.
        ScopedFileSizeLimit full(64);
        EXPECT_THROW(EdSaveCurve(path, curve), CEdFileException);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // Besides the old bytes staying, no other file is left in the folder by the failed save.
    EXPECT_EQ(FolderEntries(folder), QStringList{QStringLiteral("User_000.tcv")});
}

TEST_F(CurveFiles, LoadingBrokenFilesFailsWithTheFileError)
{
    const QString folder = EdGetUserCurveFolder();
    const QString path = EdJoinPath(folder, QStringLiteral("broken.tcv"));
    CEdTouchCurveData source;
    auto bytes = source.Store();
    // Forces the record to 300 bytes, a length the loader refuses.
    bytes.resize(300);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();

    CEdTouchCurveData curve;
    EXPECT_THROW(EdLoadCurve(path, curve), CEdFileException);
    // A missing file fails with the same exception type as a broken one.
    EXPECT_THROW(EdLoadCurve(EdJoinPath(folder, QStringLiteral("missing.tcv")), curve), CEdFileException);
    // Loads again to check the message; had it not thrown, the check at 491 already failed.
    try {
        EdLoadCurve(path, curve);
    } catch (const CEdFileException& e) {
        EXPECT_NE(std::string(e.what()).find("broken.tcv"), std::string::npos) << e.what();
    }
}

// A point the instrument cannot take (it would arrive cut to 7 bits: 200 as 72) or a missing end
// point makes the file a bad file like a short one: the load fails and the curve stays as it was.
TEST_F(CurveFiles, FilesWithPointsOutOfRangeAreRefused)
{
    const QString folder = EdGetUserCurveFolder();
    const struct
    {
        int in, out;
    } bad[] = {{64, 200}, {64, 128}, {64, -2}, {1, INT_MIN}, {126, INT_MAX}, {0, -1}, {127, -1}, {0, 128}};
    CEdTouchCurveData kept;
    kept.SetName(QStringLiteral("Kept"));
    kept.SetPoint(30, 40);
    const auto keptBytes = kept.Store();
    for (const auto& c : bad) {
        CEdTouchCurveData source;
        source.SetPoint(c.in, c.out);
        // The name comes from the in value; two cases share IN 64, which works because each file
        // is removed at the end of its round.
        const QString path = EdJoinPath(folder, QStringLiteral("bad_%1.tcv").arg(c.in));
        WriteCurve(path, source);
        CEdTouchCurveData curve;
        curve.SetName(QStringLiteral("Kept"));
        curve.SetPoint(30, 40);
        try {
            EdLoadCurve(path, curve);
            ADD_FAILURE() << c.in << " -> " << c.out << " was accepted";
        } catch (const CEdFileException& e) {
            EXPECT_NE(std::string(e.what()).find("bad_"), std::string::npos) << e.what();
        }
        // The refused load leaves the target curve's stored bytes exactly as before.
        EXPECT_EQ(curve.Store(), keptBytes) << c.in << " -> " << c.out;
        QFile::remove(path);
    }
    // The edges of the range are points like any other.
    CEdTouchCurveData edges;
    edges.SetPoint(0, 127);
    edges.SetPoint(64, 0);
    edges.SetPoint(127, 0);
    const QString path = EdJoinPath(folder, QStringLiteral("edges.tcv"));
    WriteCurve(path, edges);
    CEdTouchCurveData loaded;
    EdLoadCurve(path, loaded);
    EXPECT_TRUE(loaded.IsEqual(&edges));
}

// A FIFO, folder or device where a curve file is expected is not waited on or read.
TEST_F(CurveFiles, OnlyRegularFilesAreRead)
{
    for (SpecialFile kind : SpecialFilesHere()) {
        QTemporaryDir factory;
        EdSetFactoryCurveFolderOverride(factory.path());
        // The special file takes the place of the factory Normal file in a fresh factory folder
        // for each kind.
        const QString path = factory.filePath(QString::fromLatin1(kEdFactoryNormalFile));
        bool made = false;
        const QString fifo = MakeSpecialFile(path, kind, made);
        ASSERT_TRUE(made) << SpecialFileName(kind);

        CEdTouchCurveData curve;
        bool threw = false;
        EXPECT_TRUE(ReturnsWithoutWaiting(
            [&] {
                try {
                    EdLoadCurve(path, curve);
                } catch (const CEdFileException&) {
                    threw = true;
                }
            },
            fifo))
            << SpecialFileName(kind);
        EXPECT_TRUE(threw) << SpecialFileName(kind);
        // A new curve is named Normal, and the refused load left that unchanged.
        EXPECT_EQ(curve.GetName(), QStringLiteral("Normal"));

        // Nor is it taken as the template of a new file: the new file holds a default curve.
        const QString folder = EdGetUserCurveFolder();
        QString name;
        // Creating must not wait on the special file either, and falls back to a default curve.
        EXPECT_TRUE(
            ReturnsWithoutWaiting([&] { name = EdCreateCurveFile(folder, QStringLiteral("User_010.tcv")); }, fifo))
            << SpecialFileName(kind);
        CEdTouchCurveData created;
        EdLoadCurve(EdJoinPath(folder, name), created);
        EXPECT_TRUE(created.IsEqual(std::make_unique<CEdTouchCurveData>().get())) << SpecialFileName(kind);
        // Removed so that the next kind can create User_011.tcv again, since creating never
        // replaces a file.
        QFile::remove(EdJoinPath(folder, name));
    }
}

// The demo folder's clean-up with a home of the test's own and the current folder somewhere
// else: whatever happens to the folder, nothing may appear in the current folder.
class DemoCleanUp : public CurveFiles
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the documents override is in place; the steps after it
        // replace that override with one under the test's own home.
        CurveFiles::SetUp();
        ASSERT_TRUE(home.isValid() && work.isValid());
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", QFile::encodeName(home.path()));
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));

        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("Documents"))));
        EdSetDocumentsFolderOverride(home.filePath(QStringLiteral("Documents")));
        demo = EdGetDemoFolder();
        ASSERT_FALSE(demo.isEmpty());
        WriteCurve(EdJoinPath(demo, QStringLiteral("User_000.tcv")), QStringLiteral("Demo curve"));
    }
    void TearDown() override
    {
        // The current folder and environment are restored before the base TearDown clears the
        // folder overrides.
        QDir::setCurrent(previousFolder);
        for (const auto& v : saved) {
            if (v.set)
                qputenv(v.name, v.value);
            else
                qunsetenv(v.name);
        }
        CurveFiles::TearDown();
    }
    QStringList CurrentFolderEntries() const
    {
        // Hidden and system entries are listed too, so a dot-file or trash folder made in the
        // current folder would show.
        return QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    struct Saved
    {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved;
    QTemporaryDir home, work;
    QString previousFolder, demo;
};

TEST_F(DemoCleanUp, WithoutATrashTheFolderIsDeletedAndNothingIsWrittenElsewhere)
{
    const QString data = home.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    const struct
    {
        const char* what;
        bool setDataHome;
    } homes[] = {{"no ~/.local/share", false}, {"data folder without Trash", true}};
    for (const auto& h : homes) {
        if (h.setDataHome)
            qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        else
            qunsetenv("XDG_DATA_HOME");
        ASSERT_TRUE(QDir(demo).exists()) << h.what;
        EXPECT_TRUE(EdRemoveDemoFolder()) << h.what;
        EXPECT_FALSE(QFileInfo::exists(demo)) << h.what;
        EXPECT_EQ(CurrentFolderEntries(), QStringList()) << h.what;
        EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".local")))) << h.what;
        EXPECT_FALSE(QFileInfo::exists(EdJoinPath(data, QStringLiteral("Trash")))) << h.what;
        // The next demo session's folder.
        ASSERT_TRUE(QDir().mkpath(demo));
    }
}

TEST_F(DemoCleanUp, WithATrashTheFolderGoesThere)
{
    // The trashed copy is checked only when UseTrashIn gives a path.
    const QString trashed = UseTrashIn(home.filePath(QStringLiteral("data")));
    EXPECT_TRUE(EdRemoveDemoFolder());
    EXPECT_FALSE(QFileInfo::exists(demo));
    if (!trashed.isEmpty()) {
        EXPECT_EQ(NameIn(EdJoinPath(trashed, QStringLiteral("Demo/User_000.tcv"))), QStringLiteral("Demo curve"));
    }
    EXPECT_EQ(CurrentFolderEntries(), QStringList());
}

// A link where the demo folder belongs points at somebody's files: only the link goes.
TEST_F(DemoCleanUp, ALinkInPlaceOfTheFolderIsRemovedAloneWithOrWithoutATrash)
{
    for (const bool withTrash : {false, true}) {
        SCOPED_TRACE(withTrash ? "with a trash" : "without a trash");
        const QString data = home.filePath(QStringLiteral("data"));
        if (withTrash) {
            ASSERT_TRUE(QDir().mkpath(EdJoinPath(data, QStringLiteral("Trash"))));
            qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
        QTemporaryDir elsewhere;
        WriteCurve(EdJoinPath(elsewhere.path(), QStringLiteral("Mine.tcv")), QStringLiteral("Not the editor's"));
        ASSERT_TRUE(QDir(demo).removeRecursively());
        // The demo folder is replaced by a link to a folder of curves that are not the editor's.
        ASSERT_TRUE(MakeSymbolicLink(elsewhere.path(), demo));
        EXPECT_TRUE(EdRemoveDemoFolder());
        EXPECT_FALSE(QFileInfo(demo).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(demo));
        // The link is gone, while the folder it pointed at keeps its file and contents.
        EXPECT_EQ(NameIn(EdJoinPath(elsewhere.path(), QStringLiteral("Mine.tcv"))), QStringLiteral("Not the editor's"));
        EXPECT_EQ(CurrentFolderEntries(), QStringList());
        ASSERT_TRUE(QDir().mkpath(demo));
    }
}

TEST_F(DemoCleanUp, NoDemoFolderNothingToDo)
{
    ASSERT_TRUE(QDir(demo).removeRecursively());
    EdSetDocumentsFolderOverride(home.filePath(QStringLiteral("Documents"))); // forgets the folder
    // With no demo folder, removal has nothing to do and still reports success.
    EXPECT_TRUE(EdRemoveDemoFolder());
    // Not created just to be removed.
    EXPECT_FALSE(QFileInfo::exists(demo));
    EXPECT_EQ(CurrentFolderEntries(), QStringList());
}

TEST_F(CurveFiles, FactoryCurvesOfTheBuildAreReadable)
{
    const QStringList files = EdListCurveFiles(EdGetFactoryCurveFolder());
    // At least seven factory curves, listed with kEdFactoryNormalFile first.
    ASSERT_GE(files.size(), 7) << qPrintable(EdGetFactoryCurveFolder());
    EXPECT_EQ(files.first(), QString::fromLatin1(kEdFactoryNormalFile));
    for (const QString& name : files) {
        CEdTouchCurveData curve;
        EdLoadCurve(EdJoinPath(EdGetFactoryCurveFolder(), name), curve);
        EXPECT_FALSE(curve.GetName().isEmpty());
        // Playable: end points present, every point in range, and no key press sent as note-off.
        EXPECT_EQ(curve.GetPoint(0), 0) << qPrintable(name);
        EXPECT_GE(curve.GetPoint(127), 1) << qPrintable(name);
        for (int in = 1; in < 128; ++in) {
            const int out = curve.GetPoint(in);
            EXPECT_TRUE(out == -1 || (out >= 1 && out <= 127)) << qPrintable(name) << " " << in;
        }
    }
}

TEST_F(CurveFiles, LoadFactoryCurveMapsMemoriesToFiles)
{
    QTemporaryDir factory;
    EdSetFactoryCurveFolderOverride(factory.path());
    // Seven factory files, 01_curve.tcv to 07_curve.tcv, named F1 to F7; the number is padded to
    // two digits with '0'.
    for (int i = 1; i <= 7; ++i)
        WriteCurve(factory.filePath(QStringLiteral("%1_curve.tcv").arg(i, 2, 10, QLatin1Char('0'))),
                   QStringLiteral("F%1").arg(i));
    // Memories 0 to 4 map to factory files 1, 4, 5, 6 and 7.
    const char* expected[] = {"F1", "F4", "F5", "F6", "F7"};
    for (int memory = 0; memory < 5; ++memory) {
        CEdTouchCurveData curve;
        EXPECT_TRUE(curve.LoadFactoryCurve(memory));
        EXPECT_EQ(curve.GetName(), QString::fromLatin1(expected[memory]));
    }
    // With file 07 gone, memory 4 fails to load, and the curve keeps the name Normal of a new
    // curve.
    QFile::remove(factory.filePath(QStringLiteral("07_curve.tcv")));
    CEdTouchCurveData curve;
    EXPECT_FALSE(curve.LoadFactoryCurve(4));
    EXPECT_EQ(curve.GetName(), QStringLiteral("Normal"));
}

} // namespace
