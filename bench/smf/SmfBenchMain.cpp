// Loads a generated SMF with one reader, several times, and prints one line of key=value:
//   <program> <megabytes> <runs>
// load_ms and load_free_ms are medians over the runs, first_load_free_ms is the first run alone
// (every page it touches is new to the process); the memory figures come from the first load: bytes the allocator hands out (its own
// overhead included) and resident memory gained, each per event of the file.
#include "SmfBenchPeer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

// Named entry points, so callgrind can count exactly these (--toggle-collect).
extern "C" __attribute__((noinline)) void* smf_bench_load(const SmfBenchFile* file)
{
    return smfBenchPeer().load(*file);
}

extern "C" __attribute__((noinline)) void smf_bench_free(void* loaded)
{
    smfBenchPeer().release(loaded);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <megabytes> <runs>\n", argv[0]);
        return 2;
    }
    const auto megabytes = static_cast<unsigned>(std::stoul(argv[1]));
    const int runs = std::max(1, std::stoi(argv[2]));
    const SmfBenchFile file = makeSmfBenchFile(megabytes);
    const auto events = static_cast<double>(file.events);

    malloc_trim(0);
    std::vector<double> loads;
    std::vector<double> totals;
    double allocPerEvent = 0;
    double residentPerEvent = 0;
    for (int run = 0; run < runs; ++run) {
        const double allocBefore = allocatedBytes();
        const double residentBefore = residentBytes();
        const auto start = Clock::now();
        void* loaded = smf_bench_load(&file);
        loads.push_back(msSince(start));
        if (run == 0) {
            allocPerEvent = (allocatedBytes() - allocBefore) / events;
            residentPerEvent = (residentBytes() - residentBefore) / events;
        }
        smf_bench_free(loaded);
        totals.push_back(msSince(start));
    }
    std::printf("peer=%s file_bytes=%zu events=%zu load_ms=%.1f load_free_ms=%.1f first_load_free_ms=%.1f "
                "alloc_per_event=%.1f rss_per_event=%.1f\n",
                smfBenchPeer().name, file.whole.size(), file.events, median(loads), median(totals), totals.front(),
                allocPerEvent, residentPerEvent);
    return 0;
}
