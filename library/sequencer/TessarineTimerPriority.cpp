/*
 * Holds the last requested timer priority for timers started later. The initial 0 means Start
 * applies none. Valid levels are the inclusive range from LOWEST to HIGHEST.
 */
#include "TessarineTimerPriority.h"

#include "Tessarine.h"

#include <atomic>

namespace tessarine {

namespace {
std::atomic<std::int32_t> g_requested{0};
} // namespace

std::int32_t requestedTimerPriority()
{
    return g_requested.load();
}

void setRequestedTimerPriority(std::int32_t level)
{
    g_requested = level;
}

bool isTimerPriority(std::int32_t level)
{
    return level >= TESSARINE_PRIORITY_LOWEST && level <= TESSARINE_PRIORITY_HIGHEST;
}

} // namespace tessarine
