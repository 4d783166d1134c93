#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class CTessarineEvent;

namespace tessarine {

class EventArena;

// The events of one track, in order. Events put on a track together (a loaded file's) get an array
// of exactly the track's length in the manager's storage, which goes with the storage: a loaded
// track costs no allocation of its own and reuses the storage's kept memory. Events added one by
// one grow an array on the heap, as a vector does. An array in the storage that a track outgrows
// is left to the storage for later events.
class EventList
{
public:
    EventList() = default;
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;
    ~EventList();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    CTessarineEvent* operator[](std::size_t index) const { return m_data[index]; }
    CTessarineEvent* const* begin() const { return m_data; }
    CTessarineEvent* const* end() const { return m_data + m_size; }
    CTessarineEvent*& back() { return m_data[m_size - 1]; }

    // Throw std::bad_alloc (or std::length_error) and leave the list as it was.
    void push_back(CTessarineEvent* event, EventArena& arena);
    void Append(std::span<CTessarineEvent* const> events, EventArena& arena);
    void pop_back() { --m_size; }
    void erase(std::size_t index);
    // Keeps a heap array for refilling; forgets an array in the storage, which may be released.
    void clear();
    void shrink_to_fit();

private:
    // Copies the events into `data` (room for `capacity`) and lets go of the old array.
    void Adopt(CTessarineEvent** data, std::size_t capacity, bool inStorage, EventArena* arena);

    CTessarineEvent** m_data = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
    bool m_inStorage = false;
};

} // namespace tessarine
