/*
 * Tests the SMF loader through the fixture's Load and Open helpers. Each test builds a file in
 * memory with SmfBuilder and loads it into the fixture's event manager. It then compares every
 * manager track, read back with TrackOf as time, packed message and SysEx bytes, and the messages
 * the loader reported. Notes go to a track chosen by channel in format 0 and by file track
 * otherwise, while tempo and SysEx collect on the conductor track. Damaged and hostile input,
 * track limits, storage reuse and the ways of opening a file are covered too.
 */
#include "CTessarineEventManager.h"
#include "CTessarineSysExEvent.h"
#include "CTessarineTempoEvent.h"
#include "SmfBuilder.h"
#include "SmfLoaderFixture.h"
#include "Tessarine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using S = SmfBuilder;
// The manager's conductor track: tempo and SysEx from every file track land here, and so do the
// events of the file's own track 2047.
constexpr std::int32_t kConductor = 2047;

TEST_F(TessarineSmfLoader, format_0_puts_notes_on_their_channels_track_and_tempo_and_sysex_on_the_conductor)
{
    // Deltas 10, 5 and 5 put the note at 10, the running-status note at 15 and the program change
    // at 20. The SysEx's length byte 5 is dropped, and F0 is put before its five data bytes.
    const Bytes file =
        S(0, 96)
            .Track(S::Concat({S::Event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}), // 500000 us
                              S::Event(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), S::Event(10, {0x92, 0x3C, 0x64}),
                              S::Event(5, {0x3E, 0x50}), S::Event(5, {0xC5, 0x07}), S::EndOfTrack()}))
            .Build();
    ASSERT_EQ(Load(file), 1);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_manager.GetTimeBase(), 96u);
    // 96 ticks per quarter at 500000 us a quarter gives 96 / 500 = 0.192 ticks per ms.
    EXPECT_DOUBLE_EQ(m_manager.GetDeltaTick(), 0.192);
    // Messages pack the status in the low byte and the data bytes above it: 0x643C92 is 0x92, key
    // 0x3C, velocity 0x64, placed on track 2 by its channel.
    EXPECT_EQ(TrackOf(m_manager, 2), (std::vector<Stored>{{10, 0x643C92, {}}, {15, 0x503E92, {}}}));
    EXPECT_EQ(TrackOf(m_manager, 5), (std::vector<Stored>{{20, 0x07C5, {}}}));
    EXPECT_EQ(TrackOf(m_manager, kConductor),
              (std::vector<Stored>{{0, TempoMessage(90), {}}, {0, 0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}}));
    // Here the result is 20, the program change's time, which is the latest event in the file.
    EXPECT_EQ(m_manager.GetLastEventTime(-1), 20u);
}

TEST_F(TessarineSmfLoader, header_longer_than_6_is_skipped)
{
    // A declared header length of 8 makes the loader skip the 2 bytes past the usual 6 and still
    // find the track.
    ASSERT_EQ(Load(S(0, 480, 8).Track(S::Concat({S::Event(7, {0x90, 0x3C, 0x64}), S::EndOfTrack()})).Build()), 1);
    EXPECT_EQ(TrackOf(m_manager, 0), (std::vector<Stored>{{7, 0x643C90, {}}}));
}

TEST_F(TessarineSmfLoader, multi_track_file_fills_the_conductor_track_by_track_and_keeps_running_status_across)
{
    // The second track's first byte is data, so it takes status 0x90 from the first track's note.
    // The conductor is filled track by track with absolute times: track 0's tempo at 500 comes
    // before track 1's SysEx, whose deltas 0, 100 and 100 give times 0, 100 and 200.
    const Bytes file =
        S(1, 480)
            .Track(S::Concat({S::Event(500, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}), S::Event(0, {0x90, 0x3C, 0x64}),
                              S::EndOfTrack()}))
            // starts with a data byte: the status of the previous track goes on
            .Track(S::Concat({S::Event(0, {0x3E, 0x64}), S::Event(0, {0xF0, 0x02, 0x01, 0xF7}),
                              S::Event(100, {0xF0, 0x02, 0x02, 0xF7}), S::Event(100, {0xF0, 0x02, 0x03, 0xF7})}))
            .Build();
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(TrackOf(m_manager, 0), (std::vector<Stored>{{500, 0x643C90, {}}}));
    EXPECT_EQ(TrackOf(m_manager, 1), (std::vector<Stored>{{0, 0x643E90, {}}}));
    EXPECT_EQ(TrackOf(m_manager, kConductor), (std::vector<Stored>{{500, TempoMessage(90), {}},
                                                                   {0, 0, {0xF0, 0x01, 0xF7}},
                                                                   {100, 0, {0xF0, 0x02, 0xF7}},
                                                                   {200, 0, {0xF0, 0x03, 0xF7}}}));
}

