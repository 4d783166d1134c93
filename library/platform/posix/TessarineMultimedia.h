#pragma once

#include <cstdint>

// The multimedia API's input events as the library's input reports them to its target: the
// values Windows gives them, on a system that has no such API.
inline constexpr std::uint32_t MIM_DATA = 0x3C3;
inline constexpr std::uint32_t MIM_LONGDATA = 0x3C4;
