/*
 * Checks how CEdUpdateState reads the update information files from the loopback server and turns
 * them into availability flags, latest versions and download addresses. Each case builds a fresh
 * state over the shared fake version provider with short limits and runs a check through the Await
 * helpers. It then reads the results and, through Requested, which information files were asked
 * for. The cases cover malformed and missing files, the firmware step through 1.04, installer
 * versus package, driver over firmware, the older-system driver rules, a missing instrument or
 * server, and address normalisation.
 */
#include "EdUpdateState.h"
#include "AwaitUpdate.h"
#include "EdVersionProvider.h"
#include "FakeVersionProvider.h"
#include "UpdateServerFixture.h"

#include <algorithm>
#include <string>

namespace {

class ed_update_state_test : public UpdateServerFixture
{
protected:
    // Every state gets short limits, so a refused or silent request ends the test quickly.
    std::unique_ptr<CEdUpdateState> MakeState(EdUpdateServers servers)
    {
        auto state = std::make_unique<CEdUpdateState>(m_versions, std::move(servers));
        state->SetInfoLimits(ShortLimits());
        return state;
    }
    std::unique_ptr<CEdUpdateState> MakeState() { return MakeState(Servers()); }

    // Matches the full request path exactly, so a file is counted only when it was asked for under
    // updateinfo.
    bool Requested(const char* name) const
    {
        const auto paths = m_server->RequestedPaths();
        return std::any_of(paths.begin(), paths.end(), [name](const std::string& p) {
            return p == std::string("/worldwide/downloads/updateinfo/") + name;
        });
    }

    CFakeVersionProvider m_versions;
};

} // namespace

TEST_F(ed_update_state_test, malformed_information_file_offers_no_update)
{
    struct Case
    {
        const char* text;
        bool mark;
    };
    // A 300-character version string, used as one of the malformed cases.
    const std::string longVersion(300, '9');
    // The first case serves valid version text with the mark argument false; every other case
    // keeps the mark and breaks the text instead, for example a list, a path, an empty string or
    // an over-long version.
    const Case cases[] = {{"1.7", false}, {"1.7,1.8", true},           {"../../x", true},    {"1.0/..", true},
                          {"", true},     {longVersion.c_str(), true}, {"1.7/../../x", true}};
    for (const Case& c : cases) {
        PutInfo(QStringLiteral("QjxEditor.txt"), QString::fromLatin1(c.text), c.mark);
        auto state = MakeState();
        // A rejected file yields ok false and leaves both version and address empty, not
        // half-filled.
        const AwaitedInfo info = AwaitUpdateInfo(*state, 1);
        EXPECT_FALSE(info.ok) << c.text;
        EXPECT_TRUE(info.version.isEmpty());
        EXPECT_TRUE(info.url.isEmpty());
        // The software check on the same state reaches the same verdict and sets no address.
        EXPECT_FALSE(AwaitSoftwareCheck(*state)) << c.text;
        EXPECT_FALSE(state->IsSoftwareUpdateAvailable());
        EXPECT_TRUE(state->GetSoftwareUpdateUrl().isEmpty());
    }
}

TEST_F(ed_update_state_test, missing_information_file_offers_no_update)
{
    auto state = MakeState();
    EXPECT_FALSE(AwaitAllChecks(*state, QStringLiteral("1.03")));
    // The firmware file is still asked for; its absence gives no update, and the other checks find
    // nothing either.
    EXPECT_TRUE(Requested("Qjx12015.txt"));
    EXPECT_FALSE(state->IsFirmwareUpdateAvailable());
    EXPECT_FALSE(state->IsSoftwareUpdateAvailable());
    EXPECT_FALSE(state->IsDriverUpdateAvailable());
}

