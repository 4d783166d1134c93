/*
 * Receive sorts incoming bytes. Non-SysEx is ignored. SysEx with the wrong header is kept in
 * m_otherSysEx. Protocol messages carrying a byte of 0x80 or above are dropped. The rest is
 * dispatched on the function byte to requests, parameter writes, bulk curve writes, the editor's
 * exit and the firmware receiver. Replies to requests and the panel and firmware answers go
 * through Paced, which applies the silent and paceMs knobs. PlayNote builds its note-on and
 * note-off directly, so those knobs do not touch it. Parameter and bulk writes change the memory
 * that m_state.currentMemory picks.
 */
#include "Qjx1Instrument.h"

#include "Qjx1KeyResponse.h"
#include "Qjx1Protocol.h"

#include <algorithm>

namespace {
using namespace qjx1;

constexpr int kCurvePoints = static_cast<int>(std::tuple_size_v<decltype(Qjx1Memory::curve)>);

bool IsProtocol(const Qjx1Bytes& m)
{
    // Framed puts the function at position 3 and the command at 6. Those are the bytes this check
    // leaves open.
    return m.size() >= 8 && m[0] == kSysExStart && m[1] == kManufacturer && m[2] == kHeaderFixed2 &&
           m[4] == kHeaderFixed4 && m[5] == kHeaderFixed5 && m.back() == kSysExEnd;
}

// On a real cable a byte of 80 or above inside SysEx is a status byte that cuts the message
// short, so the instrument never sees such a message whole.
bool HasOnlyDataBytes(const Qjx1Bytes& m)
{
    return std::all_of(m.begin() + 1, m.end() - 1, [](std::uint8_t b) { return b < 0x80; });
}

// Byte at a position, or 0 when the message is too short to hold it.
std::uint8_t At(const Qjx1Bytes& m, std::size_t position)
{
    // The last byte is the end marker and is never read as data: in a 10-byte message, At(m, 9)
    // returns 0.
    return position + 1 < m.size() ? m[position] : 0;
}
} // namespace

Qjx1Instrument::Qjx1Instrument(Qjx1State state) : m_state(std::move(state)) {}

std::vector<Qjx1Outgoing> Qjx1Instrument::Paced(std::vector<Qjx1Bytes> messages) const
{
    std::vector<Qjx1Outgoing> out;
    // Silent means an empty answer, and the state still changes.
    if (m_knobs.silent)
        return out;
    for (auto& bytes : messages)
        out.push_back({std::move(bytes), m_knobs.paceMs});
    return out;
}

std::vector<Qjx1Outgoing> Qjx1Instrument::Receive(const Qjx1Bytes& m, std::int64_t arrivalUs)
{
    if (m.empty() || m[0] != kSysExStart)
        return {};
    if (!IsProtocol(m)) {
        m_otherSysEx.push_back(m);
        return {};
    }
    // Such a message is ignored entirely: it is neither applied nor kept in m_otherSysEx.
    if (!HasOnlyDataBytes(m))
        return {};
    const std::uint8_t command = m[kCommandPosition];
    switch (m[kFunctionPosition]) {
    case function::kRequest:
        if (command == request::kReportAll)
            return FullAnswer();
        if (command == request::kIdentify)
            return Paced({qjx1::FirmwareVersionReport(m_state.firmwareMajor, m_state.firmwareMinor)});
        // Other request commands get no answer.
        break;
    case function::kParameter:
        ApplyParameter(command, m);
        break;
    case function::kCurveWrite:
        ApplyBulk(command, m);
        break;
    case function::kExit:
        if (command == leave::kEditorLeaves)
            m_exitReceived = true;
        break;
    case function::kFirmware:
        // Firmware answers are paced and silenced like the rest.
        return Paced(m_firmware.Receive(m, arrivalUs, m_knobs.refuseFirmwareAfter, m_knobs.transportPeriodUs, m_state));
    default:
        m_otherSysEx.push_back(m);
        break;
    }
    return {};
}

