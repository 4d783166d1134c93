#include "TessarineSmfBytes.h"

#include <utility>

namespace tessarine {

SmfBytes::SmfBytes(std::size_t capacity)
{
    if (capacity == 0)
        return;
    // Whole regions on huge pages, so that the end of the file is on one as well.
    const std::size_t bytes = storageBlockBytes(capacity); // throws for an impossible size
    const std::size_t size = bytes < kRegionBytes || !hugePagesOnRequest()
                                 ? bytes
                                 : (bytes + kRegionBytes - 1) / kRegionBytes * kRegionBytes;
    m_block = allocateStorageBlock(size);
}

SmfBytes::SmfBytes(SmfBytes&& other) noexcept
    : m_block(std::exchange(other.m_block, {})), m_size(std::exchange(other.m_size, 0))
{}

SmfBytes& SmfBytes::operator=(SmfBytes&& other) noexcept
{
    if (this != &other) {
        freeStorageBlock(m_block);
        m_block = std::exchange(other.m_block, {});
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

SmfBytes::~SmfBytes()
{
    freeStorageBlock(m_block);
}

} // namespace tessarine
