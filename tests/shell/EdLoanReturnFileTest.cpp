// The file a calibration's pending return waits in between two runs: what it holds comes back
// whole, and anything else found in its place is nothing, without reading past its end, waiting
// on it, or writing through it.
#include "EdLoanReturnFile.h"
#include "FileSizeLimit.h"
#include "NonRegularFiles.h"
#include "ScratchDocuments.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Every field sits at the edge the writer still accepts, so the file written from it is the
// longest there is.
CEdLoanReturn Extremes()
{
    CEdLoanReturn r;
    r.memory = 4;
    // The writer refuses -2 and 128 as curve points, so -1 and 127 are the ends of a point's
    // range.
    r.curve.fill(-1);
    r.curve[0] = 0;
    r.curve[64] = 127;
    r.curve[127] = 127;
    // Each name character takes two bytes, as the "Soft" layout below shows. Using a character
    // above 0xFF checks that both bytes come back.
    r.curveName = QString(CEdLoanReturn::kMaxNameLength, QChar(0x20AC));
    for (int key = 0; key < CEdLoanReturn::kKeys; ++key)
        r.offsets[static_cast<std::size_t>(key)] = key % 2 ? 127 : -127;
    return r;
}

// The layout constants below describe the bytes written from this return; its four-character name
// gives the 2 * 4 in kOffsetsAt.
CEdLoanReturn Ordinary()
{
    CEdLoanReturn r;
    r.memory = 1;
    r.curve.fill(-1);
    r.curve[0] = 0;
    r.curve[40] = 60;
    r.curve[127] = 127;
    r.curveName = QStringLiteral("Soft");
    r.offsets[9] = -12;
    r.offsets[87] = 5;
    return r;
}

