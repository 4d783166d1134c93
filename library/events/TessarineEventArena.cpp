#include "TessarineEventArena.h"

#include "CTessarineEvent.h"
#include "TessarineBlockPool.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace tessarine {

namespace {

// Blocks double from the first size up to a region: a small manager stays small, a large one
// takes regions on huge pages, and the pool can hand the same sizes to the next manager.
constexpr std::size_t kFirstBlock = 16 * 1024;
constexpr std::size_t kLargestBlock = kRegionBytes;

// std::less: a total order even for pointers into different blocks, or into none.
bool before(const std::byte* a, const std::byte* b)
{
    return std::less<const std::byte*>()(a, b);
}

} // namespace

void EventArena::MakeRoom(std::size_t size)
{
    m_holes.reserve(m_holes.size() + 1);
    const Room left = m_room;
    const auto hole = std::find_if(m_holes.rbegin(), m_holes.rend(), [&](const Room& r) { return r.Size() >= size; });
    if (hole != m_holes.rend()) {
        m_room = *hole;
        m_holes.erase(std::next(hole).base());
    } else {
        AddBlock(size);
    }
    KeepHole(left);
}

void EventArena::KeepHole(Room room)
{
    // Smaller ones would hardly take an event.
    constexpr std::size_t kSmallestHole = 256;
    if (room.Size() >= kSmallestHole)
        m_holes.push_back(room);
}

void EventArena::Recycle(void* at, std::size_t bytes)
{
    auto* begin = static_cast<std::byte*>(at);
    // Places are kAlign-aligned and sizes multiples of it; a hole keeps that.
    try {
        m_holes.reserve(m_holes.size() + 1);
    } catch (const std::bad_alloc&) {
        return; // the room is only lost until the release
    }
    KeepHole({begin, begin + bytes / kAlign * kAlign});
}

void EventArena::AddBlock(std::size_t atLeast)
{
    const std::size_t grown = m_reserved == 0 ? kFirstBlock : std::min(2 * m_reserved, kLargestBlock);
    const std::size_t size = std::max(grown, atLeast);
    // The lists grow before the block is taken, so a failure leaves the arena as it was.
    m_storage.reserve(m_storage.size() + 1);
    m_ranges.reserve(m_ranges.size() + 1);
    const StorageBlock block = takeBlock(size);
    const Range range{block.begin, block.begin + block.size};
    m_ranges.insert(std::upper_bound(m_ranges.begin(), m_ranges.end(), range,
                                     [](const Range& a, const Range& b) { return before(a.begin, b.begin); }),
                    range);
    m_storage.push_back(block);
    // Blocks are aligned for any type; sizes are multiples of kAlign.
    m_room = {block.begin, block.begin + block.size};
    m_reserved += block.size;
}

void EventArena::Trim()
{
    TrimRoom(m_room);
    for (Room& hole : m_holes)
        TrimRoom(hole);
    std::erase_if(m_holes, [](const Room& r) { return r.Size() == 0; });
}

void EventArena::TrimRoom(Room& room)
{
    if (room.Size() == 0)
        return;
    // Only a room at the end of its block can be given back.
    const auto block = std::find_if(m_storage.begin(), m_storage.end(),
                                    [&](const StorageBlock& b) { return b.begin + b.size == room.end; });
    if (block == m_storage.end() || !block->mapped)
        return;
    try {
        m_cut.reserve(m_cut.size() + 1);
    } catch (const std::bad_alloc&) {
        return; // trimming only saves memory
    }
    const StorageBlock whole = *block;
    const StorageBlock kept = shrinkStorageBlock(whole, static_cast<std::size_t>(room.next - whole.begin));
    if (kept.size == whole.size)
        return;
    auto range = std::lower_bound(m_ranges.begin(), m_ranges.end(), whole.begin,
                                  [](const Range& r, const std::byte* p) { return before(r.begin, p); });
    m_storage.erase(block);
    m_reserved -= whole.size - kept.size;
    if (kept.begin) {
        range->end = kept.begin + kept.size;
        m_cut.push_back(kept);
    } else {
        m_ranges.erase(range);
    }
    room = {};
}

bool EventArena::Owns(const CTessarineEvent* event) const
{
    const auto* at = reinterpret_cast<const std::byte*>(event);
    auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), at,
                                  [](const std::byte* p, const Range& r) { return before(p, r.begin); });
    if (after == m_ranges.begin())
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
    giveBlocks(m_storage);
    for (const StorageBlock& block : m_cut)
        freeStorageBlock(block);
    m_storage.clear();
    m_cut.clear();
    m_ranges.clear();
    m_room = {};
    m_holes.clear();
    m_reserved = 0;
}

} // namespace tessarine
