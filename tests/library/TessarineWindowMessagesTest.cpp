// A Windows program with a window of its own: it passes its window to tsrInitialize and
// receives WM_MIDIIN_SHORT and WM_MIDIIN_SYSEX in its own message loop (GetMessage), posted by
// Tessarine.dll with PostMessageW; it reads the SysEx buffer and gives it back with
// tsrMidiInPrepareHeader, after which the next SysEx message arrives.
#include "Tessarine.h"
#include "TessarineVirtualPorts.h"

#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

namespace {

struct Received
{
    UINT message;
    WPARAM wParam;
    std::vector<std::uint8_t> sysex;
};

std::vector<Received>* g_received = nullptr;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MIDIIN_SHORT) {
        g_received->push_back({message, wParam, {}});
        return 0;
    }
    if (message == WM_MIDIIN_SYSEX) {
        const auto* header = reinterpret_cast<const tagTESSARINEMIDIHDR*>(wParam);
        g_received->push_back({message, wParam, {header->lpData, header->lpData + header->dwBytesRecorded}});
        tsrMidiInPrepareHeader();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The window's message loop, as a program runs it, until `count` messages came; a timer of the
// window's own ends it should they not come.
void RunMessageLoop(HWND window, std::size_t count)
{
    const UINT_PTR timer = ::SetTimer(window, 1, 3000, nullptr);
    MSG message{};
    while (g_received->size() < count && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == window)
            break;
        ::DispatchMessageW(&message);
    }
    ::KillTimer(window, timer);
}

TEST(TessarineWindowMessages, a_message_only_window_receives_both_messages_through_its_loop)
{
    std::vector<Received> received;
    g_received = &received;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TessarineTestWindow";
    ASSERT_NE(::RegisterClassExW(&windowClass), 0);
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
    CTessarineVirtualOutPort toInstrument("QJX1 Out");
    CTessarineVirtualInPort fromInstrument("QJX1 In");
    ASSERT_NE(tsrCreate(), nullptr);
    tsrPreInitialize();
    ASSERT_EQ(tsrInitialize(window, 0, 0), 0);
    tsrMidiInEnablePostMessage(1);

    const std::vector<std::uint8_t> first{0xF0, 0x40, 0x7F, 0x10, 0x06, 0x01, 0x30, 0x02, 0xF7};
    const std::vector<std::uint8_t> second{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    ASSERT_TRUE(fromInstrument.SendShort(0x643C90));
    ASSERT_TRUE(fromInstrument.Send(first));
    ASSERT_TRUE(fromInstrument.Send(second));
    RunMessageLoop(window, 3);

    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].message, WM_MIDIIN_SHORT);
    EXPECT_EQ(received[0].wParam, static_cast<WPARAM>(0x643C90));
    EXPECT_EQ(received[1].message, WM_MIDIIN_SYSEX);
    EXPECT_EQ(received[1].sysex, first);
    EXPECT_EQ(received[2].message, WM_MIDIIN_SYSEX);
    EXPECT_EQ(received[2].sysex, second) << "the second SysEx came once the first buffer was given back";

    tsrMidiInEnablePostMessage(0);
    tsrDestroy();
    ::DestroyWindow(window);
    ::UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    tsrSetPortLayer(TESSARINE_PORTS_NONE);
    g_received = nullptr;
}

} // namespace
