// Backup files: what is written, and that reading refuses a file with any message that is not
// exactly what the editor writes.
#include "EdMemoryFile.h"
#include "ByteHelpers.h"
#include "FileSizeLimit.h"
#include "MemoryFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace {

// Where each part of a section sits: select, name, curve transfer (5), 88 offsets, channel,
// three pedals, routing.
constexpr std::size_t kSelect = 0, kName = 1, kCurveStart = 2, kCurveBlock0 = 3, kCurveEnd = 6, kFirstOffset = 7,
                      kChannel = 95, kLeftPedal = 96, kRouting = 99, kSectionMessages = 100;

// Thin wrappers that keep the tests short.
std::vector<std::uint8_t> Bytes(const std::vector<CEdMemorySection>& sections)
{
    return EdWriteMemoryFile(sections);
}

CEdMemoryFile Read(const std::vector<std::uint8_t>& bytes)
{
    return EdReadMemoryFile(bytes);
}

TEST(MemoryFile, FiveMemoriesReadBackAsWritten)
{
    const auto sections = VariedSections();
    const auto bytes = Bytes(sections);
    // Per memory: 9 + 129 + (13 + 128 + 128 + 30 + 9) + 88 x 11 + 11 + 3 x 10 + 10.
    EXPECT_EQ(bytes.size(), 5u * (9 + 129 + 308 + 968 + 11 + 30 + 10));
    const CEdMemoryFile file = Read(bytes);
    // On failure the reader's error text is printed, since a refusal names its reason.
    ASSERT_TRUE(file.IsValid()) << qPrintable(file.error);
    ASSERT_EQ(file.sections.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& read = file.sections[i];
        // Memories are numbered from 0 here, in file order. The refusal texts below count them
        // from 1.
        EXPECT_EQ(read.memory, static_cast<int>(i));
        ASSERT_EQ(read.messages.size(), kSectionMessages);
        EXPECT_EQ(read.messages, sections[i].messages);
        // An empty description means no difference was found between the written and the read
        // memory.
        EXPECT_EQ(EdDescribeMemoryDifference(*sections[i].content, *read.content), QString());
        // And the content is really the memory's, not a default one.
        EXPECT_NE(EdDescribeMemoryDifference(*sections[(i + 1) % 5].content, *read.content), QString());
    }
    EXPECT_EQ(file.sections[2].content->GetOffsetData()->GetOffset(5),
              sections[2].content->GetOffsetData()->GetOffset(5));
}

TEST(MemoryFile, OneMemoryOfAnyNumberIsAFile)
{
    std::vector<CEdMemorySection> one;
    // A file holding only memory 3 is accepted. A file does not have to start at memory 0 or hold
    // all five memories.
    one.push_back(EdMakeMemorySection(3, *VariedMemory(1)));
    const CEdMemoryFile file = Read(Bytes(one));
    ASSERT_TRUE(file.IsValid()) << qPrintable(file.error);
    ASSERT_EQ(file.sections.size(), 1u);
    EXPECT_EQ(file.sections[0].memory, 3);
}

// A change to the bytes of a good five-memory file, and what the refusal must name.
struct Damage
{
    const char* what;
    // The change is applied to the sections before they are written. It edits the bytes of a
    // message, or moves whole messages, in place.
    std::function<void(std::vector<CEdMemorySection>&)> change;
    // A fragment that the refusal text must contain. It is not the whole text.
    const char* mentions;
};

// Each parameter is printed by its description rather than as raw bytes.
void PrintTo(const Damage& damage, std::ostream* os)
{
    *os << damage.what;
}

// This returns a reference, so each lambda in kDamages edits the section's message directly.
std::vector<std::uint8_t>& MessageAt(std::vector<CEdMemorySection>& s, std::size_t section, std::size_t index)
{
    return s[section].messages[index].bytes;
}

class MemoryFileRefuses : public testing::TestWithParam<Damage>
{};

TEST_P(MemoryFileRefuses, TheWholeFile)
{
    auto sections = VariedSections();
    GetParam().change(sections);
    const CEdMemoryFile file = Read(Bytes(sections));
    EXPECT_FALSE(file.IsValid());
    // A refusal is all or nothing: even the undamaged memories before the fault are not returned.
    EXPECT_TRUE(file.sections.empty());
    EXPECT_TRUE(file.error.contains(QLatin1String(GetParam().mentions))) << qPrintable(file.error);
}

