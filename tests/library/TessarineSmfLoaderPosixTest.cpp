// The loader on what only POSIX systems have: a FIFO under a file's name, and the memory a load
// takes and tsrFinalize gives back, read from /proc.
#include "SmfBuilder.h"
#include "SmfLoaderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using S = SmfBuilder;

// A folder of the test's own under the temporary folder, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessarine_loader_XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

TEST_F(TessarineSmfLoader, a_fifo_named_as_a_file_fails_at_once_as_a_file_that_does_not_open)
{
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const auto fifo = folder.Path() / "firmware.mid";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Should the loader block in opening or reading, a writer that comes and goes lets it go on
    // (to an empty file), so the test fails instead of hanging.
    std::atomic<bool> done{false};
    std::atomic<bool> hadToUnblock{false};
    std::thread unblocker([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                hadToUnblock = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const std::int32_t opened = tsrSmfLoaderOpen(fifo.wstring().c_str());
    done = true;
    unblocker.join();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(hadToUnblock) << "the loader waited for a writer";
    EXPECT_EQ(m_messages, std::vector<std::wstring>{kOpenFailed});
}

double ResidentBytes()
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

// The library's threads that free kept storage.
int StorageThreads()
{
    int threads = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads += name == "tsr-storage" ? 1 : 0;
    }
    return threads;
}

// The storage thread names itself once it runs: a count is taken once it has had the chance.
int StorageThreadsOnceNamed(int expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int threads = StorageThreads();
    while (threads != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        threads = StorageThreads();
    }
    return threads;
}

// Storage a released manager leaves is kept for the next load, and tsrFinalize gives it back:
// the process is then as large as before the first load (the allocator's free memory returned
// as well, as it is not the library's). The address sanitizer keeps freed heap blocks in
// quarantine rather than giving them back, hence its larger share.
TEST(TessarineSmfLoaderMemory, finalize_gives_back_the_storage_kept_for_the_next_load)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr double kLeftShare = 0.35;
#else
    constexpr double kLeftShare = 0.1;
#endif
    S builder(1, 480);
    for (int t = 0; t < 16; ++t) {
        Bytes notes;
        for (int i = 0; i < 60000; ++i)
            notes.insert(notes.end(), {0x00, static_cast<std::uint8_t>(0x30 + i % 40), 0x40});
        notes.front() = 0x90 | static_cast<std::uint8_t>(t); // a status first, running status after
        builder.Track(S::Concat({Bytes{0x00}, notes}));
    }
    const Bytes file = builder.Build();
    tsrSetMessageBoxFunction(nullptr, nullptr);
    malloc_trim(0);
    const double before = ResidentBytes();
    double loaded = 0;
    for (int round = 0; round < 2; ++round) {
        CTessarineEventManager manager;
        ASSERT_EQ(tsrSmfLoaderOpenWithMem(file.data(), file.size()), 1);
        tsrSmfLoaderLoad(&manager);
        tsrSmfLoaderClose();
        ASSERT_EQ(manager.GetEventNum(15), 60000);
        loaded = std::max(loaded, ResidentBytes() - before);
    }
    EXPECT_GT(loaded, 20e6) << "the load took the memory its events need";
    EXPECT_EQ(StorageThreadsOnceNamed(1), 1) << "the managers are gone, their storage kept";
    EXPECT_EQ(tsrFinalize(), 0);
    malloc_trim(0);
    EXPECT_LT(ResidentBytes() - before, loaded * kLeftShare);
    EXPECT_EQ(StorageThreads(), 0) << "the thread that frees the kept storage has ended";
}

} // namespace
