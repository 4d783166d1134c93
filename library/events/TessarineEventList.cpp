/*
 * Keeps a track's event pointers in one array that lives either on the heap, where the list owns
 * and deletes it, or in the arena's storage, where the arena owns it. Adopt is the one path for
 * switching arrays: it copies the live pointers, then deletes a heap array or hands a storage
 * array back to the arena as room for later events. push_back doubles a heap array, Append gives
 * an empty track an exact array in storage, and clear forgets a storage array because the arena
 * may release it.
 */
#include "TessarineEventList.h"

#include "TessarineEventArena.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tessarine {

namespace {

constexpr std::size_t kMostEvents = std::numeric_limits<std::uint32_t>::max();

} // namespace

EventList::~EventList()
{
    if (!m_inStorage)
        delete[] m_data;
}

void EventList::Adopt(CTessarineEvent** data, std::size_t capacity, bool inStorage, EventArena* arena)
{
    // The copy must come first, since the old array is freed or recycled just below.
    if (m_size > 0)
        std::memcpy(data, m_data, m_size * sizeof *m_data);
    if (!m_inStorage)
        delete[] m_data;
    else if (arena && m_capacity > 0)
        arena->Recycle(m_data, m_capacity * sizeof *m_data);
    m_data = data;
    m_capacity = static_cast<std::uint32_t>(capacity);
    m_inStorage = inStorage;
}

void EventList::push_back(CTessarineEvent* event, EventArena& arena)
{
    if (m_size == m_capacity) {
        if (m_size == kMostEvents)
            throw std::length_error("too many events on one track");
        // Doubles from at least 8 (0 to 8, 8 to 16), capped at kMostEvents so the 32-bit capacity
        // cannot wrap.
        const std::size_t capacity = std::min(kMostEvents, std::max<std::size_t>(8, std::size_t{m_capacity} * 2));
        // The new array is allocated before Adopt changes anything, so a bad_alloc leaves the list
        // as it was.
        Adopt(new CTessarineEvent*[capacity], capacity, false, &arena);
    }
    m_data[m_size++] = event;
}

void EventList::Append(std::span<CTessarineEvent* const> events, EventArena& arena)
{
    if (events.empty())
        return;
    // Written as a subtraction so that m_size plus the count cannot overflow.
    if (events.size() > kMostEvents - m_size)
        throw std::length_error("too many events on one track");
    // Only an empty track gets an exact array in storage: 300 loaded events take exactly 300
    // slots.
    if (m_size == 0 && events.size() > m_capacity) {
        Adopt(arena.MakeArray<CTessarineEvent*>(events.size()), events.size(), true, &arena);
    } else if (events.size() > m_capacity - m_size) {
        // A track loaded onto again grows on the heap as a vector would: an array in the storage
        // cannot be given back, so one replaced there again and again would stay as waste.
        const std::size_t capacity = std::max(m_size + events.size(), std::size_t{m_capacity} * 2);
        Adopt(new CTessarineEvent*[capacity], capacity, false, &arena);
    }
    std::memcpy(m_data + m_size, events.data(), events.size() * sizeof *m_data);
    m_size += static_cast<std::uint32_t>(events.size());
}

void EventList::erase(std::size_t index)
{
    // The index must be below size; later pointers shift down by one.
    std::memmove(m_data + index, m_data + index + 1, (m_size - index - 1) * sizeof *m_data);
    --m_size;
}

void EventList::clear()
{
    m_size = 0;
    if (m_inStorage) {
        // Dropped without freeing: the array belongs to the arena, which may release it.
        m_data = nullptr;
        m_capacity = 0;
        m_inStorage = false;
    }
}

void EventList::shrink_to_fit()
{
    // A storage array cannot be given back, so it is left as it is.
    if (m_inStorage || m_capacity == m_size)
        return;
    if (m_size == 0) {
        delete[] m_data;
        m_data = nullptr;
        m_capacity = 0;
        return;
    }
    Adopt(new CTessarineEvent*[m_size], m_size, false, nullptr);
}

} // namespace tessarine
