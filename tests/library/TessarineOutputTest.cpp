/*
 * Exercises the output side on a single virtual out port, which is output id 0. Faults makes the
 * port refuse opens, closes or sends a set number of times, and m_wait's list of pauses shows how
 * the library retries and paces. Open and close are tried 20 times with a 500 ms pause after each
 * failure, short sends 3 times with 1 ms pauses, and each long message is followed by a pause of
 * one millisecond per byte. The remaining tests cover bad arguments, unplugging, reopening on
 * another id and calls made with no context.
 */
#include "TessarineTestSupport.h"
#include "TessarineVirtualPortFaults.h"

#include <numeric>
#include <vector>

using Faults = CTessarineVirtualPortFaults;

namespace {

using Bytes = std::vector<std::uint8_t>;

class TessarineOutput : public TessarineFixture
{
protected:
    CTessarineVirtualOutPort m_port{"QJX1 Out"};
};

TEST_F(TessarineOutput, open_that_keeps_failing_gives_11_after_20_attempts_500_ms_apart)
{
    Faults::RefuseOpen(m_port);
    EXPECT_EQ(tsrMidiOutOpen(0), TESSARINEERR_MIDI_OUT_OPEN);
    // Each of the 20 refused attempts, the last included, is followed by a 500 ms pause.
    EXPECT_EQ(m_wait.Waits(), std::vector<std::uint32_t>(20, 500));

    // Nothing is open, so sends are skipped without an error.
    const Bytes sysex{0xF0, 0x7E, 0xF7};
    EXPECT_EQ(tsrMidiOutLongMsg(sysex.data(), 3), 0);
    EXPECT_EQ(tsrMidiOutShortMsg(0x643C90, 0), 0);
    EXPECT_TRUE(m_port.GetReceived().empty());
}

// Refusals before the port gives in: the 20th attempt is the last, and each failed one is
// followed by a pause of 500 ms.
struct Refusals
{
    // Refused attempts injected before the port gives in.
    int times;
    // What open should return: 0 while the 20th attempt is left to succeed.
    std::int32_t openCode;
    std::int32_t closeCode;
};

class TessarineOutputRetries : public TessarineOutput, public ::testing::WithParamInterface<Refusals>
{};

TEST_P(TessarineOutputRetries, open_and_close_pause_after_each_failure_and_give_up_after_the_20th)
{
    const Refusals r = GetParam();
    Faults::RefuseOpen(m_port, r.times);
    EXPECT_EQ(tsrMidiOutOpen(0), r.openCode);
    EXPECT_EQ(m_wait.Waits(), std::vector<std::uint32_t>(static_cast<std::size_t>(r.times), 500));
    EXPECT_EQ(m_port.GetOpenCount(), r.openCode == 0 ? 1 : 0);

    Faults::RefuseOpen(m_port, 0);
    ASSERT_EQ(tsrMidiOutOpen(0), 0);
    m_wait.Clear();
    // Close is retried in the same way, and when every attempt fails the port stays open.
    Faults::FailClose(m_port, r.times);
    EXPECT_EQ(tsrMidiOutClose(), r.closeCode);
    EXPECT_EQ(m_wait.Waits(), std::vector<std::uint32_t>(static_cast<std::size_t>(r.times), 500));
    EXPECT_EQ(m_port.GetOpenCount(), r.closeCode == 0 ? 0 : 1);
}

// 19 refusals leave the 20th attempt to succeed; 20 use up every attempt.
INSTANTIATE_TEST_SUITE_P(Cases, TessarineOutputRetries,
                         ::testing::Values(Refusals{3, 0, 0}, Refusals{19, 0, 0},
                                           Refusals{20, TESSARINEERR_MIDI_OUT_OPEN, TESSARINEERR_MIDI_OUT_CLOSE}));

TEST_F(TessarineOutput, open_of_an_id_without_port_gives_11)
{
    EXPECT_EQ(tsrMidiOutOpen(5), TESSARINEERR_MIDI_OUT_OPEN);
    EXPECT_EQ(tsrMidiOutOpen(-1), TESSARINEERR_MIDI_OUT_OPEN);
}

TEST_F(TessarineOutput, long_message_reaches_the_peer_byte_exact_then_paces_one_ms_per_byte)
{
    ASSERT_EQ(tsrMidiOutOpen(0), 0);
    Bytes bulk(300);
    std::iota(bulk.begin(), bulk.end(), 0);
    // Keeps each data byte below 0x80, wrapping the count (byte 200 becomes 72), so that only the
    // first and last bytes, set next to F0 and F7, are status bytes.
    for (auto& b : bulk)
        b &= 0x7F;
    bulk.front() = 0xF0;
    bulk.back() = 0xF7;
    const Bytes point{0xF0, 0x40, 0x7F, 0x10, 0x06, 0x01, 0x38, 0x10, 0x20, 0x00, 0x00, 0xF7};
    // Drops the pauses from the open, so that only pacing is counted.
    m_wait.Clear();

    EXPECT_EQ(tsrMidiOutLongMsg(bulk.data(), static_cast<std::uint32_t>(bulk.size())), 0);
    EXPECT_EQ(tsrMidiOutLongMsg(point.data(), static_cast<std::uint32_t>(point.size())), 0);

    EXPECT_EQ(m_port.GetReceived(), (std::vector<Bytes>{bulk, point}));
    // One millisecond per byte after each message: 300 for the 300-byte bulk, then 12 for the
    // 12-byte message.
    EXPECT_EQ(m_wait.Waits(), (std::vector<std::uint32_t>{300, 12}));
}

TEST_F(TessarineOutput, short_message_is_sent_without_its_top_byte_unless_held)
{
    ASSERT_EQ(tsrMidiOutOpen(0), 0);
    // The top byte AB is dropped; program change C5 goes out as two bytes, C5 00; the held
    // message, with 1 as its second argument, is not sent at all.
    EXPECT_EQ(tsrMidiOutShortMsg(0xAB643C90, 0), 0);
    EXPECT_EQ(tsrMidiOutShortMsg(0x0000C5, 0), 0);
    EXPECT_EQ(tsrMidiOutShortMsg(0x643C90, 1), 0);
    EXPECT_EQ(m_port.GetReceived(), (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0xC5, 0x00}}));
}

