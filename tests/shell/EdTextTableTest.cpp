/*
 * Tests CEdTextTable, which maps the lines of a text file onto a fixed number of entries.
 * EntryOfLine gives the static line-to-entry map. LoadFromBytes reads UTF-16 little-endian with or
 * without a BOM, or UTF-8 with a BOM, and accepts CRLF or LF line ends. Texts returns a block's
 * entries, or fills in defaults where a line is missing, and Unquote strips surrounding quotes.
 * Load accepts only regular files. The helpers build files whose lines spell their own line
 * number, so each check shows which line filled an entry.
 */
#include "EdTextTable.h"
#include "NonRegularFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each QChar is written low byte first, with FF FE in front when bom is set. Characters outside
// the BMP come out as two code units, since the loop runs over QChar.
std::vector<std::uint8_t> Utf16(const QString& text, bool bom)
{
    std::vector<std::uint8_t> bytes;
    if (bom)
        bytes = {0xFF, 0xFE};
    for (QChar c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
    }
    return bytes;
}

// The UTF-8 text is prefixed with the EF BB BF mark.
std::vector<std::uint8_t> Utf8Bom(const QString& text)
{
    std::vector<std::uint8_t> bytes{0xEF, 0xBB, 0xBF};
    const QByteArray utf8 = text.toUtf8();
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
    return bytes;
}

// Line n of a full file reads "Ln" so every entry shows which line filled it.
QString NumberedFile(const QString& eol, int lines = 72)
{
    // With lines = 3 and eol "\n" the result is "L0\nL1\nL2\n"; the last line also ends with eol.
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("L%1").arg(i) + eol;
    return text;
}

TEST(TextTable, LineToEntryMapping)
{
    const struct
    {
        int line, entry;
    } cases[] = {{0, 0},   {1, 2},    {2, 1},     {3, 3},     {7, 7},     {8, 11},    {66, 69},
                 {67, -1}, {68, 8},   {70, 10},   {71, 70},   {84, 83},   {85, 84},   {90, 89},
                 {91, 90}, {100, 99}, {101, 100}, {110, 109}, {111, 110}, {134, 133}, {135, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CEdTextTable::EntryOfLine(c.line), c.entry) << c.line;
}

TEST(TextTable, EveryEncodingAndLineEndFillsTheSameTable)
{
    // The four files cover UTF-16 with a BOM and CRLF, UTF-16 without a BOM and LF, and UTF-8 with
    // a BOM in both line ends.
    const std::vector<std::vector<std::uint8_t>> files = {
        Utf16(NumberedFile(QStringLiteral("\r\n")), true), Utf16(NumberedFile(QStringLiteral("\n")), false),
        Utf8Bom(NumberedFile(QStringLiteral("\r\n"))), Utf8Bom(NumberedFile(QStringLiteral("\n")))};
    for (const auto& bytes : files) {
        CEdTextTable table;
        table.LoadFromBytes(bytes);
        ASSERT_TRUE(table.IsLoaded());
        EXPECT_EQ(table.Entry(0), QStringLiteral("L0"));
        EXPECT_EQ(table.Entry(1), QStringLiteral("L2")); // complete and failed swap
        EXPECT_EQ(table.Entry(2), QStringLiteral("L1"));
        EXPECT_EQ(table.Entry(8), QStringLiteral("L68"));
        EXPECT_EQ(table.Entry(11), QStringLiteral("L8"));
        EXPECT_EQ(table.Entry(69), QStringLiteral("L66"));
        for (int e = 0; e < CEdTextTable::kEntryCount; ++e)
            EXPECT_NE(table.Entry(e), QStringLiteral("L67"));
    }
}

TEST(TextTable, TheOffsetWindowsBlockTakesItsCalibrationTextsFromLines85To90)
{
    CEdTextTable table;
    table.LoadFromBytes(Utf8Bom(NumberedFile(QStringLiteral("\n"), 91)));
    EXPECT_EQ(table.Texts(EdTextBlock::kOffsetWnd),
              (QStringList{"L34", "L35", "L36", "L37", "L38", "L39", "L85", "L86", "L87", "L88", "L89", "L90"}));
    // A file that ends before them leaves the calibration's texts to the window.
    table.LoadFromBytes(Utf8Bom(NumberedFile(QStringLiteral("\n"), 85)));
    const QStringList texts = table.Texts(EdTextBlock::kOffsetWnd);
    EXPECT_EQ(texts[5], QStringLiteral("L39"));
    // A missing line gives a null string, unlike an empty line in the file.
    EXPECT_TRUE(texts[6].isNull());
}

// The blocks after the original file's lines each take their own lines, up to the last entry.
TEST(TextTable, TheEditorsOwnBlocksTakeTheirLines)
{
    CEdTextTable table;
    // kEntryCount + 1 lines are enough for every entry to have a line, including those of the
    // blocks checked here.
    table.LoadFromBytes(Utf8Bom(NumberedFile(QStringLiteral("\n"), CEdTextTable::kEntryCount + 1)));
    const struct
    {
        const char* block;
        QStringList texts;
        int firstLine;
    } blocks[] = {
        {"velocity view", table.Texts(EdTextBlock::kVelocityView), 91},
        {"curve exchange", table.Texts(EdTextBlock::kCurveExchange), 95},
        {"curve exchange messages", table.Texts(EdTextBlock::kCurveExchangeMessages), 101},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.block);
        for (int i = 0; i < b.texts.size(); ++i)
            EXPECT_EQ(b.texts[i], QStringLiteral("L%1").arg(b.firstLine + i));
    }
    EXPECT_EQ(table.Texts(EdTextBlock::kCurveExchangeMessages).back(), QStringLiteral("L110"));
}

