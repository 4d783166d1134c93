// The instrument taking a firmware stream: what it accepts, what it refuses, and its answers.
#include "Qjx1Instrument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes = Qjx1Bytes;

// A begin message for version major.minor; the block count goes in two 7-bit bytes, high first, so
// 5 blocks give 00 05 and 200 give 01 48.
Bytes Begin(int major, int minor, int blocks)
{
    return {0xF0,
            0x40,
            0x7F,
            0x70,
            0x06,
            0x01,
            0x01,
            static_cast<std::uint8_t>(major),
            static_cast<std::uint8_t>(minor),
            static_cast<std::uint8_t>(blocks >> 7),
            static_cast<std::uint8_t>(blocks & 0x7F),
            0xF7};
}

// One 43-byte block: 9 header bytes ending in the index as two 7-bit bytes, 32 data bytes made
// from the index, a check byte and F7.
Bytes Block(int index)
{
    Bytes m{0xF0,
            0x40,
            0x7F,
            0x70,
            0x06,
            0x01,
            0x02,
            static_cast<std::uint8_t>(index >> 7),
            static_cast<std::uint8_t>(index & 0x7F)};
    int sum = m[7] + m[8];
    for (int i = 0; i < 32; ++i) {
        m.push_back(static_cast<std::uint8_t>((index * 31 + i * 7) & 0x7F));
        sum += m.back();
    }
    // The check byte makes index bytes, data and check sum to a multiple of 128: a sum of 300
    // leaves 44, so the check is 84; a sum of 256 gives (128 - 0) % 128 = 0, not 128.
    m.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    m.push_back(0xF7);
    return m;
}

Bytes End()
{
    return {0xF0, 0x40, 0x7F, 0x70, 0x06, 0x01, 0x7B, 0xF7};
}

// The single answer a refused stream gets; it is the same message the instrument sends to announce
// a firmware update.
const Bytes kNotice{0xF0, 0x40, 0x7F, 0x23, 0x06, 0x01, 0x7D, 0xF7};

std::vector<Bytes> Stream(int blocks)
{
    std::vector<Bytes> stream{Begin(1, 5, blocks)};
    for (int i = 0; i < blocks; ++i)
        stream.push_back(Block(i));
    stream.push_back(End());
    return stream;
}

struct Fed
{
    std::vector<Bytes> answers;
    std::vector<std::size_t> answeredAt; // index of the message each answer followed
};

// Feeds the messages with a gap of `gapUs(previous message)` between them.
Fed Feed(Qjx1Instrument& instrument, const std::vector<Bytes>& stream,
         const std::function<std::int64_t(const Bytes&)>& gapUs)
{
    Fed fed;
    // Times are in microseconds; the gap before message i is reckoned from message i - 1, so the
    // first message arrives at 1000 with no gap.
    std::int64_t time = 1000;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        if (i > 0)
            time += gapUs(stream[i - 1]);
        for (auto& out : instrument.Receive(stream[i], time)) {
            fed.answers.push_back(out.bytes);
            fed.answeredAt.push_back(i);
        }
    }
    return fed;
}

// The pace the receiver needs is 1 ms per byte of the message before, so 43000 µs after a block
// and 12000 after the begin.
std::int64_t JustPaced(const Bytes& previous)
{
    return static_cast<std::int64_t>(previous.size()) * 1000;
}