std::vector<Qjx1Outgoing> Qjx1Instrument::FullAnswer()
{
    std::vector<Qjx1Bytes> messages{qjx1::DumpStart()};
    bool stopped = false;
    for (int memory = 0; memory < Qjx1State::kMemoryCount && !stopped; ++memory) {
        auto blocks = qjx1::DumpBlocks(memory, m_state.memories[static_cast<std::size_t>(memory)]);
        // With the swap, the blocks go out in the order 0, 1, 2, 3, 5, 4, 6.
        if (m_knobs.block5Before4)
            std::swap(blocks[4], blocks[5]);
        for (int b = 0; b < 7; ++b) {
            // The id names the block that is actually at this spot. With the swap, position 4 of
            // memory 2 holds block 5, so its id is 7 × 2 + 5 = 19.
            const int wireBlock = m_knobs.block5Before4 && (b == 4 || b == 5) ? 9 - b : b;
            const int id = 7 * memory + wireBlock;
            // Stopping leaves out this block and everything after it, including the remaining
            // memories, the reports and the dump end.
            if (m_knobs.stopAtBlock == id) {
                stopped = true;
                break;
            }
            if (m_knobs.dropBlock != id)
                messages.push_back(std::move(blocks[static_cast<std::size_t>(b)]));
        }
    }
    // dropOnce clears dropBlock after any full answer, whether or not that block was reached, so
    // the next answer is whole.
    if (m_knobs.dropOnce)
        m_knobs.dropBlock.reset();
    // A stopped answer has no dump end and no reports.
    if (stopped)
        return Paced(std::move(messages));
    std::vector<Qjx1Bytes> reports{qjx1::MemoryReport(m_state.currentMemory),
                                   qjx1::FirmwareVersionReport(m_state.firmwareMajor, m_state.firmwareMinor),
                                   qjx1::CheckSumReport(m_state.checkSum)};
    if (m_knobs.reportsFirst) {
        reports.push_back(qjx1::AutoPowerOffReport(m_state.autoPowerOff));
        // The reports go in right after the dump start at index 1, with 10/37 among them and with
        // no extra delay.
        messages.insert(messages.begin() + 1, reports.begin(), reports.end());
        messages.push_back(qjx1::DumpEnd());
        return Paced(std::move(messages));
    }
    messages.push_back(qjx1::DumpEnd());
    messages.insert(messages.end(), reports.begin(), reports.end());
    // Otherwise the 10/37 report comes last and waits autoPowerOffDelayMs longer than the others.
    // It is appended outside Paced, so it needs its own silent check.
    auto out = Paced(std::move(messages));
    if (!m_knobs.silent)
        out.push_back({qjx1::AutoPowerOffReport(m_state.autoPowerOff), m_knobs.paceMs + m_knobs.autoPowerOffDelayMs});
    return out;
}

void Qjx1Instrument::ApplyParameter(std::uint8_t command, const Qjx1Bytes& m)
{
    // The reference is taken before the switch. The memory case changes currentMemory but does not
    // use this reference.
    Qjx1Memory& memory = Current();
    switch (command) {
    case parameter::kMemory:
        // An out-of-range memory is ignored.
        if (At(m, 7) < Qjx1State::kMemoryCount)
            m_state.currentMemory = At(m, 7);
        break;
    case parameter::kKeyOffset: {
        const int note = At(m, 7);
        // The decoded value is (msb − 64) × 128 + lsb. For example, 0x40, 0x05 gives 5 and 0x3F,
        // 0x7B gives −5. A value outside ±127 is ignored.
        const int offset = qjx1::DecodeOffset(At(m, 8), At(m, 9));
        if (offset >= -127 && offset <= 127)
            memory.offsets[static_cast<std::size_t>(note & 0x7F)] = offset;
        break;
    }
    case parameter::kChannel: {
        const int channel = qjx1::DecodeChannel(At(m, 7), At(m, 8), At(m, 9));
        // DecodeChannel returns −1 when no channel bit matches, and the channel then stays as it
        // was.
        if (channel >= 0)
            memory.channel = channel;
        break;
    }
    case parameter::kPedalCC:
        switch (At(m, 7)) {
        case pedal::kRight:
            memory.rightPedalCC = At(m, 8);
            break;
        case pedal::kCenter:
            memory.centerPedalCC = At(m, 8);
            break;
        case pedal::kLeft:
            memory.leftPedalCC = At(m, 8);
            break;
        default:
            break;
        }
        break;
    case parameter::kRouting:
        // The masks keep 3 MIDI-out bits and 2 USB-out bits.
        memory.midiOutSwitches = At(m, 7) & 0x07;
        memory.usbOutSwitches = At(m, 8) & 0x03;
        break;
    case parameter::kAutoPowerOff:
        // Only index 0-3 is taken; any other value is ignored.
        if (At(m, 7) <= 3)
            m_state.autoPowerOff = At(m, 7);
        break;
    case parameter::kCurvePoint: {
        const int oldIn = At(m, 7), in = At(m, 8);
        // Checked here as well: the curve is indexed by these bytes.
        if (oldIn >= kCurvePoints || in >= kCurvePoints)
            break;
        const bool removed = At(m, 9) == kNoPointFlag;
        // The end points stay: they can only move vertically.
        if (oldIn != in && oldIn != 0 && oldIn != 127)
            memory.curve[static_cast<std::size_t>(oldIn)] = -1;
        // A request to remove an end point is ignored.
        if (!(removed && (in == 0 || in == 127)))
            memory.curve[static_cast<std::size_t>(in)] = removed ? -1 : At(m, 10);
        break;
    }
    case parameter::kCurveReset:
        memory.ResetCurve();
        break;
    case parameter::kCurveName: {
        // Each UTF-16 unit takes three bytes: the low 7 bits, the next 7 bits and the top 2 bits.
        // A length of 6 gives two units, and a trailing partial unit is skipped.
        const std::size_t length = std::min<std::size_t>(At(m, 7), 120);
        std::u16string name;
        for (std::size_t i = 0; i + 2 < length && 10 + i < m.size(); i += 3) {
            name.push_back(static_cast<char16_t>(At(m, 8 + i) | (At(m, 9 + i) << 7) | ((At(m, 10 + i) & 3) << 14)));
        }
        memory.curveName = name;
        break;
    }
    default:
        break;
    }
}