TEST_F(TessarineSmfLoader, second_load_of_the_open_file_adds_nothing)
{
    ASSERT_EQ(Open(S(1, 480).Track(S::Concat({S::Event(0, {0x90, 0x3C, 0x64}), S::EndOfTrack()})).Build()), 1);
    EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 1);
    tsrSmfLoaderLoad(&m_manager);
    tsrSmfLoaderLoad(&m_manager);
    EXPECT_EQ(m_manager.GetEventNum(0), 1);

    // A second open fails and leaves the open file.
    const Bytes other = S(1, 480).Track(S::EndOfTrack()).Track(S::EndOfTrack()).Build();
    EXPECT_EQ(Open(other), 0);
    EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 1);
    tsrSmfLoaderClose();
    EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 0);
    tsrSmfLoaderLoad(&m_manager); // nothing open: nothing happens
    EXPECT_EQ(m_manager.GetEventNum(0), 1);
}

TEST_F(TessarineSmfLoader, bank_select_0_on_tracks_6_and_7_becomes_0x78_for_smf_out)
{
    S builder(1, 480);
    for (int t = 0; t < 8; ++t)
        builder.Track(S::Concat({S::Event(0, {0xB0, 0x00, 0x00}), S::Event(0, {0xB0, 0x00, 0x05})}));
    const Bytes file = builder.Build();
    // With SetIsSMFOut(1), a bank select MSB (controller 0) of value 0 on file tracks 6 and 7
    // becomes 0x78. Other values, and track 5, stay as they are.
    m_manager.SetIsSMFOut(1);
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(TrackOf(m_manager, 5), (std::vector<Stored>{{0, 0x0000B0, {}}, {0, 0x0500B0, {}}}));
    EXPECT_EQ(TrackOf(m_manager, 6), (std::vector<Stored>{{0, 0x7800B0, {}}, {0, 0x0500B0, {}}}));
    EXPECT_EQ(TrackOf(m_manager, 7), (std::vector<Stored>{{0, 0x7800B0, {}}, {0, 0x0500B0, {}}}));

    // A manager without the flag keeps the value 0 on track 6.
    CTessarineEventManager plain;
    ASSERT_EQ(tsrSmfLoaderOpenWithMem(file.data(), file.size()), 1);
    tsrSmfLoaderLoad(&plain);
    EXPECT_EQ(TrackOf(plain, 6), (std::vector<Stored>{{0, 0x0000B0, {}}, {0, 0x0500B0, {}}}));
}

TEST_F(TessarineSmfLoader, system_messages_are_skipped_and_common_ones_clear_the_running_status)
{
    // 0xF8, the 0xF7 escape with its two bytes and the text meta event are skipped, and all keep
    // status 0x90. 0xF2 with its two data bytes clears the status, so the lone 0x3F is dropped.
    // Its delta still counts, putting the note-off at 0 + 1 + 1 = 2.
    const Bytes track = S::Concat({S::Event(0, {0x90, 0x3C, 0x64}), S::Event(0, {0xF8}), S::Event(0, {0x3D, 0x64}),
                                   S::Event(0, {0xF7, 0x02, 0x11, 0x22}), S::Event(0, {0x3E, 0x64}),
                                   S::Event(0, {0xFF, 0x01, 0x03, 'a', 'b', 'c'}), S::Event(0, {0xF2, 0x01, 0x02}),
                                   S::Event(1, {0x3F}), S::Event(1, {0x80, 0x3C, 0x00})});
    ASSERT_EQ(Load(S(1, 480).Track(track).Build()), 1);
    EXPECT_EQ(TrackOf(m_manager, 0),
              (std::vector<Stored>{{0, 0x643C90, {}}, {0, 0x643D90, {}}, {0, 0x643E90, {}}, {2, 0x003C80, {}}}));
}

