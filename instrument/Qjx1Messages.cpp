/*
 * Builds the instrument's outgoing messages. Framed wraps a function, a command and data in the
 * SysEx header, Report uses it for parameter reports, and the encoders pack numbers into 7-bit
 * bytes. DumpBlocks lays one memory out as seven blocks ending at byte 127. It first writes the
 * name, curve and offsets into byte streams, then copies fixed slices of those streams to fixed
 * block positions, so the slice lengths must add up to the stream sizes.
 */
#include "Qjx1Messages.h"

#include "Qjx1Protocol.h"

#include <algorithm>

namespace qjx1 {
namespace {
// Bytes the editor does not interpret: block 1 positions 10-13, and the pedal ids beside the
// pedal numbers in block 6.
constexpr std::uint8_t kBlock1Reserved[4] = {0x00, 0x01, 0x00, 0x00};

Qjx1Bytes Framed(std::uint8_t function, std::uint8_t command, std::initializer_list<std::uint8_t> data)
{
    Qjx1Bytes bytes{kSysExStart, kManufacturer, kHeaderFixed2, function, kHeaderFixed4, kHeaderFixed5, command};
    bytes.insert(bytes.end(), data);
    bytes.push_back(kSysExEnd);
    return bytes;
}

// Seven keeps the low 7 bits, so 200 becomes 72.
std::uint8_t Seven(int value)
{
    return static_cast<std::uint8_t>(value & 0x7F);
}

// Copies stream bytes [first, first + count) to block positions starting at `at`.
void Place(Qjx1Bytes& block, int at, const std::vector<std::uint8_t>& stream, int first, int count)
{
    std::copy_n(stream.begin() + first, count, block.begin() + at);
}
} // namespace

Qjx1Bytes Report(std::uint8_t command, std::initializer_list<std::uint8_t> data)
{
    return Framed(function::kParameter, command, data);
}

Qjx1Bytes MemoryReport(int memory)
{
    return Report(parameter::kMemory, {Seven(memory)});
}

Qjx1Bytes FirmwareVersionReport(int major, int minor)
{
    return Report(parameter::kFirmwareVersion, {Seven(major), Seven(minor)});
}

Qjx1Bytes CheckSumReport(std::uint16_t checkSum)
{
    // The check sum is split into its low 7 bits, its next 7 bits and its top 2 bits. 0x1234
    // becomes 0x34, 0x24, 0x00.
    return Report(parameter::kCheckSum,
                  {Seven(checkSum), Seven(checkSum >> 7), static_cast<std::uint8_t>((checkSum >> 14) & 0x03)});
}

Qjx1Bytes AutoPowerOffReport(int index)
{
    return Report(parameter::kAutoPowerOff, {Seven(index)});
}

Qjx1Bytes DumpStart()
{
    return Framed(function::kDump, bulk::kStart, {bulk::kFromInstrument});
}

Qjx1Bytes DumpEnd()
{
    return Framed(function::kDump, bulk::kEnd, {bulk::kFromInstrument});
}

Qjx1Bytes FirmwareUpdateNotice()
{
    return Framed(function::kDump, bulk::kFirmwareUpdated, {});
}

std::array<std::uint8_t, 2> EncodeOffset(int offset)
{
    // The 0x2000 shift puts offset 0 at msb 64, so negative offsets have an msb below 64. For
    // example, −5 becomes 0x3F, 0x7B.
    const int v = offset + 0x2000;
    return {Seven(v >> 7), Seven(v)};
}

int DecodeOffset(std::uint8_t msb, std::uint8_t lsb)
{
    return (msb - 64) * 128 + (lsb & 0x7F);
}

std::array<std::uint8_t, 3> EncodeChannel(int channel)
{
    if (channel < 0 || channel > 15)
        return {0, 0, 0};
    // Each channel is one bit spread over 7 + 7 + 2 bits. Channel 9 gives 0x00, 0x04, 0x00.
    const unsigned mask = 1u << channel;
    return {Seven(static_cast<int>(mask)), Seven(static_cast<int>(mask >> 7)),
            static_cast<std::uint8_t>((mask >> 14) & 3)};
}

int DecodeChannel(std::uint8_t m0, std::uint8_t m1, std::uint8_t m2)
{
    int channel = -1;
    for (int k = 0; k < 16; ++k) {
        const auto mask = EncodeChannel(k);
        const std::uint8_t bytes[3] = {m0, m1, m2};
        // Each channel is tested only on the byte that holds its bit. The highest match wins, so
        // 0x00, 0x04, 0x00 decodes to 9, and no match leaves −1.
        const int group = k < 7 ? 0 : (k < 14 ? 1 : 2);
        if (bytes[group] == mask[static_cast<std::size_t>(group)])
            channel = k;
    }
    return channel;
}

std::array<Qjx1Bytes, 7> DumpBlocks(int memoryIndex, const Qjx1Memory& memory)
{
    // Name: three bytes per UTF-16 unit, as many units as fit in 116 bytes.
    std::vector<std::uint8_t> name(kNameStreamLength, 0);
    const std::size_t units = std::min<std::size_t>(memory.curveName.size(), kNameStreamLength / 3);
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned c = memory.curveName[i];
        name[3 * i] = Seven(static_cast<int>(c));
        name[3 * i + 1] = Seven(static_cast<int>(c >> 7));
        name[3 * i + 2] = static_cast<std::uint8_t>((c >> 14) & 3);
    }

