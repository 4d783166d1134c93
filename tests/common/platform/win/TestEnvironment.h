#pragma once

#include <cstdlib>
#include <string>

#include <process.h>

// What every test process sets before anything else, CTest's discovery runs included: the
// offscreen platform (Wine does not hand QT_QPA_PLATFORM to a Windows program, so another
// platform is asked for with TOVIN_QT_QPA_PLATFORM), and a profile key of the process's own in
// the registry, so that tests running side by side never meet in the editor's profile. Windows
// has no runtime folder to make. Offscreen, Qt on Windows reads its fonts from a folder rather
// than from the system: the system's own.
inline void ApplyTestEnvironment()
{
    const char* asked = std::getenv("TOVIN_QT_QPA_PLATFORM");
    _putenv_s("QT_QPA_PLATFORM", asked && *asked ? asked : "offscreen");
    const char* root = std::getenv("TOVIN_PROFILE_ROOT");
    if (!root || !*root)
        _putenv_s("TOVIN_PROFILE_ROOT", ("Software\\ZELVO tests\\process " + std::to_string(_getpid())).c_str());
    const char* windows = std::getenv("WINDIR");
    const char* fonts = std::getenv("QT_QPA_FONTDIR");
    if ((!fonts || !*fonts) && windows && *windows)
        _putenv_s("QT_QPA_FONTDIR", (std::string(windows) + "\\Fonts").c_str());
}

// Sets an environment variable of this process for the code under test (the C runtime's copy,
// which getenv reads in every module of the process).
inline void SetTestVariable(const char* name, const char* value)
{
    _putenv_s(name, value);
}
