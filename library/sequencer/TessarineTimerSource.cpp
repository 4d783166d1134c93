/*
 * Holds the clock the timer reads, which tsrSetTimerSource can replace. The mutex keeps each copy
 * taken by timerSource whole while another thread swaps it.
 */
#include "TessarineTimerSource.h"

#include "Tessarine.h"

#include <chrono>
#include <mutex>

namespace tessarine {

namespace {

std::uint32_t steadyMilliseconds(void*)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Truncated to 32 bits, so it wraps after 2^32 ms, about 49.7 days; elapsed times taken by
    // unsigned subtraction still come out right across one wrap.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::mutex g_mutex;
TimerSource g_source{&steadyMilliseconds, nullptr, 1, nullptr};

} // namespace

TimerSource timerSource()
{
    std::lock_guard lock(g_mutex);
    return g_source;
}

} // namespace tessarine

extern "C" void tsrSetTimerSource(const tagTESSARINETIMERSOURCE* pSource)
{
    using namespace tessarine;
    std::lock_guard lock(g_mutex);
    // A null source, or one without pfnNow, restores the steady clock with a 1 ms minimum period
    // and no awaitTick.
    if (pSource && pSource->pfnNow)
        g_source = {pSource->pfnNow, pSource->pContext, pSource->wMinimumPeriod, pSource->pfnAwaitTick};
    else
        g_source = {&steadyMilliseconds, nullptr, 1, nullptr};
}
