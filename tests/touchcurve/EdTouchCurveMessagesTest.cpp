/*
 * Checks the exact bytes of the curve messages: a point set, moved or removed, a name padded to 40
 * characters, a reset, and the five-message bulk transfer of a 128-entry table. It also checks how
 * SendCurveDifferences chooses between them. Up to 24 differing entries go as point messages in
 * ascending order; more go as the bulk transfer. A failed send is reported while the remaining
 * messages still go out.
 */
#include "EdTouchCurveMessages.h"
#include "ByteHelpers.h"
#include "RecordingSender.h"

#include <gtest/gtest.h>

namespace {

TEST(CurvePointMessage, SetMoveAndRemove)
{
    // Each case gives the entry a point had before (oldIn), where it is now (in) and its output.
    // An output of -1 removes the point.
    const struct
    {
        int oldIn, in, out;
        const char* bytes;
    } cases[] = {
        {64, 64, 80, "F0 40 7F 10 06 01 38 40 40 00 50 F7"}, // set or move vertically
        {60, 64, 80, "F0 40 7F 10 06 01 38 3C 40 00 50 F7"}, // dragged sideways
        {64, 64, -1, "F0 40 7F 10 06 01 38 40 40 01 7F F7"}, // removed
        {0, 0, 0, "F0 40 7F 10 06 01 38 00 00 00 00 F7"},
    };
    for (const auto& c : cases) {
        const auto message = EdMakeCurvePointMessage(c.oldIn, c.in, c.out);
        EXPECT_EQ(message.bytes, Hex(c.bytes));
        // Every point message asks for a reconnect when its send fails.
        EXPECT_TRUE(message.reconnectOnError);
    }
}

TEST(CurveNameMessage, ThreeBytesPerCodeUnitPaddedTo40)
{
    // The name holds three code units. Each goes out as three 7-bit bytes, low bits first: 'A'
    // (0x41) becomes 41 00 00, U+00E9 (233 = 1·128 + 105) becomes 69 01 00, and U+4F60 (20320)
    // becomes 60 1E 01. The length byte is 9.
    const auto message = EdMakeCurveNameMessage(QStringLiteral("A\u00e9\u4f60"));
    // There are 8 bytes up to and including the length byte, then 40 × 3 = 120 name bytes, then
    // F7: 129 bytes in all.
    ASSERT_EQ(message.bytes.size(), 129u);
    EXPECT_EQ(std::vector(message.bytes.begin(), message.bytes.begin() + 17),
              Hex("F0 40 7F 10 06 01 3A 09 41 00 00 69 01 00 60 1E 01"));
    // The unused 37 character slots are zero-filled. That keeps the message length fixed, whatever
    // the name.
    for (std::size_t i = 17; i < 128; ++i)
        EXPECT_EQ(message.bytes[i], 0) << i;
    EXPECT_EQ(message.bytes[128], 0xF7);
}

TEST(CurveNameMessage, LongNamesSendTheirFirst40Characters)
{
    const auto message = EdMakeCurveNameMessage(QString(60, QLatin1Char('z')));
    ASSERT_EQ(message.bytes.size(), 129u);
    // Only 40 of the 60 characters are sent, so the length byte is 120, which still fits in 7
    // bits.
    EXPECT_EQ(message.bytes[7], 120); // 3 x 40, still 7-bit
    EXPECT_EQ(message.bytes[127], 0);
    // The 40th character starts at byte 8 + 39 × 3 = 125. Its two high bytes, 126 and 127, are
    // zero for 'z'.
    EXPECT_EQ(message.bytes[125], 'z');
    // An empty name gives a length byte of 0, still inside the fixed 129-byte message.
    EXPECT_EQ(EdMakeCurveNameMessage(QString()).bytes[7], 0);
}

TEST(CurveResetMessage, Bytes)
{
    EXPECT_EQ(EdMakeCurveResetMessage().bytes, Hex("F0 40 7F 10 06 01 39 F7"));
}

TEST(CurveBulkTransfer, FiveMessagesWithPairsPerEntry)
{
    CEdTouchCurveData::Table table = CEdTouchCurveData::DefaultTable();
    // Entries 58 and 59 sit on either side of the boundary between the first two blocks, and entry
    // 118 opens the last block. An off-by-one in the split would show up here.
    table[58] = 30;
    table[59] = 31;
    table[118] = 100;
    const auto messages = EdMakeCurveBulkTransfer(table);
    ASSERT_EQ(messages.size(), 5u);
    // The first and last messages frame the three data blocks. Only their exact bytes are checked.
    EXPECT_EQ(messages[0].bytes, Hex("F0 40 7F 22 06 01 01 01 00 00 02 06 F7"));
    EXPECT_EQ(messages[4].bytes, Hex("F0 40 7F 22 06 01 7B 01 F7"));

    // Each data block has a 9-byte head ending in its block number, then one (flag, value) pair
    // per entry, then F7. Block b starts at entry 59·b.
    const struct
    {
        std::size_t length;
        const char* head;
        std::size_t firstEntry;
    } blocks[] = {{128, "F0 40 7F 22 06 01 02 01 00", 0},
                  {128, "F0 40 7F 22 06 01 02 01 01", 59},
                  {30, "F0 40 7F 22 06 01 02 01 02", 118}};
    for (std::size_t b = 0; b < 3; ++b) {
        const auto& bytes = messages[b + 1].bytes;
        ASSERT_EQ(bytes.size(), blocks[b].length);
        EXPECT_EQ(std::vector(bytes.begin(), bytes.begin() + 9), Hex(blocks[b].head));
        EXPECT_EQ(bytes.back(), 0xF7);
        for (std::size_t i = 9; i + 1 < bytes.size(); i += 2) {
            const int entry = table[blocks[b].firstEntry + (i - 9) / 2];
            // An entry without a point (negative) is sent as flag 1 with value 127. Any other
            // entry goes as flag 0 with its value.
            EXPECT_EQ(bytes[i], entry < 0 ? 1 : 0);
            EXPECT_EQ(bytes[i + 1], entry < 0 ? 127 : entry);
        }
    }
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(messages[i].reconnectOnError, i == 4);
}

TEST(CurveDifferences, PointMessagesUpTo24ThenBulk)
{
    const struct
    {
        int differing;
        std::size_t messages;
        bool bulk;
    } cases[] = {{0, 0, false}, {1, 1, false}, {24, 24, false}, {25, 5, true}, {128, 5, true}};
    for (const auto& c : cases) {
        CEdTouchCurveData curve;
        CEdTouchCurveData::Table reference = curve.Points();
        // Differences from the top down, so the messages must come out reordered ascending.
        for (int i = 0; i < c.differing; ++i)
            reference[static_cast<std::size_t>(127 - i)] = 5;
        RecordingSender sender;
        EXPECT_TRUE(SendCurveDifferences(sender, curve, reference));
        ASSERT_EQ(sender.sent.size(), c.messages) << c.differing;
        if (c.bulk) {
            EXPECT_EQ(sender.sent, EdMakeCurveBulkTransfer(curve.Points()));
            continue;
        }
        for (std::size_t i = 0; i < sender.sent.size(); ++i) {
            // With 24 differences the messages cover entries 104 to 127, in that order. Each is a
            // set-in-place message (oldIn equals in).
            const int in = 128 - c.differing + static_cast<int>(i);
            EXPECT_EQ(sender.sent[i], EdMakeCurvePointMessage(in, in, curve.GetPoint(in)));
        }
    }
}

TEST(CurveDifferences, AFailedSendIsReportedAndTheRestStillGoes)
{
    CEdTouchCurveData curve;
    CEdTouchCurveData::Table reference = curve.Points();
    reference[10] = 3;
    reference[20] = 3;
    RecordingSender sender;
    // With failAt at 0 the first send fails. SendCurveDifferences returns false but still hands
    // the second message to the sender.
    sender.failAt = 0;
    EXPECT_FALSE(SendCurveDifferences(sender, curve, reference));
    EXPECT_EQ(sender.sent.size(), 2u);
}

} // namespace
