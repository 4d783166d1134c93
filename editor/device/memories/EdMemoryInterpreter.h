#pragma once

#include "EdUserMemory.h"

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>

// Applies the editor's own messages for one user memory (name, curve transfer, key offsets,
// channel, pedals, routing) to a scratch memory, checking each one as strictly as a backup is
// read: exact length, known command, every value in its range, the curve transfer whole and in
// order, each part written once. Messages arrive framed (F0 ... F7, data bytes below 80).
class CEdMemoryInterpreter
{
public:
    CEdMemoryInterpreter();

    // Empty when the message was taken; otherwise why it was not, and nothing was applied.
    QString Apply(std::span<const std::uint8_t> message);
    // Empty when every part of the memory has been written; otherwise what is missing.
    QString CheckComplete() const;

    CEdUserMemory& Memory() { return *m_memory; }
    std::unique_ptr<CEdUserMemory> TakeMemory() { return std::move(m_memory); }

private:
    QString ApplyParameter(std::span<const std::uint8_t> m);
    QString ApplyCurveTransfer(std::span<const std::uint8_t> m);

    std::unique_ptr<CEdUserMemory> m_memory;
    bool m_name = false;
    // Curve transfer: 0 not begun, 1 started, 2-4 after data block 0-2, 5 ended.
    int m_curveStep = 0;
    CEdTouchCurveData::Table m_curve{};
    std::bitset<88> m_offsets;
    bool m_channel = false;
    std::array<bool, 3> m_pedals{};
    bool m_routing = false;
};