TEST_F(ed_update_state_test, firmware_older_than_1_04_goes_through_1_04_first)
{
    PutInfo(QStringLiteral("Qjx12015.txt"), QStringLiteral("1.06"));
    struct Case
    {
        const char* current;
        bool available;
        const char* urlEnd;
    };
    // Older than 1.04 is offered the 1.04 file first. 1.04 gets the latest, 1.06. Equal or newer
    // gets nothing. The latest version reads 1.06 in every case.
    const Case cases[] = {{"1.03", true, "/worldwide/downloads/Qjx1Upd104.mid"},
                          {"1.04", true, "/worldwide/downloads/Qjx1Upd106.mid"},
                          {"1.06", false, ""},
                          {"1.07", false, ""}};
    for (const Case& c : cases) {
        auto state = MakeState();
        EXPECT_EQ(AwaitFirmwareCheck(*state, QString::fromLatin1(c.current)), c.available) << c.current;
        EXPECT_EQ(state->IsFirmwareUpdateAvailable(), c.available);
        EXPECT_EQ(state->GetLatestFirmwareVersion(), QStringLiteral("1.06"));
        if (c.available) {
            EXPECT_EQ(state->GetFirmwareUpdateUrl(), Address() + QString::fromLatin1(c.urlEnd));
        }
    }
}

TEST_F(ed_update_state_test, next_minor_version_gets_the_installer_else_the_package)
{
    struct Case
    {
        const char* latest;
        const char* urlEnd;
    };
    // 1.7 gets the installer whose name carries 17; 1.8 and 2.0 get the full package.
    const Case cases[] = {{"1.7", "/worldwide/downloads/QjxEditorUpd17_DE.exe"},
                          {"1.8", "/worldwide/downloads/QjxEditor_DE.zip"},
                          {"2.0", "/worldwide/downloads/QjxEditor_DE.zip"}};
    for (const Case& c : cases) {
        PutInfo(QStringLiteral("QjxEditor.txt"), QString::fromLatin1(c.latest));
        auto state = MakeState();
        EXPECT_TRUE(AwaitSoftwareCheck(*state)) << c.latest;
        EXPECT_TRUE(state->IsSoftwareUpdateAvailable());
        EXPECT_EQ(state->GetSoftwareUpdateUrl(), Address() + QString::fromLatin1(c.urlEnd));
    }
    PutInfo(QStringLiteral("QjxEditor.txt"), QStringLiteral("1.6"));
    // A latest version of 1.6 offers no software update.
    EXPECT_FALSE(AwaitSoftwareCheck(*MakeState()));
}

TEST_F(ed_update_state_test, driver_update_clears_a_firmware_update_found_before)
{
    PutInfo(QStringLiteral("Qjx12015.txt"), QStringLiteral("1.06"));
    PutInfo(QStringLiteral("um_newos.txt"), QStringLiteral("1.5"));
    auto state = MakeState();
    // The firmware file is asked for and 1.06 is newer than 1.04, yet the driver update found
    // afterwards clears the firmware flag.
    EXPECT_TRUE(AwaitAllChecks(*state, QStringLiteral("1.04")));
    EXPECT_TRUE(Requested("Qjx12015.txt"));
    EXPECT_TRUE(state->IsDriverUpdateAvailable());
    // Driver packages come from /data/driver, not the downloads folder.
    EXPECT_EQ(state->GetDriverUpdateUrl(), Address() + QStringLiteral("/data/driver/um_x64_15.zip"));
    EXPECT_FALSE(state->IsFirmwareUpdateAvailable());
}

TEST_F(ed_update_state_test, driver_rules_of_the_older_system)
{
    PutInfo(QStringLiteral("um_oldos.txt"), QStringLiteral("1.5"));
    // A 32-bit older system reads um_oldos.txt and is offered the x86 package.
    m_versions.newOS = false;
    m_versions.is64Bit = false;

    m_versions.driverVersion.clear();
    auto notInstalled = MakeState();
    EXPECT_TRUE(AwaitDriverCheck(*notInstalled));
    EXPECT_TRUE(Requested("um_oldos.txt"));
    EXPECT_EQ(notInstalled->GetDriverUpdateUrl(), Address() + QStringLiteral("/data/driver/um_x86_15.zip"));

    m_versions.driverVersion = QStringLiteral("1.3");
    auto installed = MakeState();
    // With driver 1.3 installed, the 1.5 listed for the older system is not offered.
    EXPECT_FALSE(AwaitDriverCheck(*installed));
    EXPECT_FALSE(installed->IsDriverUpdateAvailable());
}

