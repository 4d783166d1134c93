#include "EdUpdateState.h"

#include "EdUpdateInfo.h"
#include "EdVersion.h"
#include "EdVersionProvider.h"

#include <utility>

CEdUpdateState::CEdUpdateState(const IEdVersionProvider& versions, EdUpdateServers servers)
    : m_versions(versions), m_servers(std::move(servers)), m_infoLimits(EdInfoFileLimits())
{}

bool CEdUpdateState::CheckForUpdates(const QString& currentFirmware)
{
    const bool firmware = CheckFirmwareUpdate(currentFirmware);
    const bool software = CheckSoftwareUpdate();
    const bool driver = CheckDriverUpdate();
    return firmware || software || driver;
}

bool CEdUpdateState::DownloadUpdateInfo(int kind, QString& version, QString& url)
{
    if (m_servers.download.isEmpty())
        return false;
    const QString infoUrl =
        m_servers.download + QLatin1String(kEdUpdateInfoPath) + EdUpdateInfoFileName(kind, m_versions.IsNewOS());
    const EdHttpResult answer = EdHttpGetBytes(infoUrl, m_infoLimits);
    if (!answer.ok)
        return false;
    const QString latest = EdParseUpdateInfo(answer.body);
    const QString fileUrl =
        EdUpdateFileUrl(kind, latest, m_servers.download, m_servers.driver, m_versions.Is64BitSystem());
    if (latest.isEmpty() || fileUrl.isEmpty())
        return false;
    version = latest;
    url = fileUrl;
    return true;
}

bool CEdUpdateState::CheckFirmwareUpdate(const QString& currentFirmware)
{
    if (currentFirmware.isEmpty())
        return false;
    QString latest;
    QString url;
    DownloadUpdateInfo(kEdFirmwareUpdate, latest, url);
    m_latestFirmware = latest;
    if (CompareVersion(latest, currentFirmware) != -1)
        return false;
    m_firmwareAvailable = true;
    // An instrument older than 1.04 must pass through 1.04 first.
    if (CompareVersion(QStringLiteral("1.04"), currentFirmware) == -1)
        m_firmwareUrl = m_servers.download + QLatin1String(kEdDownloadsPath) + QStringLiteral("Qjx1Upd104.mid");
    else
        m_firmwareUrl = url;
    return true;
}

bool CEdUpdateState::CheckSoftwareUpdate()
{
    const QString current = m_versions.GetProgramVersion();
    if (current.isEmpty())
        return false;
    QString latest;
    QString url;
    DownloadUpdateInfo(kEdSoftwareUpdate, latest, url);
    m_latestSoftware = latest;
    if (CompareVersion(current, latest) != 1)
        return false;
    m_softwareAvailable = true;
    if (IsNextMinorVersion(current, latest)) {
        m_softwareUrl = url;
    } else {
        // Further than one step: the full package of the installer's region.
        const QString name = EdUrlFileName(url);
        const qsizetype underscore = name.indexOf(QLatin1Char('_'));
        const QString region = underscore < 0 ? QStringLiteral("DE") : name.mid(underscore + 1, 2);
        m_softwareUrl = m_servers.download + QLatin1String(kEdDownloadsPath) + QStringLiteral("QjxEditor_") + region +
                        QStringLiteral(".zip");
    }
    return true;
}

bool CEdUpdateState::CheckDriverUpdate()
{
    // Where the maker's packages do not apply, there is nothing to offer and nothing to ask.
    if (!m_versions.HasDriverPackages())
        return false;
    const QString current = m_versions.GetDriverVersion();
    QString latest;
    QString url;
    DownloadUpdateInfo(kEdDriverUpdate, latest, url);
    m_latestDriver = latest;
    if (!current.isEmpty() && !m_versions.IsNewOS())
        return false;
    if (CompareVersion(current, latest) != 1)
        return false;
    m_driverAvailable = true;
    m_driverUrl = url;
    m_firmwareAvailable = false;
    return true;
}
