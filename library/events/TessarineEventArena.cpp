#include "TessarineEventArena.h"

#include "CTessarineEvent.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace tessarine {

namespace {

// Blocks double from the first size up to the last: a small manager stays small, and the unused
// end of the newest block, all that a full manager wastes, stays below the largest size.
constexpr std::size_t kFirstBlock = 16 * 1024;
constexpr std::size_t kLargestBlock = 256 * 1024;

// std::less: a total order even for pointers into different blocks, or into none.
bool before(const std::byte* a, const std::byte* b)
{
    return std::less<const std::byte*>()(a, b);
}

} // namespace

void EventArena::AddBlock(std::size_t atLeast)
{
    const std::size_t grown = m_storage.empty() ? kFirstBlock : std::min(2 * m_reserved, kLargestBlock);
    const std::size_t size = std::max(grown, atLeast);
    // Both lists grow before the block is handed out, so a failure leaves the arena as it was.
    m_storage.reserve(m_storage.size() + 1);
    m_blocks.reserve(m_blocks.size() + 1);
    auto block = std::make_unique_for_overwrite<std::byte[]>(size);
    const Block range{block.get(), block.get() + size};
    m_blocks.insert(std::upper_bound(m_blocks.begin(), m_blocks.end(), range,
                                     [](const Block& a, const Block& b) { return before(a.begin, b.begin); }),
                    range);
    m_next = block.get();
    m_end = block.get() + size;
    // Blocks come from new[], aligned for any type; sizes are multiples of kAlign.
    m_storage.push_back(std::move(block));
    m_reserved += size;
}

bool EventArena::Owns(const CTessarineEvent* event) const
{
    const auto* at = reinterpret_cast<const std::byte*>(event);
    auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), at,
                                  [](const std::byte* p, const Block& b) { return before(p, b.begin); });
    if (after == m_blocks.begin())
        return false;
    --after;
    return before(at, after->end);
}

void EventArena::Release()
{
    for (CTessarineEvent* event : m_toDestroy)
        event->~CTessarineEvent();
    m_toDestroy.clear();
    m_toDestroy.shrink_to_fit();
    m_blocks.clear();
    m_storage.clear();
    m_next = nullptr;
    m_end = nullptr;
    m_reserved = 0;
}

} // namespace tessarine
