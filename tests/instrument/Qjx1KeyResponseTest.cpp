// The simulator's model of what a key sends: its bias, the memory's offset, the memory's curve.
#include "Qjx1KeyResponse.h"
#include "ByteHelpers.h"
#include "Qjx1Instrument.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::array<int, 128> Curve(const std::map<int, int>& points)
{
    // Inputs with no point hold -1, so only the listed points count.
    std::array<int, 128> curve{};
    curve.fill(-1);
    for (const auto& [in, out] : points)
        curve[static_cast<std::size_t>(in)] = out;
    return curve;
}

TEST(Qjx1KeyResponse, TheCurveIsStraightLinesBetweenItsPoints)
{
    const struct
    {
        const char* what;
        std::map<int, int> points;
        int in;
        int out;
    } cases[] = {
        {"straight line", {{0, 0}, {127, 127}}, 64, 64},
        {"on a point", {{0, 0}, {64, 100}, {127, 127}}, 64, 100},
        {"between two points", {{0, 0}, {64, 100}, {127, 127}}, 32, 50},
        {"rounded to the nearest", {{0, 0}, {3, 1}, {127, 127}}, 1, 0},
        {"halves go up", {{0, 0}, {2, 1}, {127, 127}}, 1, 1},
        {"falling line, halves up", {{0, 10}, {2, 9}, {127, 127}}, 1, 10},
        {"falling line, nearest", {{0, 10}, {3, 8}, {127, 127}}, 1, 9},
        {"no point below", {{10, 30}, {127, 127}}, 5, 30},
        {"no point above", {{0, 0}, {100, 90}}, 120, 90},
        {"no points at all", {}, 77, 77},
        {"in beyond the table", {{0, 0}, {127, 120}}, 200, 120},
    };
    // One third of the way to 1 gives 0.33, so 0, and halfway gives 0.5, so 1; on the falling line
    // from 10 to 9, 9.5 goes up to 10, and from 10 to 8 over three steps, 9.33 gives 9.
    for (const auto& c : cases)
        EXPECT_EQ(Qjx1CurveOut(Curve(c.points), c.in), c.out) << c.what;
}

TEST(Qjx1KeyResponse, BiasThenOffsetThenCurveEachWithinOneTo127)
{
    Qjx1Memory memory;
    memory.offsets[60] = 10;
    memory.offsets[61] = -50;
    const struct
    {
        const char* what;
        std::array<int, 128> curve;
        int note;
        int strike;
        int bias;
        int sent;
    } cases[] = {
        {"straight, no offset, no bias", Curve({{0, 0}, {127, 127}}), 62, 80, 0, 80},
        {"bias", Curve({{0, 0}, {127, 127}}), 62, 80, -15, 65},
        {"offset", Curve({{0, 0}, {127, 127}}), 60, 80, 0, 90},
        {"bias and offset", Curve({{0, 0}, {127, 127}}), 60, 80, 20, 110},
        {"the bias is cut at 127 before the offset", Curve({{0, 0}, {127, 127}}), 61, 120, 30, 77},
        {"never below 1", Curve({{0, 0}, {127, 127}}), 61, 30, 0, 1},
        {"then the curve", Curve({{0, 0}, {64, 32}, {127, 127}}), 60, 54, 0, 32},
        {"a curve giving 0 still sends 1", Curve({{0, 0}, {127, 60}}), 62, 1, -5, 1},
        {"a strike above 127 counts as 127", Curve({{0, 0}, {127, 127}}), 62, 300, -7, 120},
    };
    for (const auto& c : cases) {
        // The memory's offsets stay fixed (+10 on note 60, -50 on 61); each case swaps in its own
        // curve.
        memory.curve = c.curve;
        // The strike is first cut to 127 (300 - 7 gives 120), then the bias is added and cut to
        // 127, then the offset with a floor of 1, then the curve, whose 0 becomes 1: note 61,
        // strike 120, bias 30 gives 150, cut to 127, less 50 is 77; note 60, strike 54 becomes 64,
        // which the curve takes to 32.
        EXPECT_EQ(Qjx1KeyVelocity(memory, c.note, c.strike, c.bias), c.sent) << c.what;
    }
}

TEST(Qjx1KeyResponse, APlayedKeySendsWhatItsBiasAndTheCurrentMemoryMakeOfTheStrike)
{
    Qjx1State state;
    state.currentMemory = 0;
    state.memories[0].offsets[64] = -4;
    Qjx1Instrument instrument(state);
    instrument.Knobs().keyBias[64] = 11;
    // Memory 0 holds the straight line: 70 + 11 - 4.
    EXPECT_EQ(instrument.PlayNote(64, 70).front().bytes, Hex("90 40 4D"));
    // Key 65 has neither bias nor offset: 70, 0x46.
    EXPECT_EQ(instrument.PlayNote(65, 70).front().bytes, Hex("90 41 46"));
}

} // namespace
