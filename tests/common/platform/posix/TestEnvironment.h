#pragma once

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// What every test process sets before anything else, CTest's discovery runs included: the
// offscreen platform unless another is asked for, and a runtime folder of the tests' own (the
// single-instance lock and Qt's sockets live there). A home of a test's own is a CTest property
// (tests/CMakeLists.txt).
inline void ApplyTestEnvironment()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
        const std::string folder = "/tmp/runtime-tovin-tests-" + std::to_string(::getuid());
        ::mkdir(folder.c_str(), 0700);
        ::chmod(folder.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
}

// Sets an environment variable of this process for the code under test.
inline void SetTestVariable(const char* name, const char* value)
{
    ::setenv(name, value, 1);
}
