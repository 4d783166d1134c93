/*
 * Feeds SysEx messages one at a time through the decoder into a document with five user memories.
 * It checks what each message changes, which sync state it leaves, and which events and message
 * boxes it raises. MakeScenario builds five dump images along with the values each memory must
 * hold afterwards. The fixture first fills the memories with stale values, so anything a dump
 * leaves unset shows. A dump is a start message, seven blocks per memory in order, an end message
 * and three reports, and the sync state counts up by one for the start and for each accepted
 * block. Snapshot compares whole memories to show that refused or broken messages change nothing.
 */
#include "EdSysExDecoder.h"

#include "ByteHelpers.h"
#include "DumpImage.h"
#include "EdDocument.h"
#include "RecordingEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Start and end of a dump differ only in the command byte at position 6.
const Bytes kDumpStart = Hex("F0 40 7F 23 06 01 01 00 F7");
const Bytes kDumpEnd = Hex("F0 40 7F 23 06 01 7B 00 F7");

// What one memory must hold after its dump.
struct Expected
{
    QString name;
    // Output per IN value 0 to 127, with -1 where the curve has no point.
    std::array<int, 128> points{};
    // One offset per key. The key index is the note minus 21, so notes 21 to 108 fill indices 0 to
    // 87.
    std::array<int, 88> offsets{};
    int channel = 0;
    int rightPedal = 0, centerPedal = 0, leftPedal = 0;
    std::array<int, 5> switches{}; // kbd->OUT, IN->OUT, PC->OUT, kbd->USB, IN->USB
};

// Values every memory holds before the dump, so that anything the dump fails to set shows.
constexpr int kStaleOffset = 55;
constexpr int kStalePoint = 99;
constexpr int kStaleChannel = 9;

struct Scenario
{
    // What the instrument sends for each memory, and beside it what the document must hold
    // afterwards.
    std::array<DumpImage, 5> images;
    std::array<Expected, 5> expected;
};

