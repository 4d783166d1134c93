#include "CTessarineTimer.h"

#include "Tessarine.h"
#include "TessarineTimerPriority.h"

#include <algorithm>
#include <chrono>
#include <system_error>

CTessarineTimer::~CTessarineTimer()
{
    Kill();
}

void CTessarineTimer::AddClient(Callback callback, std::uintptr_t argument)
{
    const std::int32_t count = m_clientCount.load();
    if (count >= MAX_CLIENTS)
        return;
    for (std::int32_t i = 0; i < count; ++i)
        if (m_callbacks[static_cast<std::size_t>(i)] == callback &&
            m_arguments[static_cast<std::size_t>(i)] == argument)
            return;
    m_callbacks[static_cast<std::size_t>(count)] = callback;
    m_arguments[static_cast<std::size_t>(count)] = argument;
    m_clientCount.store(count + 1);
}

void CTessarineTimer::Start(std::uint16_t requestedPeriod)
{
    if (IsRunning())
        return;
    m_source = tessarine::timerSource();
    m_period = std::max(requestedPeriod, std::max<std::uint16_t>(m_source.minimumPeriod, 1));
    m_startTime = m_source.now(m_source.context);
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
        m_threadId = 0;
    }
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        throw CTessarineException(TESSARINEERR_TIMER_SET_EVENT);
    }
    m_running = 1;
    tessarine::platform::ThreadId thread = 0;
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_threadId != 0; });
        thread = m_threadId;
    }
    // What the system allows of the level is all the timer can have; playing does not depend on it.
    if (const std::int32_t level = tessarine::requestedTimerPriority(); level != 0)
        tessarine::platform::applyThreadPriority(thread, level);
}

std::int32_t CTessarineTimer::ApplyPriority(std::int32_t level)
{
    if (!tessarine::isTimerPriority(level))
        return TESSARINE_PRIORITY_REFUSED;
    std::lock_guard lock(m_mutex);
    if (!IsRunning() || m_threadId == 0)
        return TESSARINE_PRIORITY_ON_START;
    return tessarine::platform::applyThreadPriority(m_threadId, level);
}

void CTessarineTimer::Kill()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    m_running = 0;
    std::lock_guard lock(m_mutex);
    m_threadId = 0;
}

bool CTessarineTimer::WaitForTick(Clock::time_point next)
{
    if (!m_source.awaitTick) {
        std::unique_lock lock(m_mutex);
        return !m_wake.wait_until(lock, next, [this] { return m_stop; });
    }
    // The clock's owner decides when a tick runs; it comes back now and then so a stop is seen.
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return false;
        }
        if (m_source.awaitTick(m_source.context, m_period.load()) != 0)
            return true;
    }
}

void CTessarineTimer::Run()
{
    // Named so that the thread can be found (top -H, a debugger's thread list).
    tessarine::platform::nameThisThread("tsr-timer");
    {
        std::lock_guard lock(m_mutex);
        m_threadId = tessarine::platform::thisThreadId();
    }
    m_wake.notify_all();
    const auto period = std::chrono::milliseconds(m_period.load());
    // The system's timers as fine as the period for as long as this thread ticks by them.
    const auto resolution = static_cast<unsigned>(m_period.load());
    tessarine::platform::beginTimerResolution(resolution);
    auto next = Clock::now() + period;
    while (WaitForTick(next)) {
        const std::int32_t count = m_clientCount.load();
        for (std::int32_t i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const std::uint32_t elapsed = m_source.now(m_source.context) - m_startTime;
            try {
                m_callbacks[index](elapsed, m_arguments[index]);
            } catch (...) {
                // A client's failure must not end the timer thread (nor the program).
            }
        }
        // Ticks missed while a client was busy (a long SysEx) are not made up in a burst: the
        // next tick sees the larger elapsed time instead.
        next += period;
        const auto now = Clock::now();
        if (next < now)
            next = now;
    }
    tessarine::platform::endTimerResolution(resolution);
}
