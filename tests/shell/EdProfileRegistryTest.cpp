// The profile in the registry, as Windows programs keep theirs: the key and value names and
// types the program has always used, written and read back, and the update servers' values beside
// them in the same place.
#include "EdProfile.h"
#include "EdProfileStore.h"
#include "EdUpdateServers.h"

#include <QSettings>

#include <cstring>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const wchar_t* const kTovinKey = L"Software\\ZELVO\\QJX1 Editor\\1.0\\Tovin";

class ProfileRegistry : public testing::Test
{
protected:
    // The editor's own key, which the tests' environment replaces with one of the process's.
    void SetUp() override
    {
        m_root = qgetenv("TOVIN_PROFILE_ROOT");
        qunsetenv("TOVIN_PROFILE_ROOT");
        Clear();
    }
    void TearDown() override
    {
        Clear();
        qputenv("TOVIN_PROFILE_ROOT", m_root);
    }
    QByteArray m_root;
    static void Clear() { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZELVO\\QJX1 Editor"); }

    // The value as Windows' own registry functions read it: its type and its bytes.
    static bool ReadRaw(const wchar_t* subkey, const wchar_t* name, DWORD& type, std::wstring& text, DWORD& number)
    {
        HKEY key = nullptr;
        const std::wstring path = std::wstring(kTovinKey) + L"\\" + subkey;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        wchar_t buffer[256] = {};
        DWORD size = sizeof buffer;
        const bool read =
            ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
        ::RegCloseKey(key);
        if (read && type == REG_SZ)
            text = buffer;
        if (read && type == REG_DWORD)
            std::memcpy(&number, buffer, sizeof number);
        return read;
    }
};

TEST_F(ProfileRegistry, PlacementAndUpdateSettingRoundTripUnderTheSpecifiedKey)
{
    EXPECT_EQ(CEdProfile::FilePath(), QStringLiteral("HKEY_CURRENT_USER\\Software\\ZELVO\\QJX1 Editor"));
    EXPECT_FALSE(CEdProfile::ReadPlacement().has_value());
    EXPECT_EQ(CEdProfile::ReadCheckUpdate(), -1);

    EXPECT_EQ(CEdProfile::WritePlacement(QRect(100, 50, 640, 480), false), QString());
    EXPECT_EQ(CEdProfile::WriteCheckUpdate(true), QString());
    EXPECT_EQ(CEdProfile::ReadPlacement(), QRect(100, 50, 640, 480));
    EXPECT_EQ(CEdProfile::ReadCheckUpdate(), 1);

    DWORD type = 0, number = 0;
    std::wstring text;
    ASSERT_TRUE(ReadRaw(L"Window", L"MainFrame", type, text, number));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(text, L"(44,0,1,-1,-1,-1,-1,100,50,740,530,)");
    ASSERT_TRUE(ReadRaw(L"Setting", L"CheckUpdate", type, text, number));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(number, 1u);

    EXPECT_EQ(CEdProfile::WriteCheckUpdate(false), QString());
    EXPECT_EQ(CEdProfile::ReadCheckUpdate(), 0);
}

// One profile: the update servers are read from the same key tree, not from a file of their own.
TEST_F(ProfileRegistry, TheUpdateServersAreReadFromTheSameProfile)
{
    ASSERT_EQ(EdWriteProfileValue(QStringLiteral("Update/DownloadServer"), QStringLiteral("http://127.0.0.1:1/")),
              QString());
    qunsetenv("TOVIN_UPDATE_SERVER");
    EXPECT_EQ(EdUpdateServers::FromConfiguration().download, QStringLiteral("http://127.0.0.1:1"));
    HKEY key = nullptr;
    EXPECT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ZELVO\\QJX1 Editor\\Update", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    if (key)
        ::RegCloseKey(key);
}

} // namespace