// Five different memories covering the cases of the layout: split point 56 with and without
// a point, names of length 0, 4 and above 116, notes outside the keyboard, a triplet whose
// note byte is not its slot, an offset out of range, and each channel byte rule.
Scenario MakeScenario()
{
    Scenario s;
    for (std::size_t m = 0; m < 5; ++m) {
        DumpImage& image = s.images[m];
        Expected& expected = s.expected[m];
        const int mi = static_cast<int>(m);

        for (std::size_t in = 0; in < 128; ++in) {
            const int i = static_cast<int>(in);
            // A point is present where (i*5 + mi) % 3 is zero. For memory 0, IN 3 is present with
            // output 3*1*7 % 128 = 21, and IN 1 is absent and expected as -1.
            const bool present = (i * 5 + mi) % 3 == 0;
            const int out = present ? (i * (mi + 1) * 7) % 128 : -1;
            // Odd IN values get 0x02 as the third argument and even ones get 0x00.
            image.SetPoint(in, out, i % 2 ? 0x02 : 0x00);
            expected.points[in] = out;
        }
        // Starts from the stale offset, since notes outside the keyboard set no key.
        expected.offsets.fill(kStaleOffset);
        for (std::size_t note = 0; note < 128; ++note) {
            const int n = static_cast<int>(note);
            // Spreads offsets over -127 to 127. Note 60 in memory 0 gives 2220 % 255 = 180, and
            // 180 minus 127 is 53.
            const int offset = (n * 37 + mi * 11) % 255 - 127;
            // Each slot's note byte names its own note here; memory 4 later breaks that rule.
            image.SetTriplet(note, n, offset);
            if (note >= 21 && note <= 108)
                expected.offsets[note - 21] = offset;
        }
        // Bytes 4, 6 and 8 carry the right, centre and left pedal values expected just below.
        // Bytes 0 to 2 left zero give channel 0, which memory 2 relies on.
        image.settings = {0,
                          0,
                          0,
                          0x7E,
                          static_cast<std::uint8_t>(10 + mi),
                          0x7E,
                          static_cast<std::uint8_t>(20 + mi),
                          0x7E,
                          static_cast<std::uint8_t>(30 + mi),
                          0,
                          0};
        expected.rightPedal = 10 + mi;
        expected.centerPedal = 20 + mi;
        expected.leftPedal = 30 + mi;
    }

    s.images[0].SetName(QStringLiteral("Grand"));
    s.expected[0].name = QStringLiteral("Grand");
    s.images[0].SetPoint(56, 77);
    s.expected[0].points[56] = 77;
    s.images[0].settings[0] = 0x20; // channel 5
    s.expected[0].channel = 5;
    s.images[0].settings[9] = 0x07;
    s.images[0].settings[10] = 0x03;
    s.expected[0].switches = {1, 2, 4, 1, 2};

    s.images[1].SetName(QString());
    s.images[1].SetPoint(56, -1); // flag 01, and block 2's first byte is 5A
    s.expected[1].points[56] = -1;
    s.images[1].settings[2] = 0x02;
    s.expected[1].channel = 15;
    s.images[1].settings[9] = 0x06;
    s.images[1].settings[10] = 0x02;
    s.expected[1].switches = {0, 2, 4, 0, 2};

    s.images[2].SetName(QStringLiteral("A"));
    s.images[2].nameLength = 4; // the fourth byte starts a group that never completes
    s.images[2].nameBytes[3] = 0x42;
    s.expected[2].name = QStringLiteral("A");
    s.expected[2].channel = 0;           // 00 00 00
    s.images[2].SetTriplet(50, 50, 128); // out of range: ignored
    s.expected[2].offsets[50 - 21] = kStaleOffset;

    s.images[3].SetName(QString::fromUtf8("中Ω"));
    s.expected[3].name = QString::fromUtf8("中Ω");
    s.images[3].settings[0] = 0x03; // two bits: ignored
    s.expected[3].channel = 0;
    s.images[3].settings[9] = 0x01;
    s.images[3].settings[10] = 0x01;
    s.expected[3].switches = {1, 0, 0, 1, 0};

    QString longName;
    for (int i = 0; i < 38; ++i)
        longName.append(QChar(u'a' + i % 26));
    s.images[4].SetName(longName);
    s.images[4].nameLength = 0x7F; // above 116: only the kept bytes count
    s.expected[4].name = longName;
    s.images[4].settings[0] = 0x01;
    s.images[4].settings[1] = 0x40; // the later byte wins: channel 13
    s.expected[4].channel = 13;
    s.images[4].settings[9] = 0x7F;
    s.images[4].settings[10] = 0x7F;
    s.expected[4].switches = {1, 2, 4, 1, 2};
    // A triplet in block 6 naming note 22: its own note byte counts, not its slot.
    s.images[4].SetTriplet(120, 22, -100);
    // Note 22 is key index 1, whichever slot carried it.
    s.expected[4].offsets[1] = -100;
    return s;
}

class SysExDecoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.CreateUserMemories();
        // Boxes the decoder raises are collected instead of shown, and TearDown puts the previous
        // function back.
        previousBox = EdSetMessageBoxFunction([this](const QString& text) { boxes.push_back(text); });
    }
    void TearDown() override { EdSetMessageBoxFunction(previousBox); }

    void Feed(const Bytes& message) { decoder.Receive(message); }

    // Gives every point, offset and channel a stale value, so a value the dump leaves unwritten
    // keeps it and ExpectMemory shows it.
    void MakeStale()
    {
        for (int m = 0; m < 5; ++m) {
            CEdUserMemory* memory = document.GetUserMemoryAt(m);
            for (int in = 0; in < 128; ++in)
                memory->GetTouchCurve()->SetPoint(in, kStalePoint);
            for (unsigned k = 0; k < 88; ++k)
                memory->GetOffsetData()->SetOffset(k, kStaleOffset);
            memory->GetMidiSettingData()->SetChannel(kStaleChannel);
        }
    }

    void ExpectMemory(int m, const Expected& expected)
    {
        // Names the memory in any failure below.
        SCOPED_TRACE("memory " + std::to_string(m));
        CEdUserMemory* memory = document.GetUserMemoryAt(m);
        // Compares the name, all 128 points, all 88 offsets, the channel, the three pedals and the
        // five switches.
        EXPECT_EQ(memory->GetTouchCurve()->GetName(), expected.name);
        for (std::size_t in = 0; in < 128; ++in)
            EXPECT_EQ(memory->GetTouchCurve()->GetPoint(static_cast<int>(in)), expected.points[in]) << "IN " << in;
        for (unsigned k = 0; k < 88; ++k)
            EXPECT_EQ(memory->GetOffsetData()->GetOffset(k), expected.offsets[k]) << "key " << k;
        const CEdMidiSettingData& s = *memory->GetMidiSettingData();
        EXPECT_EQ(s.GetChannel(), expected.channel);
        EXPECT_EQ(s.GetRightPedalCC(), expected.rightPedal);
        EXPECT_EQ(s.GetCenterPedalCC(), expected.centerPedal);
        EXPECT_EQ(s.GetLeftPedalCC(), expected.leftPedal);
        const std::array<int, 5> switches{s.GetKeyboardToMidiOut(), s.GetMidiInToMidiOut(), s.GetPcToMidiOut(),
                                          s.GetKeyboardToUsbMidiOut(), s.GetMidiInToUsbMidiOut()};
        EXPECT_EQ(switches, expected.switches);
    }

    // Everything the memories hold, to show that a message changed nothing.
    std::vector<Bytes> Snapshot() const
    {
        // Three stored objects per memory, in the order curve, offsets, settings, so memory m
        // occupies indices 3*m to 3*m+2.
        std::vector<Bytes> all;
        for (int m = 0; m < document.GetUserMemoryCount(); ++m) {
            CEdUserMemory* memory = document.GetUserMemoryAt(m);
            all.push_back(memory->GetTouchCurve()->Store());
            all.push_back(memory->GetOffsetData()->Store());
            all.push_back(memory->GetMidiSettingData()->Store());
        }
        return all;
    }

    CEdDocument document;
    RecordingEvents events;
    // Declared after events and document, so both exist when the decoder is built from them.
    CEdSysExDecoder decoder{events, &document};
    std::vector<QString> boxes;
    EdMessageBoxFunction previousBox;
};

