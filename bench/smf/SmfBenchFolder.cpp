/*
 * Loads the .mid and .midi files of a folder and counts their events with a bounds-checked walk.
 * Cursor reads bytes without going past its end: reads past the end give 0 and skips are clamped.
 * countSmfEvents walks the chunks and hands each MTrk body to countTrack, which steps through
 * delta times and events until end-of-track, the end of the chunk or a byte it cannot use.
 */
#include "SmfBenchFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

class Cursor
{
public:
    Cursor(const std::uint8_t* begin, const std::uint8_t* end) : m_at(begin), m_end(end) {}

    bool AtEnd() const { return m_at >= m_end; }
    std::size_t Left() const { return static_cast<std::size_t>(m_end - m_at); }
    // A truncated event reads as zero bytes instead of running off the buffer.
    std::uint8_t Byte() { return AtEnd() ? 0 : *m_at++; }
    std::uint8_t Peek() const { return AtEnd() ? 0 : *m_at; }
    void Skip(std::size_t n) { m_at += std::min(n, Left()); }
    // Reads at most 4 bytes of 7-bit groups, highest first; for example, 0x81 0x70 gives 240.
    std::uint32_t Variable()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4 && !AtEnd(); ++i) {
            const std::uint8_t b = Byte();
            value = value << 7 | (b & 0x7Fu);
            if ((b & 0x80) == 0)
                break;
        }
        return value;
    }

private:
    const std::uint8_t* m_at;
    const std::uint8_t* m_end;
};

std::size_t dataBytes(std::uint8_t status)
{
    // Program change (0xCn) and channel pressure (0xDn) carry one data byte; every other channel
    // message carries two.
    return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
}

std::size_t countTrack(Cursor track)
{
    std::size_t events = 0;
    std::uint8_t running = 0;
    while (!track.AtEnd()) {
        track.Variable();
        std::uint8_t status = track.Peek();
        // A data byte where a status is expected means running status: the last channel status is
        // reused and the byte is left in place. Without an earlier status, counting stops for this
        // track.
        if (status < 0x80) {
            if (running == 0)
                break;
            status = running;
        } else {
            track.Byte();
        }
        if (status < 0xF0) {
            running = status;
            track.Skip(dataBytes(status)); // with running status the first data byte is still there
            ++events;
        } else if (status == 0xF0 || status == 0xF7) {
            // SysEx carries a variable-length byte count.
            track.Skip(track.Variable());
            ++events;
        } else if (status == 0xFF) {
            const std::uint8_t type = track.Byte();
            track.Skip(track.Variable());
            // End-of-track ends the walk without being counted.
            if (type == 0x2F)
                break;
            ++events;
        } else {
            // Any other system status ends the walk, since its length cannot be known.
            break;
        }
    }
    return events;
}

} // namespace

std::size_t countSmfEvents(const std::vector<std::uint8_t>& file)
{
    std::size_t events = 0;
    Cursor chunks(file.data(), file.data() + file.size());
    // Needs 8 bytes for tag and length; a shorter tail is ignored.
    while (chunks.Left() >= 8) {
        std::uint8_t tag[4];
        for (std::uint8_t& b : tag)
            b = chunks.Byte();
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length = length << 8 | chunks.Byte();
        // A length that runs past the file is cut back to what remains.
        const std::size_t inside = std::min<std::size_t>(length, chunks.Left());
        const std::uint8_t* begin = file.data() + (file.size() - chunks.Left());
        // Only MTrk chunks are counted; the header and unknown chunks are skipped by their length.
        if (std::equal(tag, tag + 4, "MTrk"))
            events += countTrack(Cursor(begin, begin + inside));
        chunks.Skip(inside);
    }
    return events;
}

std::vector<SmfBenchFile> readSmfBenchFolder(const std::string& folder)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    // With an error code, a missing or unreadable folder gives no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        // The extension is lowercased so that names ending in .MID also match.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file() && (extension == ".mid" || extension == ".midi"))
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<SmfBenchFile> files;
    for (const auto& path : paths) {
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // A file whose size cannot be read is skipped.
        if (error)
            continue;
        SmfBenchFile file;
        file.whole.resize(static_cast<std::size_t>(size));
        std::ifstream in(path, std::ios::binary);
        in.read(reinterpret_cast<char*>(file.whole.data()), static_cast<std::streamsize>(file.whole.size()));
        // Keeps only the bytes actually read if the file came up short.
        file.whole.resize(static_cast<std::size_t>(in.gcount()));
        file.events = countSmfEvents(file.whole);
        files.push_back(std::move(file));
    }
    return files;
}
