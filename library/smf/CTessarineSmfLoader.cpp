/*
 * Reads a Standard MIDI File into an event manager in two passes. Read keeps the bytes, and
 * ReadChunks checks the header and records where each track chunk starts and how many of its bytes
 * the file really holds. Load then decodes each chunk's delta times and events through
 * ReadVariable and ParseEvent. It groups the events by destination track and appends each group in
 * one call. A format 0 file is spread over tracks by channel; in other formats each file track
 * goes to the manager track with the same number.
 */
#include "CTessarineSmfLoader.h"

#include "CTessarineEventManager.h"
#include "CTessarineMidiEvent.h"
#include "TessarineLoaderUi.h"
#include "events/TessarineEventArena.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

const wchar_t* const kNotSmf = L"このファイルはＳＭＦではありません";
const wchar_t* const kNoTrackData = L"トラックデータがありません";
const wchar_t* const kWrongTrackLength = L"実際のトラック長が違います";

// Sequential reads over the file's bytes; a read past the end takes what is there.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    // Moves four bytes ahead even on a mismatch; only when fewer than four bytes remain does the
    // position stay where it was.
    bool Tag(const char* tag)
    {
        if (Remaining() < 4)
            return false;
        const bool same = std::memcmp(m_bytes.data() + m_pos, tag, 4) == 0;
        m_pos += 4;
        return same;
    }
    // Reads big-endian, as in the file's headers, so bytes 00 00 01 E0 give 480. When fewer than
    // size bytes remain it fails without moving.
    bool Number(std::size_t size, std::uint32_t& value)
    {
        if (Remaining() < size)
            return false;
        value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | m_bytes[m_pos++];
        return true;
    }
    // Skip and Take stop at the end of the bytes, so Position never goes past the file's size.
    void Skip(std::size_t count) { m_pos += std::min(count, Remaining()); }
    std::size_t Position() const { return m_pos; }
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        const std::size_t n = std::min(count, Remaining());
        auto part = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return part;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// Statuses with two data bytes: note off, note on, key pressure and control change (0x80-0xBF),
// and pitch bend (0xE0-0xEF).
bool isTwoByteStatus(std::uint8_t s)
{
    return (s >= 0x80 && s <= 0xBF) || (s >= 0xE0 && s <= 0xEF);
}

// Program change and channel pressure (0xC0-0xDF) carry one data byte.
bool isOneByteStatus(std::uint8_t s)
{
    return s >= 0xC0 && s <= 0xDF;
}

} // namespace

CTessarineSmfLoader::~CTessarineSmfLoader() = default;

// The bytes are copied, so the caller's buffer need not outlive the loader.
bool CTessarineSmfLoader::Read(std::span<const std::uint8_t> file)
{
    tessarine::SmfBytes copy(file.size());
    if (!file.empty())
        std::memcpy(copy.data(), file.data(), file.size());
    copy.resize(file.size());
    m_file = std::move(copy);
    return ReadChunks();
}

bool CTessarineSmfLoader::Read(tessarine::SmfBytes&& file)
{
    m_file = std::move(file);
    return ReadChunks();
}

bool CTessarineSmfLoader::ReadChunks()
{
    Reader reader(m_file.Bytes());
    std::uint32_t headerLength = 0;
    std::uint32_t format = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t division = 0;
    // The file is refused, with the not-SMF message shown, when it is too short for the 14-byte
    // header, its tag is not MThd, or its division is 0.
    if (!reader.Tag("MThd") || !reader.Number(4, headerLength) || !reader.Number(2, format) ||
        !reader.Number(2, trackCount) || !reader.Number(2, division) || division == 0) {
        // A division of 0 would give a clock that never moves: playback would never end.
        tessarine::showMessage(kNotSmf);
        return false;
    }
    m_headerLength = headerLength;
    m_format = static_cast<std::uint16_t>(format);
    m_trackCount = static_cast<std::uint16_t>(trackCount);
    m_division = static_cast<std::uint16_t>(division);
    // Header bytes beyond the six that were read are skipped.
    if (headerLength > 6)
        reader.Skip(headerLength - 6);
    m_tracks.assign(m_trackCount, {});

    // A bad or empty chunk stops the scan, and a short chunk is kept clipped. Each case shows its
    // message and marks the file incomplete. Because the header was good, Read still returns true.
    bool whole = true;
    for (Track& track : m_tracks) {
        std::uint32_t length = 0;
        if (!reader.Tag("MTrk") || !reader.Number(4, length)) {
            tessarine::showMessage(kNotSmf);
            whole = false;
            break;
        }
        if (length == 0) {
            tessarine::showMessage(kNoTrackData);
            whole = false;
            break;
        }
        // Never more than the file holds, whatever the chunk claims.
        track.offset = reader.Position();
        const auto bytes = reader.Take(length);
        track.length = static_cast<std::uint32_t>(bytes.size());
        if (bytes.size() < length) {
            tessarine::showMessage(kWrongTrackLength);
            whole = false;
        }
    }
    m_complete = whole;
    return true;
}

