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

// Storage blocks that released event managers gave back, kept for the next ones: loading again
// then writes into memory the process already has instead of fresh pages, each of which costs a
// page fault. It keeps at most the larger of a floor and the size of the last manager that gave
// its blocks back; a thread of its own frees them all once nothing has been taken or given for
// the idle time, and tsrFinalize and tsrDestroy free them at once.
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

    // A block for `size` bytes (of storageBlockBytes(size)): a kept one when there is one, else a
    // new one.
    StorageBlock Take(std::size_t size);
    // The blocks of a manager's storage, given back together: the bound becomes the larger of
    // the floor and their total. Never throws (blocks that cannot be kept are freed).
    void Give(std::span<const StorageBlock> blocks) noexcept;
    // Frees every kept block now and returns once the idle thread running at the call has ended
    // (blocks given meanwhile go with it; a later give may start another).
    void ReleaseAll();
    std::size_t KeptBytes() const;
    // For tests, in place of waiting: the idle thread acts as if the idle time had passed, and
    // this returns once it has freed what it kept (at once when nothing is kept).
    void ExpireIdleTime();

private:
    using Clock = std::chrono::steady_clock;

    void RunIdleThread(std::uint64_t generation);
    bool ThreadRunning() const { return m_ended != m_started; }

    const Limits m_limits;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;   // to the idle thread: an expiry, an end, the pool's end
    std::condition_variable m_freed;  // from it: an expiry met, the thread ended
    std::vector<StorageBlock> m_kept; // oldest first; never empty without an idle thread running
    std::size_t m_keptBytes = 0;
    std::size_t m_bound = 0;
    Clock::time_point m_lastUse;
    // Requests are counted, never reset, and threads numbered: a request stays seen whichever
    // thread serves it, even when a thread ends and another starts before its waiter wakes.
    std::uint64_t m_expiriesAsked = 0;
    std::uint64_t m_expiriesMet = 0;
    std::uint64_t m_started = 0;  // the number of the newest idle thread
    std::uint64_t m_endAsked = 0; // threads up to this number are to end
    std::uint64_t m_ended = 0;    // threads up to this number have ended
    bool m_stop = false;
    std::thread m_thread;
};

// The process's pool; null once it is gone at the process's exit (blocks are then freed).
BlockPool* blockPool();
StorageBlock takeBlock(std::size_t size);
void giveBlocks(std::span<const StorageBlock> blocks) noexcept;

} // namespace tessarine
