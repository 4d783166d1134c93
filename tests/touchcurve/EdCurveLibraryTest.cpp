/*
 * Tests the curve library in two groups. The first covers static helpers that move a choice
 * through a grid of entries and pick a neighbour after a deletion. The second covers list
 * building, file numbering, default choices, removal and saving against real files. The fixture
 * points the documents folder and the factory folder at fresh temporary directories before each
 * test and clears the overrides afterwards. Factory entries come first in the list and user
 * entries follow. Folder contents are compared as sorted byte lists, so renamed files still match.
 */
#include "EdCurveLibrary.h"
#include "CurvePoints.h"
#include "EdArchive.h"
#include "EdCurveFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Move = CEdCurveLibrary::Move;

TEST(CurveLibraryMoves, ArrowTargetsInColumnsOfThree)
{
    // Entries lie in columns of three, so Left and Right step by three and Up and Down step by
    // one; when +3 lies past the end, a Right falls back to the lower entries of the next column.
    struct Case
    {
        int choice, count;
        Move move;
        int target;
    };
    // Left from the first column (2) and Up from entry 0 have no target, while Up from 5 stays in
    // its column at 4.
    const Case cases[] = {
        {7, 9, Move::Right, 8},                           // 10 and 9 lie outside the list
        {6, 9, Move::Right, 8},                           // +3 outside, +2 inside
        {3, 9, Move::Right, 6},  {8, 9, Move::Right, -1}, // nothing to the right
        {4, 9, Move::Left, 1},   {2, 9, Move::Left, -1},  {0, 9, Move::Up, -1}, {5, 9, Move::Up, 4},
        {8, 9, Move::Down, -1},  {2, 9, Move::Down, 3}, // down from the bottom row goes on to the next column
        {-1, 9, Move::Down, -1},                        // no choice, no move
        {9, 9, Move::Up, -1},                           // a choice past the end is none
    };
    // The streamed fields identify a failing case, since the loop goes on through all cases.
    for (const Case& c : cases)
        EXPECT_EQ(CEdCurveLibrary::MoveTarget(c.choice, c.count, c.move), c.target)
            << c.choice << " of " << c.count << " move " << static_cast<int>(c.move);
}

TEST(CurveLibraryMoves, DeleteNeighbourIsTheNextOrForTheLastThePrevious)
{
    // The arguments are the deleted index and the count. A middle or first entry yields the next
    // index and the last yields the previous one. A sole entry, or an index past the end, yields
    // -1.
    EXPECT_EQ(CEdCurveLibrary::DeleteNeighbour(7, 8), 6);
    EXPECT_EQ(CEdCurveLibrary::DeleteNeighbour(4, 8), 5);
    EXPECT_EQ(CEdCurveLibrary::DeleteNeighbour(0, 8), 1);
    EXPECT_EQ(CEdCurveLibrary::DeleteNeighbour(0, 1), -1);
    EXPECT_EQ(CEdCurveLibrary::DeleteNeighbour(8, 8), -1);
}

TEST(CurveLibraryMoves, EditableKindsFollowDemoMode)
{
    // Outside demo mode only User curves are editable and in demo mode only Demo curves; Factory
    // curves are editable in neither mode.
    EXPECT_FALSE(CEdCurveLibrary::IsEditable(CEdTouchCurveInfo::Factory, false));
    EXPECT_TRUE(CEdCurveLibrary::IsEditable(CEdTouchCurveInfo::User, false));
    EXPECT_FALSE(CEdCurveLibrary::IsEditable(CEdTouchCurveInfo::Demo, false));
    EXPECT_FALSE(CEdCurveLibrary::IsEditable(CEdTouchCurveInfo::Factory, true));
    EXPECT_FALSE(CEdCurveLibrary::IsEditable(CEdTouchCurveInfo::User, true));
    EXPECT_TRUE(CEdCurveLibrary::IsEditable(CEdTouchCurveInfo::Demo, true));
}

// Real folders under a temporary documents folder and a temporary factory folder.
class CurveLibrary : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        ASSERT_TRUE(factory.isValid());
        // Set before any folder is read, so the folders the tests write to are the ones the
        // library builds from.
        EdSetDocumentsFolderOverride(documents.path());
        EdSetFactoryCurveFolderOverride(factory.path());
    }
    void TearDown() override
    {
        // Cleared here because each QTemporaryDir removes its directory when the fixture is
        // destroyed.
        EdSetDocumentsFolderOverride({});
        EdSetFactoryCurveFolderOverride({});
    }

    // Serialises a curve with the given name and a point at IN 64 into the bytes a .tcv file
    // holds; the cast only copies the stored bytes into a QByteArray.
    static QByteArray Record(const QString& name, int point64)
    {
        CEdTouchCurveData curve;
        curve.SetName(name);
        curve.SetPoint(64, point64);
        const auto bytes = curve.Store();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void WriteFactory(int count)
    {
        // Files are named 01_F.tcv upward with two zero-padded digits. File i+1 holds curve Fi
        // with point i at IN 64, so the entries can be told apart.
        for (int i = 0; i < count; ++i)
            WriteFile(factory.filePath(QStringLiteral("%1_F.tcv").arg(i + 1, 2, 10, QLatin1Char('0'))),
                      Record(QStringLiteral("F%1").arg(i), i));
    }
    // Every file's bytes in a folder, whatever it is named now.
    static QList<QByteArray> Contents(const QString& folder)
    {
        QList<QByteArray> contents;
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            QFile file(QDir(folder).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            contents.append(file.readAll());
        }
        // Sorting by content makes the list independent of whatever names the library gives the
        // files.
        std::sort(contents.begin(), contents.end());
        return contents;
    }

    QTemporaryDir documents;
    QTemporaryDir factory;
};

