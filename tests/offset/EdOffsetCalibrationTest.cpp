// The calibration mode without a window: what starting, playing, Apply and Cancel send, lend
// and give back, and what they do to the memory and its undo steps.
#include "EdOffsetCalibration.h"
#include "ByteHelpers.h"
#include "CoreApplicationEnvironment.h"
#include "EdDeviceAccess.h"
#include "EdKeyOffset.h"
#include "EdMemoryLoan.h"
#include "EdOffsetData.h"
#include "EdOffsetEditState.h"
#include "RecordingDevice.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The frame's loan: lending and giving back are logged as words among the messages.
class TestLoan : public IEdMemoryLoan
{
public:
    // Holds a reference to the rig's log, which must outlive this loan.
    explicit TestLoan(std::vector<std::string>& log) : m_log(log) {}
    bool Lend() override
    {
        m_log.push_back("lend");
        lent = !refuse;
        // Lend logs before it checks refuse, so even a refused loan shows as "lend".
        return lent;
    }
    bool IsLent() const override { return lent; }
    void GiveBack(const std::vector<CEdSysExMessage>& restore) override
    {
        m_log.push_back("give back");
        lent = false;
        // Each give-back keeps its restore list, so tests can count the give-backs and read what
        // each one carried.
        givenBack.push_back(restore);
    }

    bool refuse = false;
    bool lent = false;
    std::vector<std::vector<CEdSysExMessage>> givenBack;

private:
    std::vector<std::string>& m_log;
};

std::uint32_t On(int note, int velocity, unsigned channel = 0)
{
    // Status in the low byte, note in the next, velocity in the third: On(60, 80) is 0x503C90.
    return (0x90u | channel) | (static_cast<std::uint32_t>(note) << 8) | (static_cast<std::uint32_t>(velocity) << 16);
}

std::uint32_t Off(int note)
{
    // A note-off on channel 0 with velocity 0.
    return 0x80u | (static_cast<std::uint32_t>(note) << 8);
}

// "key=value" for a key offset message, the word for anything else.
std::string Describe(const CEdSysExMessage& message)
{
    // The key is byte 7 minus 21, and the value is the 7-bit bytes 8 and 9 joined, minus 0x2000:
    // 0x40 and 0x0C make 0x200C, which is 12.
    if (message.bytes.size() == 11 && message.bytes[6] == 0x31)
        return std::to_string(message.bytes[7] - 21) + "=" +
               std::to_string(((message.bytes[8] << 7) | message.bytes[9]) - 0x2000);
    return "?";
}

// A memory voiced at A0 (-1), A4 (+12) and A5 (+1), its editing and the mode over them.
struct Rig
{
    Rig()
    {
        // These are set straight on the data before the editing sees it. These three non-zero keys
        // are what Start zeroes and what every full give-back restores.
        data.SetOffset(0, -1);
        data.SetOffset(48, 12);
        data.SetOffset(60, 1);
        editing.SetData(&data);
        // Each recorded send is logged as it happens, so device messages and the loan's words
        // share one ordered log.
        device.recorder.onSend = [this] { log.push_back(Describe(device.recorder.sent.back())); };
    }

    // Every key in `keys` struck three times at `velocity` plus its bias.
    void Play(const std::vector<int>& keys, int velocity, const std::map<int, int>& bias = {})
    {
        // Three rounds over all the keys, so strikes of different keys interleave. Keys become
        // notes by adding 21, and each note-on is followed by its note-off.
        for (int strike = 0; strike < 3; ++strike) {
            for (int key : keys) {
                const auto b = bias.find(key);
                calibration.OnDeviceNote(On(key + 21, velocity + (b == bias.end() ? 0 : b->second)));
                calibration.OnDeviceNote(Off(key + 21));
            }
        }
    }

    std::vector<std::string> Described(const std::vector<CEdSysExMessage>& messages) const
    {
        std::vector<std::string> words;
        for (const auto& m : messages)
            words.push_back(Describe(m));
        return words;
    }

