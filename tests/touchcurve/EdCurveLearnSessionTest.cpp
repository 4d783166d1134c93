/*
 * Drives a learn session through its public calls with a clock in plain milliseconds. Each test
 * checks the actions a call returns, the session state, the curve points and the bytes the
 * recording sender captured. Start arms the session and resets the curve, and OnMidiNote collects
 * velocities. OnTimer ends learning after three seconds without a counted note, while Abort or the
 * learn command end it early. Every test uses a fixture curve that has an undo history and an
 * edited point at IN 64, so the reset and the later writes are visible.
 */
#include "EdCurveLearnSession.h"

#include "ByteHelpers.h"
#include "CurvePoints.h"
#include "RecordingSender.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Packs a note-on as a MIDI short message: status 0x90 plus the channel in the low byte, the key
// in the second byte and the velocity in the third. For example, NoteOn(64, 9, 21) gives 0x401599.
std::uint32_t NoteOn(int velocity, int channel = 0, int key = 60)
{
    return static_cast<std::uint32_t>((0x90 | channel) | (key << 8) | (velocity << 16));
}

std::uint32_t NoteOff(int velocity, int channel = 0, int key = 60)
{
    // Same layout with status 0x80; key and velocity are not masked, so callers keep them within
    // 0..127.
    return static_cast<std::uint32_t>((0x80 | channel) | (key << 8) | (velocity << 16));
}

// Points of the reset curve as CurvePoints reports them: only the two ends.
const std::map<int, int> kStraightLine = {{0, 0}, {127, 127}};
// Returned by every end of learning in these tests: by silence, by the 126th note, by Abort and by
// the learn command.
const EdLearnActions kEnded{
    .stopTimer = true, .releaseLearnButton = true, .selectMiddlePoint = true, .redrawGraph = true};
// Returned for each counted note: the countdown timer is started again and the graph redrawn.
const EdLearnActions kNoteCounted{.startTimer = true, .redrawGraph = true};

class learn_session_test : public testing::Test
{
protected:
    learn_session_test()
    {
        // A curve with a history, as after some editing.
        curve.PushHistory();
        // This point differs from the straight line, so both the reset and the final write have
        // something to remove.
        curve.SetPoint(64, 30);
    }

    // These shorthands always pass the fixture's curve and sender, and the tests supply the times,
    // so the clock is fully under their control.
    EdLearnActions Start() { return session.Start(curve, sender); }
    EdLearnActions Note(std::uint32_t message, std::int64_t ms)
    {
        return session.OnMidiNote(message, ms, curve, sender);
    }
    EdLearnActions Tick(std::int64_t ms) { return session.OnTimer(ms, curve, sender); }

    CEdTouchCurveData curve;
    RecordingSender sender;
    CEdCurveLearnSession session;
};

TEST_F(learn_session_test, start_resets_the_curve_and_waits_without_a_timer)
{
    EXPECT_EQ(Start(), (EdLearnActions{.curveReset = true, .pressLearnButton = true, .redrawGraph = true}));
    EXPECT_EQ(session.State(), EdLearnState::Armed);
    EXPECT_EQ(CurvePoints(curve), kStraightLine);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].bytes, Hex("F0 40 7F 10 06 01 39 F7"));
    // The curve from before learning can be brought back.
    EXPECT_TRUE(curve.CanUndo());
    // Armed with no note yet, so no countdown runs.
    EXPECT_EQ(session.Countdown(0), 0);
}

TEST_F(learn_session_test, notes_are_collected_until_three_seconds_of_silence)
{
    Start();
    sender.sent.clear();
    // The first counted note moves the session from Armed to Collecting; channel and key play no
    // part.
    EXPECT_EQ(Note(NoteOn(64, 9, 21), 1000), kNoteCounted);
    EXPECT_EQ(session.State(), EdLearnState::Collecting);
    EXPECT_EQ(Tick(1100), (EdLearnActions{.redrawGraph = true}));
    // The countdown runs 3000 ms from the last note: 1000 + 3000 - 1100 = 2900.
    EXPECT_EQ(session.Countdown(1100), 2900);
    EXPECT_EQ(Tick(3900), (EdLearnActions{.redrawGraph = true}));
    EXPECT_EQ(session.Countdown(3900), 100);
    // Nothing is sent while collecting; only the start and the end write.
    EXPECT_TRUE(sender.sent.empty());

    // At 4000, exactly 3000 ms have passed since the note at 1000, so learning ends.
    EXPECT_EQ(Tick(4000), kEnded);
    EXPECT_EQ(session.State(), EdLearnState::Off);
    EXPECT_EQ(CurvePoints(curve), (std::map<int, int>{{0, 0}, {63, 63}, {127, 127}}));
    // Written against the straight line the instrument holds after the reset: one point.
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].bytes, Hex("F0 40 7F 10 06 01 38 3F 3F 00 3F F7"));
}

