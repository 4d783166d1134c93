// Curves to and from files elsewhere: the CSV text, import checks and the exports, with the
// files in a temporary folder.
#include "EdCurveExchange.h"
#include "EdCurveCsv.h"

#include "CurvePoints.h"
#include "EdArchive.h"
#include "EdCurveFiles.h"
#include "FileSizeLimit.h"
#include "NonRegularFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// Views the QByteArray's bytes as unsigned bytes for EdReadCurveCsv; the span points into the
// array, so it is valid only while that array lives unchanged.
std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

// Each test gets a fresh temporary folder, and everything written there goes away with the
// QTemporaryDir.
class Exchange : public testing::Test
{
protected:
    // Stops the test before any path is built on a folder that could not be made.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString PathOf(const QString& name) const { return folder.filePath(name); }
    // Replaces the named file with the given bytes and fails the test if it cannot be opened or
    // not every byte was written; the ASSERTs leave only this helper, not the test.
    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The message of a refused import, empty when it was taken.
    QString Refusal(const QString& name) const
    {
        // Only CEdFileException counts as a refusal; any other exception escapes and fails the
        // test, and a curve that was imported is thrown away.
        try {
            EdImportCurveFile(PathOf(name));
        } catch (const CEdFileException& error) {
            return QString::fromStdString(error.what());
        }
        return {};
    }

    QTemporaryDir folder;
};

// Random curves as a player could make them: end points, some points between, any name of up to
// 40 characters the name field takes (commas, quotes, spaces and letters beyond Latin-1).
std::vector<CEdTouchCurveData> RandomCurves(int count)
{
    // A fixed seed of 31 gives the same 200 curves on every run, so a failing name can be
    // reproduced.
    std::mt19937 random(31);
    // The pool holds the characters the CSV writer has to quote or encode: comma, double quote,
    // single quote, semicolon and space, together with letters outside ASCII and beyond Latin-1.
    const QString letters = QStringLiteral("aZ 0,\"'_-;\u00e9\u00df\u4e2d\u263a");
    std::vector<CEdTouchCurveData> curves(static_cast<std::size_t>(count));
    for (CEdTouchCurveData& curve : curves) {
        QString name;
        // Lengths run from 0 to 40 inclusive, so empty names are among the curves too.
        const int length = std::uniform_int_distribution(0, 40)(random);
        for (int i = 0; i < length; ++i)
            name.append(letters[std::uniform_int_distribution<int>(0, static_cast<int>(letters.size()) - 1)(random)]);
        curve.SetName(name);
        for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in) {
            const bool end = in == 0 || in == 127;
            // IN 0 and IN 127 always get a point; every other IN gets one when the draw from 0..5
            // is 0, about one in six.
            const bool point = end || std::uniform_int_distribution(0, 5)(random) == 0;
            curve.SetPoint(in, point ? std::uniform_int_distribution(0, 127)(random) : CEdTouchCurveData::kNoPoint);
        }
    }
    return curves;
}

std::vector<CEdTouchCurveData> FactoryCurves()
{
    std::vector<CEdTouchCurveData> curves;
    const QString factory = EdGetFactoryCurveFolder();
    // Any factory file that fails to load throws out of here and fails the calling test.
    for (const QString& file : EdListCurveFiles(factory)) {
        curves.emplace_back();
        EdLoadCurve(EdJoinPath(factory, file), curves.back());
    }
    return curves;
}

TEST_F(Exchange, ExportThenImportGivesAnEqualCurveForEveryFactoryCurveAndRandomOnes)
{
    std::vector<CEdTouchCurveData> curves = FactoryCurves();
    // The message after << explains a failure: the factory folder comes from the build, not from
    // the test.
    ASSERT_GE(curves.size(), 7u) << "the factory curves are built beside the tests";
    for (CEdTouchCurveData& curve : RandomCurves(200))
        curves.push_back(std::move(curve));
    int n = 0;
    for (const CEdTouchCurveData& curve : curves) {
        SCOPED_TRACE(curve.GetName().toStdString());
        for (const char* suffix : {"tcv", "csv"}) {
            // n rises across both suffixes, so every export gets a new file (curve0.tcv,
            // curve1.csv, curve2.tcv, ...) and no import can read an earlier curve's file.
            const QString path = PathOf(QStringLiteral("curve%1.%2").arg(n++).arg(QLatin1String(suffix)));
            if (QLatin1String(suffix) == QLatin1String("csv"))
                EdExportCurveCsv(path, curve);
            else
                EdExportCurveTcv(path, curve);
            // Both formats come back through the same import call on the path just written.
            const std::unique_ptr<CEdTouchCurveData> back = EdImportCurveFile(path);
            EXPECT_TRUE(back->IsEqual(&curve)) << suffix;
        }
    }
}