TEST_F(CurveLibrary, FactoryThenRenumberedUserFiles)
{
    WriteFactory(2);
    const QString user = EdGetUserCurveFolder();
    WriteFile(user + QStringLiteral("/User_004.tcv"), Record(QStringLiteral("A"), 10));
    // Numbers 004 and 009 leave gaps; the built list names these entries User_000 and User_001 and
    // keeps their order.
    WriteFile(user + QStringLiteral("/User_009.tcv"), Record(QStringLiteral("B"), 20));

    CEdCurveLibrary library;
    library.BuildList();
    ASSERT_EQ(library.GetCount(), 4);
    EXPECT_EQ(library.GetEntry(0)->kind, CEdTouchCurveInfo::Factory);
    EXPECT_EQ(library.GetEntry(1)->fileName, QStringLiteral("02_F.tcv"));
    EXPECT_EQ(library.GetEntry(2)->kind, CEdTouchCurveInfo::User);
    EXPECT_EQ(library.GetEntry(2)->fileName, QStringLiteral("User_000.tcv"));
    EXPECT_EQ(library.GetCurveAt(3)->GetName(), QStringLiteral("B"));
    EXPECT_EQ(library.GetEntry(3)->fileName, QStringLiteral("User_001.tcv"));
    // Index 4 is past the four entries.
    EXPECT_EQ(library.GetCurveAt(4), nullptr);
}

TEST_F(CurveLibrary, UnreadableUserFileIsSkippedAndKeptAndNeverTakenForANewEntry)
{
    WriteFactory(1);
    const QString user = EdGetUserCurveFolder();
    const QByteArray corrupt("\xFF\xFE\xFF\x30garbage", 11);
    WriteFile(user + QStringLiteral("/User_000.tcv"), Record(QStringLiteral("A"), 10));
    WriteFile(user + QStringLiteral("/User_001.tcv"), Record(QStringLiteral("B"), 20));
    WriteFile(user + QStringLiteral("/User_002.tcv"), corrupt);
    // Snapshot of the user files' bytes, to show that building the list changes no file content.
    const QList<QByteArray> before = Contents(user);

    CEdCurveLibrary library;
    library.BuildList();
    ASSERT_EQ(library.GetCount(), 3);
    // The unreadable file is reported by its path but is not listed.
    ASSERT_EQ(library.SkippedFiles().size(), 1);
    EXPECT_TRUE(library.SkippedFiles().front().endsWith(QStringLiteral("User_002.tcv")));
    EXPECT_EQ(Contents(user), before);

    // The last entry is User_001; the next number's file is the unreadable one, so it moves on.
    const int index = library.AppendNew(std::make_unique<CEdTouchCurveData>(), CEdTouchCurveInfo::User);
    EXPECT_EQ(library.GetEntry(index)->fileName, QStringLiteral("User_003.tcv"));
    QList<QByteArray> after = Contents(user);
    // Three old files plus the new one: the unreadable file was neither overwritten nor deleted.
    EXPECT_EQ(after.size(), 4);
    EXPECT_TRUE(after.contains(corrupt));
    // And it survives the next build too.
    CEdCurveLibrary again;
    again.BuildList();
    // One factory entry, A, B and the new entry; the unreadable file is skipped again.
    EXPECT_EQ(again.GetCount(), 4);
    EXPECT_TRUE(Contents(user).contains(corrupt));
}

TEST_F(CurveLibrary, UnreadableFactoryFileIsSkipped)
{
    WriteFactory(2);
    // A file of 300 arbitrary bytes is rejected without stopping the build.
    WriteFile(factory.filePath(QStringLiteral("00_Broken.tcv")), QByteArray(300, 'x'));
    CEdCurveLibrary library;
    library.BuildList();
    EXPECT_EQ(library.GetCount(), 2);
    EXPECT_EQ(library.SkippedFiles().size(), 1);
}

