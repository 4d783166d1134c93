#include "platform/TessarinePlatform.h"

#include "Tessarine.h"

#include <algorithm>
#include <cerrno>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tessarine::platform {

namespace {

// The soft limit of a resource (99 for no limit), or 0 when it cannot be read.
rlim_t softLimit(int resource)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0)
        return 0;
    return limit.rlim_cur == RLIM_INFINITY ? 99 : limit.rlim_cur;
}

bool setNormal(pid_t thread)
{
    const sched_param param{};
    return ::sched_setscheduler(thread, SCHED_OTHER, &param) == 0;
}

bool setRealTime(pid_t thread, int priority)
{
    const int lowest = ::sched_get_priority_min(SCHED_RR);
    const int highest = ::sched_get_priority_max(SCHED_RR);
    sched_param param{};
    param.sched_priority = std::clamp(priority, lowest, highest);
    if (::sched_setscheduler(thread, SCHED_RR, &param) == 0)
        return true;
    // Without the privilege RLIMIT_RTPRIO may still allow a lower real-time priority.
    const auto allowed = static_cast<int>(std::min<rlim_t>(softLimit(RLIMIT_RTPRIO), 99));
    if (allowed < lowest || allowed >= param.sched_priority)
        return false;
    param.sched_priority = allowed;
    return ::sched_setscheduler(thread, SCHED_RR, &param) == 0;
}

// The nice value, or the best one RLIMIT_NICE allows when the one asked for is not permitted.
bool setNice(pid_t thread, int nice)
{
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice) == 0)
        return true;
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    if (errno != 0)
        return false;
    // RLIMIT_NICE of n allows nice values down to 20 - n.
    const int floor = 20 - static_cast<int>(std::min<rlim_t>(softLimit(RLIMIT_NICE), 40));
    const int best = std::max(nice, floor);
    return best < current && ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), best) == 0;
}

} // namespace

void nameThisThread(const char* name)
{
    // Found by name in top -H and /proc/<pid>/task/*/comm.
    ::pthread_setname_np(::pthread_self(), name);
}

ThreadId thisThreadId()
{
    return static_cast<ThreadId>(::gettid());
}

// Real-time round robin for a level above 0, else, or when that is not permitted, a nice value.
std::int32_t applyThreadPriority(ThreadId id, std::int32_t level)
{
    const auto thread = static_cast<pid_t>(id);
    if (level > 0 && setRealTime(thread, level)) {
        // A nice value left from an earlier level would come back with normal scheduling.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), 0);
        return TESSARINE_PRIORITY_REALTIME;
    }
    // Normal scheduling first: a real-time policy left from an earlier level would ignore nice.
    if (!setNormal(thread))
        return TESSARINE_PRIORITY_UNCHANGED;
    return setNice(thread, -level) ? TESSARINE_PRIORITY_NICE : TESSARINE_PRIORITY_UNCHANGED;
}

// The kernel's timers already fire to the millisecond.
void beginTimerResolution(unsigned) {}
void endTimerResolution(unsigned) {}

} // namespace tessarine::platform
