// The live velocity view's state: where a played velocity lands on the curve, the counts of the
// last notes, and the fading of the markers, on a clock the test steps.
#include "EdVelocityView.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// Every entry starts as kNoPoint and only the listed IN indexes get their OUT, so {{0, 0}, {127,
// 127}} sets two entries and leaves the rest for interpolation; each IN must be a valid index of
// the table.
CEdTouchCurveData::Table TableOf(std::initializer_list<std::pair<int, int>> points)
{
    CEdTouchCurveData::Table table;
    table.fill(CEdTouchCurveData::kNoPoint);
    for (const auto& [in, out] : points)
        table[static_cast<std::size_t>(in)] = out;
    return table;
}

const CEdTouchCurveData::Table kStraight = TableOf({{0, 0}, {127, 127}});
// Flat at OUT 64 from IN 40 to IN 90.
const CEdTouchCurveData::Table kFlatRun = TableOf({{0, 0}, {40, 64}, {90, 64}, {127, 127}});
// OUT jumps from 10 to 120 between IN 50 and IN 51, and on to 127 by IN 53.
const CEdTouchCurveData::Table kSteep = TableOf({{0, 0}, {50, 10}, {51, 120}, {53, 127}, {127, 127}});
// Never above 100, never below 30 (at IN 1).
const CEdTouchCurveData::Table kNarrow = TableOf({{0, 30}, {1, 30}, {127, 100}});

// Packs a short MIDI message into one word: status in the low byte, note in the next, velocity in
// the third; NoteOn(60, 90, 3) gives 0x93 | 0x3C00 | 0x5A0000 = 0x5A3C93.
std::uint32_t NoteOn(int note, int velocity, int channel = 0)
{
    return static_cast<std::uint32_t>((0x90 | channel) | (note << 8) | (velocity << 16));
}

