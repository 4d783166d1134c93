#pragma once

#include "TessarineSmfBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CTessarineEvent;
class CTessarineEventManager;

// One Standard MIDI File, read whole, whose events are copied into an event manager. The file
// is untrusted: lengths are bounded by the bytes that are there, and a track whose next event
// runs past its end ends there.
class CTessarineSmfLoader
{
public:
    CTessarineSmfLoader() = default;
    CTessarineSmfLoader(const CTessarineSmfLoader&) = delete;
    CTessarineSmfLoader& operator=(const CTessarineSmfLoader&) = delete;
    virtual ~CTessarineSmfLoader();

    void SetPath(std::wstring path) { m_path = std::move(path); }
    const std::wstring& GetPath() const { return m_path; }

    // Reads the header and then the tracks. False (after telling the user) when the header is
    // not an SMF header; a track that cannot be read only ends the reading of tracks. The loader
    // keeps one copy of the bytes, or takes the bytes handed to it.
    bool Read(std::span<const std::uint8_t> file);
    bool Read(tessarine::SmfBytes&& file);
    // Adds the events not loaded yet; a second call adds nothing.
    void Load(CTessarineEventManager& manager);

    // Every track the header announces was there at its full length.
    bool IsComplete() const { return m_complete; }
    std::uint16_t GetFormat() const { return m_format; }
    std::uint16_t GetTrackNum() const { return m_trackCount; }
    std::uint16_t GetDivision() const { return m_division; }

private:
    enum class Kind {
        Nothing,
        Channel,
        SysEx,
        Tempo,
        End, // the track's bytes ran out
    };
    struct Event
    {
        Kind kind = Kind::Nothing;
        std::uint32_t message = 0; // channel message, packed
        std::uint32_t value = 0;   // SysEx length or tempo
    };

    // A track chunk's bytes within the file, and how far they have been loaded.
    struct Track
    {
        std::size_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t position = 0;
    };
    // The track being loaded.
    struct Cursor
    {
        const std::uint8_t* bytes;
        std::uint32_t length;
        std::uint32_t pos;

        std::uint32_t Remaining() const { return length - pos; }
    };

    // Events of the track being loaded, by the manager track they go to; they are put there
    // together when the file's track ends.
    struct Pending
    {
        std::int32_t target = 0;
        std::uint32_t latest = 0;
        std::vector<CTessarineEvent*> events;
    };
    static constexpr std::size_t kConductorSlot = 16;

    bool ReadChunks();
    void LoadTrack(CTessarineEventManager& manager, std::size_t track);
    Event ParseEvent(Cursor& cursor);
    // False when the quantity runs past the track or is longer than four bytes.
    static bool ReadVariable(Cursor& cursor, std::uint32_t& value);

    tessarine::SmfBytes m_file;
    std::array<Pending, kConductorSlot + 1> m_pending;
    std::vector<Track> m_tracks;
    std::uint8_t m_runningStatus = 0; // one for the whole file, kept across tracks
    std::uint16_t m_format = 0;
    std::uint16_t m_trackCount = 0;
    bool m_complete = false;
    std::uint16_t m_division = 0;
    std::uint32_t m_headerLength = 0;
    std::wstring m_path;
    std::vector<std::uint8_t> m_sysEx; // the latest SysEx read
};
