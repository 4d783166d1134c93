#include "platform/TessarinePlatform.h"

#include <string>

#include <windows.h>

namespace tessarine::platform {

namespace {

class WinRegularFile final : public RegularFile
{
public:
    WinRegularFile(HANDLE file, std::uint64_t size) : m_file(file), m_size(size) {}
    ~WinRegularFile() override { ::CloseHandle(m_file); }
    WinRegularFile(const WinRegularFile&) = delete;
    WinRegularFile& operator=(const WinRegularFile&) = delete;

    std::uint64_t Size() const override { return m_size; }
    std::ptrdiff_t Read(std::byte* to, std::size_t count) override
    {
        const DWORD wanted = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
        DWORD got = 0;
        if (!::ReadFile(m_file, to, wanted, &got, nullptr))
            return -1;
        return static_cast<std::ptrdiff_t>(got);
    }

private:
    HANDLE m_file;
    std::uint64_t m_size;
};

// "file:stream" names an alternate data stream of `file`; a colon is a drive's only after the
// drive letter, or in the \\?\ and \\.\ prefixes' own drive part.
bool NamesAStream(std::wstring_view path)
{
    std::size_t start = 0;
    if (path.substr(0, 4) == L"\\\\?\\" || path.substr(0, 4) == L"\\\\.\\")
        start = 4;
    if (path.size() >= start + 2 && path[start + 1] == L':')
        start += 2;
    return path.find(L':', start) != std::wstring_view::npos;
}

} // namespace

bool hasAlsaSequencer()
{
    return false;
}

std::unique_ptr<RegularFile> openRegularFile(std::wstring_view path)
{
    if (path.empty() || NamesAStream(path))
        return nullptr;
    const std::wstring name(path);
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    // A reserved name (NUL, CON, COM1 ...) opens a character device, a pipe's name a pipe;
    // a link is followed to what it names, as on POSIX.
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !::GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        ::CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<WinRegularFile>(file, static_cast<std::uint64_t>(size.QuadPart));
}

} // namespace tessarine::platform