TEST_F(learn_session_test, each_note_restarts_the_countdown)
{
    Start();
    Note(NoteOn(50), 0);
    Note(NoteOn(40), 2500);
    // At 3000, only 500 ms have passed since the note at 2500.
    EXPECT_EQ(Tick(3000), (EdLearnActions{.redrawGraph = true}));
    Note(NoteOn(60), 5400);
    // The last note came at 5400, so learning ends at 8400; at 8300 it is still 100 ms short.
    EXPECT_EQ(Tick(8300), (EdLearnActions{.redrawGraph = true}));
    EXPECT_EQ(Tick(8400), kEnded);
    EXPECT_EQ(CurvePoints(curve), (std::map<int, int>{{0, 0}, {30, 32}, {43, 64}, {76, 95}, {127, 127}}));
}

TEST_F(learn_session_test, a_late_tick_still_ends_learning)
{
    Start();
    Note(NoteOn(64), 0);
    // Learning ends once 3000 ms or more have passed, not only at exactly 3000.
    EXPECT_EQ(Tick(3350), kEnded);
}

TEST_F(learn_session_test, note_offs_and_silent_note_ons_are_not_counted)
{
    Start();
    Note(NoteOn(64), 0);
    // A silent note-on, two note-offs, a control change and a note-on whose velocity byte exceeds
    // 127 each return no action at 2500.
    for (std::uint32_t message : {NoteOn(0), NoteOff(64), NoteOff(0), std::uint32_t{0xB0 | (64 << 8) | (127 << 16)},
                                  std::uint32_t{0x90 | (60 << 8) | (0xC0 << 16)}})
        EXPECT_EQ(Note(message, 2500), EdLearnActions{}) << std::hex << message;
    EXPECT_EQ(session.Samples(), std::vector<int>{64});
    EXPECT_EQ(session.LastVelocity(), 64);
    // The countdown still runs from the note at 0.
    EXPECT_EQ(Tick(3000), kEnded);
}

TEST_F(learn_session_test, silence_before_the_first_note_does_not_end_learning)
{
    Start();
    EXPECT_EQ(Tick(10000), EdLearnActions{});
    EXPECT_EQ(session.State(), EdLearnState::Armed);
}

