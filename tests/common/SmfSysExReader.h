#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The SysEx messages of a format-0 Standard MIDI File with their ticks, read on their own so that
// a test comparing what an instrument received does not lean on the library's loader. Only
// SysEx and meta events are expected; anything else, or a file that ends early, gives nothing.
struct SmfSysEx
{
    std::uint32_t tick = 0;
    std::vector<std::uint8_t> bytes; // from F0 to F7
};

inline std::vector<SmfSysEx> ReadSmfSysEx(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray raw = file.readAll();
    const std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
    std::size_t pos = 14 + 8; // header chunk, then the track's tag and length
    const auto variable = [&]() -> std::optional<std::uint32_t> {
        std::uint32_t value = 0;
        for (int i = 0; i < 4 && pos < bytes.size(); ++i) {
            const std::uint8_t byte = bytes[pos++];
            value = value << 7 | (byte & 0x7Fu);
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    };
    std::vector<SmfSysEx> messages;
    std::uint32_t tick = 0;
    while (pos < bytes.size()) {
        const auto delta = variable();
        if (!delta || pos >= bytes.size())
            return {};
        tick += *delta;
        const std::uint8_t status = bytes[pos++];
        if (status == 0xFF && pos < bytes.size())
            ++pos;
        else if (status != 0xF0)
            return {};
        const auto length = variable();
        if (!length || bytes.size() - pos < *length)
            return {};
        if (status == 0xF0) {
            SmfSysEx message{tick, {0xF0}};
            message.bytes.insert(message.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(pos + *length));
            messages.push_back(std::move(message));
        }
        pos += *length;
    }
    return messages;
}
