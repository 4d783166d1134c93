/*
 * Checks that CEdArchive strings and 32-bit integers survive a write and a read. StoredString
 * writes one string into an empty archive, ReadBack parses it from a new archive over those bytes,
 * and the tests compare both the raw bytes and the text that comes back. The length prefix is
 * tested at each size where it changes form. Bytes without the marker are read as single-byte
 * text. Cut-short or oversized lengths must throw CEdFileException.
 */
#include "EdArchive.h"
#include "ByteHelpers.h"

#include <gtest/gtest.h>

namespace {

// The archive starts empty, so the returned bytes are exactly the encoding of this one string.
std::vector<std::uint8_t> StoredString(const QString& text)
{
    CEdArchive ar;
    ar.WriteString(text);
    return ar.Bytes();
}

// Reads one string from the start of the bytes; any bytes after it are left unread.
QString ReadBack(const std::vector<std::uint8_t>& bytes)
{
    CEdArchive ar(bytes);
    return ar.ReadString();
}

// One row of the length table: a character count, and the length bytes the archive must place
// between the three-byte marker and the UTF-16 code units.
struct LengthCase
{
    qsizetype length;
    std::vector<std::uint8_t> prefix; // after the FF FE FF marker
};

class ArchiveStringLength : public testing::TestWithParam<LengthCase>
{};

TEST_P(ArchiveStringLength, WritesTheLengthSchemeAndReadsItBack)
{
    const QString text(GetParam().length, QLatin1Char('x'));
    const auto bytes = StoredString(text);
    const auto& prefix = GetParam().prefix;
    // The marker, then the prefix, then two bytes per UTF-16 unit: for length 4 that is 3 + 1 + 8
    // = 12 bytes.
    ASSERT_EQ(bytes.size(), 3 + prefix.size() + 2 * static_cast<std::size_t>(text.size()));
    EXPECT_EQ(std::vector(bytes.begin(), bytes.begin() + 3), Hex("FF FE FF"));
    EXPECT_EQ(std::vector(bytes.begin() + 3, bytes.begin() + 3 + static_cast<long>(prefix.size())), prefix);
    EXPECT_EQ(ReadBack(bytes), text);
}

// Counts below 255 fit in one byte. 255 escapes to FF and a little-endian 16-bit word (FF 00).
// From 65534 on, that word is FF FF and a 32-bit little-endian count follows, so 70000 is written
// as 70 11 01 00, which is 0x00011170.
INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringLength,
                         testing::Values(LengthCase{0, Hex("00")}, LengthCase{4, Hex("04")}, LengthCase{254, Hex("FE")},
                                         LengthCase{255, Hex("FF FF 00")}, LengthCase{65533, Hex("FF FD FF")},
                                         LengthCase{65534, Hex("FF FF FF FE FF 00 00")},
                                         LengthCase{70000, Hex("FF FF FF 70 11 01 00")}));

TEST(ArchiveString, SingleByteNamesWithoutMarkerReadAsText)
{
    EXPECT_EQ(ReadBack(Hex("04 53 6F 66 74")), QStringLiteral("Soft"));
    // Latin-1 stands in for the platform's single-byte code page.
    EXPECT_EQ(ReadBack(Hex("02 4E E9")), QStringLiteral("N\u00e9"));
    // A 16-bit length without the marker.
    std::vector<std::uint8_t> longName = Hex("FF 2C 01");
    // FF and then the word 2C 01, which is 300 little-endian; the resize pads 300 single bytes of
    // 'a' after those three.
    longName.resize(3 + 300, 'a');
    EXPECT_EQ(ReadBack(longName), QString(300, QLatin1Char('a')));
}

TEST(ArchiveString, UnicodeNamesKeepEveryCodeUnit)
{
    // The last character lies outside the 16-bit range and takes a surrogate pair, so the round
    // trip must keep both of its units.
    const QString name = QStringLiteral("\u30bd\u30d5\u30c8 \U0001F3B9");
    EXPECT_EQ(ReadBack(StoredString(name)), name);
}

TEST(ArchiveString, BrokenLengthsFailWithoutReadingPastTheBytes)
{
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},                                                        // nothing at all
        Hex("FF"),                                                 // escape without a word
        Hex("FF FE"),                                              // marker cut short
        Hex("FF FE FF"),                                           // marker without a length
        Hex("FF FE FF 03 41 00"),                                  // three units announced, one present
        Hex("05 41 42"),                                           // five single bytes announced, two present
        Hex("FF FF FF FF FF FF FF"),                               // 64-bit length cut short
        Hex("FF FF FF FF FF FF FF 00 00 00 00 00 00 00 10"),       // 2^60 characters
        Hex("FF FE FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"), // 2^64 - 1 units
        Hex("FF FE FF FF FF FF 00 00 00 80"),                      // 2^31 units
    };
    // Each input gets a fresh archive. PrintToString names the input that failed to throw.
    for (const auto& bytes : broken) {
        CEdArchive ar(bytes);
        EXPECT_THROW(ar.ReadString(), CEdFileException) << testing::PrintToString(bytes);
    }
}

TEST(ArchiveInt32, LittleEndianAndSigned)
{
    CEdArchive out;
    out.WriteInt32(-1);
    out.WriteInt32(0x12345678);
    // Bytes go out least significant first: -1 is four FF bytes, and 0x12345678 is 78 56 34 12.
    EXPECT_EQ(out.Bytes(), Hex("FF FF FF FF 78 56 34 12"));

    CEdArchive in(out.Bytes());
    EXPECT_EQ(in.ReadInt32(), -1);
    EXPECT_EQ(in.ReadInt32(), 0x12345678);
    // The two reads used up all eight bytes, so a third read must throw.
    EXPECT_THROW(in.ReadInt32(), CEdFileException);
}

} // namespace