void Qjx1Instrument::ApplyBulk(std::uint8_t command, const Qjx1Bytes& m)
{
    if (command == bulk::kStart) {
        // The start copies the current curve, so IN values that no data block writes keep their
        // old OUT.
        m_bulkCurve = Current().curve;
        return;
    }
    // Data or an end without a start is ignored.
    if (!m_bulkCurve)
        return;
    if (command == bulk::kData) {
        const int block = At(m, 8);
        // Each point takes two bytes, a flag and then OUT. Block 0 starts at IN 0, block 1 at IN
        // 59, and any other block at IN 118.
        const int first = block == 0 ? 0 : (block == 1 ? 59 : 118);
        for (std::size_t pos = 9; pos + 2 < m.size() && first + static_cast<int>((pos - 9) / 2) < kCurvePoints;
             pos += 2) {
            const int in = first + static_cast<int>((pos - 9) / 2);
            (*m_bulkCurve)[static_cast<std::size_t>(in)] = m[pos] == kNoPointFlag ? -1 : m[pos + 1];
        }
    } else if (command == bulk::kEnd) {
        // The curve lands on whichever memory is current at the end, not the one that was current
        // at the start.
        Current().curve = *m_bulkCurve;
        m_bulkCurve.reset();
    }
}

std::vector<Qjx1Outgoing> Qjx1Instrument::SelectMemoryOnPanel(int memory)
{
    // An out-of-range memory changes nothing and gets no answer.
    if (memory < 0 || memory >= Qjx1State::kMemoryCount)
        return {};
    m_state.currentMemory = memory;
    return Paced({qjx1::MemoryReport(memory)});
}

std::vector<Qjx1Outgoing> Qjx1Instrument::AnnounceDataChange()
{
    // This dump sends every block without the fault knobs applied and with no reports.
    std::vector<Qjx1Bytes> messages{qjx1::DumpStart()};
    for (int memory = 0; memory < Qjx1State::kMemoryCount; ++memory) {
        for (auto& block : qjx1::DumpBlocks(memory, m_state.memories[static_cast<std::size_t>(memory)]))
            messages.push_back(std::move(block));
    }
    messages.push_back(qjx1::DumpEnd());
    return Paced(std::move(messages));
}

std::vector<Qjx1Outgoing> Qjx1Instrument::AnnounceFirmwareUpdate()
{
    return Paced({qjx1::FirmwareUpdateNotice()});
}

std::vector<Qjx1Outgoing> Qjx1Instrument::PlayNote(int note, int strike, int holdMs)
{
    // The channel is masked to 4 bits and the note to 7, so the status and key bytes stay valid.
    const auto channel = static_cast<std::uint8_t>(Current().channel & 0x0F);
    const auto key = static_cast<std::uint8_t>(note & 0x7F);
    const int velocity = Qjx1KeyVelocity(Current(), key, strike, m_knobs.keyBias[key]);
    // The note-on goes out at once. The note-off follows holdMs later with velocity 0x40.
    return {{{static_cast<std::uint8_t>(0x90 | channel), key, static_cast<std::uint8_t>(velocity)}, 0},
            {{static_cast<std::uint8_t>(0x80 | channel), key, 0x40}, holdMs}};
}