TEST(Qjx1Firmware, AWholeImageAtThePaceIsInstalledAndReportsItsVersion)
{
    Qjx1Instrument instrument;
    const auto stream = Stream(5);
    const Fed fed = Feed(instrument, stream, JustPaced);
    EXPECT_EQ(instrument.Firmware().GetStatus(), Qjx1FirmwareReceiver::Status::Installed);
    EXPECT_TRUE(instrument.Firmware().Faults().empty());
    // The new version, then the check sum of the image (its data bytes, after each block's
    // index and before its check byte), which the editor takes as the confirmation.
    unsigned sum = 0;
    // Messages 1 to size - 2 are the blocks; within each, data starts at 9, and the last two bytes
    // (check and F7) are left out.
    for (std::size_t i = 1; i + 1 < stream.size(); ++i)
        for (std::size_t at = 9; at + 2 < stream[i].size(); ++at)
            sum += stream[i][at];
    // The confirmation carries 16 bits as three 7-bit bytes, low first, so the top byte holds only
    // the remaining two bits.
    sum &= 0xFFFF;
    ASSERT_EQ(fed.answers.size(), 2u);
    EXPECT_EQ(fed.answers[0], (Bytes{0xF0, 0x40, 0x7F, 0x10, 0x06, 0x01, 0x35, 0x01, 0x05, 0xF7}));
    EXPECT_EQ(fed.answers[1],
              (Bytes{0xF0, 0x40, 0x7F, 0x10, 0x06, 0x01, 0x36, static_cast<std::uint8_t>(sum & 0x7F),
                     static_cast<std::uint8_t>(sum >> 7 & 0x7F), static_cast<std::uint8_t>(sum >> 14), 0xF7}));
    // Both answers wait for the end message rather than following the last block.
    EXPECT_EQ(fed.answeredAt[0], stream.size() - 1);
    EXPECT_EQ(fed.answeredAt[1], stream.size() - 1);
    EXPECT_EQ(instrument.State().firmwareMinor, 5);
    EXPECT_EQ(instrument.State().checkSum, sum);
    // Every message received is kept in order, begin and end included.
    ASSERT_EQ(instrument.Firmware().Messages().size(), stream.size());
    for (std::size_t i = 0; i < stream.size(); ++i)
        EXPECT_EQ(instrument.Firmware().Messages()[i].bytes, stream[i]) << i;
    // The stream is not mistaken for anything else.
    EXPECT_TRUE(instrument.OtherSysEx().empty());
    // Asked afterwards, it names the new version.
    const auto identify = instrument.Receive({0xF0, 0x40, 0x7F, 0x00, 0x06, 0x01, 0x01, 0xF7});
    ASSERT_EQ(identify.size(), 1u);
    EXPECT_EQ(identify[0].bytes, fed.answers[0]);
}

TEST(Qjx1Firmware, AFaultyStreamIsRefusedOnceAndTheVersionStays)
{
    const auto good = Stream(4);
    struct Case
    {
        const char* name;
        std::function<std::vector<Bytes>()> stream;
        std::function<std::int64_t(const Bytes&)> gap;
        // The index in the stream of the message that draws the notice.
        std::size_t refusedAt;
    } cases[] = {
        {"a block left out",
         [&] {
             auto s = good;
             // Erasing position 2 removes block 1, so block 2 arrives where block 1 was due.
             s.erase(s.begin() + 2);
             return s;
         },
         JustPaced, 2},
        {"blocks swapped",
         [&] {
             auto s = good;
             std::swap(s[2], s[3]);
             return s;
         },
         JustPaced, 2},
        {"a byte changed",
         [&] {
             auto s = good;
             // Position 3 is block 2 and byte 20 lies in its data, so only its check byte gives it
             // away.
             s[3][20] ^= 0x01;
             return s;
         },
         JustPaced, 3},
        {"a block cut short",
         [&] {
             auto s = good;
             // Removing a data byte leaves block 0 at 42 bytes.
             s[1].erase(s[1].begin() + 10);
             return s;
         },
         JustPaced, 1},
        {"the end comes early",
         [&] {
             auto s = good;
             // Position 4 is the last of four blocks, so the end arrives with one block still
             // owed.
             s.erase(s.begin() + 4);
             return s;
         },
         JustPaced, 4},
        {"no begin",
         [&] {
             auto s = good;
             s.erase(s.begin());
             return s;
         },
         JustPaced, 0},
        {"faster than it writes", [&] { return good; },
         [](const Bytes& previous) { return JustPaced(previous) - Qjx1FirmwareReceiver::kPaceToleranceUs - 1; }, 1},
    };
    // Each case gets a fresh instrument; a refused stream must leave minor version 4 and the
    // believable check sum untouched, yet still keep every message it received.
    for (const auto& c : cases) {
        Qjx1Instrument instrument;
        const Fed fed = Feed(instrument, c.stream(), c.gap);
        EXPECT_EQ(instrument.Firmware().GetStatus(), Qjx1FirmwareReceiver::Status::Refused) << c.name;
        EXPECT_FALSE(instrument.Firmware().Faults().empty()) << c.name;
        // Exactly one notice, even though the messages after the refused one keep arriving.
        ASSERT_EQ(fed.answers.size(), 1u) << c.name;
        EXPECT_EQ(fed.answers[0], kNotice) << c.name;
        EXPECT_EQ(fed.answeredAt[0], c.refusedAt) << c.name;
        EXPECT_EQ(instrument.State().firmwareMinor, 4) << c.name;
        EXPECT_EQ(instrument.State().checkSum, Qjx1State::Believable().checkSum) << c.name;
        EXPECT_EQ(instrument.Firmware().Messages().size(), c.stream().size()) << c.name;
    }
}