// Refusals number memories and messages from 1. Damage to section 4's select, for example, is
// reported as memory 6 when its byte becomes 05. Damage to section 1's first offset (index 7) is
// reported as memory 2, message 8.
const Damage kDamages[] = {
    // One corrupted byte.
    {"status byte inside a message", [](auto& s) { MessageAt(s, 2, kFirstOffset + 4)[8] = 0x90; },
     "cut short by byte 90"},
    {"manufacturer", [](auto& s) { MessageAt(s, 1, kName)[1] = 0x41; }, "not a message of the QJX1"},
    {"function", [](auto& s) { MessageAt(s, 4, kChannel)[3] = 0x00; }, "function 00"},
    {"command", [](auto& s) { MessageAt(s, 0, kRouting)[6] = 0x3F; }, "command 10/3F"},
    {"exit command", [](auto& s) { MessageAt(s, 0, kRouting)[3] = 0x31; }, "function 31"},
    {"power-off command", [](auto& s) { MessageAt(s, 3, kLeftPedal)[6] = 0x37; }, "command 10/37"},
    {"offset out of range", [](auto& s) { MessageAt(s, 3, kFirstOffset + 10)[8] = 0x41; }, "outside -127 to +127"},
    {"offset for no key", [](auto& s) { MessageAt(s, 3, kFirstOffset + 87)[7] = 0x6D; }, "not a key"},
    {"channel of two bits", [](auto& s) { MessageAt(s, 1, kChannel)[7] |= 0x03; }, "channel mask"},
    {"channel byte 9 bit 2", [](auto& s) { MessageAt(s, 1, kChannel) = Hex("F0 40 7F 10 06 01 32 00 00 04 F7"); },
     "channel mask"},
    {"unknown pedal", [](auto& s) { MessageAt(s, 1, kLeftPedal)[7] = 0x41; }, "unknown pedal 41"},
    {"routing bit", [](auto& s) { MessageAt(s, 2, kRouting)[7] = 0x08; }, "routing"},
    {"name length", [](auto& s) { MessageAt(s, 0, kName)[7] = 0x20; }, "name length"},
    {"name beyond its length", [](auto& s) { MessageAt(s, 0, kName)[127] = 0x01; }, "name character 40"},
    {"curve flag", [](auto& s) { MessageAt(s, 4, kCurveBlock0 + 1)[9] = 0x02; }, "flag"},
    {"curve block number", [](auto& s) { MessageAt(s, 4, kCurveBlock0)[8] = 0x01; }, "block 1 where block 0"},
    {"curve start", [](auto& s) { MessageAt(s, 4, kCurveStart)[10] = 0x03; }, "start is not the known one"},
    {"memory number", [](auto& s) { MessageAt(s, 4, kSelect)[7] = 0x05; }, "memory 6"},
    {"memory twice", [](auto& s) { MessageAt(s, 4, kSelect)[7] = 0x01; }, "memory 2 a second time"},
    {"start byte", [](auto& s) { MessageAt(s, 2, kFirstOffset)[0] = 0x00; }, "not the start of a message"},
    {"end byte", [](auto& s) { MessageAt(s, 4, kRouting).back() = 0x00; }, "truncated"},
    // One truncated message.
    {"message without its end", [](auto& s) { MessageAt(s, 2, kChannel).pop_back(); }, "cut short by byte F0"},
    {"message missing a byte",
     [](auto& s) {
         // Removing one byte from the middle keeps the end byte. The message is therefore refused
         // for its length (10 instead of 11) and not as truncated.
         auto& m = MessageAt(s, 2, kChannel);
         m.erase(m.begin() + 8);
     },
     "10 bytes long instead of 11"},
    {"last message cut", [](auto& s) { MessageAt(s, 4, kRouting).resize(6); }, "truncated"},
    {"curve block cut",
     [](auto& s) {
         auto& m = MessageAt(s, 1, kCurveBlock0 + 2);
         // The two bytes just before the last one are removed, so the curve block still ends
         // correctly but is 28 bytes long instead of 30.
         m.erase(m.end() - 3, m.end() - 1);
     },
     "28 bytes long instead of 30"},
    // Whole messages out of place.
    {"curve transfer interrupted", [](auto& s) { std::swap(s[0].messages[kCurveEnd], s[0].messages[kCurveEnd + 1]); },
     "interrupted"},
    {"offset twice", [](auto& s) { s[3].messages[kFirstOffset + 1] = s[3].messages[kFirstOffset]; }, "written twice"},
    {"offsets out of order", [](auto& s) { std::swap(s[1].messages[kFirstOffset], s[1].messages[kFirstOffset + 1]); },
     "memory 2 is not as the editor writes it (its message 8)"},
    {"value beside an absent point", [](auto& s) { MessageAt(s, 0, kCurveBlock0)[12] = 0x10; },
     "memory 1 is not as the editor writes it (its message 4)"},
    {"a memory without its pedals", [](auto& s) { s[2].messages.erase(s[2].messages.begin() + kLeftPedal); },
     "memory 3 is incomplete (missing: pedals)"},
    {"no selection first", [](auto& s) { s[0].messages.erase(s[0].messages.begin()); },
     "before any memory is selected"},
    {"a sync request",
     [](auto& s) {
         // The message is appended after the routing message of memory 2. It is reported by its
         // function byte 00 before anything checks its place.
         s[1].messages.push_back({Hex("F0 40 7F 00 06 01 00 F7"), false});
     },
     "function 00"},
    {"another maker's message",
     [](auto& s) {
         s[1].messages.push_back({Hex("F0 41 10 42 12 F7"), false});
     },
     "not a message of the QJX1"},
};

