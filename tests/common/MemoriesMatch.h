#pragma once

#include "EdDocument.h"
#include "EdUserMemory.h"
#include "Qjx1State.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

// Whether the editor's memory holds what the simulated instrument's holds: everything a dump
// carries, the curve with its name, the 88 key offsets and the MIDI settings. The routing
// switches count as on or off, which is all the editor sends of them.
inline void ExpectMemoryMatches(CEdUserMemory& memory, const Qjx1Memory& sim)
{
    const CEdTouchCurveData& curve = *memory.GetTouchCurve();
    // As UTF-8, so that a difference prints as text.
    EXPECT_EQ(curve.GetName().toStdString(), QString::fromStdU16String(sim.curveName).toStdString());
    std::array<int, 128> points{};
    for (std::size_t in = 0; in < points.size(); ++in)
        points[in] = curve.GetPoint(static_cast<int>(in));
    EXPECT_EQ(points, sim.curve);
    // Keys 0-87 are MIDI notes 21-108.
    std::array<int, 88> offsets{}, simOffsets{};
    for (std::size_t key = 0; key < offsets.size(); ++key) {
        offsets[key] = memory.GetOffsetData()->GetOffset(static_cast<unsigned>(key));
        simOffsets[key] = sim.offsets[key + 21];
    }
    EXPECT_EQ(offsets, simOffsets);

    const CEdMidiSettingData& settings = *memory.GetMidiSettingData();
    EXPECT_EQ(settings.GetChannel(), sim.channel);
    EXPECT_EQ(settings.GetRightPedalCC(), sim.rightPedalCC);
    EXPECT_EQ(settings.GetCenterPedalCC(), sim.centerPedalCC);
    EXPECT_EQ(settings.GetLeftPedalCC(), sim.leftPedalCC);
    const auto on = [](int value) { return value != 0; };
    EXPECT_EQ(on(settings.GetKeyboardToMidiOut()), on(sim.midiOutSwitches & 1));
    EXPECT_EQ(on(settings.GetMidiInToMidiOut()), on(sim.midiOutSwitches & 2));
    EXPECT_EQ(on(settings.GetPcToMidiOut()), on(sim.midiOutSwitches & 4));
    EXPECT_EQ(on(settings.GetKeyboardToUsbMidiOut()), on(sim.usbOutSwitches & 1));
    EXPECT_EQ(on(settings.GetMidiInToUsbMidiOut()), on(sim.usbOutSwitches & 2));
}

// All five memories of the document against the instrument's, each in its own place.
inline void ExpectMemoriesMatch(const CEdDocument& document, const Qjx1State& state)
{
    for (int m = 0; m < Qjx1State::kMemoryCount; ++m) {
        SCOPED_TRACE("memory " + std::to_string(m));
        CEdUserMemory* memory = document.GetUserMemoryAt(m);
        ASSERT_NE(memory, nullptr);
        ExpectMemoryMatches(*memory, state.memories[static_cast<std::size_t>(m)]);
    }
}
