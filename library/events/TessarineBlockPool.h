#pragma once

#include "TessarineStorageBlock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace tessarine {

// Storage blocks that released event managers gave back, kept for the next ones: loading again then writes into memory the process already has instead of fresh pages,
// each of which costs a page fault. It keeps at most the larger of a floor and the size of the
// last manager that gave its blocks back; a thread of its own frees them all once nothing has
// been taken or given for the idle time, and tsrFinalize and tsrDestroy free them at once.
class BlockPool
{
public:
    struct Limits
    {
        std::size_t floorBytes;
        std::chrono::milliseconds idle;
    };

    explicit BlockPool(Limits limits) : m_limits(limits) {}
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    // A block of exactly `size` bytes: a kept one when there is one, else a new one.
    StorageBlock Take(std::size_t size);
    // The blocks of a manager's storage, given back together: the bound becomes the larger of
    // the floor and their total. Never throws (blocks that cannot be kept are freed).
    void Give(std::span<const StorageBlock> blocks) noexcept;
    // Frees every kept block now and returns once the idle thread has ended.
    void ReleaseAll();
    std::size_t KeptBytes() const;
    // For tests, in place of waiting: the idle thread acts as if the idle time had passed, and
    // this returns once it has freed what it kept (at once when nothing is kept).
    void ExpireIdleTime();

private:
    void RunIdleThread();

    const Limits m_limits;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // the idle thread: stop, expire, or nothing left
    std::condition_variable m_freed;
    std::vector<StorageBlock> m_kept; // oldest first
    std::size_t m_keptBytes = 0;
    std::size_t m_bound = 0;
    std::uint64_t m_uses = 0;    // takes and gives: activity during the idle thread's wait
    std::uint64_t m_frees = 0;   // idle releases done
    std::uint64_t m_threads = 0; // idle threads started
    bool m_expire = false;
    bool m_stop = false;
    bool m_threadRunning = false;
    std::thread m_thread;
};

// The process's pool; null once it is gone at the process's exit (blocks are then freed).
BlockPool* blockPool();
StorageBlock takeBlock(std::size_t size);
void giveBlocks(std::span<const StorageBlock> blocks) noexcept;

} // namespace tessarine