TEST_F(SysExDecoderTest, CompleteDumpFillsAllFiveMemories)
{
    const Scenario s = MakeScenario();
    MakeStale();

    Feed(kDumpStart);
    for (std::size_t m = 0; m < 5; ++m) {
        const int mi = static_cast<int>(m);
        // Memory 3 sends block 5 before block 4.
        const std::array<int, 7> order = m == 3 ? std::array{0, 1, 2, 3, 5, 4, 6} : std::array{0, 1, 2, 3, 4, 5, 6};
        for (int block : order)
            Feed(s.images[m].Block(mi, block));
        if (m == 1)
            Feed(Hex("F0 40 7F 10 06 01 30 02 F7"));
        // One for the start plus seven per memory: 8 after memory 0 and 36 after memory 4.
        EXPECT_EQ(decoder.GetSyncState(), 7 * (mi + 1) + 1);
    }
    Feed(kDumpEnd);
    Feed(Hex("F0 40 7F 10 06 01 35 01 04 F7"));
    // Three 7-bit groups, lowest first: 0x7F + 0x7F*128 + 0x7F*16384 = 0x1FFFFF.
    Feed(Hex("F0 40 7F 10 06 01 36 7F 7F 7F F7"));
    Feed(Hex("F0 40 7F 10 06 01 37 03 F7"));

    EXPECT_EQ(decoder.GetSyncState(), CEdSysExDecoder::kSyncComplete);
    EXPECT_TRUE(decoder.IsDumpComplete());
    decoder.ResetSyncState();
    EXPECT_TRUE(decoder.IsDumpComplete()) << "the result outlives the dialog's reset";
    for (std::size_t m = 0; m < 5; ++m)
        ExpectMemory(static_cast<int>(m), s.expected[m]);
    // Each memory gives a "curve" line and a "stored" line, and the select between memories 1 and
    // 2 appears where it arrived.
    const std::vector<std::string> expectedEvents{"dump start", "curve 0",      "stored 0",         "curve 1",
                                                  "stored 1",   "memory 2",     "curve 2",          "stored 2",
                                                  "curve 3",    "stored 3",     "curve 4",          "stored 4",
                                                  "dump end",   "version 1.04", "check sum 1FFFFF", "power off 3"};
    EXPECT_EQ(events.lines, expectedEvents);
    // A good dump raises no box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SysExDecoderTest, BlockForAnotherMemoryStopsTheDump)
{
    const Scenario s = MakeScenario();
    const auto before = Snapshot();
    Feed(kDumpStart);
    // These are memory 2's blocks, arriving while block 0 of memory 0 is due.
    for (int block = 0; block < 7; ++block)
        Feed(s.images[2].Block(2, block));
    // The first wrong block stops the dump with the state still at 1 and nothing written.
    EXPECT_TRUE(decoder.IsDumpStopped());
    EXPECT_EQ(decoder.GetSyncState(), 1);
    EXPECT_EQ(Snapshot(), before);
    // Not even the right block afterwards revives it: the dump is broken.
    Feed(s.images[0].Block(0, 0));
    EXPECT_EQ(decoder.GetSyncState(), 1);
}

// A block lost in transit must not let the next memory's block stand in for it.
class LostBlockTest : public SysExDecoderTest, public ::testing::WithParamInterface<std::pair<int, int>>
{};

TEST_P(LostBlockTest, DumpWithALostBlockNeverCompletes)
{
    // Each parameter names one memory and one block left out of an otherwise complete dump.
    const auto [lostMemory, lostBlock] = GetParam();
    const Scenario s = MakeScenario();
    const auto before = Snapshot();
    Feed(kDumpStart);
    for (int m = 0; m < 5; ++m)
        for (int block = 0; block < 7; ++block)
            if (m != lostMemory || block != lostBlock)
                Feed(s.images[static_cast<std::size_t>(m)].Block(m, block));
    Feed(kDumpEnd);
    EXPECT_FALSE(decoder.IsDumpComplete());
    // The state falls short by the missing block, and the next memory's blocks cannot fill the
    // gap, so the end is never due.
    EXPECT_LT(decoder.GetSyncState(), CEdSysExDecoder::kSyncEndExpected);
    // Memories after the lost block keep what they held: nothing crossed over.
    const auto after = Snapshot();
    // Memory m's objects start at Snapshot index 3*m. For the lost block (2, 3), indices 9 to 14,
    // memories 3 and 4, must be unchanged.
    for (std::size_t i = 3 * static_cast<std::size_t>(lostMemory + 1); i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "object " << i;
}

// Covers the first and the last block of the dump and several positions in between.
INSTANTIATE_TEST_SUITE_P(Blocks, LostBlockTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{2, 3}, std::pair{4, 6}, std::pair{1, 4},
                                           std::pair{3, 5}));

TEST_F(SysExDecoderTest, NestedMessagesAreRefused)
{
    events.ready = true;
    // From inside the dump-start event the test feeds a select. The decoder is still handling the
    // start, so it refuses the select.
    events.whenInstrumentStartsDump = [this] { Feed(Hex("F0 40 7F 10 06 01 30 02 F7")); };
    Feed(kDumpStart);
    EXPECT_EQ(decoder.GetRefusedNestedMessages(), 1);
    // The refused select leaves no "memory 2" line.
    EXPECT_EQ(events.lines, std::vector<std::string>{"instrument dump"});
}

TEST_F(SysExDecoderTest, BlocksOutOfTurnAreIgnored)
{
    const Scenario s = MakeScenario();
    // A block before any dump start is ignored.
    Feed(s.images[0].Block(0, 0)); // no dump started
    EXPECT_EQ(decoder.GetSyncState(), 0);

    Feed(kDumpStart);
    // Block 1 arriving while block 0 is due is dropped without stopping the dump.
    Feed(s.images[0].Block(0, 1)); // block 0 expected
    EXPECT_EQ(decoder.GetSyncState(), 1);
    for (int block = 0; block < 5; ++block)
        Feed(s.images[0].Block(0, block));
    // The start plus blocks 0 to 4 make 6.
    EXPECT_EQ(decoder.GetSyncState(), 6);
    // Block 4 again does not stand in for block 5.
    Feed(s.images[0].Block(0, 4));
    Feed(s.images[0].Block(0, 6));
    EXPECT_EQ(decoder.GetSyncState(), 6);
    Feed(s.images[0].Block(0, 5));
    Feed(s.images[0].Block(0, 6));
    // Blocks 5 and 6 in turn complete memory 0, giving 8.
    EXPECT_EQ(decoder.GetSyncState(), 8);
}

TEST_F(SysExDecoderTest, EndOfDumpCountsOnlyAfterAllBlocks)
{
    const Scenario s = MakeScenario();
    Feed(kDumpStart);
    for (std::size_t m = 0; m < 3; ++m)
        for (int block = 0; block < 7; ++block)
            if (7 * static_cast<int>(m) + block + 1 < 20)
                Feed(s.images[m].Block(static_cast<int>(m), block));
    ASSERT_EQ(decoder.GetSyncState(), 20);
    Feed(kDumpEnd);
    // An end arriving while a block is still due leaves the state unchanged.
    EXPECT_EQ(decoder.GetSyncState(), 20);
    // The next message is still taken.
    Feed(s.images[2].Block(2, 5));
    // The held-back block is accepted afterwards, so the early end did not stop the dump.
    EXPECT_EQ(decoder.GetSyncState(), 21);
}

TEST_F(SysExDecoderTest, StartOfDump)
{
    Feed(kDumpStart);
    EXPECT_EQ(decoder.GetSyncState(), 1);
    Feed(kDumpStart); // a dump is already running
    EXPECT_EQ(decoder.GetSyncState(), 1);
    // The second start is not reported either.
    EXPECT_EQ(events.lines, std::vector<std::string>{"dump start"});

    // A start in another format is not taken, neither during a dump nor after ResetSyncState has
    // put the state back to 0.
    Feed(Hex("F0 40 7F 23 06 01 01 01 F7")); // not the dump format
    decoder.ResetSyncState();
    Feed(Hex("F0 40 7F 23 06 01 01 01 F7"));
    EXPECT_EQ(decoder.GetSyncState(), 0);
}

// A start of dump from a ready instrument, or one nobody asked for, is the instrument's own: the
// owner decides whether it follows it, and only a followed dump is taken into the document.
TEST_F(SysExDecoderTest, StartOfDumpTheEditorDidNotAskForIsTakenOnlyWhenTheOwnerFollowsIt)
{
    // The last case is a requested start while not ready: it counts as the editor's own dump start
    // and is taken although follow is false.
    const struct
    {
        const char* label;
        bool ready;
        bool requested;
        bool follow;
        const char* line;
        int stateAfter;
    } cases[] = {
        {"ready, followed", true, true, true, "instrument dump", 1},
        {"ready, not followed", true, true, false, "instrument dump", 0},
        {"not asked for, followed", false, false, true, "instrument dump", 1},
        {"not asked for, not followed", false, false, false, "instrument dump", 0},
        {"the answer to a request", false, true, false, "dump start", 1},
    };
    const Scenario s = MakeScenario();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        events = RecordingEvents{};
        // Each case starts with fresh events and a decoder that has forgotten the previous case's
        // dump.
        decoder.ForgetDump();
        events.ready = c.ready;
        events.requested = c.requested;
        events.follow = c.follow;
        // A name that block 0 would overwrite; it stays only if the dump is not taken.
        document.GetUserMemoryAt(0)->GetTouchCurve()->SetName(QStringLiteral("stale"));
        Feed(kDumpStart);
        EXPECT_EQ(events.lines, std::vector<std::string>{c.line});
        EXPECT_EQ(decoder.GetSyncState(), c.stateAfter);
        for (int block = 0; block < 7; ++block)
            Feed(s.images[0].Block(0, block));
        EXPECT_EQ(document.GetUserMemoryAt(0)->GetTouchCurve()->GetName(),
                  c.stateAfter == 0 ? QStringLiteral("stale") : s.expected[0].name);
        // A taken dump accepts all seven blocks of memory 0 (start plus 7 makes 8). A dump that is
        // not followed stays at 0 and takes none.
        EXPECT_EQ(decoder.GetSyncState(), c.stateAfter == 0 ? 0 : 8);
    }
}

