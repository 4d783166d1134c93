#include "EdMidiInputTarget.h"

#include <windows.h>

namespace {

const wchar_t* const kClassName = L"TovinMidiInput";

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MIDIIN_SHORT || message == WM_MIDIIN_SYSEX) {
        const auto* record = reinterpret_cast<const tagTESSARINETARGET*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // A SysEx buffer nobody takes goes back, or no further SysEx would arrive.
        if (!record || !record->pfnPost || !record->pfnPost(record->pContext, message, wParam, lParam)) {
            if (message == WM_MIDIIN_SYSEX)
                tsrMidiInPrepareHeader();
        }
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

ATOM RegisteredClass()
{
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WindowProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    return atom;
}

} // namespace

struct CEdMidiInputTarget::Impl
{
    tagTESSARINETARGET record;
    HWND window = nullptr;
};

CEdMidiInputTarget::CEdMidiInputTarget(const tagTESSARINETARGET& post) : m_impl(std::make_unique<Impl>(Impl{post}))
{
    // A message-only window: never shown, it only receives what is posted to it. The window
    // procedure runs on this (the GUI) thread, dispatched by Qt's event loop.
    if (RegisteredClass())
        m_impl->window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                           ::GetModuleHandleW(nullptr), nullptr);
    if (m_impl->window)
        ::SetWindowLongPtrW(m_impl->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_impl->record));
}

CEdMidiInputTarget::~CEdMidiInputTarget()
{
    if (m_impl->window)
        ::DestroyWindow(m_impl->window);
}

std::int32_t CEdMidiInputTarget::Initialize(std::int32_t inputDeviceId, std::int32_t outputDeviceId) const
{
    return tsrInitialize(m_impl->window, inputDeviceId, outputDeviceId);
}
