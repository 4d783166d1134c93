/*
 * Drives MIDI input from a simulated instrument and checks what reaches the recording target.
 * Short messages are posted at once, with the packed message in wParam. A SysEx is copied into one
 * header buffer whose address goes out in wParam; while that buffer is handed out, further SysEx
 * messages wait in a queue of TESSARINE_SYSEX_QUEUE_LENGTH, which tsrMidiInPrepareHeader drains
 * one message per give-back. Overflow, refused or disabled posts and queued messages dropped by
 * close or finalize count as lost, and cut messages count as cut; these counts live in the library
 * context until tsrDestroy.
 */
#include "TessarineTestSupport.h"
#include "TessarineVirtualPortFaults.h"

#include <thread>
#include <vector>

using Faults = CTessarineVirtualPortFaults;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a SysEx of `length` bytes: F0, then tag bytes, then F7, so each test can tell its
// messages apart by tag.
Bytes SysEx(std::uint8_t tag, std::size_t length = 10)
{
    Bytes bytes(length, tag);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// Ports of a simulated instrument, opened by tsrInitialize with posting on.
class TessarineInput : public TessarineFixture
{
protected:
    void SetUp() override
    {
        TessarineFixture::SetUp();
        // The target is named at initialize time and posting is turned on, so every test starts
        // with the input open and the buffer armed.
        const tagTESSARINETARGET target = m_target.Record();
        ASSERT_EQ(tsrInitializeTarget(&target, 0, 0), 0);
        tsrMidiInEnablePostMessage(1);
    }

    // The next posted SysEx, its bytes read as the editor reads them.
    Bytes TakeSysEx()
    {
        // Returns an empty vector if Take finds nothing; otherwise it checks that the post is a
        // SysEx with lParam 0 before reading the header.
        PostedMessage posted;
        if (!m_target.Take(posted))
            return {};
        EXPECT_EQ(posted.message, WM_MIDIIN_SYSEX);
        EXPECT_EQ(posted.lParam, 0);
        return HeaderBytes(posted.wParam);
    }

    CTessarineVirtualOutPort m_out{"QJX1 Out"};
    CTessarineVirtualInPort m_in{"QJX1 In"};
};

TEST_F(TessarineInput, note_on_is_posted_as_the_packed_short_message)
{
    ASSERT_TRUE(m_in.Send({0x90, 0x3C, 0x64}));
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    EXPECT_EQ(posted.message, WM_MIDIIN_SHORT);
    // The status sits in the low byte, then the two data bytes: 90 3C 64 packs to 0x643C90.
    EXPECT_EQ(posted.wParam, 0x643C90u);
    EXPECT_EQ(posted.lParam, 0);
}

TEST_F(TessarineInput, sysex_is_posted_with_the_header_holding_its_bytes)
{
    const Bytes report{0xF0, 0x40, 0x7F, 0x10, 0x06, 0x01, 0x30, 0x02, 0x00, 0xF7};
    ASSERT_TRUE(m_in.Send(report));
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    ASSERT_EQ(posted.message, WM_MIDIIN_SYSEX);
    // wParam carries the header's address. The buffer length is the full fixed size, while only
    // the 10 received bytes are recorded.
    const auto* header = reinterpret_cast<const tagTESSARINEMIDIHDR*>(posted.wParam);
    EXPECT_EQ(header->dwBytesRecorded, 10u);
    EXPECT_EQ(header->dwBufferLength, TESSARINE_SYSEX_BUFFER_SIZE);
    EXPECT_EQ(HeaderBytes(posted.wParam), report);
}

TEST_F(TessarineInput, nothing_is_posted_while_posting_is_off)
{
    // Each call returns the state it sets.
    EXPECT_EQ(tsrMidiInEnablePostMessage(0), 0);
    m_in.Send({0x90, 0x3C, 0x64});
    m_in.Send(SysEx(0x11));
    // With posting off the messages are still received, but nothing reaches the target.
    ASSERT_TRUE(m_in.WaitDelivered());
    EXPECT_EQ(m_target.Pending(), 0u);

    // The buffer was not handed out meanwhile: SysEx flows once posting is back on.
    EXPECT_EQ(tsrMidiInEnablePostMessage(1), 1);
    m_in.Send(SysEx(0x22));
    EXPECT_EQ(TakeSysEx(), SysEx(0x22));
}

TEST_F(TessarineInput, sysex_waits_for_the_give_back_and_arrives_in_order)
{
    // The first SysEx takes the buffer. The 20-byte one and the third queue behind it, while the
    // note-off is posted straight away.
    m_in.Send(SysEx(0x01));
    m_in.Send(SysEx(0x02, 20));
    m_in.Send({0x80, 0x3C, 0x00});
    m_in.Send(SysEx(0x03));
    ASSERT_TRUE(m_in.WaitDelivered());

    EXPECT_EQ(TakeSysEx(), SysEx(0x01));
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    EXPECT_EQ(posted.message, WM_MIDIIN_SHORT) << "short messages do not wait for the buffer";
    EXPECT_EQ(m_target.Pending(), 0u);

    // Each give-back posts the next queued SysEx in arrival order. The third give-back finds the
    // queue empty and only rearms the buffer.
    ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
    EXPECT_EQ(TakeSysEx(), SysEx(0x02, 20));
    ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
    EXPECT_EQ(TakeSysEx(), SysEx(0x03));
    ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
    EXPECT_EQ(m_target.Pending(), 0u);
    EXPECT_EQ(tsrMidiInGetDroppedSysExCount(), 0u);

    // Giving back a buffer that is already armed changes nothing.
    EXPECT_EQ(tsrMidiInPrepareHeader(), 0);
    m_in.Send(SysEx(0x04));
    EXPECT_EQ(TakeSysEx(), SysEx(0x04));
}

TEST_F(TessarineInput, a_queued_sysex_is_posted_from_inside_prepare_header_on_the_callers_thread)
{
    m_in.Send(SysEx(0x01));
    m_in.Send(SysEx(0x02));
    ASSERT_TRUE(m_in.WaitDelivered());
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    EXPECT_NE(posted.thread, std::this_thread::get_id()) << "the first one comes from the input thread";
    ASSERT_EQ(m_target.Pending(), 0u);

    // The give-back posts the queued SysEx itself, so the post is made on the test's thread rather
    // than on the input thread.
    ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
    // Already there when the call returns: nothing to wait for.
    ASSERT_EQ(m_target.Pending(), 1u);
    ASSERT_TRUE(m_target.Take(posted, std::chrono::milliseconds(0)));
    EXPECT_EQ(posted.message, WM_MIDIIN_SYSEX);
    EXPECT_EQ(posted.thread, std::this_thread::get_id());
    EXPECT_EQ(HeaderBytes(posted.wParam), SysEx(0x02));
}

TEST_F(TessarineInput, a_full_queue_drops_and_counts)
{
    // 0x00 takes the buffer, QUEUE_LENGTH more fit in the queue, and the last 5 are dropped and
    // counted. Tags run from 1 to 100 and are never 0x00, so each queued message differs from the
    // first.
    m_in.Send(SysEx(0x00));
    for (std::uint32_t i = 0; i < TESSARINE_SYSEX_QUEUE_LENGTH + 5; ++i)
        m_in.Send(SysEx(static_cast<std::uint8_t>(1 + i % 100)));
    ASSERT_TRUE(m_in.WaitDelivered());
    EXPECT_EQ(tsrMidiInGetDroppedSysExCount(), 5u);

    EXPECT_EQ(TakeSysEx(), SysEx(0x00));
    // The queue drains in order at one give-back per message, and a final give-back finds nothing
    // left.
    for (std::uint32_t i = 0; i < TESSARINE_SYSEX_QUEUE_LENGTH; ++i) {
        ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
        ASSERT_EQ(TakeSysEx(), SysEx(static_cast<std::uint8_t>(1 + i % 100))) << i;
    }
    ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
    EXPECT_EQ(m_target.Pending(), 0u);
}

TEST_F(TessarineInput, a_post_that_fails_gives_the_buffer_back_at_once)
{
    // A refused post returns the buffer at once, so the next SysEx is posted without any
    // give-back.
    m_target.SetAccepting(false);
    m_in.Send(SysEx(0x01));
    ASSERT_TRUE(m_in.WaitDelivered());
    m_target.SetAccepting(true);
    m_in.Send(SysEx(0x02));
    EXPECT_EQ(TakeSysEx(), SysEx(0x02));
}

TEST_F(TessarineInput, sysex_longer_than_the_buffer_arrives_cut_to_1024_bytes_flagged_and_counted)
{
    const Bytes big = SysEx(0x05, 1500);
    const Bytes bigQueued = SysEx(0x06, 1500);
    m_in.Send(big);
    m_in.Send(bigQueued); // cut while it waits for the buffer
    m_in.Send(SysEx(0x07));
    ASSERT_TRUE(m_in.WaitDelivered());

    // Both arrive as their first 1024 bytes, without the closing F7, and flagged
    // TESSARINE_MHDR_TRUNCATED. Cuts are counted apart from losses: cut 2, lost 0.
    for (const Bytes& sent : {big, bigQueued}) {
        PostedMessage posted;
        ASSERT_TRUE(m_target.Take(posted));
        const auto* header = reinterpret_cast<const tagTESSARINEMIDIHDR*>(posted.wParam);
        EXPECT_NE(header->dwFlags & TESSARINE_MHDR_TRUNCATED, 0u);
        EXPECT_EQ(HeaderBytes(posted.wParam), Bytes(sent.begin(), sent.begin() + 1024));
        ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
    }
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    EXPECT_EQ(reinterpret_cast<const tagTESSARINEMIDIHDR*>(posted.wParam)->dwFlags & TESSARINE_MHDR_TRUNCATED, 0u)
        << "a whole message after a cut one carries no flag";

    // Prefilled with 99 so that a count left unwritten would show.
    std::uint32_t lost = 99;
    std::uint32_t cut = 99;
    EXPECT_EQ(tsrMidiInGetSysExLoss(&lost, &cut), TESSARINEERR_NO_ERROR);
    EXPECT_EQ(cut, 2u);
    EXPECT_EQ(lost, 0u);
}

// Every way a SysEx message can fail to reach the target is counted as lost.
struct LossPath
{
    const char* title;
    // Runs against an open input whose buffer is armed and causes the loss under test.
    void (*provoke)(CTessarineVirtualInPort& in, RecordingTarget& target);
    // Lost count expected right after provoke runs.
    std::uint32_t lost;
    std::uint32_t stillQueued = 0; // lost too when the input closes
};

// Names each case by its title in gtest output.
void PrintTo(const LossPath& p, std::ostream* os)
{
    *os << p.title;
}

// Hands one message out and leaves `queued` more waiting for the buffer.
void HandOutAndQueue(CTessarineVirtualInPort& in, RecordingTarget& target, int queued)
{
    in.Send(SysEx(0x01));
    for (int i = 0; i < queued; ++i)
        in.Send(SysEx(static_cast<std::uint8_t>(0x10 + i)));
    // Taking the first post leaves the buffer handed out, so the other messages stay queued.
    ASSERT_TRUE(in.WaitDelivered());
    PostedMessage posted;
    ASSERT_TRUE(target.Take(posted));
}

class TessarineSysExLoss : public TessarineInput, public ::testing::WithParamInterface<LossPath>
{};

TEST_P(TessarineSysExLoss, is_counted_as_lost_and_kept_across_finalize_until_create)
{
    const LossPath& path = GetParam();
    path.provoke(m_in, m_target);
    std::uint32_t lost = 99;
    std::uint32_t cut = 99;
    EXPECT_EQ(tsrMidiInGetSysExLoss(&lost, &cut), TESSARINEERR_NO_ERROR);
    EXPECT_EQ(lost, path.lost);
    EXPECT_EQ(cut, 0u);

    // The counts belong to the context, not to the input object: a reconnect keeps them.
    ASSERT_EQ(tsrFinalize(), 0);
    tsrPreInitialize();
    const tagTESSARINETARGET target = m_target.Record();
    // Reinitializing brings the refusal cases back to a target that accepts posts.
    m_target.SetAccepting(true);
    ASSERT_EQ(tsrInitializeTarget(&target, 0, 0), 0);
    EXPECT_EQ(tsrMidiInGetSysExLoss(&lost, nullptr), TESSARINEERR_NO_ERROR);
    // Messages still waiting at finalize are added to the loss; the queue_full case loses
    // QUEUE_LENGTH more this way.
    EXPECT_EQ(lost, path.lost + path.stillQueued);

    tsrDestroy();
    // With no context the call reports TESSARINEERR_MIDI_IN_OPEN and writes 0.
    EXPECT_EQ(tsrMidiInGetSysExLoss(&lost, &cut), TESSARINEERR_MIDI_IN_OPEN);
    EXPECT_EQ(lost, 0u);
    ASSERT_NE(tsrCreate(), nullptr);
    EXPECT_EQ(tsrMidiInGetSysExLoss(&lost, &cut), TESSARINEERR_NO_ERROR);
    EXPECT_EQ(lost, 0u) << "a new context starts from 0";
    // Both out pointers may be null.
    EXPECT_EQ(tsrMidiInGetSysExLoss(nullptr, nullptr), TESSARINEERR_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Cases, TessarineSysExLoss,
                         ::testing::Values(LossPath{"delivered_whole",
                                                    [](CTessarineVirtualInPort& in, RecordingTarget& target) {
                                                        // One message is handed out and one queued, and both
                                                        // are delivered after a give-back: 0 lost.
                                                        HandOutAndQueue(in, target, 1);
                                                        ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
                                                        PostedMessage posted;
                                                        ASSERT_TRUE(target.Take(posted));
                                                    },
                                                    0},
                                           LossPath{"posting_off",
                                                    [](CTessarineVirtualInPort& in, RecordingTarget&) {
                                                        // Both messages arrive while posting is off: 2 lost.
                                                        tsrMidiInEnablePostMessage(0);
                                                        in.Send(SysEx(0x01));
                                                        in.Send(SysEx(0x02));
                                                        ASSERT_TRUE(in.WaitDelivered());
                                                    },
                                                    2},
                                           LossPath{"post_refused",
                                                    [](CTessarineVirtualInPort& in, RecordingTarget& target) {
                                                        target.SetAccepting(false);
                                                        in.Send(SysEx(0x01));
                                                        ASSERT_TRUE(in.WaitDelivered());
                                                    },
                                                    1},
                                           LossPath{"queued_post_refused_at_give_back",
                                                    [](CTessarineVirtualInPort& in, RecordingTarget& target) {
                                                        // The give-back tries both queued messages in turn
                                                        // and the target refuses each: 2 lost.
                                                        HandOutAndQueue(in, target, 2);
                                                        target.SetAccepting(false);
                                                        ASSERT_EQ(tsrMidiInPrepareHeader(), 0);
                                                    },
                                                    2},
                                           LossPath{"still_queued_at_close",
                                                    [](CTessarineVirtualInPort& in, RecordingTarget& target) {
                                                        // Closing drops the 3 messages still queued.
                                                        HandOutAndQueue(in, target, 3);
                                                        ASSERT_EQ(tsrMidiInClose(), 0);
                                                    },
                                                    3},
                                           LossPath{"still_queued_at_finalize",
                                                    [](CTessarineVirtualInPort& in, RecordingTarget& target) {
                                                        HandOutAndQueue(in, target, 2);
                                                        // Finalize drops the 2 queued messages, which are
                                                        // already counted before reinitializing, so
                                                        // stillQueued stays 0.
                                                        ASSERT_EQ(tsrFinalize(), 0);
                                                    },
                                                    2},
                                           LossPath{"queue_full",
                                                    [](CTessarineVirtualInPort& in, RecordingTarget& target) {
                                                        // QUEUE_LENGTH messages fit in the queue and 3 are
                                                        // dropped now; the queued ones are lost later, at
                                                        // finalize.
                                                        HandOutAndQueue(in, target,
                                                                        static_cast<int>(TESSARINE_SYSEX_QUEUE_LENGTH) +
                                                                            3);
                                                    },
                                                    3, TESSARINE_SYSEX_QUEUE_LENGTH}),
                         [](const auto& param) { return std::string(param.param.title); });

TEST_F(TessarineInput, closing_while_the_buffer_is_handed_out_keeps_it_readable)
{
    m_in.Send(SysEx(0x07));
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    m_in.Send(SysEx(0x08)); // waits in the queue, dropped by the close
    ASSERT_TRUE(m_in.WaitDelivered());

    // The close leaves the handed-out buffer readable.
    EXPECT_EQ(tsrMidiInClose(), 0);
    EXPECT_EQ(m_in.GetOpenCount(), 0);
    // The editor still handles the message posted before the close.
    EXPECT_EQ(HeaderBytes(posted.wParam), SysEx(0x07));

    // Reopened, a new buffer is handed out; the give-back of the old one leaves it alone.
    ASSERT_EQ(tsrMidiInOpen(0), 0);
    m_in.Send(SysEx(0x09));
    ASSERT_TRUE(m_target.Take(posted));
    // The first give-back after reopening counts against the old buffer. The new one stays handed
    // out, so 0x0A waits, and only the second call releases it.
    EXPECT_EQ(tsrMidiInPrepareHeader(), 0);
    EXPECT_EQ(HeaderBytes(posted.wParam), SysEx(0x09));
    m_in.Send(SysEx(0x0A));
    ASSERT_TRUE(m_in.WaitDelivered());
    EXPECT_EQ(m_target.Pending(), 0u) << "the new buffer is still handed out";
    EXPECT_EQ(tsrMidiInPrepareHeader(), 0);
    EXPECT_EQ(TakeSysEx(), SysEx(0x0A));
}

TEST_F(TessarineInput, finalize_while_the_buffer_is_handed_out_keeps_it_until_destroy)
{
    m_in.Send(SysEx(0x07));
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    // Finalize keeps the handed-out buffer readable, and a give-back afterwards still returns 0.
    EXPECT_EQ(tsrFinalize(), 0);
    EXPECT_EQ(HeaderBytes(posted.wParam), SysEx(0x07));
    EXPECT_EQ(tsrMidiInPrepareHeader(), 0);
}

TEST_F(TessarineInput, open_on_an_open_input_closes_it_first)
{
    CTessarineVirtualInPort second("Second In");
    // Opening input 1 closes input 0 first, so only the second port's note reaches the target.
    ASSERT_EQ(tsrMidiInOpen(1), 0);
    EXPECT_EQ(m_in.GetOpenCount(), 0);
    EXPECT_EQ(second.GetOpenCount(), 1);
    m_in.Send({0x90, 0x3C, 0x64});
    second.Send({0x90, 0x3D, 0x64});
    PostedMessage posted;
    ASSERT_TRUE(m_target.Take(posted));
    EXPECT_EQ(posted.wParam, 0x643D90u);
}

TEST_F(TessarineInput, close_and_prepare_on_a_closed_input)
{
    ASSERT_EQ(tsrMidiInClose(), 0);
    // Closing twice is not an error, but a give-back with no open input is.
    EXPECT_EQ(tsrMidiInClose(), 0);
    EXPECT_EQ(tsrMidiInPrepareHeader(), TESSARINEERR_MIDI_IN_PREPARE_HEADER);
}

struct InputFailure
{
    const char* title;
    void (*arrange)(CTessarineVirtualInPort&);
    // Expected open code; the close code is checked only when the open succeeds.
    std::int32_t openCode;
    std::int32_t closeCode;
};

void PrintTo(const InputFailure& f, std::ostream* os)
{
    *os << f.title;
}

class TessarineInputFailure : public TessarineInput, public ::testing::WithParamInterface<InputFailure>
{};

TEST_P(TessarineInputFailure, reports_its_code_and_a_later_close_cleans_up)
{
    const InputFailure& f = GetParam();
    // Starts from a closed input so that the fault applies to this open.
    ASSERT_EQ(tsrMidiInClose(), 0);
    f.arrange(m_in);
    EXPECT_EQ(tsrMidiInOpen(0), f.openCode);
    if (f.openCode == 0) {
        EXPECT_EQ(tsrMidiInClose(), f.closeCode);
    }
    // Calling FailStop and FailClose with 0 before the last close lets that close return 0 and
    // leave no opens, whatever the case left behind.
    Faults::FailStop(m_in, 0);
    Faults::FailClose(m_in, 0);
    EXPECT_EQ(tsrMidiInClose(), 0);
    EXPECT_EQ(m_in.GetOpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TessarineInputFailure,
    ::testing::Values(InputFailure{"refused_open", [](CTessarineVirtualInPort& p) { Faults::RefuseOpen(p); },
                                   TESSARINEERR_MIDI_IN_OPEN, 0},
                      InputFailure{"failed_start", [](CTessarineVirtualInPort& p) { Faults::FailStart(p); },
                                   TESSARINEERR_MIDI_IN_START, 0},
                      InputFailure{"failed_stop", [](CTessarineVirtualInPort& p) { Faults::FailStop(p); }, 0,
                                   TESSARINEERR_MIDI_IN_STOP},
                      InputFailure{"failed_close", [](CTessarineVirtualInPort& p) { Faults::FailClose(p); }, 0,
                                   TESSARINEERR_MIDI_IN_CLOSE}),
    [](const auto& param) { return std::string(param.param.title); });

TEST_F(TessarineInput, after_finalize_nothing_is_posted_until_initialize_names_the_target)
{
    // PreInitialize and a fresh open bring the input back without a target, so the note is
    // received but not posted.
    tsrFinalize();
    tsrPreInitialize();
    ASSERT_EQ(tsrMidiInOpen(0), 0);
    // The new objects know no target yet.
    m_in.Send({0x90, 0x3C, 0x64});
    ASSERT_TRUE(m_in.WaitDelivered());
    EXPECT_EQ(m_target.Pending(), 0u);
}

} // namespace
