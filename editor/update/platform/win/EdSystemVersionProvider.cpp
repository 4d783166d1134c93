#include "EdVersionProvider.h"

#include <QCoreApplication>
#include <QDir>

#include <string>
#include <vector>

#include <windows.h>

namespace {

// The version resource of a file, or nothing when it has none.
std::vector<BYTE> VersionResource(const std::wstring& file)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<BYTE> data(size);
    if (size == 0 || !::GetFileVersionInfoW(file.c_str(), 0, size, data.data()))
        data.clear();
    return data;
}

} // namespace

// "%d.%d" of the program's own fixed product version (the resource Tovin.rc carries).
QString CEdSystemVersionProvider::GetProgramVersion() const
{
    wchar_t path[MAX_PATH * 4] = {};
    if (!::GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path))))
        return {};
    std::vector<BYTE> data = VersionResource(path);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (data.empty() || !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
        return {};
    return QStringLiteral("%1.%2").arg(HIWORD(fixed->dwProductVersionMS)).arg(LOWORD(fixed->dwProductVersionMS));
}

// The maker's USB-MIDI driver in the system's drivers folder: its ProductVersion up to the second
// dot. A 32-bit build would see the 32-bit view of the folder; redirection is turned off as the
// program reads the file (a 64-bit program has none, and the calls then change nothing).
QString CEdSystemVersionProvider::GetDriverVersion() const
{
    wchar_t system[MAX_PATH] = {};
    if (!::GetSystemDirectoryW(system, MAX_PATH))
        return {};
    const std::wstring driver = std::wstring(system) + L"\\drivers\\mv519.sys";
    using Disable = BOOL(WINAPI*)(PVOID*);
    using Revert = BOOL(WINAPI*)(PVOID);
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto disable =
        reinterpret_cast<Disable>(reinterpret_cast<void*>(::GetProcAddress(kernel, "Wow64DisableWow64FsRedirection")));
    const auto revert =
        reinterpret_cast<Revert>(reinterpret_cast<void*>(::GetProcAddress(kernel, "Wow64RevertWow64FsRedirection")));
    PVOID redirection = nullptr;
    const bool disabled = disable && disable(&redirection);

    QString candidate;
    std::vector<BYTE> data = VersionResource(driver);
    struct Translation
    {
        WORD language;
        WORD codePage;
    }* translations = nullptr;
    UINT length = 0;
    bool ok = !data.empty() && ::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                                                reinterpret_cast<void**>(&translations), &length);
    for (UINT i = 0; ok && i < length / sizeof(Translation); ++i) {
        wchar_t query[64];
        swprintf(query, std::size(query), L"\\StringFileInfo\\%04x%04x\\ProductVersion", translations[i].language,
                 translations[i].codePage);
        wchar_t* value = nullptr;
        UINT valueLength = 0;
        ok = ::VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&value), &valueLength) && value;
        if (ok)
            candidate = QString::fromWCharArray(value);
    }
    if (disabled && revert)
        revert(redirection);
    return ok ? EdDriverVersionOf(candidate) : QString();
}

// Windows 7 (6.1) and later. The manifest declares Windows 10 and 11, so the system reports its
// own version to this program.
bool CEdSystemVersionProvider::IsNewOS() const
{
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto getVersion = reinterpret_cast<GetVersion>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!getVersion || getVersion(&info) != 0)
        return true;
    return info.dwMajorVersion > 6 || (info.dwMajorVersion == 6 && info.dwMinorVersion != 0);
}

bool CEdSystemVersionProvider::Is64BitSystem() const
{
    // A 64-bit program runs only on a 64-bit system.
    return true;
}

bool CEdSystemVersionProvider::HasDriverPackages() const
{
    return true;
}

QString CEdSystemVersionProvider::GetModuleFolder() const
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QLatin1Char('\\');
}