TEST_F(SysExDecoderTest, GeneralMidiSystemOnResetsKeyTenAndChannelOfMemoryZero)
{
    for (int m = 0; m < 2; ++m) {
        // Memories 0 and 1 get the same values, so an effect on memory 0 alone can be told apart.
        document.GetUserMemoryAt(m)->GetOffsetData()->SetOffset(10, -50);
        document.GetUserMemoryAt(m)->GetMidiSettingData()->SetChannel(7);
    }
    // The General MIDI System On message, fed outside any dump.
    Feed(Hex("F0 7E 7F 09 01 F7"));
    EXPECT_EQ(document.GetUserMemoryAt(0)->GetOffsetData()->GetOffset(10), 10);
    EXPECT_EQ(document.GetUserMemoryAt(0)->GetMidiSettingData()->GetChannel(), 0);
    EXPECT_EQ(document.GetUserMemoryAt(1)->GetOffsetData()->GetOffset(10), -50);
    EXPECT_EQ(document.GetUserMemoryAt(1)->GetMidiSettingData()->GetChannel(), 7);
    // It raises no event line.
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(SysExDecoderTest, ParameterReports)
{
    // A select reports only for memories 0 to 4. A message missing its closing F7, carrying an
    // extra byte or short of a group reports nothing. The check sum reads three 7-bit groups
    // lowest first: 12 34 00 gives 0x12 + 0x34*128 = 0x1A12. Edit messages and a wrong
    // manufacturer or fixed byte report nothing.
    const struct
    {
        const char* message;
        std::vector<std::string> expected;
    } cases[] = {
        {"F0 40 7F 10 06 01 30 04 F7", {"memory 4"}},
        {"F0 40 7F 10 06 01 30 05 F7", {}},
        {"F0 40 7F 10 06 01 30", {}},
        {"F0 40 7F 10 06 01 35 01 04 F7", {"version 1.04"}},
        {"F0 40 7F 10 06 01 35 02 1E 00 00 F7", {"version 2.30"}},
        {"F0 40 7F 10 06 01 35 01", {}},
        {"F0 40 7F 10 06 01 35 01 F7 F7", {}},
        {"F0 40 7F 10 06 01 36 12 34 00 F7", {"check sum 1A12"}},
        {"F0 40 7F 10 06 01 36 01 00 00 F7", {"check sum 0001"}},
        {"F0 40 7F 10 06 01 36 01 00 F7", {}},
        {"F0 40 7F 10 06 01 37 00 F7", {"power off 0"}},
        {"F0 40 7F 10 06 01 37 04 F7", {}},
        {"F0 40 7F 10 06 01 31 15 3F 7F F7", {}},
        {"F0 40 7F 10 06 01 34 01 03 F7", {}},
        {"F0 40 7F 10 06 01 38 00 00 00 7F F7", {}},
        {"F0 40 7F 10 06 01 2F 01 F7", {}},
        {"F0 41 7F 10 06 01 30 01 F7", {}},
        {"F0 40 7F 10 07 01 30 01 F7", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Lines are cleared for each case, so each expectation sees only that message's lines.
        events.lines.clear();
        Feed(Hex(c.message));
        EXPECT_EQ(events.lines, c.expected);
    }
}

TEST_F(SysExDecoderTest, UnknownDumpCommandShowsTheBoxOncePerMessage)
{
    Feed(Hex("F0 40 7F 23 06 01 05 00 F7"));
    Feed(Hex("F0 40 7F 23 06 01 05 00 F7"));
    Feed(Hex("F0 40 7F 23 06 01 00 F7"));
    Feed(Hex("F0 40 7F 23 06 01 7F"));
    // One box for each of the four messages, the repeated one and those cut short or missing F7
    // included.
    EXPECT_EQ(boxes, std::vector<QString>(4, QStringLiteral("すみません…わかりません。")));

    boxes.clear();
    Feed(Hex("F0 40 7F 23 06 01 7D F7"));
    Feed(Hex("F0 40 7F 23 06 01 F7"));             // a status byte is no command
    Feed(Hex("F0 40 7F 23 06 01 02 01 00 00 F7")); // the editor's own format: ignored
    Feed(Hex("F0 40 7F 23 06 01 7B 01 F7"));
    EXPECT_TRUE(boxes.empty());
    // Only the 7B 01 message reports, as a firmware update, and none of these four raise a box.
    EXPECT_EQ(events.lines, std::vector<std::string>{"firmware updated"});
}

// Messages the instrument or the cable may deliver broken. Each arrives while block 0 of
// memory 0 is expected and must change neither the state nor any memory, nor report anything.
TEST_F(SysExDecoderTest, BrokenMessagesChangeNothing)
{
    const Scenario s = MakeScenario();
    const Bytes block0 = s.images[0].Block(0, 0);
    // with copies block 0 and replaces one byte; cut keeps the block's first bytes.
    auto with = [&block0](std::size_t position, std::uint8_t value) {
        Bytes b = block0;
        b[position] = value;
        return b;
    };
    auto cut = [&block0](std::ptrdiff_t length) { return Bytes(block0.begin(), block0.begin() + length); };
    Bytes garbage(1024);
    // A fixed arithmetic fill, so the garbage is the same on every run.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>((i * 73 + 11) * 2654435761u >> 13);
    // Starts with F0 so that it looks like the start of a SysEx message.
    garbage[0] = 0xF0;
    Bytes garbageAfterHeader = garbage;
    // Keeps block 0's first ten bytes, so the decoder meets garbage only after a block header.
    std::copy(block0.begin(), block0.begin() + 10, garbageAfterHeader.begin());

    const struct
    {
        const char* what;
        Bytes message;
    } cases[] = {
        {"empty", {}},
        {"no F0", with(0, 0xF1)},
        {"only F0", cut(1)},
        {"header without command", cut(6)},
        {"no dump format byte", cut(7)},
        {"no memory", cut(9)},
        {"no name", cut(11)},
        {"cut in the name", cut(100)},
        {"last data byte missing", cut(126)},
        {"manufacturer", with(1, 0x41)},
        {"fixed byte 2", with(2, 0x7E)},
        {"fixed byte 4", with(4, 0x07)},
        {"fixed byte 5", with(5, 0x02)},
        {"editor's format", with(7, 0x01)},
        {"memory 5", with(8, 0x05)},
        {"memory 7F", with(8, 0x7F)},
        {"memory with top bit", with(8, 0x80)},
        {"block 7", with(9, 0x07)},
        {"block 7F", with(9, 0x7F)},
        {"name length with top bit", with(10, 0xFF)},
        {"top bit in the name", with(50, 0x80)},
        {"status byte as last data byte", with(126, 0xF7)},
        {"garbage", garbage},
        {"garbage after a block header", garbageAfterHeader},
    };
    // The start puts the decoder at state 1, with block 0 of memory 0 due.
    Feed(kDumpStart);
    // Drops the start's line, so only lines raised by broken messages would show.
    events.lines.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot();
        Feed(c.message);
        EXPECT_EQ(decoder.GetSyncState(), 1);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(events.lines.empty());
        EXPECT_TRUE(boxes.empty());
    }
    // The good block is still taken afterwards.
    Feed(block0);
    // The good block is still taken after all the broken messages, so none of them disturbed the
    // dump.
    EXPECT_EQ(decoder.GetSyncState(), 2);
}

TEST_F(SysExDecoderTest, WithoutDocumentBlocksAreIgnored)
{
    const Scenario s = MakeScenario();
    // With the document removed, decoded blocks have nowhere to go.
    decoder.SetDocument(nullptr);
    Feed(kDumpStart);
    Feed(s.images[0].Block(0, 0));
    Feed(Hex("F0 7E 7F 09 01 F7"));
    // Neither the block nor the System On message is taken without a document, and the state stays
    // at the start's 1.
    EXPECT_EQ(decoder.GetSyncState(), 1);
}

} // namespace