TEST(Qjx1Firmware, ThePaceKnowsTheLengthOfTheMessageBefore)
{
    // A short begin needs only 12 ms; the blocks then need 43 each.
    Qjx1Instrument instrument;
    const Fed fed = Feed(instrument, Stream(3), [](const Bytes& previous) {
        // Only the begin is 12 bytes long; a gap of 12 ms less the tolerance after it is accepted,
        // so the required wait follows the length of the message just before, not a fixed block
        // time.
        return previous.size() == 12 ? 12000 - Qjx1FirmwareReceiver::kPaceToleranceUs : 43000;
    });
    EXPECT_EQ(instrument.Firmware().GetStatus(), Qjx1FirmwareReceiver::Status::Installed);
}

// On a transport with a period (JACK), a block may come one period early after one that waited
// a period; no earlier.
TEST(Qjx1Firmware, ThePaceAllowsTheTransportsPeriod)
{
    // 256 / 48000 s is 5333.3 µs, kept here as 5333.
    constexpr std::int64_t kPeriodUs = 5333; // 256 frames at 48 kHz
    const struct
    {
        std::int64_t periodUs;
        std::int64_t earlyUs; // how much sooner than 1 ms per byte the blocks come
        bool installed;
    } cases[] = {
        {0, 1000, false},
        {kPeriodUs, 1000, true},
        {kPeriodUs, kPeriodUs + Qjx1FirmwareReceiver::kPaceToleranceUs, true},
        {kPeriodUs, kPeriodUs + Qjx1FirmwareReceiver::kPaceToleranceUs + 1, false},
    };
    // Every gap, the one after the begin included, is short by earlyUs; with no period, 1 ms early
    // is refused, and with a period the limit is the period plus the tolerance, to the
    // microsecond.
    for (const auto& c : cases) {
        Qjx1Instrument instrument;
        instrument.Knobs().transportPeriodUs = c.periodUs;
        Feed(instrument, Stream(4), [&](const Bytes& previous) { return JustPaced(previous) - c.earlyUs; });
        EXPECT_EQ(instrument.Firmware().GetStatus() == Qjx1FirmwareReceiver::Status::Installed, c.installed)
            << c.periodUs << " " << c.earlyUs;
    }
}

TEST(Qjx1Firmware, TheKnobRefusesPartWayAndTheRestIsStillKept)
{
    Qjx1Instrument instrument;
    // With the knob at 3 the notice follows the third message, index 2, which is block 1 here.
    instrument.Knobs().refuseFirmwareAfter = 3;
    const auto stream = Stream(6);
    const Fed fed = Feed(instrument, stream, JustPaced);
    ASSERT_EQ(fed.answers.size(), 1u);
    EXPECT_EQ(fed.answers[0], kNotice);
    EXPECT_EQ(fed.answeredAt[0], 2u);
    EXPECT_EQ(instrument.Firmware().GetStatus(), Qjx1FirmwareReceiver::Status::Refused);
    // A refusal made by the knob leaves Faults() empty.
    EXPECT_TRUE(instrument.Firmware().Faults().empty());
    EXPECT_EQ(instrument.Firmware().Messages().size(), stream.size());
    EXPECT_EQ(instrument.State().firmwareMinor, 4);
}

TEST(Qjx1Firmware, ANewBeginStartsAFreshStream)
{
    Qjx1Instrument instrument;
    auto broken = Stream(3);
    // Without block 0 the stream is refused at its first block.
    broken.erase(broken.begin() + 1);
    Feed(instrument, broken, JustPaced);
    ASSERT_EQ(instrument.Firmware().GetStatus(), Qjx1FirmwareReceiver::Status::Refused);
    const Fed fed = Feed(instrument, Stream(3), JustPaced);
    EXPECT_EQ(instrument.Firmware().GetStatus(), Qjx1FirmwareReceiver::Status::Installed);
    // Five messages: the new begin discards what the broken stream left, whose four messages would
    // otherwise make nine.
    EXPECT_EQ(instrument.Firmware().Messages().size(), 5u);
    EXPECT_EQ(instrument.State().firmwareMinor, 5);
}

} // namespace