    std::vector<std::string> log;
    RecordingDevice device;
    // The loan is built from log, so log must be declared above it.
    TestLoan loan{log};
    bool withLoan = true;
    CEdOffsetData data;
    CEdOffsetEditState editing{[this] { return &device; }};
    // The loan lambda returns nullptr when withLoan is cleared, which is how a missing loan is
    // tested.
    CEdOffsetCalibration calibration{editing, [this] { return &device; },
                                     [this]() -> IEdMemoryLoan* { return withLoan ? &loan : nullptr; }};
};

// Rig's members become the fixture's, so tests use data, log and calibration directly.
class OffsetCalibration : public ::testing::Test, public Rig
{};

TEST_F(OffsetCalibration, StartSendsWhatWasPendingBorrowsTheMemoryAndZeroesItsOffsets)
{
    // An edit whose send has not gone yet reaches the instrument first, so it is what comes back.
    editing.StepArrow(CEdOffsetEditState::Arrow::Up, Qt::NoModifier); // A4 (key 48) 12 -> 13
    QSignalSpy active(&calibration, &CEdOffsetCalibration::activeChanged);
    ASSERT_TRUE(calibration.Start());
    EXPECT_TRUE(calibration.IsActive());
    EXPECT_EQ(active.count(), 1);
    // The order matters: the pending 48=13 goes out before the loan, then zeroes for the non-zero
    // keys 0, 48 and 60.
    EXPECT_EQ(log, (std::vector<std::string>{"48=13", "lend", "0=0", "48=0", "60=0"}));
    EXPECT_TRUE(loan.lent);
    // Starting again while on changes nothing.
    EXPECT_TRUE(calibration.Start());
    // The log still has five entries: a second Start while active neither lends nor sends.
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(OffsetCalibration, StartIsRefusedWithTheInstrumentAsItWas)
{
    const struct
    {
        const char* what;
        std::function<void(Rig&)> arrange;
        std::vector<std::string> log;
    } cases[] = {
        {"instrument not ready", [](Rig& t) { t.device.ready = false; }, {}},
        {"a drag under way",
         [](Rig& t) {
             // A press starts a drag, which Start must refuse.
             t.editing.Press(EdKeyHit{5, 20}, Qt::NoModifier);
         },
         {}},
        {"no loan", [](Rig& t) { t.withLoan = false; }, {}},
        {"no data", [](Rig& t) { t.editing.SetData(nullptr); }, {}},
        {"the loan refused", [](Rig& t) { t.loan.refuse = true; }, {"lend"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own Rig instead of using the fixture's, so arrangements do not
        // carry over. Only the refused loan gets as far as logging "lend".
        Rig t;
        c.arrange(t);
        EXPECT_FALSE(t.calibration.Start());
        EXPECT_FALSE(t.calibration.IsActive());
        EXPECT_EQ(t.log, c.log);
    }
}

TEST_F(OffsetCalibration, AStartWhoseSendFailsGivesTheMemoryBackAtOnce)
{
    device.recorder.failAt = 1; // the second zero
    EXPECT_FALSE(calibration.Start());
    EXPECT_FALSE(calibration.IsActive());
    // All three zeroes are logged and the loan is given back at once, carrying the original -1, 12
    // and 1.
    EXPECT_EQ(log, (std::vector<std::string>{"lend", "0=0", "48=0", "60=0", "give back"}));
    ASSERT_EQ(loan.givenBack.size(), 1u);
    EXPECT_EQ(Described(loan.givenBack[0]), (std::vector<std::string>{"0=-1", "48=12", "60=1"}));
}

TEST_F(OffsetCalibration, EveryNoteOnOfAKeyIsASample)
{
    ASSERT_TRUE(calibration.Start());
    QSignalSpy changed(&calibration, &CEdOffsetCalibration::changed);
    const struct
    {
        std::uint32_t message;
        bool sample;
    } cases[] = {
        {On(60, 80), true},          {On(60, 81, 15), true},
        {On(60, 0), false},          {Off(60), false},
        {On(20, 80), false},         {On(109, 80), false},
        {On(21, 1), true},           {On(108, 127), true},
        {0xB0u | (64u << 8), false}, {0xA0u | (60u << 8) | (80u << 16), false},
    };
    int samples = 0;
    for (const auto& c : cases) {
        // Only note-ons with a velocity above zero on notes 21 to 108, on any channel, count as
        // samples. Note-offs, velocity 0, 0xB0 and 0xA0 messages leave changed unemitted.
        calibration.OnDeviceNote(c.message);
        samples += c.sample ? 1 : 0;
        EXPECT_EQ(changed.count(), samples) << std::hex << c.message;
    }
    // Note 60 is key 39, struck twice (on channels 0 and 15). Keys 39, 0 and 87 are measured, and
    // note 108 leaves 87 as the last key.
    EXPECT_EQ(calibration.Measurement().GetSampleCount(60 - 21), 2);
    EXPECT_EQ(calibration.Measurement().GetMeasuredKeyCount(), 3);
    EXPECT_EQ(calibration.GetLastKey(), 87);
    // Off, notes are the editing's business only.
    calibration.Cancel();
    calibration.OnDeviceNote(On(62, 80));
    EXPECT_EQ(calibration.Measurement().GetSampleCount(62 - 21), 0);
}

TEST_F(OffsetCalibration, ApplyWritesTheProposalsAsOneUndoStepAndGivesBackTheKeysItLeaves)
{
    ASSERT_TRUE(calibration.Start());
    // Keys 40-50 played at 70; key 44 answers 9 softer, key 48 (voiced +12 before) evenly.
    std::vector<int> keys;
    for (int key = 40; key <= 50; ++key)
        keys.push_back(key);
    // Every key plays at 70 except key 44 at 61, so the target is 70 and key 44's proposal is +9.
    // Key 48, voiced +12, plays even and gets 0.
    Play(keys, 70, {{44, -9}});
    log.clear();

    ASSERT_TRUE(calibration.Apply());
    EXPECT_FALSE(calibration.IsActive());
    EXPECT_EQ(data.GetOffset(44), 9);
    EXPECT_EQ(data.GetOffset(48), 0);
    EXPECT_EQ(data.GetOffset(0), -1);
    EXPECT_EQ(data.GetOffset(60), 1);
    // The curve and the keys Apply leaves go back now; the changed ones 300 ms later, in order.
    EXPECT_EQ(log, (std::vector<std::string>{"give back"}));
    ASSERT_EQ(loan.givenBack.size(), 1u);
    // Keys 0 and 60 are unchanged, so they go back with the loan at once; the changed keys 44 and
    // 48 wait for the send timer.
    EXPECT_EQ(Described(loan.givenBack[0]), (std::vector<std::string>{"0=-1", "60=1"}));
    EXPECT_TRUE(editing.IsTimerRunning(CEdOffsetEditState::kSendTimerId));
    editing.OnTimer(CEdOffsetEditState::kSendTimerId);
    EXPECT_EQ(log, (std::vector<std::string>{"give back", "44=9", "48=0"}));

    // One step back: the old offsets, sent as an undo is.
    EXPECT_TRUE(editing.IsUndoOffered());
    // A single Undo takes back both keys, and afterwards nothing is left to undo, so Apply made
    // exactly one step.
    editing.Undo();
    editing.OnTimer(CEdOffsetEditState::kSendTimerId);
    EXPECT_EQ(data.GetOffset(44), 0);
    EXPECT_EQ(data.GetOffset(48), 12);
    EXPECT_EQ(log, (std::vector<std::string>{"give back", "44=9", "48=0", "44=0", "48=12"}));
    EXPECT_FALSE(data.CanUndo());
}

TEST_F(OffsetCalibration, ApplyWithNothingToChangeTakesNoUndoStep)
{
    ASSERT_TRUE(calibration.Start());
    // With nothing played there is nothing to propose. Apply succeeds, writes nothing, starts no
    // send timer and gives back all three old offsets.
    EXPECT_TRUE(calibration.Apply());
    EXPECT_FALSE(data.CanUndo());
    EXPECT_FALSE(editing.IsTimerRunning(CEdOffsetEditState::kSendTimerId));
    ASSERT_EQ(loan.givenBack.size(), 1u);
    EXPECT_EQ(Described(loan.givenBack[0]), (std::vector<std::string>{"0=-1", "48=12", "60=1"}));
}

TEST_F(OffsetCalibration, ApplyRefusedByTheInstrumentKeepsTheModeAndTheMemory)
{
    ASSERT_TRUE(calibration.Start());
    Play({44, 45, 46}, 70, {{44, -9}});
    device.ready = false;
    // With the instrument not ready, Apply fails before anything is written or given back.
    EXPECT_FALSE(calibration.Apply());
    EXPECT_TRUE(calibration.IsActive());
    EXPECT_EQ(data.GetOffset(44), 0);
    EXPECT_TRUE(loan.givenBack.empty());
}

TEST_F(OffsetCalibration, CancelGivesBackEveryOffsetAndLeavesTheMemory)
{
    ASSERT_TRUE(calibration.Start());
    Play({44, 45, 46}, 70, {{44, -9}});
    log.clear();
    calibration.Cancel();
    EXPECT_FALSE(calibration.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"give back"}));
    // Cancel restores the three offsets from before Start and writes no proposal into the data.
    EXPECT_EQ(Described(loan.givenBack.at(0)), (std::vector<std::string>{"0=-1", "48=12", "60=1"}));
    EXPECT_EQ(data.GetOffset(44), 0);
    EXPECT_FALSE(data.CanUndo());
    // Given back once: a second way out finds nothing to give.
    calibration.Cancel();
    // After the first give-back the mode is off, so a second Cancel and an Apply both find no loan
    // to return.
    EXPECT_FALSE(calibration.Apply());
    EXPECT_EQ(loan.givenBack.size(), 1u);
}

TEST_F(OffsetCalibration, ToggleStartsAndCancels)
{
    calibration.Toggle();
    EXPECT_TRUE(calibration.IsActive());
    calibration.Toggle();
    EXPECT_FALSE(calibration.IsActive());
    // Toggling while on cancels, which gives the memory back once.
    EXPECT_EQ(loan.givenBack.size(), 1u);
}

TEST_F(OffsetCalibration, ClicksChooseTheReferenceAndIncludeUntrustedKeys)
{
    ASSERT_TRUE(calibration.Start());
    // Keys 10 and 12 play at 70 and key 11 at 80.
    Play({10, 11, 12}, 70, {{11, 10}});
    // Key 13 is struck far apart: measured, not trusted.
    for (int velocity : {40, 70, 100})
        calibration.OnDeviceNote(On(13 + 21, velocity));
    // Key 13's median is 70, and its 40 and 100 each lie 30 away, so both are dropped. One strike
    // kept against two dropped leaves it untrusted. m refers into the mode, so it sees each step's
    // change.
    const CEdKeyCalibration& m = calibration.Measurement();

    const struct
    {
        const char* what;
        std::function<void()> click;
        int reference;
        bool included13;
    } steps[] = {
        {"a played key becomes the reference", [&] { calibration.ChooseReference(11); }, 11, false},
        {"another one replaces it", [&] { calibration.ChooseReference(10); }, 10, false},
        {"the reference again: back to all keys", [&] { calibration.ChooseReference(10); }, -1, false},
        {"a key never played: all keys",
         [&] {
             calibration.ChooseReference(11);
             calibration.ChooseReference(50);
         },
         -1, false},
        {"right click on an untrusted key includes it", [&] { calibration.ToggleIncluded(13); }, -1, true},
        {"on a trusted key does nothing", [&] { calibration.ToggleIncluded(10); }, -1, true},
        {"again: left out again", [&] { calibration.ToggleIncluded(13); }, -1, false},
    };
    // The steps run in order on one shared state. Choosing the current reference clears it, and
    // choosing an unplayed key leaves none. ToggleIncluded acts only on untrusted keys, so key 10
    // is never included, while IsApplied(13) follows key 13's inclusion.
    for (const auto& step : steps) {
        step.click();
        EXPECT_EQ(m.GetReferenceKey(), step.reference) << step.what;
        EXPECT_EQ(m.IsApplied(13), step.included13) << step.what;
        EXPECT_FALSE(m.IsIncluded(10)) << step.what;
    }
}

} // namespace