TEST_F(Exchange, TheTextFileIsTheNameLineTheColumnsAndOneLinePerPoint)
{
    CEdTouchCurveData curve;
    curve.SetName(QStringLiteral("Soft, \"warm\""));
    curve.SetPoint(64, 40);
    // The name is quoted because it holds a comma, and each quote inside it is doubled. Points 0
    // and 127 appear although only 64 was set, because a new curve already holds 0→0 and 127→127.
    // Every line, the last included, ends in a bare LF.
    EXPECT_EQ(EdWriteCurveCsv(curve), QByteArray("name,\"Soft, \"\"warm\"\"\"\nin,out\n0,0\n64,40\n127,127\n"));
}

TEST_F(Exchange, TheReaderTakesWhatOtherProgramsWrite)
{
    // An empty points map marks a text the reader must refuse. Here that is only the name holding
    // a line break, whose name field is therefore not checked.
    struct Case
    {
        const char* what;
        QByteArray text;
        QString name;
        std::map<int, int> points;
    } cases[] = {
        {"CRLF, BOM, capitals, spaces, blank end",
         "\xEF\xBB\xBFName,Hard\r\nIN , OUT\r\n0, 0\r\n 127 ,120\r\n\r\n\r\n",
         QStringLiteral("Hard"),
         {{0, 0}, {127, 120}}},
        {"no line end at the end", "name,\"a\nb\"\nin,out\n0,1\n127,127", QStringLiteral("a\nb"), {}},
        {"quoted numbers", "name,x\nin,out\n\"0\",\"5\"\n\"127\",\"127\"\n", QStringLiteral("x"), {{0, 5}, {127, 127}}},
        {"empty name", "name,\nin,out\n0,0\n127,127\n", QString(), {{0, 0}, {127, 127}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEdTouchCurveData curve;
        try {
            EdReadCurveCsv(Bytes(c.text), curve);
        } catch (const CEdFileException& error) {
            // A refusal is a failure only when the case expects points.
            if (!c.points.empty())
                ADD_FAILURE() << error.what();
            continue;
        }
        // Reached only after a read without error, which must be a case that expects points.
        EXPECT_TRUE(!c.points.empty()) << "a name with a line break is refused";
        EXPECT_EQ(curve.GetName(), c.name);
        EXPECT_EQ(CurvePoints(curve), c.points);
    }
}

TEST_F(Exchange, HostileFilesAreRefusedWithTheFileAndTheReasonAndLeaveTheCurveAlone)
{
    // The two end lines every case needs, shared so each case differs from a good file in just one
    // way.
    const QByteArray ends = "0,0\n127,127\n";
    struct Case
    {
        const char* file;
        QByteArray bytes;
        // Text the refusal message must contain. "User" is a marker for the short .tcv case, where
        // only the file-name prefix is checked.
        const char* reason;
    } cases[] = {
        {"three.csv", "name,x\nin,out\n0,0,0\n127,127\n", "3 columns"},
        {"one.csv", "name,x\nin,out\n0\n127,127\n", "1 columns"},
        {"columns.csv", "name,x\nout,in\n" + ends, "line 2"},
        {"noname.csv", "in,out\n" + ends, "line 1"},
        {"range.csv", "name,x\nin,out\n0,0\n64,128\n127,127\n", "\"128\""},
        {"negative.csv", "name,x\nin,out\n0,-1\n127,127\n", "-1"},
        {"hex.csv", "name,x\nin,out\n0,0x1\n127,127\n", "0x1"},
        {"inrange.csv", "name,x\nin,out\n0,0\n200,5\n127,127\n", "200"},
        {"order.csv", "name,x\nin,out\n0,0\n64,5\n60,5\n127,127\n", "rising"},
        {"twice.csv", "name,x\nin,out\n0,0\n64,5\n64,6\n127,127\n", "rising"},
        {"noend.csv", "name,x\nin,out\n0,0\n126,127\n", "IN 0 and IN 127"},
        {"nostart.csv", "name,x\nin,out\n1,0\n127,127\n", "IN 0 and IN 127"},
        {"long.csv", "name," + QByteArray(300, 'n') + "\nin,out\n" + ends, "300 characters"},
        {"quote.csv", "name,\"x\nin,out\n" + ends, "not closed"},
        {"binary.csv", QByteArray("name,x\0\nin,out\n", 15) + ends, "not a text file"},
        {"latin1.csv", "name,\xE9t\xE9\nin,out\n" + ends, "UTF-8"},
        {"empty.csv", "", "empty"},
        {"short.tcv", QByteArray(300, '\0'), "User"},
        {"curve.txt", "name,x\nin,out\n" + ends, "not a touch curve file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(QLatin1String(c.file), c.bytes);
        const QString refusal = Refusal(QLatin1String(c.file));
        // Every refusal starts with the file name and a colon, whatever the reason.
        EXPECT_TRUE(refusal.startsWith(QLatin1String(c.file) + QLatin1Char(':'))) << refusal.toStdString();
        if (QLatin1String(c.reason) != QLatin1String("User")) {
            EXPECT_TRUE(refusal.contains(QLatin1String(c.reason))) << refusal.toStdString();
        }
    }

    CEdTouchCurveData longName;
    longName.SetName(QString(300, QLatin1Char('n')));
    // Store writes the 300-character name into the binary record, so the name-length check is made
    // on import of a .tcv as well as of a .csv.
    const auto stored = longName.Store();
    WriteFile(QStringLiteral("long.tcv"), QByteArray(reinterpret_cast<const char*>(stored.data()), stored.size()));
    EXPECT_TRUE(Refusal(QStringLiteral("long.tcv")).contains(QLatin1String("300 characters")));

    // A good curve followed by 10 MiB of line ends must be refused for its size.
    WriteFile(QStringLiteral("big.csv"), "name,x\nin,out\n" + ends + QByteArray(10 * 1024 * 1024, '\n'));
    EXPECT_TRUE(Refusal(QStringLiteral("big.csv")).contains(QLatin1String("too large")));

    for (const SpecialFile kind : SpecialFilesHere()) {
        // The kind's number keeps each special file's name distinct.
        const QString name = QStringLiteral("special %1.tcv").arg(static_cast<int>(kind));
        bool made = false;
        const QString fifo = MakeSpecialFile(PathOf(name), kind, made);
        ASSERT_TRUE(made) << SpecialFileName(kind);
        QString refusal;
        // The import must return rather than wait, since a FIFO opened for reading waits for a
        // writer, and it must report the file as not a regular file.
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { refusal = Refusal(name); }, fifo)) << SpecialFileName(kind);
        EXPECT_TRUE(refusal.contains(QLatin1String("not a regular file"))) << SpecialFileName(kind);
    }
    // Names that are devices on this system (Windows' reserved names), inside the folder.
    for (const QString& path : SpecialNames(folder.path())) {
        const QString name = QFileInfo(path).fileName();
        // Refusal joins a bare name to the folder, so only names that map back to exactly this
        // path are tried, and only .tcv ones, which would otherwise be read as curves.
        if (!name.endsWith(QLatin1String(".tcv")) || PathOf(name) != path)
            continue;
        EXPECT_TRUE(Refusal(name).contains(QLatin1String("not a regular file"))) << name.toStdString();
    }
}

TEST_F(Exchange, AFolderExportWritesEveryCurveOrNothing)
{
    TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    CEdTouchCurveData a;
    a.SetName(QStringLiteral("A"));
    CEdTouchCurveData b;
    b.SetName(QStringLiteral("B"));
    b.SetPoint(10, 90);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("out")));
    const QString out = PathOf(QStringLiteral("out"));
    // Each pair is a target file name and the curve to write into it; the curves must outlive the
    // call.
    EdExportCurvesToFolder(out, {{QStringLiteral("User_000.tcv"), &a}, {QStringLiteral("User_001.tcv"), &b}});
    CEdTouchCurveData read;
    EdLoadCurve(out + QStringLiteral("/User_001.tcv"), read);
    EXPECT_TRUE(read.IsEqual(&b));

    // A clash stops it before anything is written.
    const QString again = PathOf(QStringLiteral("again"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("again")));
    WriteFile(QStringLiteral("again/User_001.tcv"), "mine");
    EXPECT_THROW(
        EdExportCurvesToFolder(again, {{QStringLiteral("User_000.tcv"), &a}, {QStringLiteral("User_001.tcv"), &b}}),
        CEdFileException);
    // User_000.tcv did not clash, yet it was not written: every clash is checked before the first
    // write.
    EXPECT_EQ(FolderEntries(again), QStringList{QStringLiteral("User_001.tcv")});

    // A full disk part way removes what was written.
    const QString full = PathOf(QStringLiteral("full"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("full")));
    {
        // With a 100-byte limit the write fails part way; the limit ends at the closing brace, so
        // later file work has none.
        ScopedFileSizeLimit limit(100);
        EXPECT_THROW(EdExportCurvesToFolder(full, {{QStringLiteral("User_000.tcv"), &a}}), CEdFileException);
    }
    // The partly written file was removed, and the folder is left empty.
    EXPECT_TRUE(FolderEntries(full).isEmpty());
}

TEST_F(Exchange, ACurveWhoseNameCannotBeTextIsNotExportedAsText)
{
    CEdTouchCurveData curve;
    // A tab cannot go into the text format, so the export throws and leaves no file at the path.
    curve.SetName(QStringLiteral("tab\there"));
    EXPECT_THROW(EdExportCurveCsv(PathOf(QStringLiteral("t.csv")), curve), CEdFileException);
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("t.csv"))));
}

} // namespace