void CTessarineSmfLoader::Load(CTessarineEventManager& manager)
{
    manager.SetTimeBase(m_division);
    // Format 0 has one track, so only file track 0 is decoded; LoadTrack turns its channels into
    // manager tracks.
    if (m_format == 0) {
        if (m_trackCount > 0)
            LoadTrack(manager, 0);
        manager.FitTracks();
        return;
    }
    // Tracks beyond the manager's are dropped.
    const std::size_t count = std::min<std::size_t>(m_trackCount, CTessarineEventManager::TRACK_NUM);
    for (std::size_t t = 0; t < count; ++t)
        LoadTrack(manager, t);
    manager.FitTracks();
}

void CTessarineSmfLoader::LoadTrack(CTessarineEventManager& manager, std::size_t track)
{
    const auto conductor = CTessarineEventManager::CONDUCTOR_TRACK;
    Track& chunk = m_tracks[track];
    // The cursor starts at the chunk's saved position, which is 0 on the first load.
    Cursor cursor{m_file.data() + chunk.offset, chunk.length, chunk.position};
    // Written back however the loop ends, so a second load adds nothing.
    struct Save
    {
        Track& chunk;
        Cursor& cursor;
        ~Save() { chunk.position = cursor.pos; }
    } save{chunk, cursor};
    // Events are gathered per slot, and each slot keeps a target manager track and the latest time
    // added to it.
    for (Pending& pending : m_pending) {
        pending.events.clear();
        pending.latest = 0;
    }
    m_pending[kConductorSlot].target = conductor;
    // The file's track that lands on the conductor track keeps its events in the file's order.
    const bool ownIsConductor = m_format != 0 && track == static_cast<std::size_t>(conductor);
    const bool smfOut = manager.IsSMFOut() != 0;
    auto add = [&](std::size_t slot, CTessarineEvent* event, std::uint32_t time) {
        m_pending[slot].events.push_back(event);
        m_pending[slot].latest = std::max(m_pending[slot].latest, time);
    };

    std::uint32_t time = 0;
    // time sums the delta times, so deltas 0, 96, 96 put events at 0, 96 and 192. The loop ends at
    // the end of the chunk, at a broken delta, or when ParseEvent returns End.
    while (cursor.pos < cursor.length) {
        std::uint32_t delta = 0;
        if (!ReadVariable(cursor, delta))
            break;
        time += delta;
        const Event event = ParseEvent(cursor);
        if (event.kind == Kind::End)
            break;
        switch (event.kind) {
        case Kind::SysEx:
            // SysEx and tempo events go to the conductor slot, whatever track they come from.
            // event.value is the SysEx length, counting the 0xF0 that ParseEvent puts in front.
            add(kConductorSlot, manager.MakeSysExEvent(time, m_sysEx.data(), event.value), time);
            break;
        case Kind::Tempo:
            add(kConductorSlot, manager.MakeTempoEvent(time, event.value), time);
            break;
        case Kind::Channel: {
            std::uint32_t message = event.message;
            std::size_t slot = 0;
            // In format 0 the channel is both slot and target, so status 0x93 lands in slot 3 and
            // track 3. Other formats keep slot 0 with the file's track as target. With SMF out on,
            // a packed 0x0000B3 on file track 6 or 7 becomes 0x7800B3.
            if (m_format == 0) {
                slot = message & 0x0F;
            } else if (ownIsConductor) {
                slot = kConductorSlot;
            } else if (smfOut && (track == 6 || track == 7) && (message & 0xFFFFF0) == 0xB0) {
                // Bank select 0 on these two tracks goes out as 0x78.
                message |= 0x78u << 16;
            }
            m_pending[slot].target = static_cast<std::int32_t>(m_format == 0 ? slot : track);
            // Made here rather than through a call per event: most of a file is these.
            CTessarineEvent* made = manager.m_arena->Make<CTessarineMidiEvent>(message);
            made->CTessarineEvent::SetTime(time);
            add(slot, made, time);
            break;
        }
        default:
            break;
        }
    }
    // One AppendEvents per non-empty slot, with the largest time in it, rather than one call per
    // event.
    for (Pending& pending : m_pending)
        if (!pending.events.empty())
            manager.AppendEvents(pending.target, pending.events, pending.latest);
}

