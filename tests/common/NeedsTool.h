#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// Under CI=true a green run must mean the real ports and the real X server were used.
inline bool MustNotSkip()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// A test that needs a tool this machine lacks (a JACK server, Xvfb) skips with the reason, or
// fails under CI=true. Returns from the calling test function, as GTEST_SKIP does.
#define TOVIN_SKIP_WITHOUT_TOOL(reason)                                                                                \
    do {                                                                                                               \
        if (MustNotSkip()) {                                                                                           \
            FAIL() << "needed under CI=true: " << reason;                                                              \
        } else {                                                                                                       \
            GTEST_SKIP() << reason;                                                                                    \
        }                                                                                                              \
    } while (false)