TEST_F(learn_session_test, the_126th_note_ends_learning_and_a_127th_is_not_learned)
{
    Start();
    sender.sent.clear();
    for (int v = 1; v <= 125; ++v)
        ASSERT_EQ(Note(NoteOn(v), v * 10), kNoteCounted) << v;
    // The 126th sample fills the limit and ends learning at once, without waiting for silence.
    EXPECT_EQ(Note(NoteOn(126), 1260), kEnded);
    EXPECT_EQ(session.State(), EdLearnState::Off);
    std::map<int, int> identity;
    for (int i = 0; i <= 127; ++i)
        identity[i] = i;
    EXPECT_EQ(CurvePoints(curve), identity);
    // 126 entries differ from the straight line: the bulk transfer.
    EXPECT_EQ(sender.sent.size(), 5u);

    sender.sent.clear();
    // The session is Off after the end, so the extra note is neither stored nor sent.
    EXPECT_EQ(Note(NoteOn(5), 1270), EdLearnActions{});
    EXPECT_EQ(session.Samples().size(), 126u);
    EXPECT_EQ(CurvePoints(curve), identity);
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(learn_session_test, abort_keeps_the_straight_line)
{
    // Runs once from Armed and once from Collecting, with a fresh edited curve each pass but the
    // same session.
    for (bool afterNote : {false, true}) {
        SCOPED_TRACE(afterNote ? "collecting" : "armed");
        CEdTouchCurveData edited;
        edited.PushHistory();
        edited.SetPoint(64, 30);
        session.Start(edited, sender);
        if (afterNote)
            session.OnMidiNote(NoteOn(90), 0, edited, sender);
        sender.sent.clear();

        EXPECT_EQ(session.Abort(edited, sender), kEnded);
        EXPECT_EQ(session.State(), EdLearnState::Off);
        EXPECT_EQ(CurvePoints(edited), kStraightLine);
        // Written against the curve from before learning: its point is removed again.
        ASSERT_EQ(sender.sent.size(), 1u);
        EXPECT_EQ(sender.sent[0].bytes, Hex("F0 40 7F 10 06 01 38 40 40 01 7F F7"));
        // A tick that was already queued changes nothing.
        EXPECT_EQ(session.OnTimer(5000, edited, sender), EdLearnActions{});
        EXPECT_EQ(CurvePoints(edited), kStraightLine);
    }
}

TEST_F(learn_session_test, abort_or_notes_while_off_do_nothing)
{
    EXPECT_EQ(session.Abort(curve, sender), EdLearnActions{});
    EXPECT_EQ(Note(NoteOn(64), 0), EdLearnActions{});
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_TRUE(session.Samples().empty());
}

TEST_F(learn_session_test, the_learn_command_toggles)
{
    EXPECT_TRUE(session.LearnCommand(curve, sender).pressLearnButton);
    EXPECT_TRUE(session.IsLearning());
    // Start while learning is a no-op: it would reset the curve a second time.
    EXPECT_EQ(Start(), EdLearnActions{});
    // A second command while learning ends it and returns the same actions as Abort.
    EXPECT_EQ(session.LearnCommand(curve, sender), kEnded);
    EXPECT_FALSE(session.IsLearning());
}

TEST_F(learn_session_test, the_highlight_fades_over_one_second_after_each_note)
{
    Start();
    EXPECT_EQ(session.LastVelocity(), -1);
    EXPECT_EQ(session.HighlightCountdown(0), 0);
    Note(NoteOn(80), 1000);
    EXPECT_EQ(session.LastVelocity(), 80);
    // The highlight runs 1000 ms from the last counted note: 1400 leaves 600 and 2000 leaves 0.
    EXPECT_EQ(session.HighlightCountdown(1000), 1000);
    EXPECT_EQ(session.HighlightCountdown(1400), 600);
    EXPECT_EQ(session.HighlightCountdown(2000), 0);
    Note(NoteOn(30), 2500);
    EXPECT_EQ(session.LastVelocity(), 30);
    // The note at 2500 restarts the highlight, so 2600 leaves 900.
    EXPECT_EQ(session.HighlightCountdown(2600), 900);
    Tick(5500);
    EXPECT_EQ(session.HighlightCountdown(5500), 0);
}

TEST_F(learn_session_test, events_during_the_computation_are_ignored)
{
    // A failed send may open the connect dialog, whose event loop delivers further events.
    Start();
    Note(NoteOn(64), 0);
    int reentered = 0;
    // Calls made from inside the send see the Computing state, and each returns no action.
    sender.onSend = [&] {
        ++reentered;
        EXPECT_EQ(session.State(), EdLearnState::Computing);
        EXPECT_EQ(Note(NoteOn(100), 3000), EdLearnActions{});
        EXPECT_EQ(Tick(3000), EdLearnActions{});
        EXPECT_EQ(session.Abort(curve, sender), EdLearnActions{});
    };
    EXPECT_EQ(Tick(3000), kEnded);
    // The end sends once; the nested calls add no sample and cause no second end.
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(session.Samples(), std::vector<int>{64});
    EXPECT_EQ(session.State(), EdLearnState::Off);
}

TEST_F(learn_session_test, a_new_start_forgets_the_previous_samples)
{
    Start();
    Note(NoteOn(20), 0);
    Tick(3000);
    // A new Start clears the samples and the last velocity, so only the 64 that follows is
    // learned.
    Start();
    EXPECT_TRUE(session.Samples().empty());
    EXPECT_EQ(session.LastVelocity(), -1);
    Note(NoteOn(64), 4000);
    Tick(7000);
    EXPECT_EQ(CurvePoints(curve), (std::map<int, int>{{0, 0}, {63, 63}, {127, 127}}));
}

} // namespace
