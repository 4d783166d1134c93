// The measuring behind evening out the keyboard: samples in, medians, odd strikes, the target,
// the proposed offsets and the bytes that start and end a calibration.
#include "EdKeyCalibration.h"
#include "ByteHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Samples = std::vector<int>;

// Begins with the given offsets, then adds every velocity of each key in ascending key order (the
// map's order), keeping the listed order within each key.
CEdKeyCalibration Measured(const std::map<int, Samples>& samples, const EdKeyValues& before = {})
{
    CEdKeyCalibration calibration;
    calibration.Begin(before);
    for (const auto& [key, velocities] : samples)
        for (int velocity : velocities)
            calibration.AddSample(key, velocity);
    return calibration;
}

// Starts from a value-initialised array, so every key not named has offset 0. The keys are used as
// indices and must lie within the array.
EdKeyValues Offsets(const std::map<int, int>& nonZero)
{
    EdKeyValues values{};
    for (const auto& [key, value] : nonZero)
        values[static_cast<std::size_t>(key)] = value;
    return values;
}

// Reduces each message to its raw bytes so that whole sequences can be compared with Hex literals.
std::vector<std::vector<std::uint8_t>> Bytes(const std::vector<CEdSysExMessage>& messages)
{
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const auto& message : messages)
        bytes.push_back(message.bytes);
    return bytes;
}

