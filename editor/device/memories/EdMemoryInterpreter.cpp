/*
 * Checks one memory's messages and applies them to a scratch CEdUserMemory that the constructor
 * creates. Apply dispatches on the function byte at index 3. Curve-transfer messages go to
 * ApplyCurveTransfer, which moves m_curveStep through start, three data blocks and end, buffering
 * points in m_curve until the end writes them all. Parameter messages go to ApplyParameter for
 * offsets, channel, pedals, routing and name. Each part sets a flag or bit so a second write is
 * refused, and CheckComplete lists the parts still unset. The memory changes only after every
 * check on a message has passed.
 */
#include "EdMemoryInterpreter.h"

#include "EdMidiSettingMessages.h"

#include <QStringList>

#include <algorithm>

namespace {
constexpr std::uint8_t kParameter = 0x10;
constexpr std::uint8_t kCurveWrite = 0x22;
constexpr std::size_t kCommand = 6;
// Notes 21 to 108 are the 88 keys tracked in m_offsets; the key index is note minus 21.
constexpr int kFirstNote = 21;
constexpr int kLastNote = 108;
// 40 characters at three bytes each fill 120 bytes of the name message.
constexpr int kNameCharacters = 40;
// Byte 7 of every curve-transfer message.
constexpr std::uint8_t kFromEditor = 0x01;
// A data-slot flag meaning the entry has no point; it is stored as -1.
constexpr std::uint8_t kNoPoint = 0x01;

QString WrongLength(std::size_t length, std::size_t expected)
{
    return QStringLiteral("%1 bytes long instead of %2").arg(length).arg(expected);
}

// Two upper-case hex digits, as the protocol's bytes are written.
QString Hex2(std::uint8_t byte)
{
    // Pads to two digits, so 10 gives 0A.
    return QStringLiteral("%1").arg(static_cast<int>(byte), 2, 16, QLatin1Char('0')).toUpper();
}

QString Twice(const QString& what)
{
    return QStringLiteral("%1 written twice for the same memory").arg(what);
}

// Where the curve transfer's data blocks start and how long they are.
struct CurveBlock
{
    int first;
    int count;
};
// 59 + 59 + 10 = 128 entries, covering m_curve indices 0-58, 59-117 and 118-127.
constexpr std::array<CurveBlock, 3> kCurveBlocks{{{0, 59}, {59, 59}, {118, 10}}};
} // namespace

// Created up front because Apply writes into it. After TakeMemory the pointer is null.
CEdMemoryInterpreter::CEdMemoryInterpreter() : m_memory(std::make_unique<CEdUserMemory>()) {}

QString CEdMemoryInterpreter::Apply(std::span<const std::uint8_t> m)
{
    if (m.size() < 8)
        return QStringLiteral("too short for a message of the instrument");
    // Taken before dispatch. Steps 1 to 4 mean a transfer has started but not ended, so any
    // non-curve message at that point is refused.
    const bool inTransfer = m_curveStep > 0 && m_curveStep < 5;
    if (m[3] == kCurveWrite)
        return ApplyCurveTransfer(m);
    if (inTransfer)
        return QStringLiteral("the curve transfer is interrupted");
    if (m[3] == kParameter)
        return ApplyParameter(m);
    return QStringLiteral("function %1 does not write a user memory").arg(Hex2(m[3]));
}

