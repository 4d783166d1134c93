/*
 * Runs the firmware, software and driver checks and keeps their results. Each check fetches an
 * information file through DownloadUpdateInfo, which turns the answer into a version and a
 * download URL. The check then compares that version with the current one and sets its flag and
 * URL. CheckForUpdates chains the three, starting each from the previous one's callback. m_pending
 * counts the running chain and each fetch still outstanding, which is what IsChecking reports. A
 * check with nothing to fetch still reports through a zero-delay timer, so every callback runs
 * from the event loop.
 */
#include "EdUpdateState.h"

#include "EdUpdateInfo.h"
#include "EdVersion.h"
#include "EdVersionProvider.h"

#include <QTimer>

#include <utility>

// SetInfoLimits can later replace the limits from EdInfoFileLimits.
CEdUpdateState::CEdUpdateState(const IEdVersionProvider& versions, EdUpdateServers servers)
    : m_versions(versions), m_servers(std::move(servers)), m_infoLimits(EdInfoFileLimits())
{}

namespace {

// Reports from the event loop even when nothing had to be fetched, so callers meet one order.
void Later(QObject* context, std::function<void()> report)
{
    QTimer::singleShot(0, context, std::move(report));
}

} // namespace

void CEdUpdateState::CheckForUpdates(const QString& currentFirmware, CheckDone done)
{
    // One after the other: a driver update found clears a firmware update found before it.
    ++m_pending;
    // The chain's own pending count lasts until the driver check reports, so IsChecking stays true
    // between the three fetches.
    CheckFirmwareUpdate(currentFirmware, [this, done = std::move(done)](bool firmware) mutable {
        CheckSoftwareUpdate([this, firmware, done = std::move(done)](bool software) mutable {
            CheckDriverUpdate([this, firmware, software, done = std::move(done)](bool driver) {
                --m_pending;
                done(firmware || software || driver);
            });
        });
    });
}

void CEdUpdateState::DownloadUpdateInfo(int kind, InfoDone done)
{
    // The driver's information file also comes from the download server, so without it the driver
    // check fails too.
    if (m_servers.download.isEmpty()) {
        Later(&m_transfers, [done = std::move(done)] { done(false, QString(), QString()); });
        return;
    }
    const QString infoUrl =
        m_servers.download + QLatin1String(kEdUpdateInfoPath) + EdUpdateInfoFileName(kind, m_versions.IsNewOS());
    ++m_pending;
    EdHttpGetBytes(
        infoUrl, m_infoLimits, &m_transfers, [this, kind, done = std::move(done)](const EdHttpResult& answer) {
            --m_pending;
            // A failed transfer or an unreadable file gives an empty version, and EdUpdateFileUrl
            // then refuses it.
            const QString latest = answer.ok ? EdParseUpdateInfo(answer.body) : QString();
            // For the driver kind an empty driver server empties fileUrl, so a version read
            // correctly is still reported as a failure.
            const QString fileUrl =
                EdUpdateFileUrl(kind, latest, m_servers.download, m_servers.driver, m_versions.Is64BitSystem());
            if (latest.isEmpty() || fileUrl.isEmpty())
                done(false, QString(), QString());
            else
                done(true, latest, fileUrl);
        });
}

void CEdUpdateState::CheckFirmwareUpdate(const QString& currentFirmware, CheckDone done)
{
    if (currentFirmware.isEmpty()) {
        Later(&m_transfers, [done = std::move(done)] { done(false); });
        return;
    }
    DownloadUpdateInfo(kEdFirmwareUpdate, [this, currentFirmware, done = std::move(done)](bool, const QString& latest,
                                                                                          const QString& url) {
        // Stored even when empty, so a failed fetch also clears the latest version shown before.
        m_latestFirmware = latest;
        // CompareVersion(latest, current) is -1 only when current is lower: latest "1.05", current
        // "1.03" gives -1. An empty latest gives 1, so it finds nothing.
        if (CompareVersion(latest, currentFirmware) != -1) {
            done(false);
            return;
        }
        // Example: current "1.02" is below "1.04", so the fixed 1.04 file is offered. With current
        // "1.04" the comparison gives 0 and latest's URL is used.
        m_firmwareAvailable = true;
        // An instrument older than 1.04 must pass through 1.04 first.
        if (CompareVersion(QStringLiteral("1.04"), currentFirmware) == -1)
            m_firmwareUrl = m_servers.download + QLatin1String(kEdDownloadsPath) + QStringLiteral("Qjx1Upd104.mid");
        else
            m_firmwareUrl = url;
        done(true);
    });
}

void CEdUpdateState::CheckSoftwareUpdate(CheckDone done)
{
    // An empty program version means no fetch is made.
    const QString current = m_versions.GetProgramVersion();
    if (current.isEmpty()) {
        Later(&m_transfers, [done = std::move(done)] { done(false); });
        return;
    }
    DownloadUpdateInfo(
        kEdSoftwareUpdate, [this, current, done = std::move(done)](bool, const QString& latest, const QString& url) {
            m_latestSoftware = latest;
            // 1 means latest is higher: current "1.6", latest "1.7".
            if (CompareVersion(current, latest) != 1) {
                done(false);
                return;
            }
            m_softwareAvailable = true;
            // From "1.6" to "1.7" the installer URL is used as built; "1.6" to "1.8" or "2.0"
            // takes the full package instead.
            if (IsNextMinorVersion(current, latest)) {
                m_softwareUrl = url;
            } else {
                // Further than one step: the full package of the installer's region.
                const QString name = EdUrlFileName(url);
                const qsizetype underscore = name.indexOf(QLatin1Char('_'));
                // A built URL ends in a name like "QjxEditorUpd18_DE.exe", which gives "DE". An
                // empty name has no underscore and falls back to "DE" too.
                const QString region = underscore < 0 ? QStringLiteral("DE") : name.mid(underscore + 1, 2);
                m_softwareUrl = m_servers.download + QLatin1String(kEdDownloadsPath) + QStringLiteral("QjxEditor_") +
                                region + QStringLiteral(".zip");
            }
            done(true);
        });
}

void CEdUpdateState::CheckDriverUpdate(CheckDone done)
{
    // Where the maker's packages do not apply, there is nothing to offer and nothing to ask.
    if (!m_versions.HasDriverPackages()) {
        Later(&m_transfers, [done = std::move(done)] { done(false); });
        return;
    }
    // Empty when no driver is found.
    const QString current = m_versions.GetDriverVersion();
    DownloadUpdateInfo(kEdDriverUpdate,
                       [this, current, done = std::move(done)](bool, const QString& latest, const QString& url) {
                           m_latestDriver = latest;
                           // An installed driver on an older system is never offered. Otherwise an
                           // update needs latest to be higher: an empty current against "1.10"
                           // gives 1 and is offered, while both empty gives 0.
                           if ((!current.isEmpty() && !m_versions.IsNewOS()) || CompareVersion(current, latest) != 1) {
                               done(false);
                               return;
                           }
                           m_driverAvailable = true;
                           m_driverUrl = url;
                           m_firmwareAvailable = false;
                           done(true);
                       });
}