TEST(VelocityView, FindsTheInRangeTheShownTableMapsToThePlayedOut)
{
    // Each case pairs a table and a played OUT with the IN range expected back; kFlatRun's rise
    // from (0, 0) to (40, 64) reaches OUT 32 at IN 20, hence {20, 20}.
    struct Case
    {
        const char* what;
        const CEdTouchCurveData::Table* table;
        int out;
        EdInRange expected;
    } cases[] = {
        {"straight line", &kStraight, 1, {1, 1}},
        {"straight line", &kStraight, 100, {100, 100}},
        {"straight line, top", &kStraight, 127, {127, 127}},
        {"flat run shows its range", &kFlatRun, 64, {40, 90}},
        {"below the flat run", &kFlatRun, 32, {20, 20}},
        {"steep part, an OUT it reaches", &kSteep, 120, {51, 51}},
        {"steep part, an OUT it jumps over: the nearest", &kSteep, 60, {50, 50}},
        {"narrow curve, below its lowest OUT", &kNarrow, 5, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<EdInRange> range = EdInRangeOf(*c.table, c.out);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(*range, c.expected);
        // Every IN of the range gives the played OUT where the curve reaches it.
        if (EdInterpolate(*c.table, c.expected.low) == c.out) {
            EXPECT_EQ(EdInterpolate(*c.table, c.expected.high), c.out);
        }
    }
    // OUT 0 and 128 lie outside 1 to 127 and yield no range.
    EXPECT_FALSE(EdInRangeOf(kStraight, 0));
    EXPECT_FALSE(EdInRangeOf(kStraight, 128));
}

TEST(VelocityView, CountsOnlyNoteOnsWithAVelocity)
{
    CEdVelocityView view;
    EXPECT_TRUE(view.OnMidiNote(NoteOn(60, 90, 3), 0, kStraight));
    EXPECT_FALSE(view.OnMidiNote(NoteOn(60, 0), 0, kStraight)) << "note-on with velocity 0 is a note-off";
    EXPECT_FALSE(view.OnMidiNote(0x80 | (60 << 8) | (64 << 16), 0, kStraight)) << "note-off";
    EXPECT_FALSE(view.OnMidiNote(0xB0 | (64 << 8) | (127 << 16), 0, kStraight)) << "controller";
    // Velocities outside 1 to 127 are refused, so the count stays at the single note-on from
    // channel 3.
    EXPECT_FALSE(view.AddVelocity(0, 0, kStraight));
    EXPECT_FALSE(view.AddVelocity(128, 0, kStraight));
    EXPECT_EQ(view.Stats().count, 1);
    EXPECT_EQ(view.OutCounts()[90], 1);
}

TEST(VelocityView, StatisticsCoverTheLastTwoHundredNotes)
{
    CEdVelocityView view;
    // 50 notes at 5 that leave the window, then 200: 60 at 127, 40 at 1, 100 from 20 to 119.
    for (int i = 0; i < 50; ++i)
        view.AddVelocity(5, i, kStraight);
    for (int i = 0; i < 200; ++i) {
        // The first 60 notes are 127, the next 40 are 1 and the last 100 run from 20 up to 119;
        // the 50 notes at 5 fall out because only 200 are kept.
        const int velocity = i < 60 ? 127 : i < 100 ? 1 : 20 + (i - 100);
        view.AddVelocity(velocity, 100 + i, kStraight);
    }
    const CEdVelocityView::Statistics& stats = view.Stats();
    EXPECT_EQ(stats.count, 200);
    EXPECT_EQ(stats.lowest, 1);
    EXPECT_EQ(stats.highest, 127);
    EXPECT_EQ(stats.at127, 60);
    EXPECT_EQ(stats.atBottom, 40);
    // 60 of 200 is 30 percent.
    EXPECT_EQ(CEdVelocityView::Percent(stats.at127, stats.count), 30);
    EXPECT_EQ(view.OutCounts()[5], 0) << "the oldest notes left the counts";
    EXPECT_EQ(view.OutCounts()[127], 60);
    EXPECT_EQ(view.OutCounts()[20], 1);
    EXPECT_EQ(view.MaxOutCount(), 60);
    int outTotal = 0;
    int inTotal = 0;
    // Both totals are 200, so each kept note lands in exactly one OUT bin and one IN bin.
    for (int i = 0; i < CEdVelocityView::kBins; ++i) {
        outTotal += view.OutCounts()[static_cast<std::size_t>(i)];
        inTotal += view.InCounts()[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(outTotal, 200);
    EXPECT_EQ(inTotal, 200);
}

TEST(VelocityView, TheBottomIsTheLowestOutTheCurveGivesAndAFlatRunCountsAtItsMiddle)
{
    CEdVelocityView view;
    // kNarrow's lowest OUT is 30, so only this note counts at the bottom; 31 does not, nor does 64
    // on kFlatRun, whose bottom is 0.
    view.AddVelocity(30, 0, kNarrow);
    view.AddVelocity(31, 0, kNarrow);
    view.AddVelocity(64, 0, kFlatRun);
    EXPECT_EQ(view.Stats().atBottom, 1);
    // A flat run is counted at the middle of its IN range: (40 + 90) / 2 = 65.
    EXPECT_EQ(view.InCounts()[65], 1) << "IN 40-90 counts at 65";
    EXPECT_EQ(view.Stats().lowest, 30);
    EXPECT_EQ(view.Stats().highest, 64);
}

TEST(VelocityView, MarkersFadeOverASecondAndClearingEmptiesEverything)
{
    CEdVelocityView view;
    int changes = 0;
    QObject::connect(&view, &CEdVelocityView::changed, [&changes] { ++changes; });
    view.AddVelocity(64, 1000, kFlatRun);
    view.AddVelocity(100, 1500, kStraight);
    // A marker lives for 1000 ms: the one added at 1000 is gone at 2000, the one added at 1500 at
    // 2500, which is why IsFading turns false there.
    ASSERT_EQ(view.LiveMarkers(1500).size(), 2u);
    EXPECT_EQ(view.LiveMarkers(1500)[0].in, (EdInRange{40, 90}));
    EXPECT_EQ(view.LiveMarkers(1999).size(), 2u);
    EXPECT_EQ(view.LiveMarkers(2000).size(), 1u);
    EXPECT_TRUE(view.IsFading(2499));
    EXPECT_FALSE(view.IsFading(2500));
    // Alpha falls from 255 at age 0 to 0 at age 1000.
    EXPECT_EQ(CEdVelocityView::MarkerAlpha(0), 255);
    EXPECT_GT(CEdVelocityView::MarkerAlpha(500), CEdVelocityView::MarkerAlpha(900));
    EXPECT_EQ(CEdVelocityView::MarkerAlpha(1000), 0);

    view.Clear();
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_TRUE(view.LiveMarkers(1500).empty());
    EXPECT_EQ(view.Stats().count, 0);
    EXPECT_EQ(view.Stats().lowest, 0);
    EXPECT_EQ(view.MaxOutCount(), 0);
    // Two AddVelocity calls and one Clear give the three expected changed signals.
    EXPECT_EQ(changes, 3);
}

} // namespace