QString CEdMemoryInterpreter::ApplyParameter(std::span<const std::uint8_t> m)
{
    const std::uint8_t command = m[kCommand];
    switch (command) {
    case 0x31: {
        if (m.size() != 11)
            return WrongLength(m.size(), 11);
        const int note = m[7];
        // A 14-bit value from two 7-bit bytes, centred on 2000 hex. Bytes 40 00 give 0, 3F 7F give
        // -1, and 40 7F give +127.
        const int offset = ((m[8] << 7) | m[9]) - 0x2000;
        if (note < kFirstNote || note > kLastNote)
            return QStringLiteral("key offset for note %1, which is not a key").arg(note);
        if (offset < -127 || offset > 127)
            return QStringLiteral("key offset %1 is outside -127 to +127").arg(offset);
        const auto key = static_cast<std::size_t>(note - kFirstNote);
        if (m_offsets.test(key))
            return Twice(QStringLiteral("key offset of note %1").arg(note));
        m_offsets.set(key);
        m_memory->GetOffsetData()->SetOffset(static_cast<unsigned>(key), offset);
        return {};
    }
    case 0x32: {
        if (m.size() != 11)
            return WrongLength(m.size(), 11);
        int channel = -1;
        // Looks for the channel whose encoded three-byte mask equals bytes 7-9. No match means the
        // bytes are not a mask the editor writes for one channel.
        for (int c = 0; c < 16; ++c) {
            const auto mask = EdEncodeChannelMask(c);
            if (mask[0] == m[7] && mask[1] == m[8] && mask[2] == m[9])
                channel = c;
        }
        if (channel < 0)
            return QStringLiteral("channel mask does not name one channel");
        if (m_channel)
            return Twice(QStringLiteral("transmit channel"));
        m_channel = true;
        m_memory->GetMidiSettingData()->SetChannel(channel);
        return {};
    }
    case 0x33: {
        if (m.size() != 10)
            return WrongLength(m.size(), 10);
        std::size_t pedal = 0;
        // Byte 7 names the pedal. Byte 8, the controller number, is stored as sent; only framing
        // bounds it below 80 hex.
        switch (m[7]) {
        case 0x43:
            pedal = 0;
            break;
        case 0x42:
            pedal = 1;
            break;
        case 0x40:
            pedal = 2;
            break;
        default:
            return QStringLiteral("unknown pedal %1").arg(Hex2(m[7]));
        }
        if (m_pedals[pedal])
            return Twice(QStringLiteral("pedal controller"));
        m_pedals[pedal] = true;
        CEdMidiSettingData& settings = *m_memory->GetMidiSettingData();
        if (pedal == 0)
            settings.SetLeftPedalCC(m[8]);
        else if (pedal == 1)
            settings.SetCenterPedalCC(m[8]);
        else
            settings.SetRightPedalCC(m[8]);
        return {};
    }
    case 0x34: {
        if (m.size() != 10)
            return WrongLength(m.size(), 10);
        // Byte 7 carries three switches in bits 0-2 and byte 8 carries two in bits 0-1. For
        // example, 05 turns on keyboard and PC to MIDI out, but not MIDI in.
        if (m[7] > 0x07 || m[8] > 0x03)
            return QStringLiteral("routing switches outside their bits");
        if (m_routing)
            return Twice(QStringLiteral("output routing"));
        m_routing = true;
        CEdMidiSettingData& settings = *m_memory->GetMidiSettingData();
        settings.SetKeyboardToMidiOut(m[7] & 1);
        settings.SetMidiInToMidiOut(m[7] & 2);
        settings.SetPcToMidiOut(m[7] & 4);
        settings.SetKeyboardToUsbMidiOut(m[8] & 1);
        settings.SetMidiInToUsbMidiOut(m[8] & 2);
        return {};
    }
    case 0x3A: {
        // Eight bytes up to and including the length byte, then 120 name bytes, then F7.
        if (m.size() != 129)
            return WrongLength(m.size(), 129);
        // Byte 7 is the name's byte count, three per character: 0 to 120 in steps of 3.
        if (m[7] % 3 != 0 || m[7] / 3 > kNameCharacters)
            return QStringLiteral("curve name length %1 is not 3 x 0-40").arg(static_cast<int>(m[7]));
        const int count = m[7] / 3;
        QString name;
        for (int i = 0; i < kNameCharacters; ++i) {
            const auto at = static_cast<std::size_t>(8 + 3 * i);
            // Each character is three 7-bit groups, lowest first. The third may hold only two
            // bits, so a code fits in 16 bits. Slots past the name must be all zero. For example,
            // 41 00 00 gives 'A'.
            if (m[at + 2] > 0x03 || (i >= count && (m[at] | m[at + 1] | m[at + 2]) != 0))
                return QStringLiteral("curve name character %1 is not valid").arg(i + 1);
            if (i < count)
                name.append(QChar(static_cast<char16_t>(m[at] | (m[at + 1] << 7) | (m[at + 2] << 14))));
        }
        // Checked after decoding, but still before anything is applied.
        if (m_name)
            return Twice(QStringLiteral("curve name"));
        m_name = true;
        m_memory->GetTouchCurve()->SetName(name);
        return {};
    }
    case 0x30:
        return QStringLiteral("memory selection inside a memory");
    default:
        return QStringLiteral("command 10/%1 does not write a user memory").arg(Hex2(command));
    }
}

