// The exported functions whose form differs by platform (Tessarine.h): on Windows the target of
// MIDI input is a window, as the multimedia API's own callback window is.
#include "Tessarine.h"

#include <windows.h>

namespace {

// Runs on the input thread (and inside tsrMidiInPrepareHeader): PostMessageW only queues.
int PostToWindow(void* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return ::PostMessageW(static_cast<HWND>(window), message, wParam, lParam) ? 1 : 0;
}

} // namespace

std::int32_t tsrInitialize(HWND hWnd, std::int32_t inputDeviceId, std::int32_t outputDeviceId)
{
    if (!hWnd)
        return tsrInitializeTarget(nullptr, inputDeviceId, outputDeviceId);
    const tagTESSARINETARGET target{&PostToWindow, hWnd};
    return tsrInitializeTarget(&target, inputDeviceId, outputDeviceId);
}
