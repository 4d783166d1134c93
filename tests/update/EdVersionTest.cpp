/*
 * Tests the version helpers the update check relies on: comparing versions, spotting a next minor
 * version, filtering unsafe version text, reading the version from an information file, building
 * download URLs and file names, and shortening versions to major.minor. Each test runs a table of
 * inputs through one function and names the failing input in the message. The information file
 * cases are built by Utf16Le, which lays text out as UTF-16LE bytes with or without the FF FE
 * mark.
 */
#include "EdVersion.h"
#include "EdUpdateInfo.h"
#include "EdVersionProvider.h"

#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

// Writes each character low byte first, then high byte, after the optional FF FE mark; for example
// "1" becomes 31 00, and with the mark FF FE 31 00.
QByteArray Utf16Le(const QString& text, bool mark = true)
{
    QByteArray bytes;
    if (mark)
        bytes.append("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

// The result is 1 when b is the newer version, -1 when a is newer and 0 when they are equal.
TEST(ed_version_test, compare_version_cases)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    // Groups compare as numbers, so "1.04" equals "1.4". Empty groups are skipped, so ".1..2."
    // equals "1.2". An extra trailing group counts as newer, so "1.2.0" is newer than "1.2".
    // Non-digit text adds nothing, so "1.2x" equals "1.2". An overlong group such as
    // "1.99999999999999999999" still ranks above "1.1". Any version ranks above the empty one.
    const Case cases[] = {
        {"1.9", "1.10", 1},
        {"1.4", "1.04", 0},
        {"2.1", "2", -1},
        {"0.1", "", -1},
        {"", "0.1", 1},
        {"", "", 0},
        {"1.05", "1.06", 1},
        {"1.06", "1.05", -1},
        {".1..2.", "1.2", 0},
        {"1.2", "1.2.0", 1},
        {"1.2x", "1.2", 0},
        {"1.a", "1.0", 0},
        {"1.99999999999999999999", "1.1", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersion(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

TEST(ed_version_test, next_minor_version_only_one_step_in_the_same_major)
{
    struct Case
    {
        const char* current;
        const char* latest;
        bool expected;
    };
    // True only for the same major version and a minor exactly one higher. "1.9" to "1.10" counts,
    // "1" to "1.1" does not, and "1.06" reads as minor 6.
    const Case cases[] = {
        {"1.6", "1.7", true},  {"1.6", "1.8", false}, {"1.6", "2.0", false}, {"1.6", "2.7", false},
        {"1.9", "1.10", true}, {"1", "1.1", false},   {"1.6", "", false},    {"1.06", "1.7", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNextMinorVersion(QString::fromLatin1(c.current), QString::fromLatin1(c.latest)), c.expected)
            << c.current << " -> " << c.latest;
}

TEST(ed_version_test, only_digits_and_dots_are_a_safe_version)
{
    for (const char* good : {"1.05", "2", "1.10.3"})
        EXPECT_TRUE(EdIsSafeVersion(QString::fromLatin1(good))) << good;
    // Only digit groups joined by single dots pass, so empty text, leading, trailing or doubled
    // dots, slashes, backslashes, spaces, percent escapes and a 300-digit run are all refused.
    const QString hostile[] = {QStringLiteral("../../x"), QStringLiteral("1.0/.."), QString(300, QLatin1Char('9')),
                               QStringLiteral(""),        QStringLiteral("1..2"),   QStringLiteral(".1"),
                               QStringLiteral("1."),      QStringLiteral("1.0\\x"), QStringLiteral("1 .0"),
                               QStringLiteral("1.0%2f")};
    for (const QString& bad : hostile)
        EXPECT_FALSE(EdIsSafeVersion(bad)) << bad.toStdString();
}

TEST(ed_version_test, information_file_reads_one_version_from_the_first_line)
{
    struct Case
    {
        QByteArray bytes;
        const char* expected;
    };
    // Only the first line is read, and only after the FF FE mark. Commas around the version are
    // dropped, but two versions on one line give nothing. A blank first line, unsafe text, a lone
    // byte and the reversed FE FF mark also give nothing. A stray odd byte after valid text still
    // yields "1.05".
    const Case cases[] = {
        {Utf16Le(QStringLiteral("1.05")), "1.05"},
        {Utf16Le(QStringLiteral("1.05\r\nnotes, more")), "1.05"},
        {Utf16Le(QStringLiteral(",1.05,")), "1.05"},
        {Utf16Le(QStringLiteral("1.05"), false), ""},
        {Utf16Le(QStringLiteral("1.05,1.06")), ""},
        {Utf16Le(QStringLiteral("")), ""},
        {Utf16Le(QStringLiteral("\r\n1.05")), ""},
        {Utf16Le(QStringLiteral("../../x")), ""},
        {Utf16Le(QStringLiteral("1.0/..")), ""},
        {Utf16Le(QString(300, QLatin1Char('7'))), ""},
        {QByteArray("\xFF", 1), ""},
        {QByteArray("\xFE\xFF\x00\x31", 4), ""},
        {Utf16Le(QStringLiteral("1.05")) + QByteArray("\x00", 1), "1.05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdParseUpdateInfo(c.bytes), QString::fromLatin1(c.expected)) << c.bytes.toHex().toStdString();
}

TEST(ed_version_test, update_urls_and_file_names)
{
    const QString server = QStringLiteral("http://127.0.0.1:9");
    const QString drivers = QStringLiteral("http://127.0.0.1:8");
    // The firmware name drops the version's dot, so "1.05" gives Qjx1Upd105.mid.
    EXPECT_EQ(EdUpdateFileUrl(kEdFirmwareUpdate, QStringLiteral("1.05"), server, drivers, true),
              server + QStringLiteral("/worldwide/downloads/Qjx1Upd105.mid"));
    EXPECT_EQ(EdUpdateFileUrl(kEdSoftwareUpdate, QStringLiteral("1.7"), server, drivers, true),
              server + QStringLiteral("/worldwide/downloads/QjxEditorUpd17_DE.exe"));
    // Driver packages come from the drivers server, with x64 or x86 picked by the last argument.
    EXPECT_EQ(EdUpdateFileUrl(kEdDriverUpdate, QStringLiteral("1.05"), server, drivers, true),
              drivers + QStringLiteral("/data/driver/um_x64_105.zip"));
    EXPECT_EQ(EdUpdateFileUrl(kEdDriverUpdate, QStringLiteral("1.05"), server, drivers, false),
              drivers + QStringLiteral("/data/driver/um_x86_105.zip"));
    // An unsafe version, or an empty drivers server, gives an empty URL.
    EXPECT_EQ(EdUpdateFileUrl(kEdFirmwareUpdate, QStringLiteral("../1"), server, drivers, true), QString());
    EXPECT_EQ(EdUpdateFileUrl(kEdDriverUpdate, QStringLiteral("1.05"), server, QString(), true), QString());

    EXPECT_EQ(EdUrlFileName(drivers + QStringLiteral("/data/driver/um_x64_105.zip")), QStringLiteral("um_x64_105.zip"));
    // The last path segment is refused when it is empty, a dot-dot segment, percent-encoded,
    // starts with a dot or holds a space.
    for (const char* bad : {"http://h/a/", "http://h/a/..", "http://h/a/%2e%2e", "http://h/a/x%2fy.zip",
                            "http://h/.hidden", "http://h/a b.zip"})
        EXPECT_EQ(EdUrlFileName(QString::fromLatin1(bad)), QString()) << bad;
}

TEST(ed_version_test, major_minor_of_a_longer_version)
{
    // Keeps the first two digit groups and stops at the next dot or non-digit, so "6.1.0-18-amd64"
    // gives "6.1". A lone group gives nothing.
    EXPECT_EQ(EdMajorMinor(QStringLiteral("1.6.0.0")), QStringLiteral("1.6"));
    EXPECT_EQ(EdMajorMinor(QStringLiteral("6.1.0-18-amd64")), QStringLiteral("6.1"));
    EXPECT_EQ(EdMajorMinor(QStringLiteral("1.10.0")), QStringLiteral("1.10"));
    EXPECT_EQ(EdMajorMinor(QStringLiteral("2")), QString());
    CEdSystemVersionProvider system;
    EXPECT_EQ(system.GetProgramVersion(), QStringLiteral("1.0"));
    // The maker's driver packages are for Windows; elsewhere the class driver is the kernel's.
    EXPECT_EQ(system.HasDriverPackages(), QSysInfo::productType() == QLatin1String("windows"));
}

// The driver file's ProductVersion up to its second dot, as the driver check compares it.
TEST(ed_version_test, driver_version_is_its_product_version_up_to_the_second_dot)
{
    const struct
    {
        const char* productVersion;
        const char* version;
    } cases[] = {{"1.10.0.0", "1.10"}, {"1.3.0.0", "1.3"}, {"2.1", ""}, {"3", ""}, {"", ""}, {"1.2.", "1.2"}};
    for (const auto& c : cases)
        EXPECT_EQ(EdDriverVersionOf(QString::fromLatin1(c.productVersion)), QString::fromLatin1(c.version))
            << c.productVersion;
}