TEST_F(TessarineSmfLoader, damaged_files_tell_the_user_and_keep_what_was_read)
{
    // A file that fails to open adds nothing. A failure after the header keeps the tracks read
    // before it, as with the first note after a bad second tag or before a missing declared track.
    // An empty first track stops the reading before the note that follows it.
    const Bytes note = S::Concat({S::Event(0, {0x90, 0x3C, 0x64})});
    Bytes notSmf = S(1, 480).Track(note).Build();
    notSmf[0] = 'R';
    Bytes badTrackTag = S(1, 480).Track(note).Track(note).Build();
    // After 14 header bytes come the first track's 4-byte tag, 4-byte length and body; the next
    // byte is the second track's tag.
    badTrackTag[14 + 4 + 4 + note.size()] = 'X'; // the second track's tag
    const Bytes shortHeader = Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};

    const struct
    {
        const char* name;
        Bytes file;
        std::int32_t opened;
        std::vector<std::wstring> messages;
        std::int32_t eventsOnTrack0;
        std::int32_t eventsOnTrack1;
    } cases[] = {
        {"not an SMF", notSmf, 0, {kNotSmf}, 0, 0},
        {"header cut short", shortHeader, 0, {kNotSmf}, 0, 0},
        {"empty file", Bytes{}, 0, {kNotSmf}, 0, 0},
        {"division of 0", S(1, 0).Track(note).Build(), 0, {kNotSmf}, 0, 0},
        {"second track's tag", badTrackTag, 1, {kNotSmf}, 1, 0},
        {"empty track ends the reading", S(1, 480).Track(Bytes{}).Track(note).Build(), 1, {kNoTrackData}, 0, 0},
        {"track longer than the file", S(1, 480).Track(note, 1000).Build(), 1, {kWrongTrackLength}, 1, 0},
        {"fewer tracks than declared", S(1, 480).Track(note).TrackCount(3).Build(), 1, {kNotSmf}, 1, 0},
    };
    // Each case starts with no messages and empty tracks, so the counts come from that case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        m_manager.ClearAllTracks();
        EXPECT_EQ(Load(c.file), c.opened);
        EXPECT_EQ(m_messages, c.messages);
        EXPECT_EQ(m_manager.GetEventNum(0), c.eventsOnTrack0);
        EXPECT_EQ(m_manager.GetEventNum(1), c.eventsOnTrack1);
    }
}