INSTANTIATE_TEST_SUITE_P(Damaged, MemoryFileRefuses, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& test) {
                             // Test names may only contain letters, digits and underscores, so any
                             // other character becomes '_'. For example, "power-off command"
                             // becomes power_off_command.
                             std::string name;
                             for (const char* c = test.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(MemoryFile, RefusesWhatIsNoBackupAtAll)
{
    EXPECT_FALSE(Read({}).IsValid());
    // A well-formed system exclusive message is still refused when it does not belong to the QJX1.
    EXPECT_FALSE(Read(Hex("F0 7E 7F 09 01 F7")).IsValid());
    EXPECT_FALSE(Read(Hex("F0 40 7F 10 06 01 30 00 F7")).IsValid()) << "a selection with nothing after it";
    // The file is one byte over the limit. The size alone must cause the refusal, whatever the
    // bytes are.
    std::vector<std::uint8_t> huge(kEdMemoryFileMaxBytes + 1, 0xF7);
    EXPECT_TRUE(Read(huge).error.contains(QLatin1String("too large")));
    // Garbage after a good file.
    auto bytes = Bytes(VariedSections());
    // A single byte after an otherwise complete file is enough to refuse it.
    bytes.push_back(0x00);
    EXPECT_FALSE(Read(bytes).IsValid());
}

TEST(MemoryFile, SavesAndLoadsThroughTheFileSystem)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("backup.syx"));
    ASSERT_EQ(EdSaveMemoryFile(path, VariedSections()), QString());
    const CEdMemoryFile file = EdLoadMemoryFile(path);
    ASSERT_TRUE(file.IsValid()) << qPrintable(file.error);
    EXPECT_EQ(file.sections.size(), 5u);

    // Loading a folder, or a path that does not exist, gives an invalid file rather than an empty
    // one.
    EXPECT_FALSE(EdLoadMemoryFile(folder.path()).IsValid()) << "a folder";
    EXPECT_FALSE(EdLoadMemoryFile(folder.filePath(QStringLiteral("missing.syx"))).IsValid());
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(7); // the first memory's number
    // Byte 7 of the first memory's selection becomes 10. The refusal text starts with the file's
    // name.
    damaged.write("\x10", 1);
    damaged.close();
    const CEdMemoryFile refused = EdLoadMemoryFile(path);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(refused.error.startsWith(QLatin1String("backup.syx refused: "))) << qPrintable(refused.error);
    // An unwritable path returns an error text. An empty text means success.
    EXPECT_NE(EdSaveMemoryFile(folder.filePath(QStringLiteral("no/such/folder/b.syx")), VariedSections()), QString());
}

// A backup over an old one on a disk that fills part way: an error, and the old backup whole.
TEST(MemoryFile, SaveOnAFullDiskFailsAndKeepsTheOldBackup)
{
    // Skips the test where no per-process file size limit can be set.
    TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("backup.syx"));
    ASSERT_EQ(EdSaveMemoryFile(path, VariedSections()), QString());
    const qint64 size = QFileInfo(path).size();
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    QString error;
    {
        // The limit allows only half the old file's size, so the new backup fails part way through
        // writing.
        ScopedFileSizeLimit full(static_cast<std::uint64_t>(size / 2));
        error = EdSaveMemoryFile(path, VariedSections());
    }
    EXPECT_TRUE(error.startsWith(QLatin1String("cannot write "))) << qPrintable(error);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old backup must still be byte for byte what it was.
    EXPECT_EQ(old.readAll(), before);
    // No partly written or temporary file may be left beside the backup.
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("backup.syx")});
}

// The instrument's dump carries 38 name characters: a longer name still counts as restored.
TEST(MemoryFile, ComparisonAllowsForWhatTheDumpCarries)
{
    auto a = VariedMemory(0);
    auto b = VariedMemory(0);
    // A 40-character name matches 38 characters of the same text, but 37 is too few.
    a->GetTouchCurve()->SetName(QString(40, QLatin1Char('x')));
    b->GetTouchCurve()->SetName(QString(38, QLatin1Char('x')));
    EXPECT_EQ(EdDescribeMemoryDifference(*a, *b), QString());
    b->GetTouchCurve()->SetName(QString(37, QLatin1Char('x')));
    EXPECT_NE(EdDescribeMemoryDifference(*a, *b), QString());
    b = VariedMemory(0);
    // Only the routing is switched between 0 and 2. The name is copied back so that routing is the
    // only difference reported.
    b->GetMidiSettingData()->SetMidiInToMidiOut(a->GetMidiSettingData()->GetMidiInToMidiOut() ? 0 : 2);
    b->GetTouchCurve()->SetName(a->GetTouchCurve()->GetName());
    EXPECT_EQ(EdDescribeMemoryDifference(*a, *b), QStringLiteral("output routing"));
}

} // namespace
