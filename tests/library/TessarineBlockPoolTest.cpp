// The pool of kept storage blocks, built into the test from the library's sources so that each
// test has a pool of its own with its own limits.
#include "events/TessarineBlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using tessarine::BlockPool;
using tessarine::StorageBlock;
using namespace std::chrono_literals;

constexpr std::size_t kKiB = 1024;
// Long enough never to pass during a test: the idle release comes from ExpireIdleTime.
constexpr BlockPool::Limits kLimits{64 * kKiB, 1h};

std::vector<StorageBlock> Take(BlockPool& pool, std::initializer_list<std::size_t> sizes)
{
    std::vector<StorageBlock> blocks;
    for (const std::size_t size : sizes) {
        blocks.push_back(pool.Take(size));
        // Written to its end: a block is as large as asked.
        std::fill(blocks.back().begin, blocks.back().begin + size, std::byte{0x5A});
    }
    return blocks;
}

bool SameBlock(const StorageBlock& a, const StorageBlock& b)
{
    return a.begin == b.begin && a.size == b.size;
}

TEST(TessarineBlockPool, a_given_block_is_taken_again_for_the_same_size_only)
{
    BlockPool pool(kLimits);
    const auto given = Take(pool, {16 * kKiB, 32 * kKiB});
    pool.Give(given);
    EXPECT_EQ(pool.KeptBytes(), 48 * kKiB);

    const StorageBlock other = pool.Take(64 * kKiB);
    EXPECT_EQ(pool.KeptBytes(), 48 * kKiB);
    const StorageBlock again = pool.Take(32 * kKiB);
    EXPECT_TRUE(SameBlock(again, given[1]));
    EXPECT_EQ(pool.KeptBytes(), 16 * kKiB);
    pool.Give(std::vector{other, again});

    // A region is whole pages, larger than asked: asked again, the same is taken.
    const std::size_t odd = tessarine::kRegionBytes + 100;
    const auto region = Take(pool, {odd});
    pool.Give(region);
    const StorageBlock regionAgain = pool.Take(odd);
    EXPECT_TRUE(SameBlock(regionAgain, region[0]));
    pool.Give(std::vector{regionAgain});
}

// The pool keeps the larger of its floor and the last storage given back; the oldest blocks go
// first.
TEST(TessarineBlockPool, keeps_at_most_the_floor_or_the_last_storage)
{
    BlockPool pool(kLimits);
    const auto large = Take(pool, {32 * kKiB, 32 * kKiB, 32 * kKiB, 32 * kKiB});
    pool.Give(large);
    EXPECT_EQ(pool.KeptBytes(), 128 * kKiB) << "a storage above the floor is kept whole";

    const auto small = Take(pool, {16 * kKiB, 16 * kKiB}); // new blocks: no 16 KiB kept
    pool.Give(small);
    EXPECT_EQ(pool.KeptBytes(), 64 * kKiB) << "the floor, newest first";
    const StorageBlock newest = pool.Take(16 * kKiB);
    EXPECT_TRUE(SameBlock(newest, small[1]));
    const StorageBlock oldest = pool.Take(32 * kKiB);
    EXPECT_TRUE(SameBlock(oldest, large[3]));
    EXPECT_EQ(pool.KeptBytes(), 16 * kKiB);
    pool.Give(std::vector{newest, oldest});
}

TEST(TessarineBlockPool, idle_time_and_release_free_everything_and_the_pool_works_on)
{
    enum class Free { Idle, ReleaseAll };
    for (const Free free : {Free::Idle, Free::ReleaseAll}) {
        SCOPED_TRACE(static_cast<int>(free));
        BlockPool pool(kLimits);
        for (int round = 0; round < 3; ++round) {
            pool.Give(Take(pool, {16 * kKiB, 32 * kKiB}));
            ASSERT_EQ(pool.KeptBytes(), 48 * kKiB);
            if (free == Free::Idle)
                pool.ExpireIdleTime();
            else
                pool.ReleaseAll();
            EXPECT_EQ(pool.KeptBytes(), 0u);
        }
        pool.ExpireIdleTime(); // nothing kept: returns at once
        pool.ReleaseAll();
    }
}

// With a short idle time the idle thread frees by itself; the pool keeps working after it ends.
TEST(TessarineBlockPool, the_idle_thread_frees_once_the_idle_time_has_passed)
{
    BlockPool pool({64 * kKiB, 1ms});
    for (int round = 0; round < 2; ++round) {
        pool.Give(Take(pool, {16 * kKiB, 32 * kKiB}));
        while (pool.KeptBytes() != 0)
            std::this_thread::yield();
    }
}

TEST(TessarineBlockPool, blocks_kept_at_its_end_are_freed)
{
    BlockPool pool(kLimits);
    pool.Give(Take(pool, {16 * kKiB, 2 * tessarine::kRegionBytes}));
    // The leak checker of the sanitizer build sees what the destructor left.
}

// Regions are aligned for huge pages where the system gives those on request, and a trim gives
// back whole pages only.
TEST(TessarineBlockPool, regions_and_trimming)
{
    const std::size_t region = tessarine::kRegionBytes;
    const StorageBlock small = tessarine::allocateStorageBlock(64 * kKiB);
    EXPECT_FALSE(small.mapped);
    EXPECT_TRUE(SameBlock(tessarine::shrinkStorageBlock(small, 100), small)) << "heap blocks stay";
    tessarine::freeStorageBlock(small);

    const StorageBlock block = tessarine::allocateStorageBlock(3 * region);
    ASSERT_TRUE(block.mapped);
    EXPECT_EQ(block.size, 3 * region);
    if (tessarine::hugePagesOnRequest()) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.begin) % region, 0u);
    }
    std::fill(block.begin, block.begin + block.size, std::byte{1});
    const StorageBlock cut = tessarine::shrinkStorageBlock(block, region + 1);
    EXPECT_EQ(cut.begin, block.begin);
    EXPECT_GT(cut.size, region);
    EXPECT_LT(cut.size, region + 64 * kKiB);
    EXPECT_EQ(cut.begin[region], std::byte{1});
    EXPECT_EQ(tessarine::shrinkStorageBlock(cut, 0).begin, nullptr) << "nothing used: freed whole";
}

// Managers released on several threads while the idle thread frees, ends and restarts: an expiry
// or a release must return even when blocks are given between its request and the idle thread's
// waking (the idle time here is an hour).
TEST(TessarineBlockPool, takes_and_gives_from_several_threads_beside_the_idle_thread)
{
    enum class Free { Idle, ReleaseAll };
    for (const Free free : {Free::Idle, Free::ReleaseAll}) {
        SCOPED_TRACE(static_cast<int>(free));
        BlockPool pool(kLimits);
        std::atomic<bool> done{false};
        std::vector<std::thread> users;
        for (int t = 0; t < 2; ++t)
            users.emplace_back([&pool] {
                for (int i = 0; i < 300; ++i)
                    pool.Give(Take(pool, {16 * kKiB, 32 * kKiB, 64 * kKiB}));
            });
        std::thread freer([&] {
            while (!done.load()) {
                if (free == Free::Idle)
                    pool.ExpireIdleTime();
                else
                    pool.ReleaseAll();
                std::this_thread::yield();
            }
        });
        for (std::thread& user : users)
            user.join();
        done = true;
        freer.join();
        pool.ReleaseAll();
        EXPECT_EQ(pool.KeptBytes(), 0u);
    }
}

} // namespace