TEST_F(TessarineSmfLoader, hostile_tracks_end_where_their_bytes_do)
{
    const Bytes note = S::Event(0, {0x90, 0x3C, 0x64});
    const struct
    {
        const char* name;
        Bytes tail;
    } cases[] = {
        {"delta time longer than four bytes", Bytes{0x81, 0x82, 0x83, 0x84, 0x05, 0x90, 0x3C, 0x64}},
        {"delta time cut short", Bytes{0x81}},
        {"sysex longer than the track", S::Event(0, {0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01, 0x02})},
        {"sysex length cut short", S::Event(0, {0xF0, 0x81})},
        {"escape longer than the track", S::Event(0, {0xF7, 0x40, 0x01})},
        {"meta without its type", S::Event(0, {0xFF})},
        {"meta longer than the track", S::Event(0, {0xFF, 0x51, 0x03, 0x07})},
        {"tempo of zero microseconds", S::Event(0, {0xFF, 0x51, 0x03, 0x00, 0x00, 0x00})},
        {"note without its data", S::Event(0, {0x90, 0x3C})},
        {"song position cut short", S::Event(0, {0xF2, 0x01})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.ClearAllTracks();
        // Each tail follows a good note on the same track, and only that note is stored. Nothing
        // the tail starts, not even a tempo or a SysEx, reaches the conductor. For example, the
        // delta bytes 81 82 83 84 05 run past the four bytes a delta may have.
        ASSERT_EQ(Load(S(1, 480).Track(S::Concat({note, c.tail})).Build()), 1);
        EXPECT_EQ(m_manager.GetEventNum(0), 1);
        EXPECT_EQ(m_manager.GetEventNum(kConductor), 0);
    }
}

TEST_F(TessarineSmfLoader, tracks_beyond_the_managers_are_dropped)
{
    S builder(1, 480);
    for (int t = 0; t < 2050; ++t)
        builder.Track(S::Event(static_cast<std::uint32_t>(t), {0x90, 0x3C, 0x64}));
    ASSERT_EQ(Load(builder.Build()), 1);
    // Tracks 0 to 2047 are kept, the last one on the conductor. Tracks 2048 and 2049, with their
    // notes at 2048 and 2049, are dropped, so the latest time stays 2047.
    EXPECT_EQ(m_manager.GetEventNum(0), 1);
    EXPECT_EQ(m_manager.GetEventNum(2046), 1);
    EXPECT_EQ(m_manager.GetEventNum(kConductor), 1); // the file's own track 2047
    EXPECT_EQ(m_manager.GetLastEventTime(-1), 2047u);
}

// The loader gathers a track's events and puts them on the manager's tracks together: after what
// is there already, and in the file's order where the file's track 2047 and the conductor's
// events share the conductor track.
TEST_F(TessarineSmfLoader, loaded_events_follow_the_managers_own_and_keep_the_files_order)
{
    // Events already on the manager: a note at 7 on track 0 and a tempo at 3 on the conductor.
    m_manager.SetMidiEvent(0, 7, 0x404090, 0);
    m_manager.SetTempoEvent(kConductor, 3, 120, 0);
    S builder(1, 480);
    builder.Track(S::Concat({S::Event(10, {0x90, 0x3C, 0x64}), S::Event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})}));
    // Empty tracks 1 to 2046 make the next file track the 2048th, index 2047, which lands on the
    // conductor.
    for (int t = 1; t < 2047; ++t)
        builder.Track(S::EndOfTrack());
    builder.Track(
        S::Concat({S::Event(1, {0x90, 0x3C, 0x64}), S::Event(1, {0xF0, 0x02, 0x01, 0xF7}), S::Event(1, {0x3E, 0x64})}));
    ASSERT_EQ(Load(builder.Build()), 1);
    EXPECT_EQ(TrackOf(m_manager, 0), (std::vector<Stored>{{7, 0x404090, {}}, {10, 0x643C90, {}}}));
    // The conductor holds its own tempo, then file track 0's tempo at 10, then track 2047's events
    // at 1, 2 and 3 in file order, though their times go back. The SysEx leaves the running status
    // alone, so 0x3E still takes 0x90.
    EXPECT_EQ(TrackOf(m_manager, kConductor), (std::vector<Stored>{{3, TempoMessage(90), {}},
                                                                   {10, TempoMessage(90), {}},
                                                                   {1, 0x643C90, {}},
                                                                   {2, 0, {0xF0, 0x01, 0xF7}},
                                                                   {3, 0x643E90, {}}}));
    EXPECT_EQ(m_manager.GetLastEventTime(0), 10u);
    // A track's last event time is its largest, 10, not the time of its final event, 3.
    EXPECT_EQ(m_manager.GetLastEventTime(kConductor), 10u);
}