TEST_F(ed_update_state_test, no_instrument_makes_no_firmware_request)
{
    PutInfo(QStringLiteral("Qjx12015.txt"), QStringLiteral("1.06"));
    PutInfo(QStringLiteral("QjxEditor.txt"), QStringLiteral("1.6"));
    auto state = MakeState();
    // An empty firmware version means no instrument: the firmware file is never requested. The
    // overall result is false because 1.6 is offered as the software version.
    EXPECT_FALSE(AwaitAllChecks(*state, QString()));
    // The software check that runs after it did reach the server.
    EXPECT_TRUE(Requested("QjxEditor.txt"));
    EXPECT_FALSE(Requested("Qjx12015.txt"));
    EXPECT_FALSE(state->IsFirmwareUpdateAvailable());
}

// This system's provider: the driver check asks only where the maker's driver packages apply
// (Windows); elsewhere it asks nothing about the driver. The program's own version is known.
TEST_F(ed_update_state_test, this_system_asks_about_the_driver_only_where_its_packages_apply)
{
    PutInfo(QStringLiteral("um_newos.txt"), QStringLiteral("9.9"));
    PutInfo(QStringLiteral("QjxEditor.txt"), QStringLiteral("0.1"));
    CEdSystemVersionProvider system;
    CEdUpdateState state(system, Servers());
    state.SetInfoLimits(ShortLimits());
    // Uses the real version provider, so which driver file is requested depends on the platform.
    // Only the no-packages branch pins the results.
    const bool anyUpdate = AwaitAllChecks(state, QString());
    EXPECT_TRUE(Requested("QjxEditor.txt"));
    EXPECT_EQ(Requested("um_newos.txt"), system.HasDriverPackages());
    if (!system.HasDriverPackages()) {
        EXPECT_FALSE(anyUpdate);
        EXPECT_FALSE(state.IsDriverUpdateAvailable());
    }
}

TEST_F(ed_update_state_test, no_server_configured_makes_no_request)
{
    PutInfo(QStringLiteral("Qjx12015.txt"), QStringLiteral("1.06"));
    PutInfo(QStringLiteral("QjxEditor.txt"), QStringLiteral("1.7"));
    PutInfo(QStringLiteral("um_newos.txt"), QStringLiteral("1.5"));
    // An empty server set makes every check fail without any request, even though every
    // information file is in place.
    auto state = MakeState(EdUpdateServers{});
    EXPECT_FALSE(AwaitAllChecks(*state, QStringLiteral("1.03")));
    EXPECT_EQ(m_server->RequestCount(), 0);
    EXPECT_FALSE(state->IsFirmwareUpdateAvailable() || state->IsSoftwareUpdateAvailable() ||
                 state->IsDriverUpdateAvailable());
}

TEST(ed_update_servers_test, only_plain_http_addresses_are_taken)
{
    // A trailing slash is stripped and an https base with a path is kept. An empty string, other
    // schemes, a missing scheme, a query, or user credentials all come back empty.
    EXPECT_EQ(EdUpdateServers::Normalise(QStringLiteral("http://127.0.0.1:8080/")),
              QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(EdUpdateServers::Normalise(QStringLiteral("https://example.invalid/base")),
              QStringLiteral("https://example.invalid/base"));
    for (const char* bad : {"", "ftp://h", "file:///etc", "127.0.0.1:80", "http://h/?q=1", "http://u:p@h"})
        EXPECT_EQ(EdUpdateServers::Normalise(QString::fromLatin1(bad)), QString()) << bad;
}
