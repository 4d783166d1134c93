// What the simulated instrument may be sent: any bytes at all. The first byte shapes the knobs;
// the rest is cut after every F7 into messages received in order, each copied to a heap block
// of exactly its size. After every message the instrument's state must still be one it could
// hold, and everything it sends must be well-framed SysEx with 7-bit data.
#include "Qjx1Instrument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckSent(const std::vector<Qjx1Outgoing>& out)
{
    for (const auto& o : out) {
        const auto& b = o.bytes;
        Check(b.size() >= 2 && b.front() == 0xF0 && b.back() == 0xF7);
        Check(std::all_of(b.begin() + 1, b.end() - 1, [](std::uint8_t x) { return x < 0x80; }));
        Check(o.delayMs >= 0);
    }
}

void CheckState(const Qjx1State& s)
{
    Check(s.currentMemory >= 0 && s.currentMemory < Qjx1State::kMemoryCount);
    Check(s.autoPowerOff >= 0 && s.autoPowerOff <= 3);
    for (const auto& m : s.memories) {
        for (int out : m.curve)
            Check(out >= -1 && out <= 127);
        for (int offset : m.offsets)
            Check(offset >= -127 && offset <= 127);
        Check(m.channel >= 0 && m.channel <= 15);
        for (int cc : {m.rightPedalCC, m.centerPedalCC, m.leftPedalCC})
            Check(cc >= 0 && cc <= 127);
        Check(m.midiOutSwitches <= 0x07 && m.usbOutSwitches <= 0x03);
        Check(m.curveName.size() <= 40);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Qjx1Instrument instrument;
    auto& knobs = instrument.Knobs();
    knobs.block5Before4 = (data[0] & 0x01) != 0;
    if (data[0] & 0x02)
        knobs.dropBlock = data[0] >> 2;
    if (data[0] & 0x80)
        knobs.stopAtBlock = (data[0] >> 2) & 0x1F;

    std::size_t start = 1;
    while (start < size) {
        std::size_t end = start;
        while (end < size && data[end] != 0xF7)
            ++end;
        end = std::min(end + 1, size);
        const Qjx1Bytes message(data + start, data + end);
        CheckSent(instrument.Receive(message));
        CheckState(instrument.State());
        start = end;
    }
    // Whatever was received, the dump of it is still sound.
    CheckSent(instrument.Receive({0xF0, 0x40, 0x7F, 0x00, 0x06, 0x01, 0x00, 0xF7}));
    CheckSent(instrument.AnnounceDataChange());
    return 0;
}
