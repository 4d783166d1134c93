// The timer thread's priority levels as Windows gives them to a thread of a normal process: a
// level above 0 is the time-critical priority (real-time), 0 and below the relative priorities
// normal, below normal, lowest and idle (the nice outcome); each as the thread then has it.
#include "TessarineTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

#include <windows.h>

// After windows.h, whose types it uses.
#include <tlhelp32.h>

namespace {

// The priority of the library's timer thread, found by its description ("tsr-timer").
int TimerThreadPriority()
{
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    const auto getDescription = reinterpret_cast<GetDescription>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    int found = THREAD_PRIORITY_ERROR_RETURN;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != ::GetCurrentProcessId())
            continue;
        HANDLE thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        if (!thread)
            continue;
        PWSTR description = nullptr;
        if (getDescription && SUCCEEDED(getDescription(thread, &description)) && description) {
            if (std::wstring(description) == L"tsr-timer")
                found = ::GetThreadPriority(thread);
            ::LocalFree(description);
        }
        ::CloseHandle(thread);
    }
    ::CloseHandle(snapshot);
    return found;
}

class TessarineTimerPriority : public TessarineFixture
{
protected:
    void TearDown() override
    {
        tsrSetTimerThreadPriority(0);
        TessarineFixture::TearDown();
    }
    void Initialize() { ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 0), 0); }

    tagTESSARINETARGET m_record = m_target.Record();
    CTessarineVirtualOutPort m_out{"QJX1 Out"};
    CTessarineVirtualInPort m_in{"QJX1 In"};
};

TEST_F(TessarineTimerPriority, each_level_is_the_windows_priority_it_names)
{
    EXPECT_EQ(tsrSetTimerThreadPriority(3), TESSARINE_PRIORITY_ON_START);
    Initialize();
    EXPECT_EQ(TimerThreadPriority(), THREAD_PRIORITY_TIME_CRITICAL) << "applied when the timer started";
    const struct
    {
        std::int32_t level;
        std::int32_t outcome;
        int priority;
    } cases[] = {
        {15, TESSARINE_PRIORITY_REALTIME, THREAD_PRIORITY_TIME_CRITICAL},
        {1, TESSARINE_PRIORITY_REALTIME, THREAD_PRIORITY_TIME_CRITICAL},
        {0, TESSARINE_PRIORITY_NICE, THREAD_PRIORITY_NORMAL},
        {-1, TESSARINE_PRIORITY_NICE, THREAD_PRIORITY_BELOW_NORMAL},
        {-6, TESSARINE_PRIORITY_NICE, THREAD_PRIORITY_LOWEST},
        {-15, TESSARINE_PRIORITY_NICE, THREAD_PRIORITY_IDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(tsrSetTimerThreadPriority(c.level), c.outcome);
        EXPECT_EQ(tsrGetTimerThreadPriority(), c.level);
        EXPECT_EQ(TimerThreadPriority(), c.priority);
    }
    for (const std::int32_t level : {16, -16, INT_MIN, INT_MAX}) {
        EXPECT_EQ(tsrSetTimerThreadPriority(level), TESSARINE_PRIORITY_REFUSED);
        EXPECT_EQ(TimerThreadPriority(), THREAD_PRIORITY_IDLE);
    }
}

} // namespace
