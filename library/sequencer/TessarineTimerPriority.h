#pragma once

#include <cstdint>

#include <sys/types.h>

namespace tessarine {

// The level asked for with tsrSetTimerThreadPriority, kept for timers started later.
std::int32_t requestedTimerPriority();
void setRequestedTimerPriority(std::int32_t level);
bool isTimerPriority(std::int32_t level);

// Gives the thread (its kernel id) the scheduling for the level, as far as the system allows:
// real-time round robin for a level above 0, else, or when that is not permitted, a nice value.
// Returns one of the TESSARINE_PRIORITY_ outcomes.
std::int32_t applyTimerPriority(pid_t thread, std::int32_t level);

} // namespace tessarine