TEST(TextTable, TheSpokenNamesComeFromLines111On)
{
    CEdTextTable table;
    table.LoadFromBytes(Utf8Bom(NumberedFile(QStringLiteral("\n"), 135)));
    const QStringList texts = table.Texts(EdTextBlock::kAccessibility);
    EXPECT_EQ(texts.first(), QStringLiteral("L111"));
    EXPECT_EQ(texts.last(), QStringLiteral("L134"));
}

// Only one outer pair of quotes is removed. Doubled quotes inside stay doubled, text without
// surrounding quotes is kept as it is, and an empty line stays empty.
TEST(TextTable, QuoteRule)
{
    const struct
    {
        const char* line;
        const char* entry;
    } cases[] = {
        {"\"Please connect your QJX1 to your computer,\"", "Please connect your QJX1 to your computer,"},
        {",starts, with a comma", ",starts, with a comma"},
        {"a,b", ","},
        {"no comma \"here\"", "no comma \"here\""},
        {"\"doubled \"\"quotes\"\", stay\"", "doubled \"\"quotes\"\", stay"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CEdTextTable::Unquote(QString::fromUtf8(c.line)), QString::fromUtf8(c.entry)) << c.line;
}

TEST(TextTable, WindowsKeepTheirDefaultsForLinesTheFileDoesNotHave)
{
    CEdTextTable table;
    const QStringList defaults{QStringLiteral("Receiving data from QJX1..."), QStringLiteral("Complete"),
                               QStringLiteral("Failed"), QStringLiteral("Notice")};
    // A table that was never loaded hands back every default.
    EXPECT_EQ(table.Texts({0, 1, 2, 3}, defaults), defaults); // not loaded

    table.LoadFromBytes(Utf8Bom(QStringLiteral("\u30c7\u30fc\u30bf\u53d7\u4fe1\u4e2d...\n\u5931\u6557\n")));
    const QStringList texts = table.Texts({0, 1, 2, 3}, defaults);
    EXPECT_EQ(texts[0], QStringLiteral("\u30c7\u30fc\u30bf\u53d7\u4fe1\u4e2d..."));
    EXPECT_EQ(texts[1], QStringLiteral("Complete")); // line 2 is missing
    EXPECT_EQ(texts[2], QStringLiteral("\u5931\u6557"));
    EXPECT_EQ(texts[3], QStringLiteral("Notice"));
}

TEST(TextTable, UntrustedFilesLoadWhatTheyCan)
{
    // Odd byte count: the half character at the end is dropped.
    auto odd = Utf16(QStringLiteral("first\r\nsecond"), true);
    // One stray byte after the UTF-16 text makes the byte count odd.
    odd.push_back(0x41);
    CEdTextTable table;
    table.LoadFromBytes(odd);
    EXPECT_EQ(table.Entry(0), QStringLiteral("first"));
    EXPECT_EQ(table.Entry(2), QStringLiteral("second"));

    // Binary garbage and a single endless line.
    std::vector<std::uint8_t> garbage(4096);
    // The bytes follow a fixed pattern, so any failure can be reproduced; loading only has to
    // succeed.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
    table.LoadFromBytes(garbage);
    EXPECT_TRUE(table.IsLoaded());
    // That is 3 MiB of 'x' with no line end, and entry 0 may hold at most 1 << 20 characters of
    // it.
    std::vector<std::uint8_t> endless(3 << 20, 'x');
    table.LoadFromBytes(endless);
    EXPECT_LE(table.Entry(0).size(), 1 << 20);
    // An empty input leaves entry 0 empty.
    table.LoadFromBytes({});
    EXPECT_TRUE(table.Entry(0).isEmpty());
}

TEST(TextTable, LoadFromAFile)
{
    QTemporaryDir dir;
    CEdTextTable table;
    // A file that does not exist returns false and leaves the table unloaded.
    EXPECT_FALSE(table.Load(dir.filePath(QString::fromLatin1(CEdTextTable::kFileName))));
    EXPECT_FALSE(table.IsLoaded());

    QFile file(dir.filePath(QString::fromLatin1(CEdTextTable::kFileName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const auto bytes = Utf16(NumberedFile(QStringLiteral("\r\n")), true);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();
    EXPECT_TRUE(table.Load(file.fileName()));
    EXPECT_EQ(table.Entry(10), QStringLiteral("L70"));
}

// A FIFO or device under the table's name would hold start-up forever or feed it garbage: only a
// regular file is a table; anything else leaves the windows their defaults.
TEST(TextTable, OnlyARegularFileIsATable)
{
    const QStringList defaults{QStringLiteral("Complete"), QStringLiteral("Failed")};
    // For every special file kind available here, Load must return promptly and fail, and the
    // defaults must come back unchanged.
    for (SpecialFile kind : SpecialFilesHere()) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(CEdTextTable::kFileName));
        bool made = false;
        const QString fifo = MakeSpecialFile(path, kind, made);
        ASSERT_TRUE(made) << SpecialFileName(kind);
        CEdTextTable table;
        bool loaded = true;
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { loaded = table.Load(path); }, fifo)) << SpecialFileName(kind);
        EXPECT_FALSE(loaded) << SpecialFileName(kind);
        EXPECT_FALSE(table.IsLoaded()) << SpecialFileName(kind);
        EXPECT_EQ(table.Texts({1, 2}, defaults), defaults) << SpecialFileName(kind);
    }
    QTemporaryDir dir;
    // These names are checked with no FIFO to pass in, so an empty string goes to
    // ReturnsWithoutWaiting.
    for (const QString& name : SpecialNames(dir.path())) {
        CEdTextTable table;
        bool loaded = true;
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { loaded = table.Load(name); }, QString())) << name.toStdString();
        EXPECT_FALSE(loaded) << name.toStdString();
        EXPECT_FALSE(table.IsLoaded()) << name.toStdString();
    }
}

} // namespace
