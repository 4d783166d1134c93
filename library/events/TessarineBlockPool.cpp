#include "TessarineBlockPool.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include <pthread.h>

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

std::atomic<bool> g_processPoolGone{false};

struct ProcessPool
{
    BlockPool pool{{kFloorBytes, kIdleTime}};
    ~ProcessPool() { g_processPoolGone.store(true); }
};

} // namespace

BlockPool::~BlockPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    freeAll(m_kept);
}

StorageBlock BlockPool::Take(std::size_t size)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_uses;
        // The newest first: the last given back is likeliest still in the caches.
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
            if (it->size == size) {
                const StorageBlock block = *it;
                m_kept.erase(std::next(it).base());
                m_keptBytes -= size;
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
    {
        std::unique_lock lock(m_mutex);
        ++m_uses;
        try {
            if (m_stop)
                throw std::bad_alloc(); // nothing is kept any more
            std::size_t total = 0;
            for (const StorageBlock& block : blocks)
                total += block.size;
            m_bound = std::max(m_limits.floorBytes, total);
            m_kept.reserve(m_kept.size() + blocks.size());
            if (!m_threadRunning) {
                // A thread that has ended cleared the flag under the lock and needs it no more.
                if (m_thread.joinable())
                    m_thread.join();
                m_expire = false;
                m_thread = std::thread(&BlockPool::RunIdleThread, this);
                m_threadRunning = true;
                ++m_threads;
            }
        } catch (...) {
            lock.unlock();
            for (const StorageBlock& block : blocks)
                freeStorageBlock(block);
            return;
        }
        for (const StorageBlock& block : blocks) {
            m_kept.push_back(block);
            m_keptBytes += block.size;
        }
        // The oldest go first.
        std::size_t drop = 0;
        while (m_keptBytes > m_bound && drop < m_kept.size()) {
            m_keptBytes -= m_kept[drop].size;
            ++drop;
        }
        surplus.assign(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(drop));
        m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    freeAll(surplus);
}

void BlockPool::ReleaseAll()
{
    std::vector<StorageBlock> blocks;
    std::unique_lock lock(m_mutex);
    blocks.swap(m_kept);
    m_keptBytes = 0;
    m_wake.notify_all();
    m_freed.wait(lock, [&] { return !m_threadRunning; });
    if (m_thread.joinable())
        m_thread.join();
    lock.unlock();
    freeAll(blocks);
}

std::size_t BlockPool::KeptBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_keptBytes;
}

void BlockPool::ExpireIdleTime()
{
    std::unique_lock lock(m_mutex);
    if (!m_threadRunning)
        return;
    const std::uint64_t frees = m_frees;
    const std::uint64_t threads = m_threads;
    m_expire = true;
    m_wake.notify_all();
    // The thread may also end with nothing left to free, and another start meanwhile.
    m_freed.wait(lock, [&] { return m_frees != frees || m_threads != threads || !m_threadRunning; });
}

void BlockPool::RunIdleThread()
{
    ::pthread_setname_np(::pthread_self(), "tsr-storage");
    std::unique_lock lock(m_mutex);
    while (!m_stop && !m_kept.empty()) {
        const std::uint64_t uses = m_uses;
        // Woken early by a stop, an expiry or an emptied pool; after a wait in which blocks were
        // taken or given, the idle time starts again.
        const bool woken = m_wake.wait_for(lock, m_limits.idle, [&] { return m_stop || m_expire || m_kept.empty(); });
        if (m_stop || m_kept.empty())
            break;
        if (!m_expire && (woken || m_uses != uses))
            continue;
        m_expire = false;
        std::vector<StorageBlock> blocks;
        blocks.swap(m_kept);
        m_keptBytes = 0;
        lock.unlock();
        freeAll(blocks);
        lock.lock();
        ++m_frees;
        m_freed.notify_all();
    }
    m_threadRunning = false;
    m_freed.notify_all();
}

BlockPool* blockPool()
{
    static ProcessPool process;
    return g_processPoolGone.load() ? nullptr : &process.pool;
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
