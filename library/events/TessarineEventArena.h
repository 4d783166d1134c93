#pragma once

#include "TessarineStorageBlock.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

class CTessarineEvent;
class CTessarineMidiEvent;
class CTessarineTempoEvent;

namespace tessarine {

// The events whose destructor has nothing to free; the arena does not keep a list of them.
template <class T>
inline constexpr bool kNothingToDestroy =
    std::is_same_v<T, CTessarineMidiEvent> || std::is_same_v<T, CTessarineTempoEvent>;

// The storage of one manager's events: blocks that events (and the arrays of loaded tracks) are
// placed in one after the other, given back all at once to the pool of kept blocks. An event taken
// off a track keeps its place until the release, so a manager that is refilled over and over
// should be cleared as a whole now and then.
class EventArena
{
public:
    EventArena() = default;
    EventArena(const EventArena&) = delete;
    EventArena& operator=(const EventArena&) = delete;
    ~EventArena() { Release(); }

    // An event of type T placed in the arena. Types whose destructor frees something are
    // destroyed at the release; the others have nothing to destroy.
    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        static_assert(std::is_base_of_v<CTessarineEvent, T>);
        static_assert(alignof(T) <= kAlign && alignof(std::max_align_t) % kAlign == 0);
        // Every size rounded up to kAlign keeps the next place aligned without arithmetic.
        constexpr std::size_t size = (sizeof(T) + kAlign - 1) / kAlign * kAlign;
        T* event = ::new (Place(size)) T(std::forward<Args>(args)...);
        if constexpr (!kNothingToDestroy<T>) {
            try {
                m_toDestroy.push_back(event);
            } catch (...) {
                event->~T();
                throw;
            }
        }
        return event;
    }

    // Room for `count` values of T, not initialised; it goes with the release.
    template <class T>
    T* MakeArray(std::size_t count)
    {
        static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= kAlign && sizeof(T) % kAlign == 0);
        if (count > (std::size_t{1} << 40) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(Place(count * sizeof(T)));
    }

    // Room that is no longer used (a track's array that a larger one replaced) takes events later.
    void Recycle(void* at, std::size_t bytes);

    // Gives back the unused ends of the blocks being filled where they are mappings of their own
    // (after a load, when the storage is likely to stay as it is); later events take a new block.
    void Trim();

    // True for an event placed here (and not released since).
    bool Owns(const CTessarineEvent* event) const;
    // Destroys what needs it and hands every block to the pool of kept blocks.
    void Release();
    bool Empty() const { return m_ranges.empty(); }
    std::size_t ReservedBytes() const { return m_reserved; }

private:
    static constexpr std::size_t kAlign = alignof(void*);

    // The unused end of a block.
    struct Room
    {
        std::byte* next = nullptr;
        std::byte* end = nullptr;
        std::size_t Size() const { return static_cast<std::size_t>(end - next); }
    };
    struct Range
    {
        std::byte* begin;
        std::byte* end;
    };

    void* Place(std::size_t size)
    {
        if (m_room.Size() < size)
            MakeRoom(size);
        void* place = m_room.next;
        m_room.next += size;
        return place;
    }
    // Makes m_room at least `size`: a hole, or a new block. What is left of the room becomes a
    // hole (a track's array that does not fit would otherwise leave the rest of its block unused).
    void MakeRoom(std::size_t size);
    void KeepHole(Room room);
    void AddBlock(std::size_t atLeast);
    void TrimRoom(Room& room);

    std::vector<StorageBlock> m_storage; // as taken from the pool, given back to it
    std::vector<StorageBlock> m_cut;     // cut by Trim: of no size the pool hands out, so freed
    std::vector<Range> m_ranges;         // every block's, sorted by address, for Owns
    Room m_room;
    std::vector<Room> m_holes; // free room inside the blocks
    std::size_t m_reserved = 0;
    std::vector<CTessarineEvent*> m_toDestroy;
};

} // namespace tessarine
