/*
 * Builds the byte messages that carry the MIDI settings to the instrument. Each one starts from
 * EdSysExHeader with the shared function byte and its own command byte, appends fields read from a
 * CEdMidiSettingData, and is closed by Finish. The channel travels as a mask with one bit set,
 * split into 7-bit groups, and EdDecodeChannelMask turns such a mask back into a channel number.
 */
#include "EdMidiSettingMessages.h"

#include "EdMidiSettingData.h"

#include <bit>

namespace {
constexpr std::uint8_t kFunction = 0x10;

// Channel of a byte with exactly one of its allowed bits set, or -1.
int SingleBitChannel(std::uint8_t byte, std::uint8_t allowedMask, int firstChannel)
{
    // A byte is rejected if it has bits outside allowedMask, because then bits differs from byte;
    // it is also rejected if it has no bits or several. Example: byte 0x04 with first channel 7
    // gives channel 9.
    const unsigned bits = byte & allowedMask;
    if (std::popcount(bits) != 1 || bits != byte)
        return -1;
    return firstChannel + std::countr_zero(bits);
}

CEdSysExMessage Finish(std::vector<std::uint8_t> bytes)
{
    // Every message ends with 0xF7, the MIDI end-of-exclusive byte.
    bytes.push_back(0xF7);
    return {std::move(bytes), true};
}
} // namespace

std::array<std::uint8_t, 3> EdEncodeChannelMask(int channel)
{
    // An out-of-range channel gives three zero bytes, which EdDecodeChannelMask reads back as
    // channel 0.
    if (channel < 0 || channel > 15)
        return {0, 0, 0};
    // Example: channel 9 makes mask 0x200, sent as 0x00, 0x04, 0x00. Channel 15 lands in the third
    // byte as 0x02.
    const unsigned mask = 1u << channel;
    return {static_cast<std::uint8_t>(mask & 0x7F), static_cast<std::uint8_t>((mask >> 7) & 0x7F),
            static_cast<std::uint8_t>((mask >> 14) & 0x03)};
}

int EdDecodeChannelMask(std::uint8_t m0, std::uint8_t m1, std::uint8_t m2)
{
    // If no byte has a single valid bit, the result stays channel 0. If several bytes do, the
    // later byte wins.
    int channel = 0;
    for (int found : {SingleBitChannel(m0, 0x7F, 0), SingleBitChannel(m1, 0x7F, 7), SingleBitChannel(m2, 0x03, 14)}) {
        if (found >= 0)
            channel = found;
    }
    return channel;
}

CEdSysExMessage EdMakeTransmitChannelMessage(const CEdMidiSettingData& data)
{
    auto bytes = EdSysExHeader(kFunction, 0x32);
    for (std::uint8_t b : EdEncodeChannelMask(data.GetChannel()))
        bytes.push_back(b);
    return Finish(std::move(bytes));
}

CEdSysExMessage EdMakePedalCCMessage(const CEdMidiSettingData& data, EdPedal pedal)
{
    auto bytes = EdSysExHeader(kFunction, 0x33);
    int cc = 0;
    switch (pedal) {
    case EdPedal::Left:
        bytes.push_back(CEdMidiSettingData::kDefaultLeftPedalCC);
        cc = data.GetLeftPedalCC();
        break;
    case EdPedal::Center:
        bytes.push_back(CEdMidiSettingData::kDefaultCenterPedalCC);
        cc = data.GetCenterPedalCC();
        break;
    case EdPedal::Right:
        bytes.push_back(CEdMidiSettingData::kDefaultRightPedalCC);
        cc = data.GetRightPedalCC();
        break;
    }
    // The byte pushed before this one is the pedal's default number, so it tells the pedals apart.
    // The mask keeps the value byte within 0-127.
    bytes.push_back(static_cast<std::uint8_t>(cc & 0x7F));
    return Finish(std::move(bytes));
}

CEdSysExMessage EdMakeOutputSettingMessage(const CEdMidiSettingData& data)
{
    auto bytes = EdSysExHeader(kFunction, 0x34);
    // Each source has one bit: keyboard 1, MIDI IN 2, PC 4. Example: keyboard and PC routed gives
    // 5. The USB byte uses bits 1 and 2 in the same way.
    const unsigned midiOut = (data.GetKeyboardToMidiOut() ? 1u : 0u) | (data.GetMidiInToMidiOut() ? 2u : 0u) |
                             (data.GetPcToMidiOut() ? 4u : 0u);
    const unsigned usbOut = (data.GetKeyboardToUsbMidiOut() ? 1u : 0u) | (data.GetMidiInToUsbMidiOut() ? 2u : 0u);
    bytes.push_back(static_cast<std::uint8_t>(midiOut));
    bytes.push_back(static_cast<std::uint8_t>(usbOut));
    return Finish(std::move(bytes));
}
