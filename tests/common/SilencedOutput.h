#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

// A stopped playback silences the output: the 48 short messages just before the last entry of an
// instrument's log (a marker sent after the stop) are all notes off, damper off and pitch bend
// centred, on all sixteen channels.
template <typename Log>
void ExpectSilencedBeforeMarker(const Log& log)
{
    using Bytes = std::remove_cvref_t<decltype(log[0].bytes)>;
    ASSERT_GE(log.size(), 49u);
    std::size_t at = log.size() - 49;
    for (const std::uint32_t base : {0x7BB0u, 0x40B0u, 0x4000E0u}) {
        for (std::uint32_t channel = 0; channel < 16; ++channel, ++at) {
            const std::uint32_t packed = base | channel;
            EXPECT_EQ(log[at].bytes, (Bytes{static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                                            static_cast<std::uint8_t>(packed >> 16)}))
                << std::hex << packed;
        }
    }
}
