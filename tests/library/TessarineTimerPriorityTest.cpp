#include "TessarineTestSupport.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// The timer thread's scheduling as the kernel reports it.
struct ThreadScheduling
{
    int policy = -1;
    int realTimePriority = -1;
    int nice = 100;
};

ThreadScheduling TimerThread()
{
    ThreadScheduling found;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return found;
    while (const dirent* entry = ::readdir(tasks)) {
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        if (name != "tsr-timer")
            continue;
        std::string stat;
        std::getline(std::ifstream(task + "/stat"), stat);
        // Fields after the name in parentheses; the first of them is field 3.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> values{"", "", ""};
        for (std::string value; fields >> value;)
            values.push_back(value);
        if (values.size() > 41) {
            found.nice = std::stoi(values[19]);
            found.realTimePriority = std::stoi(values[40]);
            found.policy = std::stoi(values[41]);
        }
    }
    ::closedir(tasks);
    return found;
}

// The tests count nice values from 0, the value a thread of a normal start has. A run started
// with another (under `nice`, or from a lowered shell) is brought to 0 for the test and back after;
// where that needs a privilege the run lacks, the tests say so and skip.
class TessarineTimerPriority : public TessarineFixture
{
protected:
    void SetUp() override
    {
        errno = 0;
        m_startNice = ::getpriority(PRIO_PROCESS, 0);
        if (m_startNice == -1 && errno != 0)
            m_startNice = 0;
        if (m_startNice != 0 && ::setpriority(PRIO_PROCESS, 0, 0) != 0)
            GTEST_SKIP() << "started at nice " << m_startNice << " without the right to return to 0";
        TessarineFixture::SetUp();
    }
    void TearDown() override
    {
        tsrSetTimerThreadPriority(0);
        TessarineFixture::TearDown();
        ::setpriority(PRIO_PROCESS, 0, m_startNice);
    }

    int m_startNice = 0;

    void Initialize() { ASSERT_EQ(tsrInitializeTarget(&m_record, 0, 0), 0); }

    tagTESSARINETARGET m_record = m_target.Record();
    CTessarineVirtualOutPort m_out{"QJX1 Out"};
    CTessarineVirtualInPort m_in{"QJX1 In"};
};

TEST_F(TessarineTimerPriority, levels_out_of_range_are_refused_and_change_nothing)
{
    Initialize();
    ASSERT_EQ(tsrSetTimerThreadPriority(-3), TESSARINE_PRIORITY_NICE);
    for (const std::int32_t level : {16, -16, 99, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(tsrSetTimerThreadPriority(level), TESSARINE_PRIORITY_REFUSED);
        EXPECT_EQ(tsrGetTimerThreadPriority(), -3);
        EXPECT_EQ(TimerThread().nice, 3);
    }
}

TEST_F(TessarineTimerPriority, a_level_set_before_the_timer_runs_is_applied_when_it_starts)
{
    EXPECT_EQ(tsrSetTimerThreadPriority(-5), TESSARINE_PRIORITY_ON_START);
    EXPECT_EQ(tsrGetTimerThreadPriority(), -5);
    Initialize();
    EXPECT_EQ(TimerThread().policy, SCHED_OTHER);
    EXPECT_EQ(TimerThread().nice, 5);
    // Kept for the timer of the next initialisation too.
    ASSERT_EQ(tsrFinalize(), 0);
    tsrPreInitialize();
    Initialize();
    EXPECT_EQ(TimerThread().nice, 5);
}

// Whatever the process may do, the outcome says what the thread has: real-time scheduling at
// the level, the nice value of minus the level, or what it had.
TEST_F(TessarineTimerPriority, the_outcome_is_what_the_thread_got)
{
    Initialize();
    for (const std::int32_t level : {15, 2, 0, -7, 1}) {
        SCOPED_TRACE(level);
        const ThreadScheduling before = TimerThread();
        const std::int32_t outcome = tsrSetTimerThreadPriority(level);
        const ThreadScheduling after = TimerThread();
        EXPECT_EQ(tsrGetTimerThreadPriority(), level);
        switch (outcome) {
        case TESSARINE_PRIORITY_REALTIME:
            EXPECT_GT(level, 0);
            EXPECT_EQ(after.policy, SCHED_RR);
            EXPECT_EQ(after.realTimePriority, level);
            break;
        case TESSARINE_PRIORITY_NICE:
            EXPECT_EQ(after.policy, SCHED_OTHER);
            if (level <= 0)
                EXPECT_EQ(after.nice, -level);
            else
                EXPECT_LT(after.nice, 0); // the fallback: as good as the limits allow
            break;
        case TESSARINE_PRIORITY_UNCHANGED:
            EXPECT_GT(level, 0);
            EXPECT_EQ(after.policy, SCHED_OTHER);
            EXPECT_EQ(after.nice, before.nice);
            break;
        default:
            ADD_FAILURE() << "outcome " << outcome;
        }
    }
}

// Without the privilege and with limits that allow nothing, a raise reports that nothing changed
// and leaves the thread as it was, while a lowering still works. Needs root to give up the
// privilege, so it runs in a child.
TEST_F(TessarineTimerPriority, without_the_privilege_a_raise_changes_nothing_and_says_so)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to drop the privilege in a child";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [this] {
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_NICE, &none) != 0 || ::setrlimit(RLIMIT_RTPRIO, &none) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0)
            std::exit(2);
        if (tsrInitializeTarget(&m_record, 0, 0) != 0)
            std::exit(3);
        std::string report;
        for (const std::int32_t level : {15, -4, 3}) {
            const std::int32_t outcome = tsrSetTimerThreadPriority(level);
            const ThreadScheduling got = TimerThread();
            report += " " + std::to_string(level) + ":" + std::to_string(outcome) + "/" + std::to_string(got.policy) +
                      "/" + std::to_string(got.nice);
        }
        std::fprintf(stderr, "levels%s\n", report.c_str());
        std::exit(0);
    };
    // level:outcome/policy/nice
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "levels 15:0/0/0 -4:1/0/4 3:0/0/4");
}

} // namespace
