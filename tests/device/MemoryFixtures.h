/*
 * Builds test memories from a seed. VariedMemory fills the touch curve, the 88 key offsets and the
 * MIDI settings with values derived from the seed. VariedSections turns one such memory per user
 * memory index into a backup section, with memory m built from seed m.
 */
#pragma once

#include "EdMemorySection.h"

#include <QString>

#include <memory>
#include <vector>

// Five memories that differ in every part a backup carries, so that a section written into the
// wrong memory, or a part left out, shows.
inline std::unique_ptr<CEdUserMemory> VariedMemory(int seed)
{
    auto memory = std::make_unique<CEdUserMemory>();
    CEdTouchCurveData& curve = *memory->GetTouchCurve();
    curve.SetName(QStringLiteral("Memory %1 \u30b9").arg(seed + 1));
    for (int in = 0; in < 128; ++in)
        curve.SetPoint(in, in % (7 + seed) == 0 ? (in * (seed + 3)) % 128 : -1);
    curve.SetPoint(0, seed);
    curve.SetPoint(127, 127 - seed);
    for (unsigned key = 0; key < 88; ++key)
        memory->GetOffsetData()->SetOffset(key,
                                           static_cast<int>((key * 13 + static_cast<unsigned>(seed) * 29) % 255) - 127);
    CEdMidiSettingData& settings = *memory->GetMidiSettingData();
    settings.SetChannel(seed * 3 + 1);
    settings.SetLeftPedalCC(10 + seed);
    settings.SetCenterPedalCC(20 + seed);
    settings.SetRightPedalCC(30 + seed);
    settings.SetKeyboardToMidiOut(seed & 1);
    settings.SetMidiInToMidiOut(seed & 2);
    settings.SetPcToMidiOut(seed & 4);
    settings.SetKeyboardToUsbMidiOut(!(seed & 1));
    settings.SetMidiInToUsbMidiOut(seed & 2);
    return memory;
}

inline std::vector<CEdMemorySection> VariedSections()
{
    std::vector<CEdMemorySection> sections;
    for (int m = 0; m < kEdUserMemoryCount; ++m)
        sections.push_back(EdMakeMemorySection(m, *VariedMemory(m)));
    return sections;
}