// Enforces the sequence start, block 0, block 1, block 2, end, using m_curveStep.
QString CEdMemoryInterpreter::ApplyCurveTransfer(std::span<const std::uint8_t> m)
{
    const std::uint8_t command = m[kCommand];
    if (m[7] != kFromEditor)
        return QStringLiteral("curve transfer byte 7 is not 01");
    switch (command) {
    case 0x01: {
        // The start message must equal this exact sequence, byte for byte.
        static constexpr std::array<std::uint8_t, 13> kStart{0xF0, 0x40, 0x7F, 0x22, 0x06, 0x01, 0x01,
                                                             0x01, 0x00, 0x00, 0x02, 0x06, 0xF7};
        if (m.size() != kStart.size())
            return WrongLength(m.size(), kStart.size());
        if (!std::equal(m.begin(), m.end(), kStart.begin()))
            return QStringLiteral("curve transfer start is not the known one");
        // Step 5 means a whole curve has already gone in; any other non-zero step means a transfer
        // is still open.
        if (m_curveStep != 0)
            return m_curveStep == 5 ? Twice(QStringLiteral("curve")) : QStringLiteral("curve transfer started twice");
        m_curveStep = 1;
        return {};
    }
    case 0x02: {
        if (m_curveStep < 1 || m_curveStep > 3)
            return QStringLiteral("curve data outside its transfer");
        // Steps 1 to 3 expect blocks 0 to 2, so the step picks the layout and also the block
        // number byte 8 must carry.
        const int block = m_curveStep - 1;
        const CurveBlock& layout = kCurveBlocks[static_cast<std::size_t>(block)];
        // Nine leading bytes, two per point, then F7. Block 0 is 10 + 2 × 59 = 128 bytes and block
        // 2 is 30.
        const auto expected = static_cast<std::size_t>(10 + 2 * layout.count);
        if (m.size() != expected)
            return WrongLength(m.size(), expected);
        if (m[8] != block)
            return QStringLiteral("curve data block %1 where block %2 belongs").arg(static_cast<int>(m[8])).arg(block);
        for (int i = 0; i < layout.count; ++i) {
            const std::uint8_t flag = m[static_cast<std::size_t>(9 + 2 * i)];
            const std::uint8_t value = m[static_cast<std::size_t>(10 + 2 * i)];
            if (flag > kNoPoint)
                return QStringLiteral("curve point flag %1 is neither 00 nor 01").arg(Hex2(flag));
            // Flag 01 means no point and stores -1; flag 00 takes the value byte. Points stay in
            // m_curve until the end message.
            m_curve[static_cast<std::size_t>(layout.first + i)] = flag == kNoPoint ? -1 : value;
        }
        ++m_curveStep;
        return {};
    }
    case 0x7B:
        if (m.size() != 9)
            return WrongLength(m.size(), 9);
        // The end is accepted only at step 4, once all three blocks have been seen.
        if (m_curveStep != 4)
            return QStringLiteral("curve transfer ends before its three data blocks");
        m_curveStep = 5;
        // Only now do the buffered points reach the memory, so a transfer that never ends leaves
        // the curve untouched.
        for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
            m_memory->GetTouchCurve()->SetPoint(in, m_curve[static_cast<std::size_t>(in)]);
        return {};
    default:
        return QStringLiteral("command 22/%1 is not part of a curve transfer").arg(Hex2(command));
    }
}

// Lists every missing part, not just the first. A memory with 86 offsets and no routing gives
// "missing: 2 key offsets, output routing".
QString CEdMemoryInterpreter::CheckComplete() const
{
    QStringList missing;
    if (!m_name)
        missing << QStringLiteral("curve name");
    if (m_curveStep != 5)
        missing << QStringLiteral("curve");
    if (!m_offsets.all())
        missing << QStringLiteral("%1 key offsets").arg(88 - m_offsets.count());
    if (!m_channel)
        missing << QStringLiteral("transmit channel");
    if (!m_pedals[0] || !m_pedals[1] || !m_pedals[2])
        missing << QStringLiteral("pedals");
    if (!m_routing)
        missing << QStringLiteral("output routing");
    if (missing.isEmpty())
        return {};
    return QStringLiteral("missing: %1").arg(missing.join(QStringLiteral(", ")));
}