    std::vector<std::uint8_t> curve;
    for (int out : memory.curve) {
        // Each of the 128 points takes two bytes: an empty one becomes kNoPointFlag, 0x7F, and a
        // point becomes 0x00, OUT. That makes 256 bytes, which the slices 113 + 117 + 26 cover.
        curve.push_back(out < 0 ? kNoPointFlag : std::uint8_t{0x00});
        curve.push_back(out < 0 ? std::uint8_t{0x7F} : Seven(out));
    }

    std::vector<std::uint8_t> offsets;
    for (int note = 0; note < 128; ++note) {
        const auto v = EncodeOffset(memory.offsets[static_cast<std::size_t>(note)]);
        // Each note takes three bytes, its number and its two offset bytes. That makes 384 bytes,
        // which the slices 91 + 117 + 117 + 59 cover.
        offsets.insert(offsets.end(), {static_cast<std::uint8_t>(note), v[0], v[1]});
    }

    std::array<Qjx1Bytes, 7> blocks;
    for (int b = 0; b < 7; ++b) {
        Qjx1Bytes& block = blocks[static_cast<std::size_t>(b)];
        block.assign(kBlockLength, 0);
        const std::uint8_t head[10] = {kSysExStart,        kManufacturer, kHeaderFixed2, function::kDump,
                                       kHeaderFixed4,      kHeaderFixed5, bulk::kData,   bulk::kFromInstrument,
                                       Seven(memoryIndex), Seven(b)};
        std::copy(std::begin(head), std::end(head), block.begin());
        block[127] = kSysExEnd;
    }
    // This byte holds the name's byte count, three per unit.
    blocks[0][10] = static_cast<std::uint8_t>(3 * units);
    Place(blocks[0], 11, name, 0, 116);
    std::copy(std::begin(kBlock1Reserved), std::end(kBlock1Reserved), blocks[1].begin() + 10);
    Place(blocks[1], 14, curve, 0, 113);
    Place(blocks[2], 10, curve, 113, 117);
    Place(blocks[3], 10, curve, 230, 26);
    // Block 3 carries the end of the curve at positions 10-35 and the start of the offsets at
    // 36-126.
    Place(blocks[3], 36, offsets, 0, 91);
    Place(blocks[4], 10, offsets, 91, 117);
    Place(blocks[5], 10, offsets, 208, 117);
    Place(blocks[6], 10, offsets, 325, 59);

    auto& settings = blocks[6];
    const auto channel = EncodeChannel(memory.channel);
    // Block 6 has its offsets at 10-68, followed by the channel mask at 69-71, the pedal id and CC
    // pairs at 72-77, and the switches at 78-79.
    std::copy(channel.begin(), channel.end(), settings.begin() + 69);
    settings[72] = pedal::kRight;
    settings[73] = Seven(memory.rightPedalCC);
    settings[74] = pedal::kCenter;
    settings[75] = Seven(memory.centerPedalCC);
    settings[76] = pedal::kLeft;
    settings[77] = Seven(memory.leftPedalCC);
    settings[78] = static_cast<std::uint8_t>(memory.midiOutSwitches & 0x07);
    settings[79] = static_cast<std::uint8_t>(memory.usbOutSwitches & 0x03);
    return blocks;
}

} // namespace qjx1
