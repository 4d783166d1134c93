#pragma once

#include <cstdlib>

// What every test process sets before anything else, CTest's discovery runs included: the
// offscreen platform. Wine does not hand QT_QPA_PLATFORM to a Windows program, so another
// platform is asked for with TOVIN_QT_QPA_PLATFORM. Windows has no runtime folder to make.
inline void ApplyTestEnvironment()
{
    const char* asked = std::getenv("TOVIN_QT_QPA_PLATFORM");
    _putenv_s("QT_QPA_PLATFORM", asked && *asked ? asked : "offscreen");
}

// Sets an environment variable of this process for the code under test (the C runtime's copy,
// which getenv reads in every module of the process).
inline void SetTestVariable(const char* name, const char* value)
{
    _putenv_s(name, value);
}