// A loaded track's array lies in the manager's storage: it must follow the track when the track
// grows, shrinks, empties and is refilled, and leave with the storage when every track is empty
// (the storage's blocks then go to the next manager).
TEST_F(TessarineSmfLoader, loaded_tracks_grow_shrink_and_refill_after_the_storage_has_gone)
{
    const Bytes file = S(1, 480)
                           .Track(S::Concat({S::Event(1, {0x90, 0x3C, 0x64}), S::Event(1, {0x3D, 0x64})}))
                           .Track(S::Concat({S::Event(2, {0x91, 0x40, 0x64}), S::Event(2, {0x41, 0x64})}))
                           .Build();
    ASSERT_EQ(Load(file), 1);
    // A new event goes after the loaded ones on track 0.
    m_manager.SetMidiEvent(0, 9, 0x7F4290, 0);
    EXPECT_EQ(TrackOf(m_manager, 0), (std::vector<Stored>{{1, 0x643C90, {}}, {2, 0x643D90, {}}, {9, 0x7F4290, {}}}));
    // Removing index 0 of track 1 leaves the second loaded note, at 2 + 2 = 4.
    m_manager.RemoveEvent(1, 0);
    EXPECT_EQ(TrackOf(m_manager, 1), (std::vector<Stored>{{4, 0x644191, {}}}));
    m_manager.RemoveEvent(1, 0);
    m_manager.SetMidiEvent(1, 6, 0x104391, 0);
    EXPECT_EQ(TrackOf(m_manager, 1), (std::vector<Stored>{{6, 0x104391, {}}}));

    // Track 1 emptied again, then track 0: the storage goes, and another manager takes its blocks
    // and fills them as they were filled before.
    m_manager.RemoveEvent(1, 0);
    // Track 0 is the last non-empty track, so emptying it lets the storage go.
    m_manager.ClearEvents(0);
    CTessarineEventManager next;
    ASSERT_EQ(tsrSmfLoaderOpenWithMem(file.data(), file.size()), 1);
    tsrSmfLoaderLoad(&next);
    tsrSmfLoaderClose();
    // m_manager keeps working after its blocks have gone to next.
    m_manager.SetMidiEvent(1, 8, 0x204491, 0);
    EXPECT_EQ(TrackOf(m_manager, 1), (std::vector<Stored>{{8, 0x204491, {}}}));
    EXPECT_EQ(m_manager.GetEventNum(0), 0);

    // Loading again: after the event on track 1, into an empty track 0.
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(TrackOf(m_manager, 0), (std::vector<Stored>{{1, 0x643C90, {}}, {2, 0x643D90, {}}}));
    // A load appends after the event already on track 1, so the event at 8 precedes the loaded 2
    // and 4. The manager next keeps its own events.
    EXPECT_EQ(TrackOf(m_manager, 1), (std::vector<Stored>{{8, 0x204491, {}}, {2, 0x644091, {}}, {4, 0x644191, {}}}));
    EXPECT_EQ(TrackOf(next, 1), (std::vector<Stored>{{2, 0x644091, {}}, {4, 0x644191, {}}}));
}

// The array a grown track leaves behind takes later events; the track keeps reading right.
TEST_F(TessarineSmfLoader, the_array_a_loaded_track_outgrows_takes_later_events)
{
    // The first event carries the status, then come 2999 running-status notes of delta 1, so note
    // i sits at tick i with key 0x30 + i % 40.
    Bytes notes{0x00, 0x90, 0x30, 0x40};
    for (std::uint32_t i = 1; i < 3000; ++i)
        notes.insert(notes.end(), {0x01, static_cast<std::uint8_t>(0x30 + i % 40), 0x40});
    ASSERT_EQ(Load(S(1, 480).Track(notes).Build()), 1);
    // The note at 5000 makes track 0 outgrow its loaded array of 3000 events.
    m_manager.SetMidiEvent(0, 5000, 0x7F3090, 0);
    // % binds tighter than <<, so the key is (i % 100) << 8: i = 39999 gives key 0x63 and message
    // 0x406390.
    for (std::uint32_t i = 0; i < 40000; ++i) // more than the rest of any block
        m_manager.SetMidiEvent(1, i, 0x400090 + (i % 100 << 8), 0);
    ASSERT_EQ(m_manager.GetEventNum(0), 3001);
    for (std::uint32_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(m_manager.GetEventAt(0, i)->GetTime(), i);
        ASSERT_EQ(m_manager.GetEventAt(0, i)->GetMidiMsg(0), 0x400090 + ((0x30 + i % 40) << 8));
    }
    EXPECT_EQ(m_manager.GetEventAt(0, 3000)->GetMidiMsg(0), 0x7F3090u);
    for (std::uint32_t i : {0u, 20000u, 39999u})
        EXPECT_EQ(m_manager.GetEventAt(1, i)->GetMidiMsg(1), 0x400090 + (i % 100 << 8));
}

