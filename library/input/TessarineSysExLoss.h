#pragma once

#include <atomic>
#include <cstdint>

namespace tessarine {

// SysEx input that did not arrive whole, counted for the life of the library context: `lost`
// never reached the target, `cut` reached it cut to the buffer. The input thread counts, the
// caller reads; tsrCreate starts both from 0.
struct SysExLoss
{
    std::atomic<std::uint32_t> lost{0};
    std::atomic<std::uint32_t> cut{0};
};

SysExLoss& sysExLoss();
void resetSysExLoss();

} // namespace tessarine
