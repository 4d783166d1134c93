#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A generated Standard MIDI File of a given size, always the same bytes for the same size.
struct SmfBenchFile
{
    // The whole file, and the same events as files of at most 10 MB each (loaders with a size
    // limit take these one after the other).
    std::vector<std::uint8_t> whole;
    std::vector<std::vector<std::uint8_t>> parts;
    // Events written, end-of-track events not counted.
    std::size_t events = 0;
};

// Groups of 17 tracks (16 of notes with running status, one of SysEx and a few tempo changes); a group
// is about 10 MB, smaller files scale its tracks down.
SmfBenchFile makeSmfBenchFile(unsigned megabytes);