TEST_F(TessarineSmfLoader, declared_track_counts_of_0_and_65535_are_bounded_by_the_file)
{
    // A declared count of 0 with no tracks opens without a message.
    ASSERT_EQ(Load(S(1, 480).TrackCount(0).Build()), 1);
    EXPECT_TRUE(m_messages.empty());
    // With 65535 tracks declared and one present, the note is loaded and kNotSmf is reported once
    // the next track is not there.
    ASSERT_EQ(Load(S(1, 480).Track(S::Event(0, {0x90, 0x3C, 0x64})).TrackCount(65535).Build()), 1);
    EXPECT_EQ(m_manager.GetEventNum(0), 1);
    EXPECT_EQ(m_messages, std::vector<std::wstring>{kNotSmf});
}

TEST_F(TessarineSmfLoader, files_are_opened_by_path_or_by_the_callers_chooser)
{
    const auto path = std::filesystem::temp_directory_path() / "tessarine_loader_test.mid";
    {
        const Bytes file = S(1, 480).Track(S::Event(3, {0x90, 0x3C, 0x64})).Build();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // Opens from disk by a wide path; a missing path fails with kOpenFailed.
    ASSERT_EQ(tsrSmfLoaderOpen(path.wstring().c_str()), 1);
    tsrSmfLoaderLoad(&m_manager);
    tsrSmfLoaderClose();
    EXPECT_EQ(m_manager.GetEventNum(0), 1);

    EXPECT_EQ(tsrSmfLoaderOpen((path.wstring() + L".missing").c_str()), 0);
    EXPECT_EQ(m_messages, std::vector<std::wstring>{kOpenFailed});

    // No chooser installed: asking the user fails without a message.
    m_messages.clear();
    // A null path asks the installed chooser for one.
    EXPECT_EQ(tsrSmfLoaderOpen(nullptr), 0);
    EXPECT_TRUE(m_messages.empty());

    struct Chooser
    {
        std::wstring path;
        std::wstring filter;
        bool accept;
        // Records the filter it was given, then copies the path with its terminator. It fails when
        // not accepting, or when path and terminator exceed capacity: a 10-letter path needs
        // capacity 11.
        static std::int32_t Choose(const wchar_t* filter, wchar_t* out, std::size_t capacity, void* self)
        {
            auto* c = static_cast<Chooser*>(self);
            c->filter = filter;
            if (!c->accept || c->path.size() + 1 > capacity)
                return 0;
            std::copy(c->path.begin(), c->path.end(), out);
            out[c->path.size()] = L'\0';
            return 1;
        }
    } chooser{path.wstring(), {}, false};
    tsrSetFileChooserFunction(&Chooser::Choose, &chooser);
    EXPECT_EQ(tsrSmfLoaderOpen(nullptr), 0);
    EXPECT_EQ(chooser.filter, L"Midi Files (*.mid)|*.mid|All Files (*.*)|*.*||");
    chooser.accept = true;
    // Once the chooser accepts, the chosen path opens like a given one.
    EXPECT_EQ(tsrSmfLoaderOpen(nullptr), 1);
    EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 1);
    tsrSmfLoaderClose();
    std::filesystem::remove(path);
}

// A folder of the test's own under the temporary folder, removed afterwards; its name may hold
// any letters.
class TempFolder
{
public:
    // Up to 16 random numbers are tried as name suffixes. create_directory returns false for a
    // name already there, so the next number is tried, and Path stays empty if every try fails.
    explicit TempFolder(const std::u8string& stem = u8"tessarine_loader_")
    {
        std::random_device random;
        for (int attempt = 0; attempt < 16 && m_path.empty(); ++attempt) {
            const std::string number = std::to_string(random());
            const auto path =
                std::filesystem::temp_directory_path() / (stem + std::u8string(number.begin(), number.end()));
            std::error_code error;
            if (std::filesystem::create_directory(path, error))
                m_path = path;
        }
    }
    // Removal errors are ignored, so the destructor does not throw.
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The wide form of a path, built from its UTF-8 (the C library's locale may know no other letters).
std::wstring WidePath(const std::filesystem::path& path)
{
    // A 2-byte wchar_t uses the library's UTF-16 conversion. Otherwise the UTF-8 is decoded by
    // hand into one wchar_t per code point.
    if constexpr (sizeof(wchar_t) == 2) {
        return path.wstring();
    } else {
        const std::u8string text = path.u8string();
        std::wstring wide;
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            // The lead byte gives the number of continuation bytes and its own payload bits. E3 83
            // 95 has extra 2 and lead bits 0x03; shifting in 0x03 and then 0x15 gives U+30D5.
            const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
            char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
            // A sequence cut short by the end of the text stops at its last byte.
            for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < text.size(); ++k)
                code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
            wide += static_cast<wchar_t>(code);
            i += static_cast<std::size_t>(extra) + 1;
        }
        return wide;
    }
}

