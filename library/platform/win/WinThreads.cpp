#include "platform/TessarinePlatform.h"

#include "Tessarine.h"
#include "core/TessarineText.h"

#include <windows.h>

#include <mmsystem.h>

namespace tessarine::platform {

void nameThisThread(const char* name)
{
    // Windows 10 1607 and later; on older systems the thread stays unnamed.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto setDescription = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (!setDescription)
        return;
    wchar_t wide[64];
    utf8ToWide(name, wide, sizeof wide / sizeof wide[0]);
    setDescription(::GetCurrentThread(), wide);
}

ThreadId thisThreadId()
{
    return ::GetCurrentThreadId();
}

// Windows gives a thread of a normal process its priority without any privilege: a level above
// 0 is the time-critical priority the system's own multimedia timer thread runs at (reported as
// real-time); 0 and below are normal, below normal, lowest and idle (reported as the nice
// outcome, the relative priority asked for).
std::int32_t applyThreadPriority(ThreadId id, std::int32_t level)
{
    HANDLE thread = ::OpenThread(THREAD_SET_INFORMATION | THREAD_QUERY_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!thread)
        return TESSARINE_PRIORITY_UNCHANGED;
    int priority = THREAD_PRIORITY_NORMAL;
    if (level > 0)
        priority = THREAD_PRIORITY_TIME_CRITICAL;
    else if (level <= -11)
        priority = THREAD_PRIORITY_IDLE;
    else if (level <= -6)
        priority = THREAD_PRIORITY_LOWEST;
    else if (level <= -1)
        priority = THREAD_PRIORITY_BELOW_NORMAL;
    const bool set = ::SetThreadPriority(thread, priority) != 0;
    ::CloseHandle(thread);
    if (!set)
        return TESSARINE_PRIORITY_UNCHANGED;
    return level > 0 ? TESSARINE_PRIORITY_REALTIME : TESSARINE_PRIORITY_NICE;
}

// The default timer resolution (15.6 ms) would turn a 5 ms period into 15 ms ticks.
void beginTimerResolution(unsigned milliseconds)
{
    ::timeBeginPeriod(milliseconds);
}

void endTimerResolution(unsigned milliseconds)
{
    ::timeEndPeriod(milliseconds);
}

} // namespace tessarine::platform
