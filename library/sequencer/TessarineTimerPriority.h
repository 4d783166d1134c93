#pragma once

#include <cstdint>

namespace tessarine {

// The level asked for with tsrSetTimerThreadPriority, kept for timers started later.
std::int32_t requestedTimerPriority();
void setRequestedTimerPriority(std::int32_t level);
bool isTimerPriority(std::int32_t level);

} // namespace tessarine
