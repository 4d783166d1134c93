// The loader on Windows' own special files: a reserved device name (in any folder, with any
// extension), a named pipe, an alternate data stream and a folder are no files to load; each
// fails at once as a file that does not open.
#include "SmfBuilder.h"
#include "SmfLoaderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <windows.h>

namespace {

TEST_F(TessarineSmfLoader, windows_special_files_are_no_files_to_load)
{
    const auto folder = std::filesystem::temp_directory_path() / L"tessarine_special";
    std::filesystem::create_directories(folder);
    const auto host = folder / L"firmware.mid";
    {
        const Bytes file = SmfBuilder(1, 480).Track(SmfBuilder::Event(3, {0x90, 0x3C, 0x64})).Build();
        std::ofstream out(host, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // The same bytes in a stream beside the file's own.
        std::ofstream stream(std::filesystem::path(host.wstring() + L":hidden"), std::ios::binary);
        stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // A pipe of this process's own, so that the name is there to be opened.
    HANDLE pipe =
        ::CreateNamedPipeW(L"\\\\.\\pipe\\tessarine-test", PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 4096, 0, nullptr);
    const std::wstring names[] = {
        L"NUL",
        (folder / L"nul.mid").wstring(),
        (folder / L"COM1").wstring(),
        (folder / L"CON.mid").wstring(),
        L"\\\\.\\pipe\\tessarine-test",
        L"\\\\.\\NUL",
        host.wstring() + L":hidden",
        folder.wstring(),
    };
    for (const std::wstring& name : names) {
        m_messages.clear();
        EXPECT_EQ(tsrSmfLoaderOpen(name.c_str()), 0) << std::string(name.begin(), name.end());
        EXPECT_EQ(m_messages, std::vector<std::wstring>{kOpenFailed});
        EXPECT_EQ(tsrSmfLoaderGetTrackNum(), 0);
    }
    // The file itself loads.
    m_messages.clear();
    EXPECT_EQ(tsrSmfLoaderOpen(host.wstring().c_str()), 1);
    tsrSmfLoaderClose();
    if (pipe != INVALID_HANDLE_VALUE)
        ::CloseHandle(pipe);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