TEST_F(CurveLibrary, DefaultChoicesPointOnlyAtFactoryEntries)
{
    struct Case
    {
        int factoryFiles;
        std::array<int, 5> choices;
    };
    // With seven factory entries, the five memories default to entries 0, 3, 4, 5 and 6. With
    // four, memories past the factory entries get -1 instead of a user entry. With none, every
    // memory gets -1.
    const Case cases[] = {
        {7, {0, 3, 4, 5, 6}},
        {4, {0, 3, -1, -1, -1}},
        {0, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty factory folder, and the user files are rewritten under
        // the same names, so every case sees five of them.
        QDir(factory.path()).removeRecursively();
        QDir().mkpath(factory.path());
        WriteFactory(c.factoryFiles);
        // User files after the factory ones must not pass for a memory's factory curve.
        const QString user = EdGetUserCurveFolder();
        for (int i = 0; i < 5; ++i)
            WriteFile(user + QStringLiteral("/User_%1.tcv").arg(i, 3, 10, QLatin1Char('0')),
                      Record(QStringLiteral("U"), i));
        CEdCurveLibrary library;
        library.BuildList();
        library.ResetSelections();
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(library.GetChoice(m), c.choices[static_cast<std::size_t>(m)])
                << c.factoryFiles << " memory " << m;
    }
}

TEST_F(CurveLibrary, FirstNewEntryOfAnEmptyListIsNumberedZero)
{
    // Without a factory folder the list is empty, so there is no earlier entry to number after.
    QDir(factory.path()).removeRecursively();
    CEdCurveLibrary library;
    library.BuildList();
    ASSERT_EQ(library.GetCount(), 0);
    auto curve = std::make_unique<CEdTouchCurveData>();
    curve->SetName(QStringLiteral("Mine"));
    // AppendNew also writes the file, as loading it back below shows.
    const int index = library.AppendNew(std::move(curve), CEdTouchCurveInfo::User);
    EXPECT_EQ(library.GetEntry(index)->fileName, QStringLiteral("User_000.tcv"));
    CEdTouchCurveData read;
    EdLoadCurve(EdGetUserCurveFolder() + QStringLiteral("/User_000.tcv"), read);
    EXPECT_EQ(read.GetName(), QStringLiteral("Mine"));
}

TEST_F(CurveLibrary, RemovingAnEntryShiftsOtherMemoriesChoices)
{
    WriteFactory(7);
    CEdCurveLibrary library;
    library.BuildList();
    library.ResetSelections(); // 0, 3, 4, 5, 6
    // Entry 4 was memory 2's choice, so memory 2 is left with -1. Choices 5 and 6 drop to 4 and 5,
    // and choices below 4 stay as they are.
    library.RemoveAt(4);
    EXPECT_EQ(library.GetChoice(0), 0);
    EXPECT_EQ(library.GetChoice(1), 3);
    EXPECT_EQ(library.GetChoice(2), -1);
    EXPECT_EQ(library.GetChoice(3), 4);
    EXPECT_EQ(library.GetChoice(4), 5);
    EXPECT_EQ(library.GetCurveAt(4)->GetName(), QStringLiteral("F5"));
}

TEST_F(CurveLibrary, SaveWritesOnlyEditableEntries)
{
    WriteFactory(1);
    const QString user = EdGetUserCurveFolder();
    WriteFile(user + QStringLiteral("/User_000.tcv"), Record(QStringLiteral("A"), 10));
    CEdCurveLibrary library;
    library.BuildList();
    const QList<QByteArray> factoryBefore = Contents(factory.path());
    CEdTouchCurveData curve;
    curve.SetName(QStringLiteral("Edited"));
    curve.SetPoint(30, 90);
    // A memory's curve has no reserved value of its own; the file keeps the one it has.
    curve.SetReserved(99);

    // Entry 0 is a factory curve, so the save is refused.
    EXPECT_FALSE(library.Save(0, curve, false));
    EXPECT_FALSE(library.Save(1, curve, true)); // a user file in demo mode
    // A refused save leaves the library's cached curve unchanged.
    EXPECT_EQ(library.GetCurveAt(1)->GetName(), QStringLiteral("A"));
    EXPECT_TRUE(library.Save(1, curve, false));
    EXPECT_EQ(Contents(factory.path()), factoryBefore);

    CEdTouchCurveData read;
    EdLoadCurve(user + QStringLiteral("/User_000.tcv"), read);
    EXPECT_TRUE(read.IsEqual(&curve));
    // The file keeps the default reserved value, not the 99 set on the saved curve.
    EXPECT_EQ(read.GetReserved(), CEdTouchCurveData().GetReserved());
    EXPECT_TRUE(library.GetCurveAt(1)->IsEqual(&curve));

    // Saving what the file holds leaves it alone; a change is written.
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    const auto modified = [&] { return QFileInfo(user + QStringLiteral("/User_000.tcv")).lastModified().toUTC(); };
    {
        QFile file(user + QStringLiteral("/User_000.tcv"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Back-dating the file lets the next save show whether it wrote.
        ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(library.Save(1, curve, false));
    // The content is unchanged, so the modification time stays back-dated.
    EXPECT_EQ(modified(), longAgo);
    curve.SetPoint(31, 91);
    EXPECT_TRUE(library.Save(1, curve, false));
    // A changed point makes the save write, so the modification time moves.
    EXPECT_NE(modified(), longAgo);
    EdLoadCurve(user + QStringLiteral("/User_000.tcv"), read);
    EXPECT_EQ(read.GetPoint(31), 91);
}

} // namespace
