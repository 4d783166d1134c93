// Loads SMFs with one reader and prints one line of key=value.
//   <program> <megabytes> <runs>         a generated file, loaded and freed <runs> times
//   <program> --folder <dir> <rounds>    every SMF of a folder, each loaded and freed in turn
// For the generated file, load_ms and load_free_ms are medians over the runs, first_load_free_ms
// is the first run alone (every page it touches is new to the process); the memory figures come
// from the first load: bytes the allocator hands out (its own overhead included) plus anonymous
// memory mapped, and resident memory gained, each per event of the file. faults and first_faults are the minor page faults
// of one load+free (median, and the first run). For a folder, the same figures per round.
#include "SmfBenchFolder.h"
#include "SmfBenchPeer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Anonymous memory mapped by anyone (the allocator's large blocks, a reader's own mappings),
// reserved or touched; the allocator's heap and the stack not included.
double anonymousMappedBytes()
{
    double total = 0;
    if (FILE* f = std::fopen("/proc/self/maps", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long begin = 0;
            unsigned long end = 0;
            int pathAt = 0;
            if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &begin, &end, &pathAt) < 2)
                continue;
            const char* path = line + pathAt;
            if (*path == '\n' || *path == '\0')
                total += static_cast<double>(end - begin);
        }
        std::fclose(f);
    }
    return total;
}

// What the allocator hands out from its heap (its own overhead included) and all anonymous
// mappings, so memory a reader maps itself counts as well.
double allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + anonymousMappedBytes();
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

double minorFaults()
{
    struct rusage usage
    {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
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

namespace {

int generated(unsigned megabytes, int runs)
{
    const SmfBenchFile file = makeSmfBenchFile(megabytes);
    const auto events = static_cast<double>(file.events);

    malloc_trim(0);
    std::vector<double> loads;
    std::vector<double> totals;
    std::vector<double> faults;
    double allocPerEvent = 0;
    double residentPerEvent = 0;
    for (int run = 0; run < runs; ++run) {
        const double allocBefore = allocatedBytes();
        const double residentBefore = residentBytes();
        const double faultsBefore = minorFaults();
        const auto start = Clock::now();
        void* loaded = smf_bench_load(&file);
        loads.push_back(msSince(start));
        if (run == 0) {
            allocPerEvent = (allocatedBytes() - allocBefore) / events;
            residentPerEvent = (residentBytes() - residentBefore) / events;
        }
        smf_bench_free(loaded);
        totals.push_back(msSince(start));
        faults.push_back(minorFaults() - faultsBefore);
    }
    std::printf("peer=%s file_bytes=%zu events=%zu load_ms=%.1f load_free_ms=%.1f first_load_free_ms=%.1f "
                "alloc_per_event=%.1f rss_per_event=%.1f faults=%.0f first_faults=%.0f\n",
                smfBenchPeer().name, file.whole.size(), file.events, median(loads), median(totals), totals.front(),
                allocPerEvent, residentPerEvent, median(faults), faults.front());
    return 0;
}

int folder(const char* path, int rounds)
{
    const std::vector<SmfBenchFile> files = readSmfBenchFolder(path);
    if (files.empty()) {
        std::fprintf(stderr, "no SMF in %s\n", path);
        return 1;
    }
    std::size_t bytes = 0;
    std::size_t events = 0;
    for (const SmfBenchFile& file : files) {
        bytes += file.whole.size();
        events += file.events;
    }

    malloc_trim(0);
    std::vector<double> times;
    std::vector<double> faults;
    for (int round = 0; round < rounds; ++round) {
        const double faultsBefore = minorFaults();
        const auto start = Clock::now();
        for (const SmfBenchFile& file : files)
            smf_bench_free(smf_bench_load(&file));
        times.push_back(msSince(start));
        faults.push_back(minorFaults() - faultsBefore);
    }
    std::printf("peer=%s files=%zu file_bytes=%zu events=%zu round_ms=%.1f first_round_ms=%.1f faults=%.0f "
                "first_faults=%.0f\n",
                smfBenchPeer().name, files.size(), bytes, events, median(times), times.front(), median(faults),
                faults.front());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--folder") == 0)
        return folder(argv[2], std::max(1, std::stoi(argv[3])));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <megabytes> <runs>\n       %s --folder <dir> <rounds>\n", argv[0], argv[0]);
        return 2;
    }
    return generated(static_cast<unsigned>(std::stoul(argv[1])), std::max(1, std::stoi(argv[2])));
}