// The cases pin down the rules. A strike is dropped when it lies more than 12 from the median of
// all strikes: 48 against 60 stays, 95 against 61 goes. Spread is the range of the kept strikes.
// Trust needs a spread of at most 10 and no more strikes dropped than kept. When nothing is kept,
// as with 60 and 90, the median of all strikes (75) is reported.
TEST(KeyCalibration, AKeysMedianLeavesOddStrikesOutAndSaysWhetherToTrustIt)
{
    const struct
    {
        const char* what;
        Samples samples;
        double median;
        int kept;
        int dropped;
        int spread;
        bool trusted;
    } cases[] = {
        {"one strike", {60}, 60, 1, 0, 0, true},
        {"two strikes: halfway", {60, 64}, 62, 2, 0, 4, true},
        {"three in any order", {64, 58, 61}, 61, 3, 0, 6, true},
        {"one far strike is dropped", {60, 61, 95}, 60.5, 2, 1, 1, true},
        {"a soft miss is dropped too", {30, 70, 71}, 70.5, 2, 1, 1, true},
        {"exactly the outlier distance stays", {48, 60, 61}, 60, 3, 0, 13, false},
        {"spread at the limit is trusted", {50, 58, 60}, 58, 3, 0, 10, true},
        {"spread past the limit is not", {50, 55, 61, 62}, 58, 4, 0, 12, false},
        {"most strikes odd: measured, not trusted", {40, 60, 80}, 60, 1, 2, 0, false},
        {"two far apart: nothing kept", {60, 90}, 75, 0, 2, 30, false},
        {"four, one odd", {70, 71, 72, 20}, 71, 3, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only key 10 is played, so key 11 must have no result.
        const CEdKeyCalibration calibration = Measured({{10, c.samples}});
        const auto result = calibration.Result(10);
        ASSERT_TRUE(result.has_value());
        EXPECT_DOUBLE_EQ(result->median, c.median);
        EXPECT_EQ(result->kept, c.kept);
        EXPECT_EQ(result->dropped, c.dropped);
        EXPECT_EQ(result->spread, c.spread);
        EXPECT_EQ(result->trusted, c.trusted);
        // The sample count includes the dropped strikes.
        EXPECT_EQ(calibration.GetSampleCount(10), static_cast<int>(c.samples.size()));
        EXPECT_FALSE(calibration.Result(11).has_value());
    }
}

// Dropped strikes add up across keys. Keys 1 and 87 are the untrusted ones: key 1 has most of its
// strikes dropped, and key 87 has none kept.
TEST(KeyCalibration, CountsKeysOddStrikesAndUntrustedKeysOverTheKeyboard)
{
    const CEdKeyCalibration calibration =
        Measured({{0, {60, 61, 95}}, {1, {40, 60, 80}}, {2, {60, 60, 60}}, {87, {60, 90}}});
    EXPECT_EQ(calibration.GetMeasuredKeyCount(), 4);
    EXPECT_EQ(calibration.GetDroppedCount(), 1 + 2 + 0 + 2);
    EXPECT_EQ(calibration.GetUntrustedCount(), 2);
}

TEST(KeyCalibration, OnlyKeysAndVelocitiesOfANoteOnAreSamples)
{
    CEdKeyCalibration calibration;
    calibration.Begin({});
    const struct
    {
        int key;
        int velocity;
        bool taken;
    } cases[] = {{-1, 60, false}, {88, 60, false}, {5, 0, false},  {5, 128, false},
                 {5, -3, false},  {0, 1, true},    {87, 127, true}};
    // Keys run from 0 to 87 and velocities from 1 to 127. A velocity of 0 is refused like one out
    // of range, so only keys 0 and 87 end up measured.
    for (const auto& c : cases)
        EXPECT_EQ(calibration.AddSample(c.key, c.velocity), c.taken) << c.key << " " << c.velocity;
    EXPECT_EQ(calibration.GetMeasuredKeyCount(), 2);
    EXPECT_EQ(calibration.GetSampleCount(5), 0);
    EXPECT_EQ(calibration.GetSampleCount(-1), 0);
}

TEST(KeyCalibration, AKeyKeepsItsMostRecentSamples)
{
    CEdKeyCalibration calibration;
    calibration.Begin({});
    // The player first strikes far too hard, then settles at 50.
    for (int i = 0; i < CEdKeyCalibration::kMaxSamples; ++i)
        calibration.AddSample(3, 120);
    // The kMaxSamples / 2 + 1 soft strikes push out as many hard ones. The soft strikes are then a
    // majority of the kept window, so the median is 50.
    for (int i = 0; i < CEdKeyCalibration::kMaxSamples / 2 + 1; ++i)
        calibration.AddSample(3, 50);
    EXPECT_EQ(calibration.GetSampleCount(3), CEdKeyCalibration::kMaxSamples);
    EXPECT_DOUBLE_EQ(calibration.Result(3)->median, 50);
}

// With no reference, the target is the median of the key medians: 60, 64, 66 and 70 give 65. A
// reference key's own median leaves out its odd strike: 70, 72 and 20 keep 70 and 72, giving 71.
TEST(KeyCalibration, TheTargetIsTheMedianOfTheKeysOrTheReferenceKey)
{
    const struct
    {
        const char* what;
        std::map<int, Samples> samples;
        int reference;
        bool referenceTaken;
        std::optional<double> target;
    } cases[] = {
        {"nothing played", {}, -1, true, std::nullopt},
        {"one key", {{4, {70}}}, -1, true, 70},
        {"odd count of keys", {{0, {60}}, {1, {70}}, {2, {64}}}, -1, true, 64},
        {"even count: halfway", {{0, {60}}, {1, {70}}, {2, {64}}, {3, {66}}}, -1, true, 65},
        {"a loud key does not pull it", {{0, {60}}, {1, {61}}, {2, {127}}}, -1, true, 61},
        {"reference key", {{0, {60}}, {1, {70}}, {2, {64}}}, 1, true, 70},
        {"reference key's own median, odd strike left out", {{0, {60}}, {1, {70, 72, 20}}}, 1, true, 71},
        {"a key never played is no reference", {{0, {60}}, {1, {70}}, {2, {64}}}, 9, false, 64},
        {"out of range is no reference", {{0, {60}}}, 88, false, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEdKeyCalibration calibration = Measured(c.samples);
        // A refused reference (a key never played, or 88, past the last key) returns false and
        // leaves the reference at -1, so the target falls back to all keys.
        EXPECT_EQ(calibration.SetReferenceKey(c.reference), c.referenceTaken);
        EXPECT_EQ(calibration.GetReferenceKey(), c.referenceTaken ? c.reference : -1);
        EXPECT_EQ(calibration.Target(), c.target);
    }
}

TEST(KeyCalibration, ClearingTheReferenceGoesBackToTheMedianOfAll)
{
    CEdKeyCalibration calibration = Measured({{0, {60}}, {1, {70}}, {2, {64}}});
    ASSERT_TRUE(calibration.SetReferenceKey(0));
    // With key 0 as the reference the target is 60, so key 1 at 70 gets 60 - 70 = -10. Clearing
    // the reference returns the target to 64 and the offset to -6.
    EXPECT_EQ(calibration.ProposedOffset(1), -10);
    ASSERT_TRUE(calibration.SetReferenceKey(-1));
    EXPECT_EQ(calibration.Target(), 64);
    EXPECT_EQ(calibration.ProposedOffset(1), -6);
    // A new start forgets it.
    calibration.SetReferenceKey(2);
    // Begin clears the samples and the reference alike.
    calibration.Begin({});
    EXPECT_EQ(calibration.GetReferenceKey(), -1);
    EXPECT_EQ(calibration.GetMeasuredKeyCount(), 0);
}

// A proposal is the target minus the key's median, rounded half away from zero, and empty for a
// key never played. In the second case the medians are 60, 60, 60.5 and 59.5, so the target is 60.
// Key 2 gets -0.5, rounded to -1, and key 3 gets +0.5, rounded to 1.
TEST(KeyCalibration, ProposalsBringEveryKeyToTheTargetWithinTheRange)
{
    const struct
    {
        const char* what;
        std::map<int, Samples> samples;
        int reference;
        std::map<int, std::optional<int>> proposals;
    } cases[] = {
        {"softer and louder keys",
         {{0, {64}}, {1, {64}}, {2, {49}}, {3, {84}}, {4, {64}}},
         -1,
         {{0, 0}, {2, 15}, {3, -20}, {5, std::nullopt}}},
        {"halves round away from zero", {{0, {60}}, {1, {60}}, {2, {60, 61}}, {3, {59, 60}}}, -1, {{2, -1}, {3, 1}}},
        {"the widest the velocities allow stays inside -127...127",
         {{0, {127}}, {1, {1}}, {2, {127}}},
         -1,
         {{1, 126}, {0, 0}}},
        {"and the other way round", {{0, {1}}, {1, {127}}}, 0, {{1, -126}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEdKeyCalibration calibration = Measured(c.samples);
        // Passing -1 clears any reference and is accepted as well.
        ASSERT_TRUE(calibration.SetReferenceKey(c.reference));
        for (const auto& [key, proposal] : c.proposals)
            EXPECT_EQ(calibration.ProposedOffset(key), proposal) << key;
    }
}

TEST(KeyCalibration, ApplyChangesOnlyPlayedTrustedOrIncludedKeysThatAreOffByMoreThanTheTolerance)
{
    // Target 64. Key 0 was voiced +9 and is even now: its +9 goes. Key 1 is 1 off its current
    // offset: kept. Key 2 untrusted until included. Keys 40 and 87 never played: kept.
    const EdKeyValues before = Offsets({{0, 9}, {1, 4}, {2, -3}, {40, 7}, {87, -127}});
    CEdKeyCalibration calibration =
        Measured({{0, {64, 64, 64}}, {1, {59, 59, 60}}, {2, {50, 62, 75}}, {3, {64}}, {4, {70, 71, 70}}}, before);
    // Key 2 keeps 50 and 62 (75 is 13 from the median 62), giving a median of 56. The key medians
    // are then 64, 59, 56, 64 and 70, whose median is 64.
    ASSERT_EQ(calibration.Target(), 64);

    EXPECT_TRUE(calibration.IsApplied(0));
    EXPECT_FALSE(calibration.IsApplied(2));
    EXPECT_FALSE(calibration.IsApplied(40));
    // Key 4, at a median of 70, goes from 0 to 64 - 70 = -6.
    EXPECT_EQ(calibration.AppliedOffsets(), Offsets({{0, 0}, {1, 4}, {2, -3}, {4, -6}, {40, 7}, {87, -127}}));

    calibration.SetIncluded(2, true);
    EXPECT_TRUE(calibration.IsIncluded(2));
    // Key 2's kept spread is 12, so it is untrusted. Once included it takes 64 - 56 = 8 in place
    // of -3.
    EXPECT_EQ(calibration.AppliedOffsets(), Offsets({{0, 0}, {1, 4}, {2, 8}, {4, -6}, {40, 7}, {87, -127}}));
    calibration.SetIncluded(2, false);
    EXPECT_EQ(calibration.AppliedOffsets()[2], -3);
    // Including a key that was never played applies nothing.
    calibration.SetIncluded(40, true);
    EXPECT_EQ(calibration.AppliedOffsets()[40], 7);
}

TEST(KeyCalibration, StartSendsZeroAndRestoreBringsBackEveryOffsetThatWasNotZero)
{
    const EdKeyValues before = Offsets({{0, -1}, {48, 12}, {60, 1}, {87, 127}});
    CEdKeyCalibration calibration = Measured({{48, {64}}, {60, {64}}, {61, {52}}, {62, {64}}}, before);
    // Start carries one message for each key whose offset is not zero, in key order: four keys
    // here, four messages. The plain restore sends the same four keys back.
    EXPECT_EQ(Bytes(calibration.StartMessages()),
              (std::vector{Hex("F0 40 7F 10 06 01 31 15 40 00 F7"), Hex("F0 40 7F 10 06 01 31 45 40 00 F7"),
                           Hex("F0 40 7F 10 06 01 31 51 40 00 F7"), Hex("F0 40 7F 10 06 01 31 6C 40 00 F7")}));
    const auto cancel = std::vector{Hex("F0 40 7F 10 06 01 31 15 3F 7F F7"), Hex("F0 40 7F 10 06 01 31 45 40 0C F7"),
                                    Hex("F0 40 7F 10 06 01 31 51 40 01 F7"), Hex("F0 40 7F 10 06 01 31 6C 40 7F F7")};
    EXPECT_EQ(Bytes(calibration.RestoreMessages()), cancel);

    // Apply moves key 48 to 0 (it plays even) and key 61 to +12, and leaves key 60 within the
    // tolerance: key 48 goes out with the edit, key 61 was 0 and is not the restore's; keys 0, 60
    // and 87 are restored as they were.
    const EdKeyValues applied = calibration.AppliedOffsets();
    // The medians 64, 64, 52 and 64 give a target of 64. Key 61 gets 64 - 52 = 12, key 48 gets 0
    // in place of 12, and key 60's proposal of 0 stays within tolerance of its 1.
    EXPECT_EQ(applied, Offsets({{0, -1}, {60, 1}, {61, 12}, {87, 127}}));
    EXPECT_EQ(Bytes(calibration.RestoreMessages(applied)),
              (std::vector{Hex("F0 40 7F 10 06 01 31 15 3F 7F F7"), Hex("F0 40 7F 10 06 01 31 51 40 01 F7"),
                           Hex("F0 40 7F 10 06 01 31 6C 40 7F F7")}));
}

TEST(KeyCalibration, AMemoryWithoutOffsetsSendsNoOffsetsToStartOrRestore)
{
    // Only key 5 is played and no offset starts out non-zero, so there is nothing to zero or to
    // put back.
    CEdKeyCalibration calibration = Measured({{5, {60}}});
    EXPECT_TRUE(calibration.StartMessages().empty());
    EXPECT_TRUE(calibration.RestoreMessages().empty());
    EXPECT_TRUE(calibration.RestoreMessages(calibration.AppliedOffsets()).empty());
}

} // namespace