TEST_F(TessarineOutput, short_message_retries_three_times_1_ms_apart)
{
    ASSERT_EQ(tsrMidiOutOpen(0), 0);
    m_wait.Clear();
    Faults::FailSends(m_port, 2);
    // Two failures then a success deliver one message after two 1 ms pauses; three failures then
    // use up every attempt and add three more pauses, five in all.
    EXPECT_EQ(tsrMidiOutShortMsg(0x643C90, 0), 0);
    EXPECT_EQ(m_port.GetReceived().size(), 1u);

    Faults::FailSends(m_port, 3);
    EXPECT_EQ(tsrMidiOutShortMsg(0x643C90, 0), TESSARINEERR_MIDI_OUT_SHORTMSG);
    EXPECT_EQ(m_wait.Waits(), std::vector<std::uint32_t>(2 + 3, 1));
    EXPECT_EQ(m_port.GetReceived().size(), 1u);
}

TEST_F(TessarineOutput, failed_long_message_gives_14_and_does_not_pace)
{
    ASSERT_EQ(tsrMidiOutOpen(0), 0);
    m_wait.Clear();
    const Bytes sysex{0xF0, 0x01, 0xF7};
    Faults::FailSends(m_port, 1);
    EXPECT_EQ(tsrMidiOutLongMsg(sysex.data(), 3), TESSARINEERR_MIDI_OUT_LONGMSG);
    // A null buffer or a zero length fails like a refused send, and no failure is followed by
    // pacing.
    EXPECT_EQ(tsrMidiOutLongMsg(nullptr, 3), TESSARINEERR_MIDI_OUT_LONGMSG);
    EXPECT_EQ(tsrMidiOutLongMsg(sysex.data(), 0), TESSARINEERR_MIDI_OUT_LONGMSG);
    EXPECT_TRUE(m_wait.Waits().empty());
    // The output stays usable.
    EXPECT_EQ(tsrMidiOutLongMsg(sysex.data(), 3), 0);
    EXPECT_EQ(m_port.GetReceived(), (std::vector<Bytes>{sysex}));
}

TEST_F(TessarineOutput, unplugged_port_fails_sends_while_it_stays_open)
{
    ASSERT_EQ(tsrMidiOutOpen(0), 0);
    // Unplugged, the port stays open on the library's side: sends fail with their codes, but close
    // succeeds.
    m_port.Unplug();
    const Bytes sysex{0xF0, 0x01, 0xF7};
    EXPECT_EQ(tsrMidiOutLongMsg(sysex.data(), 3), TESSARINEERR_MIDI_OUT_LONGMSG);
    EXPECT_EQ(tsrMidiOutShortMsg(0x643C90, 0), TESSARINEERR_MIDI_OUT_SHORTMSG);
    EXPECT_EQ(tsrMidiOutClose(), 0);
    EXPECT_EQ(m_port.GetOpenCount(), 0);
}

TEST_F(TessarineOutput, close_retries_and_gives_12_keeping_the_device)
{
    ASSERT_EQ(tsrMidiOutOpen(0), 0);
    m_wait.Clear();
    Faults::FailClose(m_port);
    EXPECT_EQ(tsrMidiOutClose(), TESSARINEERR_MIDI_OUT_CLOSE);
    EXPECT_EQ(m_wait.Waits(), std::vector<std::uint32_t>(20, 500));
    // Close gave up, so the device is kept and the port still counts one open.
    EXPECT_EQ(m_port.GetOpenCount(), 1);
    // Sends stop at once: the open flag is cleared before the close is tried.
    EXPECT_EQ(tsrMidiOutShortMsg(0x643C90, 0), 0);
    EXPECT_TRUE(m_port.GetReceived().empty());

    Faults::FailClose(m_port, 0);
    EXPECT_EQ(tsrMidiOutClose(), 0);
    EXPECT_EQ(m_port.GetOpenCount(), 0);
}

TEST_F(TessarineOutput, reopening_replaces_the_device_on_the_new_port)
{
    CTessarineVirtualOutPort second("Second Out");
    ASSERT_EQ(tsrMidiOutOpen(0), 0);
    // Opening another id replaces the output: the first port is closed and later sends reach only
    // the second.
    ASSERT_EQ(tsrMidiOutOpen(1), 0);
    EXPECT_EQ(m_port.GetOpenCount(), 0);
    EXPECT_EQ(second.GetOpenCount(), 1);
    EXPECT_EQ(tsrMidiOutShortMsg(0x643C90, 0), 0);
    EXPECT_TRUE(m_port.GetReceived().empty());
    EXPECT_EQ(second.GetReceived().size(), 1u);
}

TEST_F(TessarineOutput, sends_without_a_context_are_skipped)
{
    // Without a context, sends and close are skipped with 0, while open reports its error.
    tsrDestroy();
    const Bytes sysex{0xF0, 0x01, 0xF7};
    EXPECT_EQ(tsrMidiOutLongMsg(sysex.data(), 3), 0);
    EXPECT_EQ(tsrMidiOutShortMsg(0x643C90, 0), 0);
    EXPECT_EQ(tsrMidiOutClose(), 0);
    EXPECT_EQ(tsrMidiOutOpen(0), TESSARINEERR_MIDI_OUT_OPEN);
}

} // namespace