// Reads a variable-length number: seven bits from each byte, with the high bit set on every byte
// but the last. 0x81 0x48 gives 1 << 7 | 0x48 = 200. At most four bytes are read, so the value is
// at most 0x0FFFFFFF. If the bytes run out it fails with the position at the chunk's end.
bool CTessarineSmfLoader::ReadVariable(Cursor& cursor, std::uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (cursor.pos >= cursor.length)
            return false;
        const std::uint8_t b = cursor.bytes[cursor.pos++];
        value = value << 7 | (b & 0x7Fu);
        if ((b & 0x80) == 0)
            return true;
    }
    // Longer than four bytes: the track is broken from here on.
    cursor.pos = cursor.length;
    return false;
}

CTessarineSmfLoader::Event CTessarineSmfLoader::ParseEvent(Cursor& cursor)
{
    const std::uint8_t* const bytes = cursor.bytes;
    std::uint32_t& pos = cursor.pos;
    const std::uint32_t length = cursor.length;
    // End tells the caller to stop this track. endTrack also moves the position to the chunk's
    // end, so a later load finds nothing left.
    const Event end{Kind::End};
    auto remaining = [&] { return cursor.Remaining(); };
    auto endTrack = [&] {
        pos = length;
        return end;
    };
    // Packs the status and data bytes low byte first: 0x90 0x3C 0x64 becomes 0x643C90, and the
    // one-data-byte 0xC2 0x05 becomes 0x05C2.
    auto channel = [&](std::uint8_t status, std::uint8_t d1) -> Event {
        if (isOneByteStatus(status))
            return {Kind::Channel, status | static_cast<std::uint32_t>(d1) << 8};
        if (remaining() < 1)
            return endTrack();
        const std::uint8_t d2 = bytes[pos++];
        return {Kind::Channel, status | static_cast<std::uint32_t>(d1) << 8 | static_cast<std::uint32_t>(d2) << 16};
    };

    if (remaining() < 1)
        return end;
    const std::uint8_t status = bytes[pos++];
    // A data byte where a status is expected becomes the first data byte under the last channel
    // status. With no channel status in force, the byte is dropped and an empty event is returned.
    if (status < 0x80) {
        if (isTwoByteStatus(m_runningStatus) || isOneByteStatus(m_runningStatus))
            return channel(m_runningStatus, status);
        return {};
    }
    if (isTwoByteStatus(status) || isOneByteStatus(status)) {
        m_runningStatus = status;
        if (remaining() < 1)
            return endTrack();
        const std::uint8_t d1 = bytes[pos++];
        return channel(status, d1);
    }
    switch (status) {
    // The length counts the bytes after 0xF0. m_sysEx gets 0xF0 put back in front, so a length of
    // 5 gives a 6-byte message and a value of 6.
    case 0xF0: {
        std::uint32_t n = 0;
        if (!ReadVariable(cursor, n) || n > remaining())
            return endTrack();
        m_sysEx.assign(1, 0xF0);
        m_sysEx.insert(m_sysEx.end(), bytes + pos, bytes + pos + n);
        pos += n;
        return {Kind::SysEx, 0, n + 1};
    }
    // An F7 block is skipped whole, and its bytes are never sent.
    case 0xF7: {
        std::uint32_t n = 0;
        if (!ReadVariable(cursor, n) || n > remaining())
            return endTrack();
        pos += n;
        return {};
    }
    case 0xF1:
    case 0xF2:
    // These statuses cancel running status, and the code skips one following byte for 0xF3 and two
    // for 0xF1 and 0xF2.
    case 0xF3: {
        const std::uint32_t skip = status == 0xF3 ? 1 : 2;
        m_runningStatus = 0;
        if (skip > remaining())
            return endTrack();
        pos += skip;
        return {};
    }
    case 0xF4:
    case 0xF5:
    case 0xF6:
        m_runningStatus = 0;
        return {};
    case 0xFF: {
        if (remaining() < 1)
            return endTrack();
        const std::uint8_t type = bytes[pos++];
        std::uint32_t n = 0;
        if (!ReadVariable(cursor, n) || n > remaining())
            return endTrack();
        Event event;
        // Only a type 0x51 meta event of three bytes gives an event, with its value in beats per
        // minute: 500000 microseconds gives 60000000 / 500000 = 120. Every other meta event, end
        // of track included, is skipped by its length and does not end the loop.
        if (type == 0x51 && n == 3) {
            const std::uint32_t microseconds = static_cast<std::uint32_t>(bytes[pos]) << 16 |
                                               static_cast<std::uint32_t>(bytes[pos + 1]) << 8 | bytes[pos + 2];
            // A tempo of zero microseconds has no meaning; it is skipped rather than divided by.
            if (microseconds != 0)
                event = {Kind::Tempo, 0, 60000000u / microseconds};
        }
        pos += n;
        return event;
    }
    default: // F8-FE: real-time bytes carry nothing
        return {};
    }
}
