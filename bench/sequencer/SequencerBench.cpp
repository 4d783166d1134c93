// The sequencer against a bare 5 ms timer thread in the same process, with the same schedule of
// notes: how late each event leaves, and the CPU a thread uses while nothing plays.
//   sequencer_bench play <level|none> <busy threads>
//   sequencer_bench idle <level|none> <seconds>
// <level> goes to tsrSetTimerThreadPriority (and the same real-time priority to the bare thread);
// busy threads spin at normal priority while the notes play. Prints key=value lines.
#include "CTessarineEventManager.h"
#include "Tessarine.h"
#include "TessarineVirtualPorts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sched.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEvents = 900;
constexpr std::uint32_t kTicksApart = 7; // 7.3 ms at 0.96 ticks per ms: off the 5 ms grid
constexpr double kTicksPerMs = 0.96;     // 480 ticks a quarter at 120 bpm

double dueMs(int i)
{
    return i * kTicksApart / kTicksPerMs;
}

// Nanoseconds a thread has run, from the scheduler's statistics.
double cpuNs(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns;
}

pid_t threadNamed(const char* name)
{
    pid_t found = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            std::string comm;
            std::getline(std::ifstream(std::string("/proc/self/task/") + entry->d_name + "/comm"), comm);
            if (comm == name)
                found = static_cast<pid_t>(std::atoi(entry->d_name));
        }
        ::closedir(tasks);
    }
    return found;
}

void raiseThisThread(int level)
{
    if (level <= 0)
        return;
    sched_param param{};
    param.sched_priority = level;
    ::sched_setscheduler(0, SCHED_RR, &param);
}

// Lateness of each event in ms, counted from the least late one (the two clocks start at
// different moments): p50, p99, max.
void report(const char* who, const std::vector<Clock::time_point>& times)
{
    std::vector<double> late;
    for (std::size_t i = 0; i < times.size(); ++i)
        late.push_back(std::chrono::duration<double, std::milli>(times[i] - times[0]).count() -
                       (dueMs(static_cast<int>(i)) - dueMs(0)));
    std::sort(late.begin(), late.end());
    const double least = late.empty() ? 0.0 : late.front();
    for (double& l : late)
        l -= least;
    if (late.empty())
        return;
    auto at = [&](double q) { return late[std::min(late.size() - 1, static_cast<std::size_t>(q * late.size()))]; };
    std::printf("who=%s events=%zu p50=%.2f p99=%.2f max=%.2f\n", who, late.size(), at(0.5), at(0.99), late.back());
}

// A timer thread with nothing else: every 5 ms it sends what is due, as the sequencer would.
class BareTimer
{
public:
    BareTimer(int level, bool playing) : m_thread([this, level, playing] { Run(level, playing); }) {}
    ~BareTimer()
    {
        m_stop = true;
        m_thread.join();
    }
    pid_t Id() const { return m_id.load(); }
    const std::vector<Clock::time_point>& Sent() const { return m_sent; }
    bool Done() const { return m_done.load(); }

private:
    void Run(int level, bool playing)
    {
        m_id = ::gettid();
        raiseThisThread(level);
        const auto period = std::chrono::milliseconds(5);
        const auto start = Clock::now();
        auto next = start + period;
        int due = 0;
        while (!m_stop) {
            std::this_thread::sleep_until(next);
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double, std::milli>(now - start).count();
            while (playing && due < kEvents && dueMs(due) <= elapsed) {
                m_sent.push_back(now);
                ++due;
            }
            if (due == kEvents)
                m_done = true;
            next += period;
            if (next < now)
                next = now;
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<pid_t> m_id{0};
    std::vector<Clock::time_point> m_sent;
    std::thread m_thread;
};

struct Library
{
    CTessarineVirtualOutPort out{"Bench Out"};
    CTessarineVirtualInPort in{"Bench In"};
    bool ok = false;

    explicit Library(int level)
    {
        tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL);
        tsrCreate();
        tsrPreInitialize();
        ok = tsrInitializeTarget(nullptr, 0, 0) == 0;
        // On the running timer, so the outcome says what its thread got.
        const std::int32_t outcome = level == 0 ? TESSARINE_PRIORITY_UNCHANGED : tsrSetTimerThreadPriority(level);
        std::printf("priority_outcome=%d\n", outcome);
    }
    ~Library()
    {
        tsrSeqSetEventManager(nullptr);
        tsrDestroy();
    }
};

int Play(int level, int busy)
{
    Library library(level);
    if (!library.ok)
        return 1;
    std::mutex mutex;
    std::vector<Clock::time_point> arrivals;
    library.out.SetRecording(false);
    library.out.SetReceiver([&](std::span<const std::uint8_t>) {
        const auto now = Clock::now();
        std::lock_guard lock(mutex);
        arrivals.push_back(now);
    });
    CTessarineEventManager manager;
    for (int i = 0; i < kEvents; ++i)
        manager.SetMidiEvent(0, static_cast<std::uint32_t>(i) * kTicksApart, 0x643C90, 0);
    tsrSeqSetEventManager(&manager);

    std::atomic<bool> spin{true};
    std::vector<std::thread> spinners;
    for (int i = 0; i < busy; ++i)
        spinners.emplace_back([&] {
            volatile unsigned sink = 0;
            while (spin.load(std::memory_order_relaxed))
                sink = sink + 1;
        });
    {
        BareTimer bare(level, true);
        tsrSeqPlay();
        while (tsrSeqIsRunning() != 0 || !bare.Done())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        spin = false;
        for (auto& t : spinners)
            t.join();
        std::lock_guard lock(mutex);
        arrivals.resize(std::min<std::size_t>(arrivals.size(), kEvents));
        report("sequencer", arrivals);
        report("bare", bare.Sent());
    }
    return 0;
}

int Idle(int level, int seconds)
{
    Library library(level);
    if (!library.ok)
        return 1;
    CTessarineEventManager manager;
    tsrSeqSetEventManager(&manager);
    BareTimer bare(level, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const pid_t timer = threadNamed("tsr-timer");
    const double timerBefore = cpuNs(timer);
    const double bareBefore = cpuNs(bare.Id());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double span = seconds * 1e9;
    const double bareShare = (cpuNs(bare.Id()) - bareBefore) * 100.0 / span;
    if (timer == 0) // a library whose timer thread has no name
        std::printf("timer_cpu_pct=n/a bare_cpu_pct=%.3f\n", bareShare);
    else
        std::printf("timer_cpu_pct=%.3f bare_cpu_pct=%.3f\n", (cpuNs(timer) - timerBefore) * 100.0 / span, bareShare);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s play|idle <level|none> <busy threads|seconds>\n", argv[0]);
        return 2;
    }
    const int level = std::strcmp(argv[2], "none") == 0 ? 0 : std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    if (std::strcmp(argv[1], "idle") == 0)
        return Idle(level, count);
    return Play(level, count);
}