std::vector<std::uint8_t> Bytes(const QByteArray& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::optional<CEdLoanReturn> Read(const std::vector<std::uint8_t>& bytes)
{
    return EdReadLoanReturn(std::span(bytes.data(), bytes.size()));
}

// The check sum made right again after a change, so only the change is what a reader sees.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes)
{
    const std::size_t body = bytes.size() - 2;
    // The last two bytes are the ISO 3309 CRC of every byte before them, high byte first. For
    // Ordinary()'s 233 bytes the sum covers bytes 0 to 230 and is stored at 231 and 232. A change
    // sealed this way passes the sum, so the reader has to refuse it by its own field checks.
    const quint16 crc = qChecksum(QByteArrayView(bytes.data(), static_cast<qsizetype>(body)), Qt::ChecksumIso3309);
    bytes[body] = static_cast<std::uint8_t>(crc >> 8);
    bytes[body + 1] = static_cast<std::uint8_t>(crc & 0xFF);
    return bytes;
}

// Where the fields of Ordinary()'s bytes lie.
constexpr std::size_t kVersionAt = 4, kMemoryAt = 5, kCurveAt = 6, kNameLengthAt = kCurveAt + 128;
// 6 + 128 curve bytes puts the name length at 134. One length byte and 8 name bytes put the
// offsets at 143.
constexpr std::size_t kOffsetsAt = kNameLengthAt + 1 + 2 * 4;

TEST(LoanReturnFile, WhatIsWrittenIsReadBackWhole)
{
    // The default return is written and read back too, along with the two filled ones.
    for (const CEdLoanReturn& r : {Ordinary(), Extremes(), CEdLoanReturn{}}) {
        const auto bytes = EdWriteLoanReturn(r);
        ASSERT_TRUE(bytes);
        EXPECT_LE(bytes->size(), kEdLoanReturnMaxSize);
        EXPECT_EQ(Read(Bytes(*bytes)), r);
    }
    EXPECT_EQ(EdWriteLoanReturn(Extremes())->size(), kEdLoanReturnMaxSize) << "the longest file is the limit";
}

TEST(LoanReturnFile, ValuesNoFileCanHoldAreNotWritten)
{
    // Each change moves a single field one step past the range the reader accepts.
    const std::function<void(CEdLoanReturn&)> changes[] = {
        [](CEdLoanReturn& r) { r.memory = 5; },
        [](CEdLoanReturn& r) { r.memory = -1; },
        [](CEdLoanReturn& r) { r.curve[3] = 128; },
        [](CEdLoanReturn& r) { r.curve[3] = -2; },
        [](CEdLoanReturn& r) { r.offsets[0] = -128; },
        [](CEdLoanReturn& r) { r.offsets[87] = 128; },
        [](CEdLoanReturn& r) { r.curveName = QString(CEdLoanReturn::kMaxNameLength + 1, QLatin1Char('a')); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        CEdLoanReturn r = Ordinary();
        changes[i](r);
        EXPECT_FALSE(EdWriteLoanReturn(r)) << "change " << i;
    }
}

TEST(LoanReturnFile, BytesThatAreNoReturnAreNothing)
{
    const std::vector<std::uint8_t> good = Bytes(*EdWriteLoanReturn(Ordinary()));
    // 233 = 143 + 88 offset bytes + 2 checksum bytes, so every field of Ordinary() lies where the
    // constants say.
    ASSERT_EQ(good.size(), kOffsetsAt + 88 + 2);
    ASSERT_TRUE(Read(good));

    // Each changed field sealed again, so the field's own check is what refuses it.
    const struct
    {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> change;
    } fields[] = {
        {"another magic", [](auto& b) { b[0] = 'X'; }},
        {"a later version", [](auto& b) { b[kVersionAt] = 2; }},
        {"version 0", [](auto& b) { b[kVersionAt] = 0; }},
        {"memory 5", [](auto& b) { b[kMemoryAt] = 5; }},
        {"memory 255", [](auto& b) { b[kMemoryAt] = 255; }},
        {"a curve point of 128", [](auto& b) { b[kCurveAt + 7] = 128; }},
        {"a curve point of -2", [](auto& b) { b[kCurveAt + 7] = 0xFE; }},
        {"an offset of -128", [](auto& b) { b[kOffsetsAt + 3] = 0x80; }},
        {"a name longer than the file", [](auto& b) { b[kNameLengthAt] = 200; }},
        {"a name shorter than its bytes", [](auto& b) { b[kNameLengthAt] = 3; }},
        {"a byte more", [](auto& b) { b.insert(b.end() - 2, 0); }},
    };
    for (const auto& field : fields) {
        std::vector<std::uint8_t> bytes = good;
        field.change(bytes);
        EXPECT_FALSE(Read(Resealed(bytes))) << field.what;
    }

    // Cut short anywhere, or one bit wrong anywhere.
    for (std::size_t size = 0; size < good.size(); ++size) {
        // Every prefix is tried, the empty one included.
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(Read(cut)) << "cut to " << size;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> flipped = good;
            // These are not resealed: a CRC-16 catches any single flipped bit, so each of the 233
            // * 8 flips has to be refused.
            flipped[at] ^= static_cast<std::uint8_t>(1 << bit);
            EXPECT_FALSE(Read(flipped)) << "byte " << at << " bit " << bit;
        }
    }
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    // A byte after the checksum means the last two bytes are no longer the sum of what precedes
    // them.
    EXPECT_FALSE(Read(longer));
}

class LoanReturnOnDisk : public testing::Test
{
protected:
    // Declared before path, so it is constructed first and path is taken from
    // EdLoanReturnFilePath() afterwards.
    ScratchDocuments documents;
    const QString path = EdLoanReturnFilePath();
};

TEST_F(LoanReturnOnDisk, SavedLoadedAndRemovedInTheEditorsOwnFolder)
{
    EXPECT_EQ(QFileInfo(path).absolutePath(), documents.Path() + QStringLiteral("/QJX Editor"));
    EXPECT_FALSE(EdLoadLoanReturnFile());
    EXPECT_EQ(EdSaveLoanReturnFile(Ordinary()), QString());
    EXPECT_EQ(EdLoadLoanReturnFile(), Ordinary());
    // Only the return file is left in the folder, so saving leaves nothing else beside it.
    EXPECT_EQ(FolderEntries(QFileInfo(path).absolutePath()), QStringList{QFileInfo(path).fileName()});
    EdRemoveLoanReturnFile();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(EdLoadLoanReturnFile());
}

TEST_F(LoanReturnOnDisk, AFileLongerThanAnyReturnIsNothing)
{
    QByteArray bytes = *EdWriteLoanReturn(Ordinary());
    // 8 MiB of zeros come after a valid return, so what is on disk is far longer than any return.
    bytes.append(QByteArray(8 << 20, '\0'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    EXPECT_FALSE(EdLoadLoanReturnFile());
}

TEST_F(LoanReturnOnDisk, WhatIsNoRegularFileIsNeitherReadNorWrittenNorRemoved)
{
    for (const SpecialFile kind : SpecialFilesHere()) {
        SCOPED_TRACE(SpecialFileName(kind));
        bool made = false;
        // fifo may come back empty. Where it is not empty, the test checks after removal that it
        // still exists and deletes it itself.
        const QString fifo = MakeSpecialFile(path, kind, made);
        ASSERT_TRUE(made);
        std::optional<CEdLoanReturn> loaded;
        // The load has to come back even when path is a FIFO that nobody writes to.
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { loaded = EdLoadLoanReturnFile(); }, fifo));
        EXPECT_FALSE(loaded);
        EXPECT_NE(EdSaveLoanReturnFile(Ordinary()), QString());
        const bool link = QFileInfo(path).isSymLink();
        EdRemoveLoanReturnFile();
        // A link goes (alone); what is no file stays as it was.
        EXPECT_EQ(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !link);
        if (!fifo.isEmpty()) {
            EXPECT_TRUE(QFileInfo(fifo).exists());
        }
        // Clears whatever the kind left at path, as a file or as a directory, so the next kind
        // starts fresh.
        QFile::remove(path);
        QDir().rmdir(path);
        if (!fifo.isEmpty())
            QFile::remove(fifo);
    }
}

TEST_F(LoanReturnOnDisk, NeverWrittenThroughALinkToAFile)
{
    const QString target = documents.Path() + QStringLiteral("/elsewhere.bin");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    // Skips the test where symbolic links cannot be made.
    TOVIN_MAKE_SYMBOLIC_LINK_OR_SKIP(target, path);
    EXPECT_NE(EdSaveLoanReturnFile(Ordinary()), QString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
    file.close();
    EdRemoveLoanReturnFile();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target)) << "only the link goes";
}

TEST_F(LoanReturnOnDisk, AFullDiskIsAFailedSaveThatLeavesNothing)
{
    TOVIN_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const QString folder = QFileInfo(path).absolutePath();
    {
        // 100 bytes is below the 233 a save needs, so the write fails partway through.
        ScopedFileSizeLimit limit(100);
        EXPECT_NE(EdSaveLoanReturnFile(Ordinary()), QString());
    }
    // No partial or temporary file is left after the failed save.
    EXPECT_EQ(FolderEntries(folder), QStringList());
    // An older return in place stays whole.
    ASSERT_EQ(EdSaveLoanReturnFile(Ordinary()), QString());
    {
        ScopedFileSizeLimit limit(100);
        // This failed save must not touch the return already saved from Ordinary().
        EXPECT_NE(EdSaveLoanReturnFile(Extremes()), QString());
    }
    EXPECT_EQ(EdLoadLoanReturnFile(), Ordinary());
    EXPECT_EQ(FolderEntries(folder).size(), 1);
}

} // namespace
