#pragma once

#include "events/TessarineStorageBlock.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessarine {

// The loader's copy of a file. A large one is a region of its own on huge pages (a few faults
// instead of one per 4 KiB page, for memory that lives only while the loader is open); a small
// one comes from the heap.
class SmfBytes
{
public:
    SmfBytes() = default;
    // Room for `capacity` bytes, none of them in use yet; throws std::bad_alloc.
    explicit SmfBytes(std::size_t capacity);
    SmfBytes(SmfBytes&& other) noexcept;
    SmfBytes& operator=(SmfBytes&& other) noexcept;
    ~SmfBytes();

    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(m_block.begin); }
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(m_block.begin); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_block.size; }
    // At most the capacity.
    void resize(std::size_t size) { m_size = size < m_block.size ? size : m_block.size; }
    std::span<const std::uint8_t> Bytes() const { return {data(), m_size}; }

private:
    StorageBlock m_block;
    std::size_t m_size = 0;
};

} // namespace tessarine
