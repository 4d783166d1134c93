#include "TessarineBlockPool.h"

#include "platform/TessarinePlatform.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace tessarine {

namespace {

// Enough for a large file's events to be reused whole; a larger manager raises it to its size.
constexpr std::size_t kFloorBytes = std::size_t{64} << 20;
constexpr std::chrono::milliseconds kIdleTime{5000};

void freeAll(std::span<const StorageBlock> blocks)
{
    for (const StorageBlock& block : blocks)
        freeStorageBlock(block);
}

void join(std::thread& thread)
{
    if (thread.joinable())
        thread.join();
}

} // namespace

BlockPool::~BlockPool()
{
    std::thread last;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_endAsked = m_started;
        last = std::move(m_thread);
    }
    m_wake.notify_all();
    join(last);
    freeAll(m_kept);
}

StorageBlock BlockPool::Take(std::size_t size)
{
    const std::size_t bytes = storageBlockBytes(size);
    {
        std::lock_guard lock(m_mutex);
        m_lastUse = Clock::now();
        // The newest first: the last given back is likeliest still in the caches.
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
            if (it->size == bytes) {
                const StorageBlock block = *it;
                m_kept.erase(std::next(it).base());
                m_keptBytes -= bytes;
                return block;
            }
        }
    }
    return allocateStorageBlock(size);
}

void BlockPool::Give(std::span<const StorageBlock> blocks) noexcept
{
    if (blocks.empty())
        return;
    std::vector<StorageBlock> surplus;
    bool keep = false;
    std::thread ended; // joined outside the lock
    {
        std::lock_guard lock(m_mutex);
        m_lastUse = Clock::now();
        try {
            if (!m_stop) {
                // Everything that can fail first: from here on the blocks are kept.
                m_kept.reserve(m_kept.size() + blocks.size());
                surplus.reserve(m_kept.size() + blocks.size());
                if (!ThreadRunning()) {
                    const std::uint64_t generation = m_started + 1;
                    std::thread started([this, generation] { RunIdleThread(generation); });
                    ended = std::exchange(m_thread, std::move(started));
                    m_started = generation;
                }
                keep = true;
            }
        } catch (...) {
            // No room to note them, or no thread to free them later: they go now.
        }
        if (keep) {
            std::size_t total = 0;
            for (const StorageBlock& block : blocks) {
                total += block.size;
                m_kept.push_back(block);
                m_keptBytes += block.size;
            }
            m_bound = std::max(m_limits.floorBytes, total);
            // The oldest go first.
            auto drop = m_kept.begin();
            while (m_keptBytes > m_bound && drop != m_kept.end())
                m_keptBytes -= (drop++)->size;
            surplus.assign(m_kept.begin(), drop);
            m_kept.erase(m_kept.begin(), drop);
        }
    }
    freeAll(keep ? std::span<const StorageBlock>(surplus) : blocks);
    join(ended);
}

void BlockPool::ReleaseAll()
{
    std::vector<StorageBlock> blocks;
    std::thread ended;
    {
        std::unique_lock lock(m_mutex);
        blocks.swap(m_kept);
        m_keptBytes = 0;
        const std::uint64_t generation = m_started;
        if (m_ended != generation) {
            m_endAsked = generation;
            m_wake.notify_all();
            m_freed.wait(lock, [&] { return m_ended >= generation; });
        }
        // A give meanwhile started a newer thread and joins this one itself.
        if (m_started == generation)
            ended = std::move(m_thread);
    }
    freeAll(blocks);
    join(ended);
}

std::size_t BlockPool::KeptBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_keptBytes;
}

void BlockPool::ExpireIdleTime()
{
    std::unique_lock lock(m_mutex);
    if (m_kept.empty())
        return;
    const std::uint64_t ticket = ++m_expiriesAsked;
    m_wake.notify_all();
    m_freed.wait(lock, [&] { return m_expiriesMet >= ticket; });
}

void BlockPool::RunIdleThread(std::uint64_t generation)
{
    platform::nameThisThread("tsr-storage");
    std::unique_lock lock(m_mutex);
    // The thread ends only when nothing is kept, so that no kept block is left without a thread
    // to free it; asked to end, it frees what it has first.
    while (!m_kept.empty()) {
        const bool ending = m_stop || m_endAsked >= generation;
        const Clock::time_point deadline = m_lastUse + m_limits.idle;
        if (!ending && m_expiriesAsked == m_expiriesMet && Clock::now() < deadline) {
            m_wake.wait_until(lock, deadline);
            continue;
        }
        const std::uint64_t asked = m_expiriesAsked;
        std::vector<StorageBlock> blocks;
        blocks.swap(m_kept);
        m_keptBytes = 0;
        lock.unlock();
        freeAll(blocks);
        lock.lock();
        m_expiriesMet = std::max(m_expiriesMet, asked);
        m_freed.notify_all();
    }
    // Nothing kept: every expiry asked so far is met.
    m_expiriesMet = m_expiriesAsked;
    m_ended = generation;
    m_freed.notify_all();
}

BlockPool* blockPool()
{
    // Never destroyed: a destructor run while the library is unloaded (Windows' loader lock) or
    // the process ends could not join the idle thread; tsrFinalize ends that thread.
    static BlockPool* const pool = new BlockPool({kFloorBytes, kIdleTime});
    return pool;
}

StorageBlock takeBlock(std::size_t size)
{
    BlockPool* pool = blockPool();
    return pool ? pool->Take(size) : allocateStorageBlock(size);
}

void giveBlocks(std::span<const StorageBlock> blocks) noexcept
{
    if (BlockPool* pool = blockPool())
        pool->Give(blocks);
    else
        freeAll(blocks);
}

} // namespace tessarine
