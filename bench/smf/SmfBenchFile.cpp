/*
 * Builds a Standard MIDI File in memory that comes out byte for byte the same for the same size.
 * Fixed-size fields are written big-endian by put and delta times as variable-length quantities by
 * putVariable. putGroup appends 16 note tracks and one conductor track through putEvent and
 * putTrack. makeSmfBenchFile builds each group as its own file with its own header (the parts),
 * then copies every group's track chunks behind a single header into whole, adding up the events
 * putGroup reports.
 */
#include "SmfBenchFile.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low size bytes of value, most significant first; for example, 480 with size 2 gives
// 0x01 0xE0.
void put(Bytes& out, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Collects 7-bit groups lowest first, then writes them highest first with bit 7 set on all but the
// last; for example, 240 gives groups 0x70, 0x01 and bytes 0x81 0x70. Five groups cover any 32-bit
// value.
void putVariable(Bytes& out, std::uint32_t value)
{
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void putEvent(Bytes& out, std::uint32_t delta, std::initializer_list<std::uint8_t> bytes)
{
    putVariable(out, delta);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void putTrack(Bytes& file, const Bytes& events)
{
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk length counts only the event bytes, not the 8 bytes of tag and length.
    put(file, static_cast<std::uint32_t>(events.size()), 4);
    file.insert(file.end(), events.begin(), events.end());
}

// 16 note tracks of `pairs` note-on/off pairs and a conductor track of `conductor` tempo+SysEx
// pairs; returns the events written.
std::size_t putGroup(Bytes& file, std::uint32_t pairs, std::uint32_t conductor)
{
    std::size_t events = 0;
    Bytes track;
    for (std::uint8_t t = 0; t < 16; ++t) {
        track.clear();
        for (std::uint32_t i = 0; i < pairs; ++i) {
            // Keys stay in 36..83 and velocities in 40..119, and each of the 16 tracks is shifted
            // by t.
            const auto key = static_cast<std::uint8_t>(36 + (i * 7 + t) % 48);
            const auto velocity = static_cast<std::uint8_t>(40 + i % 80);
            // Deltas of 0 and 120 each take one byte, so a pair is 4 + 3 = 7 bytes; the second
            // event has no status byte, so it reuses the note-on with velocity 0.
            putEvent(track, i % 3 == 0 ? 120 : 0, {static_cast<std::uint8_t>(0x90 | t), key, velocity});
            putEvent(track, 60, {key, 0x00}); // running status
        }
        putEvent(track, 0, {0xFF, 0x2F, 0x00});
        putTrack(file, track);
        // The end-of-track event above is not counted.
        events += 2 * std::size_t{pairs};
    }
    track.clear();
    // A tempo change every 100th event: a reader that maps every event's time through the tempo
    // changes pays for each of them.
    for (std::uint32_t i = 0; i < conductor; ++i) {
        if (i % 100 == 0) {
            putEvent(track, 0, {0xFF, 0x51, 0x03, 0x07, static_cast<std::uint8_t>(0xA1 + i % 16), 0x20});
            ++events;
        }
        // A delta of 240 takes two bytes, so each SysEx entry is 14 bytes.
        putEvent(track, 240, {0xF0, 0x0A, 0x40, 0x7F, 0x10, 0x06, 0x01, 0x38, 0x10, 0x20, 0x00, 0xF7});
    }
    putEvent(track, 0, {0xFF, 0x2F, 0x00});
    putTrack(file, track);
    // The total is note events, plus tempo events, plus one SysEx per conductor step; for example,
    // conductor 10000 gives 100 + 10000.
    return events + conductor;
}

Bytes header(std::uint16_t tracks)
{
    // The header chunk has length 6, format 1, the track count and 480 ticks per quarter note.
    Bytes file{'M', 'T', 'h', 'd'};
    put(file, 6, 4);
    put(file, 1, 2);
    put(file, tracks, 2);
    put(file, 480, 2);
    return file;
}

} // namespace

SmfBenchFile makeSmfBenchFile(unsigned megabytes)
{
    // A full group: 16 * 87400 * 7 bytes of notes and 10000 * 14 bytes of conductor, about 10 MB.
    constexpr double kFullPairs = 87400;
    constexpr double kFullConductor = 10000;
    // For example, 25 MB gives 2 groups at scale 1.25, so 109250 pairs and 12500 conductor steps;
    // 4 MB gives 1 group at scale 0.4, so 34960 pairs and 4000 steps.
    const unsigned groups = std::max(1u, megabytes / 10);
    const double scale = static_cast<double>(megabytes) / 10.0 / groups;
    const auto pairs = static_cast<std::uint32_t>(kFullPairs * scale);
    const auto conductor = static_cast<std::uint32_t>(kFullConductor * scale);

    SmfBenchFile out;
    out.whole = header(static_cast<std::uint16_t>(17 * groups));
    for (unsigned g = 0; g < groups; ++g) {
        Bytes part = header(17);
        out.events += putGroup(part, pairs, conductor);
        // Skips the part's 14-byte header (tag, length and 6-byte body), so whole keeps its single
        // header and then every track.
        out.whole.insert(out.whole.end(), part.begin() + 14, part.end());
        out.parts.push_back(std::move(part));
    }
    return out;
}
