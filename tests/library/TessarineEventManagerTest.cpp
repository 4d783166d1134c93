/*
 * Checks the event manager and its three event kinds: the default clock and the delta tick, the
 * packed tempo, control-change and SMF forms, and reading each track in time order through a play
 * position. It also covers counting and clearing, ownership of events that callers hand in, range
 * checks on track numbers, song info and beat-time stepping. The last tests play events through
 * the library's output, opened by a fixture, and read what the virtual port received.
 */
#include "CTessarineEventManager.h"
#include "CTessarineMidiEvent.h"
#include "CTessarineSysExEvent.h"
#include "CTessarineTempoEvent.h"
#include "TessarineTestSupport.h"
#include "TessarineVirtualPortFaults.h"

#include <algorithm>
#include <memory>
#include <vector>

using Faults = CTessarineVirtualPortFaults;

namespace {

using Bytes = std::vector<std::uint8_t>;
// Last valid track index, TRACK_NUM - 1, and the track GetSongInfo reports as the conductor.
constexpr std::int32_t kConductor = 2047;

// Renders an event's SMF bytes into a vector. GetSmfData hands back a buffer the caller frees with
// delete[], taken here by unique_ptr. A null pointer must come with length 0, which is how events
// with no SMF form show up.
Bytes SmfBytes(const CTessarineEvent& event)
{
    std::uint8_t* data = nullptr;
    // Starts at -1 so that a call which never writes the length fails the null/zero check below.
    std::int32_t length = -1;
    event.GetSmfData(nullptr, 0, &data, &length);
    std::unique_ptr<std::uint8_t[]> owned(data);
    EXPECT_EQ(data == nullptr, length == 0);
    return data ? Bytes(data, data + length) : Bytes{};
}

TEST(TessarineEventManager, new_manager_has_the_default_clock_and_no_events)
{
    const CTessarineEventManager manager;
    EXPECT_EQ(manager.GetTimeBase(), 480u);
    EXPECT_EQ(manager.GetTempo(), 120u);
    // The delta tick is ticks per millisecond, time base times tempo over 60000: 480 * 120 / 60000
    // = 0.96.
    EXPECT_DOUBLE_EQ(manager.GetDeltaTick(), 0.96);
    EXPECT_EQ(manager.GetTrackNum(), 2048);
    // Track -1 is accepted by GetLastEventTime and reads 0 while there are no events.
    EXPECT_EQ(manager.GetLastEventTime(-1), 0u);
    EXPECT_DOUBLE_EQ(manager.GetCurrentTick(), 0.0);
    EXPECT_EQ(manager.IsSMFOut(), 0);
    EXPECT_EQ(CTessarineEventManager::DEF_TEMPO, 120);
    EXPECT_EQ(CTessarineEventManager::DEF_TIME_BASE, 480);
    EXPECT_EQ(CTessarineEventManager::DELTA_TIME_FOR_BEAT_TIME, 192);
    EXPECT_EQ(CTessarineEventManager::TRACK_NUM, 2048);
}

TEST(TessarineEventManager, time_base_recomputes_the_delta_tick_and_tempo_does_not)
{
    CTessarineEventManager manager;
    manager.SetTimeBase(96);
    // 96 * 120 / 60000 = 0.192. SetTempo alone leaves the delta tick as it was; only CalcDeltaTick
    // applies the new tempo: 96 * 60 / 60000 = 0.096.
    EXPECT_DOUBLE_EQ(manager.GetDeltaTick(), 0.192);
    manager.SetTempo(60);
    EXPECT_DOUBLE_EQ(manager.GetDeltaTick(), 0.192);
    manager.CalcDeltaTick();
    EXPECT_DOUBLE_EQ(manager.GetDeltaTick(), 0.096);
}

TEST(TessarineEventManager, tempo_event_stores_three_quarters_of_at_least_8)
{
    // The stored tempo is max(given, 8) * 3 / 4, rounded to nearest: 4 and 0 become 8 and then 6,
    // 121 gives 90.75 -> 91, and 122 gives 91.5 -> 92.
    const struct
    {
        std::uint32_t given;
        std::uint32_t stored;
    } cases[] = {{120, 90}, {4, 6}, {0, 6}, {8, 6}, {121, 91}, {122, 92}, {60, 45}};
    for (const auto& c : cases) {
        CTessarineEventManager manager;
        manager.SetTempoEvent(kConductor, 0, c.given, 0);
        std::uint32_t message = 0;
        ASSERT_EQ(manager.GetNextMidiEvent(&message, kConductor, 0), 1);
        // The event reads back as a packed message: 0xFF in the low byte, 0x51 above it, and the
        // stored tempo from bit 16.
        EXPECT_EQ(message, (c.stored << 16) | 0x51FF) << "tempo " << c.given;
    }
}

TEST(TessarineEventManager, tempo_event_recomputes_the_delta_tick_from_the_managers_tempo)
{
    CTessarineEventManager manager;
    manager.SetTempo(60);
    manager.SetTempoEvent(kConductor, 0, 240, 0);
    // The manager's tempo (60), not the event's, feeds the delta tick: 480 * 60 / 60000 = 0.48.
    // The manager's tempo stays 60.
    EXPECT_DOUBLE_EQ(manager.GetDeltaTick(), 0.48);
    EXPECT_EQ(manager.GetTempo(), 60u);
}

TEST(TessarineEventManager, control_change_message_clamps_the_value_and_puts_high_channels_in_the_top_byte)
{
    // Status 0xB0 plus the channel's low nibble, the controller in byte 1, and the value clamped
    // to 0..127 in byte 2. Channel 17 gives low nibble 1 and 17 / 16 = 1 in the top byte;
    // controller 0x87 keeps only its low 7 bits, 0x07.
    EXPECT_EQ(CTessarineEventManager::MakeMidiCCMsg(0, 7, 200), 0x007F07B0u);
    EXPECT_EQ(CTessarineEventManager::MakeMidiCCMsg(17, 64, -5), 0x010040B1u);
    EXPECT_EQ(CTessarineEventManager::MakeMidiCCMsg(15, 0x87, 64), 0x004007BFu);
}

TEST(TessarineEvents, smf_bytes_of_each_kind)
{
    // A tempo meta event FF 51 03 carries microseconds per quarter note: 60000000 / 90 = 666666 =
    // 0x0A2C2A.
    EXPECT_EQ(SmfBytes(CTessarineTempoEvent(90)), (Bytes{0xFF, 0x51, 0x03, 0x0A, 0x2C, 0x2A}));
    // Too slow for three bytes: the slowest the file form holds.
    EXPECT_EQ(SmfBytes(CTessarineTempoEvent(0)), (Bytes{0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF}));
    // Short messages drop the channel nibble (0x92 becomes 0x90) and carry two or one data bytes
    // depending on status. Program changes (0xC0), control changes (0xB0) and a zero message have
    // no SMF form.
    EXPECT_EQ(SmfBytes(CTessarineMidiEvent(0x643C92)), (Bytes{0x90, 0x3C, 0x64}));
    EXPECT_EQ(SmfBytes(CTessarineMidiEvent(0x0040E3)), (Bytes{0xE0, 0x40, 0x00}));
    EXPECT_EQ(SmfBytes(CTessarineMidiEvent(0x0033D3)), (Bytes{0xD0, 0x33}));
    EXPECT_EQ(SmfBytes(CTessarineMidiEvent(0x0005C0)), Bytes{});
    EXPECT_EQ(SmfBytes(CTessarineMidiEvent(0x7F07B0)), Bytes{});
    EXPECT_EQ(SmfBytes(CTessarineMidiEvent(0)), Bytes{});
    const Bytes sysex{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    // SysEx is written as F0, then a variable-length count of the bytes after F0 (5 here), then
    // those bytes.
    EXPECT_EQ(SmfBytes(CTessarineSysExEvent(sysex.data(), 6)), (Bytes{0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    Bytes bulk(201, 0x11);
    bulk.front() = 0xF0;
    const Bytes rendered = SmfBytes(CTessarineSysExEvent(bulk.data(), 201));
    ASSERT_EQ(rendered.size(), 203u);
    // 200 bytes follow F0, and that count is written as variable length 0x81 0x48 (1 * 128 + 72),
    // so 1 + 2 + 200 = 203 bytes.
    EXPECT_EQ((Bytes{rendered[0], rendered[1], rendered[2], rendered[3]}), (Bytes{0xF0, 0x81, 0x48, 0x11}));
}

TEST(TessarineEventManager, next_event_waits_for_its_time_and_advances_the_position)
{
    CTessarineEventManager manager;
    CTessarineEvent* event = nullptr;
    // An empty track has nothing due at any time.
    EXPECT_EQ(manager.GetNextEvent(&event, 3, 1000), 0);

    manager.SetMidiEvent(3, 10, 0x643C90, 0);
    manager.SetMidiEvent(3, 20, 0x003C80, 0);
    // The event at 10 is not due at 9, and a miss leaves the play position at 0.
    EXPECT_EQ(manager.GetNextEvent(&event, 3, 9), 0);
    EXPECT_EQ(manager.GetPlayPosition(3), 0u);
    ASSERT_EQ(manager.GetNextEvent(&event, 3, 10), 1);
    EXPECT_EQ(event->GetTime(), 10u);
    EXPECT_EQ(event->GetType(), CTessarineEvent::TYPE_MIDI);
    std::uint32_t message = 0;
    // Each hit advances the position, so this call returns the second event and the next call
    // finds none.
    ASSERT_EQ(manager.GetNextMidiEvent(&message, 3, 100), 1);
    EXPECT_EQ(message, 0x003C80u);
    EXPECT_EQ(manager.GetNextMidiEvent(&message, 3, 100), 0);

    // Rewinding lets the first event be read again, this time in SMF form; the returned buffer is
    // the caller's to delete[].
    manager.SetPlayPosition(3, 0);
    std::uint8_t* data = nullptr;
    std::int32_t length = 0;
    ASSERT_EQ(manager.GetNextSmfEvent(&data, &length, 3, 10), 1);
    std::unique_ptr<std::uint8_t[]> owned(data);
    EXPECT_EQ(Bytes(data, data + length), (Bytes{0x90, 0x3C, 0x64}));
}

TEST(TessarineEventManager, counts_and_last_times_follow_appends_removals_and_clears)
{
    CTessarineEventManager manager;
    manager.SetMidiEvent(0, 50, 0x643C90, 0);
    manager.SetMidiEvent(0, 30, 0x643C90, 0); // out of order: the last time stays the latest
    const Bytes sysex{0xF0, 0x01, 0xF7};
    manager.SetSysExEvent(kConductor, 70, sysex.data(), 3, 0);
    manager.SetNewEvent(5, 40, new CTessarineTempoEvent(90), 0);
    EXPECT_EQ(manager.GetEventNum(0), 2);
    EXPECT_EQ(manager.GetLastEventTime(0), 50u);
    EXPECT_EQ(manager.GetLastEventTime(5), 40u);
    // Track -1 reads 70, the latest time set on any track so far.
    EXPECT_EQ(manager.GetLastEventTime(-1), 70u);

    // Removal is by index in append order, so index 1 is the event at 30, and removing it leaves
    // 50 as track 0's last time. An index past the end is ignored.
    manager.RemoveEvent(0, 1);
    manager.RemoveEvent(0, 7); // no such event
    EXPECT_EQ(manager.GetEventNum(0), 1);
    EXPECT_EQ(manager.GetLastEventTime(0), 50u);

    manager.ClearEvents(5);
    EXPECT_EQ(manager.GetEventNum(5), 0);
    EXPECT_EQ(manager.GetLastEventTime(5), 0u);
    // Clearing track 5 brings the track -1 figure back to 0 even though track 0 and the conductor
    // still hold events, while track 0 keeps its own 50.
    EXPECT_EQ(manager.GetLastEventTime(-1), 0u);
    EXPECT_EQ(manager.GetLastEventTime(0), 50u);

    // ClearAllTracks drops events only; the current tick survives it.
    manager.SetCurrentTick(12.5);
    manager.ClearAllTracks();
    EXPECT_EQ(manager.GetEventNum(0), 0);
    EXPECT_EQ(manager.GetEventNum(kConductor), 0);
    EXPECT_DOUBLE_EQ(manager.GetCurrentTick(), 12.5);
}

// A caller's event that counts how often it is destroyed.
class CountedEvent : public CTessarineEvent
{
public:
    // Holds a reference to the caller's counter, so the count outlives the event and can be read
    // after the manager is gone.
    explicit CountedEvent(int& destroyed) : CTessarineEvent(TYPE_MIDI), m_destroyed(destroyed) {}
    ~CountedEvent() override { ++m_destroyed; }
    // Play does nothing; these events only need to exist and be deleted.
    void Play(CTessarineEventManager*, std::int32_t) override {}

private:
    int& m_destroyed;
};

// The manager's own events share one storage; a caller's event is its own heap object. However an
// event leaves (removed, its track cleared, all cleared, the manager destroyed), the caller's is
// deleted exactly once and the manager's others still read as they were written.
TEST(TessarineEventManager, callers_events_are_deleted_once_whichever_way_they_leave)
{
    // Each pass removes the two caller events a different way. The count is read both while the
    // manager lives and after it ends, which catches a missed delete or a second one.
    enum class Leave { Remove, ClearTrack, ClearAll, Destroy };
    for (const Leave leave : {Leave::Remove, Leave::ClearTrack, Leave::ClearAll, Leave::Destroy}) {
        SCOPED_TRACE(static_cast<int>(leave));
        int destroyed = 0;
        const Bytes sysex{0xF0, 0x7E, 0x01, 0xF7};
        {
            CTessarineEventManager manager;
            for (std::uint32_t i = 0; i < 3000; ++i) // more than one block of storage
                manager.SetMidiEvent(1, i, 0x403C90 + (i % 16), 0);
            manager.SetNewEvent(3, 10, new CountedEvent(destroyed), 0);
            manager.SetSysExEvent(3, 20, sysex.data(), 4, 0);
            manager.SetNewEvent(3, 30, new CountedEvent(destroyed), 0);
            switch (leave) {
            case Leave::Remove:
                // Index 2 goes first so that index 0 still names the first caller event.
                // Afterwards the SysEx sits alone at index 0 and must still render its bytes.
                manager.RemoveEvent(3, 2);
                manager.RemoveEvent(3, 0);
                EXPECT_EQ(destroyed, 2);
                ASSERT_EQ(manager.GetEventNum(3), 1);
                EXPECT_EQ(SmfBytes(*manager.GetEventAt(3, 0)), (Bytes{0xF0, 0x03, 0x7E, 0x01, 0xF7}));
                break;
            case Leave::ClearTrack:
                manager.ClearEvents(3);
                EXPECT_EQ(destroyed, 2);
                break;
            case Leave::ClearAll:
                manager.ClearAllTracks();
                EXPECT_EQ(destroyed, 2);
                EXPECT_EQ(manager.GetEventNum(1), 0);
                break;
            case Leave::Destroy:
                break;
            }
            // Track 1 spans more than one storage block and must read unchanged after track 3 is
            // emptied: times 0, 1999 and 2999, each with its own message.
            if (leave != Leave::ClearAll) {
                ASSERT_EQ(manager.GetEventNum(1), 3000);
                for (std::uint32_t i : {0u, 1999u, 2999u}) {
                    EXPECT_EQ(manager.GetEventAt(1, i)->GetTime(), i);
                    EXPECT_EQ(manager.GetEventAt(1, i)->GetMidiMsg(1), 0x403C90 + (i % 16));
                }
            }
        }
        // After the manager's scope ends the count is still 2, whichever way the events left.
        EXPECT_EQ(destroyed, 2);
    }
}

// Clearing every track gives the storage back; a manager filled again after that works as new.
TEST(TessarineEventManager, refilled_after_clearing_reads_the_new_events)
{
    CTessarineEventManager manager;
    const Bytes sysex{0xF0, 0x10, 0xF7};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (std::uint32_t i = 0; i < 1000; ++i) {
            manager.SetMidiEvent(0, i, 0x7F3090 + static_cast<std::uint32_t>(round), 0);
            manager.SetSysExEvent(kConductor, i, sysex.data(), 3, 0);
        }
        // Lands at index 1000 of the conductor, after the thousand SysEx events; 120 is stored as
        // 90.
        manager.SetTempoEvent(kConductor, 5000, 120, 0);
        EXPECT_EQ(manager.GetEventAt(0, 999)->GetMidiMsg(0), 0x7F3090u + static_cast<std::uint32_t>(round));
        EXPECT_EQ(SmfBytes(*manager.GetEventAt(kConductor, 500)), (Bytes{0xF0, 0x02, 0x10, 0xF7}));
        EXPECT_EQ(manager.GetEventAt(kConductor, 1000)->GetMidiMsg(0), (90u << 16) | 0x51FF);
        if (round == 0) {
            // One track at a time: the storage goes when the last one is empty.
            manager.ClearEvents(0);
            // Conductor events still read after track 0 is cleared, because the storage is kept
            // while any track holds events.
            EXPECT_EQ(manager.GetEventAt(kConductor, 999)->GetTime(), 999u);
            manager.ClearEvents(kConductor);
        } else {
            // Later rounds clear in one call, and each round must read its own round number back
            // from the messages.
            manager.ClearAllTracks();
        }
        EXPECT_EQ(manager.GetEventNum(0) + manager.GetEventNum(kConductor), 0);
    }
}

TEST(TessarineEventManager, tracks_out_of_range_are_ignored)
{
    CTessarineEventManager manager;
    // Valid tracks are 0 to 2047. Setting on -1 is refused even though GetLastEventTime accepts
    // -1.
    for (const std::int32_t track : {-2, -1, 2048, 100000}) {
        manager.SetMidiEvent(track, 10, 0x643C90, 0);
        manager.SetTempoEvent(track, 10, 120, 0);
        manager.SetNewEvent(track, 10, new CTessarineMidiEvent(0x643C90), 0); // destroyed, not leaked
        manager.RemoveEvent(track, 0);
        manager.ClearEvents(track);
        CTessarineEvent* event = nullptr;
        EXPECT_EQ(manager.GetNextEvent(&event, track, 100), 0);
        EXPECT_EQ(manager.GetEventNum(track), 0);
    }
    // Nothing done by the refused calls shows in the track -1 figure.
    EXPECT_EQ(manager.GetLastEventTime(-1), 0u);
}

TEST(TessarineEventManager, song_info_names_the_conductor_and_clears_its_area)
{
    const CTessarineEventManager manager;
    // The fields are prefilled so written and untouched values can be told apart: the reserved
    // values must survive and every info byte must become 0.
    tagTESSARINESONGINFO info;
    info.dwReserved1 = 11;
    info.dwReserved2 = 22;
    info.dwConductorTrack = 0;
    std::fill(std::begin(info.info), std::end(info.info), std::uint8_t{0xAA});
    manager.GetSongInfo(&info);
    EXPECT_EQ(info.dwReserved1, 11);
    EXPECT_EQ(info.dwReserved2, 22);
    EXPECT_EQ(info.dwConductorTrack, 2047);
    EXPECT_TRUE(std::all_of(std::begin(info.info), std::end(info.info), [](std::uint8_t b) { return b == 0; }));
}

TEST(TessarineEventManager, beat_time_steps_192_ms_until_the_conductor_ends_and_stops_on_a_still_clock)
{
    CTessarineEventManager manager;
    // Tempo 240 is stored as 180, but the delta tick stays 0.96, derived from the manager's own
    // tempo of 120 and time base of 480.
    manager.SetTempoEvent(kConductor, 0, 240, 0);
    manager.SetMidiEvent(kConductor, 1000, 0x643C90, 0);
    // 0.96 ticks per ms: 184.32 ticks a step, the sixth reaches 1000.
    EXPECT_EQ(manager.CalcBeatEventPlayTime(0.0, 100), 6u * 192u);
    // Reaching 1000 plays both conductor events, so the tempo event has set the manager's tempo
    // and the position has moved past both.
    EXPECT_EQ(manager.GetTempo(), 180u); // the tempo event was played
    EXPECT_EQ(manager.GetPlayPosition(kConductor), 2u);

    CTessarineEventManager still;
    // A time base of 0 makes the delta tick 0, so the clock never advances; GetSongLength returns
    // 0 instead of stepping on.
    still.SetTimeBase(0);
    still.SetMidiEvent(kConductor, 10, 0x643C90, 0);
    EXPECT_EQ(still.GetSongLength(), 0u);
}

// Events played through the library's output.
class TessarineEventPlay : public TessarineFixture
{
protected:
    // Opens output 0 after the base fixture's setup; the tests then read what m_port received.
    void SetUp() override
    {
        TessarineFixture::SetUp();
        ASSERT_EQ(tsrMidiOutOpen(0), 0);
    }

    CTessarineVirtualOutPort m_port{"Events Out"};
    CTessarineEventManager m_manager;
};

TEST_F(TessarineEventPlay, midi_events_sound_on_channel_1_and_changes_of_control_or_program_stay_silent)
{
    // Only the note-on plays: 0x92 goes out as 0x90 and the top byte 0xAB is dropped. The program
    // change, the control change, 0x0F and 0 send nothing.
    for (const std::uint32_t message : {0xAB643C92u, 0x0005C0u, 0x7F07B3u, 0x0000000Fu, 0u})
        CTessarineMidiEvent(message).Play(&m_manager, 0);
    const Bytes sysex{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    CTessarineSysExEvent(sysex.data(), 6).Play(&m_manager, kConductor);
    // Playing a tempo event sets the manager's tempo to the stored value but leaves the delta tick
    // at 0.96.
    CTessarineTempoEvent(45).Play(&m_manager, kConductor);

    EXPECT_EQ(m_port.GetReceived(), (std::vector<Bytes>{{0x90, 0x3C, 0x64}, sysex}));
    EXPECT_EQ(m_manager.GetTempo(), 45u);
    EXPECT_DOUBLE_EQ(m_manager.GetDeltaTick(), 0.96);
}

TEST_F(TessarineEventPlay, a_failed_send_is_thrown_to_the_player)
{
    // A send failure reaches Play's caller as a CTessarineException, not as a return code.
    Faults::FailSends(m_port);
    CTessarineMidiEvent event(0x643C90);
    EXPECT_THROW(event.Play(&m_manager, 0), CTessarineException);
}

TEST_F(TessarineEventPlay, managers_that_outlive_the_library_send_nothing)
{
    // Once the library is destroyed, the manager's device and sequencer read null and Play sends
    // nothing.
    tsrDestroy();
    EXPECT_EQ(m_manager.GetMidiOutDev(), nullptr);
    EXPECT_EQ(m_manager.GetSequencer(), nullptr);
    CTessarineMidiEvent(0x643C90).Play(&m_manager, 0);
    EXPECT_TRUE(m_port.GetReceived().empty());
}

} // namespace
