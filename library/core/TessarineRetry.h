#pragma once

#include "TessarineWait.h"

#include <cstdint>

namespace tessarine {

// Up to `attempts` tries, with a pause after every failed one, the last included: a caller that
// gives up has given the device the whole time (20 x 500 ms is 10 s, not 9.5 s). True on success.
template <class Attempt>
bool retryWithPauses(int attempts, std::uint32_t pauseMs, Attempt&& attempt)
{
    for (int i = 0; i < attempts; ++i) {
        if (attempt())
            return true;
        waitMilliseconds(pauseMs);
    }
    return false;
}

} // namespace tessarine