// Paths are wide end to end (UTF-16 on Windows), every letter kept: a file under a folder named
// in Japanese loads.
TEST_F(TessarineSmfLoader, a_file_under_a_folder_with_japanese_letters_loads)
{
    TempFolder folder(u8"ファームウェア更新_");
    ASSERT_FALSE(folder.Path().empty());
    const auto path = folder.Path() / u8"楽器の更新.mid";
    {
        const Bytes file = S(1, 480).Track(S::Event(3, {0x90, 0x3C, 0x64})).Build();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    ASSERT_EQ(tsrSmfLoaderOpen(WidePath(path).c_str()), 1);
    tsrSmfLoaderLoad(&m_manager);
    tsrSmfLoaderClose();
    EXPECT_EQ(m_manager.GetEventNum(0), 1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TessarineSmfLoader, files_above_the_size_limit_fail_as_a_file_that_does_not_open)
{
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const Bytes smf = S(1, 480).Track(S::Event(3, {0x90, 0x3C, 0x64})).Build();
    // A valid file padded with zeros (sparse, nothing written) to the given size.
    const auto padded = [&](const char* name, std::size_t size) {
        const auto path = folder.Path() / name;
        // The stream is a temporary that is closed at the end of its statement, so the bytes are
        // on disk before resize_file pads the file with zeros.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(smf.data()), static_cast<std::streamsize>(smf.size()));
        std::filesystem::resize_file(path, size);
        return path;
    };

    // A file of exactly TESSARINE_SMF_MAX_BYTES opens; one byte more fails and leaves no file
    // open.
    ASSERT_EQ(tsrSmfLoaderOpen(padded("at_limit.mid", TESSARINE_SMF_MAX_BYTES).wstring().c_str()), 1);
    EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 1);
    tsrSmfLoaderClose();
    EXPECT_TRUE(m_messages.empty());

    EXPECT_EQ(tsrSmfLoaderOpen(padded("above_limit.mid", TESSARINE_SMF_MAX_BYTES + 1).wstring().c_str()), 0);
    EXPECT_EQ(m_messages, std::vector<std::wstring>{kOpenFailed});
    EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 0);

    // The same limit for bytes in memory.
    m_messages.clear();
    // The in-memory copy is also one byte over the limit, with the valid SMF at its start.
    Bytes big(TESSARINE_SMF_MAX_BYTES + 1, 0);
    std::copy(smf.begin(), smf.end(), big.begin());
    EXPECT_EQ(Open(big), 0);
    EXPECT_EQ(m_messages, std::vector<std::wstring>{kOpenFailed});
}

TEST(TessarineSmfLoaderLifecycle, destroying_the_library_closes_the_loader)
{
    ASSERT_NE(tsrCreate(), nullptr);
    const Bytes file = S(1, 480).Track(S::EndOfTrack()).Build();
    ASSERT_EQ(tsrSmfLoaderOpenWithMem(file.data(), file.size()), 1);
    // tsrDestroy closes the open file, so the count drops to 0 and a new open succeeds instead of
    // failing as a second open does.
    tsrDestroy();
    EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 0);
    EXPECT_EQ(tsrSmfLoaderOpenWithMem(file.data(), file.size()), 1);
    tsrSmfLoaderClose();
}

} // namespace
