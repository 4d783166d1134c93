#pragma once

#include <cstddef>
#include <memory>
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

// The storage of one manager's events: blocks that events are placed in one after the other,
// given back all at once. An event taken off a track keeps its place until the release, so a
// manager that is refilled over and over should be cleared as a whole now and then.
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
        if (static_cast<std::size_t>(m_end - m_next) < size)
            AddBlock(size);
        void* place = m_next;
        m_next += size;
        T* event = ::new (place) T(std::forward<Args>(args)...);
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

    // True for an event placed here (and not released since).
    bool Owns(const CTessarineEvent* event) const;
    // Destroys what needs it and frees every block.
    void Release();
    bool Empty() const { return m_blocks.empty(); }
    std::size_t ReservedBytes() const { return m_reserved; }

private:
    static constexpr std::size_t kAlign = alignof(void*);

    struct Block
    {
        std::byte* begin;
        std::byte* end;
    };

    void AddBlock(std::size_t atLeast);

    std::vector<std::unique_ptr<std::byte[]>> m_storage;
    std::vector<Block> m_blocks; // sorted by address, for Owns
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    std::size_t m_reserved = 0;
    std::vector<CTessarineEvent*> m_toDestroy;
};

} // namespace tessarine
