// Writes a firmware update file for the simulated instrument: a format-0 Standard MIDI File whose
// one track holds the image as SysEx messages at fixed times (see the 70 messages in
// instrument/Qjx1Protocol.h). The data bytes are a fixed pseudo-random run per version, so a
// file is the same on every build.
//
//   qjx1_firmware_smf VERSION BLOCKS INTERVAL_MS OUTPUT      (VERSION as 1.05)

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// 500 ticks per quarter note at the player's 120 beats per minute: one tick per millisecond.
constexpr std::uint16_t kDivision = 500;
constexpr std::size_t kBlockData = 32;

void Append(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendVariable(Bytes& out, std::uint32_t value)
{
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    while ((value >>= 7) != 0)
        groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.begin(), groups.end());
}

Bytes Message(std::uint8_t command, const Bytes& data)
{
    Bytes m{0xF0, 0x40, 0x7F, 0x70, 0x06, 0x01, command};
    for (std::uint8_t byte : data)
        m.push_back(byte);
    m.push_back(0xF7);
    return m;
}

Bytes Block(int index, std::uint32_t& seed)
{
    Bytes data{static_cast<std::uint8_t>(index >> 7), static_cast<std::uint8_t>(index & 0x7F)};
    unsigned sum = data[0] + data[1];
    for (std::size_t i = 0; i < kBlockData; ++i) {
        seed = seed * 1664525u + 1013904223u;
        data.push_back(static_cast<std::uint8_t>(seed >> 25));
        sum += data.back();
    }
    data.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    return Message(0x02, data);
}

// "1.05" -> 1 and 5; the minor part is two digits, as the instrument reports it.
bool ParseVersion(const std::string& text, int& major, int& minor)
{
    const auto dot = text.find('.');
    if (dot == std::string::npos || text.size() - dot - 1 != 2)
        return false;
    const char* begin = text.data();
    const auto [majorEnd, majorError] = std::from_chars(begin, begin + dot, major);
    const auto [minorEnd, minorError] = std::from_chars(begin + dot + 1, begin + text.size(), minor);
    return majorError == std::errc() && minorError == std::errc() && majorEnd == begin + dot &&
           minorEnd == begin + text.size() && major >= 0 && major < 128 && minor >= 0 && minor < 100;
}

bool ParseNumber(const char* text, int low, int high, int& value)
{
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, value);
    return error == std::errc() && last == end && value >= low && value <= high;
}

} // namespace

int main(int argc, char** argv)
{
    int major = 0, minor = 0, blocks = 0, interval = 0;
    if (argc != 5 || !ParseVersion(argv[1], major, minor) || !ParseNumber(argv[2], 1, 16383, blocks) ||
        !ParseNumber(argv[3], 0, 60000, interval)) {
        std::fprintf(stderr, "usage: qjx1_firmware_smf VERSION BLOCKS INTERVAL_MS OUTPUT  (VERSION as 1.05)\n");
        return 2;
    }

    std::vector<Bytes> messages{
        Message(0x01, {static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor),
                       static_cast<std::uint8_t>(blocks >> 7), static_cast<std::uint8_t>(blocks & 0x7F)})};
    std::uint32_t seed = static_cast<std::uint32_t>(major * 100 + minor);
    for (int i = 0; i < blocks; ++i)
        messages.push_back(Block(i, seed));
    messages.push_back(Message(0x7B, {}));

    Bytes track;
    // Tempo 120 (500000 microseconds per quarter note) at the start.
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    for (std::size_t i = 0; i < messages.size(); ++i) {
        AppendVariable(track, i == 0 ? 0 : static_cast<std::uint32_t>(interval));
        track.push_back(0xF0);
        AppendVariable(track, static_cast<std::uint32_t>(messages[i].size() - 1));
        track.insert(track.end(), messages[i].begin() + 1, messages[i].end());
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

    Bytes file{'M', 'T', 'h', 'd'};
    Append(file, 6, 4);
    Append(file, 0, 2);
    Append(file, 1, 2);
    Append(file, kDivision, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Append(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());

    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "qjx1_firmware_smf: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
