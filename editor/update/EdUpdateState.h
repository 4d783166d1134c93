#pragma once

#include "EdHttpGet.h"
#include "EdUpdateServers.h"

#include <QObject>
#include <QString>

#include <functional>

class IEdVersionProvider;

// The update checks and their results, which live as long as the main frame. Checks run on the
// event loop and report through a callback. A check sets its
// flag and URL only when it finds an update and never clears them, except that a driver update
// found clears a firmware update (the driver package brings its own firmware).
class CEdUpdateState
{
public:
    CEdUpdateState(const IEdVersionProvider& versions, EdUpdateServers servers);

    //! Reports of a check, always from the event loop: found is true when it found an update.
    using CheckDone = std::function<void(bool found)>;
    //! ok false: no readable information file; else its version and the file's URL.
    using InfoDone = std::function<void(bool ok, const QString& version, const QString& url)>;

    //! Runs all three checks one after the other; found when any found an update.
    //! currentFirmware is the instrument's "%d.%02d" version, empty while no instrument has
    //! identified itself.
    virtual void CheckForUpdates(const QString& currentFirmware, CheckDone done);
    virtual void CheckFirmwareUpdate(const QString& currentFirmware, CheckDone done);
    virtual void CheckSoftwareUpdate(CheckDone done);
    virtual void CheckDriverUpdate(CheckDone done);
    //! Fetches and reads the information file of kind.
    virtual void DownloadUpdateInfo(int kind, InfoDone done);
    //! A check is waiting for the network.
    bool IsChecking() const { return m_pending > 0; }

    bool IsFirmwareUpdateAvailable() const { return m_firmwareAvailable; }
    void SetFirmwareUpdateAvailable(bool available) { m_firmwareAvailable = available; }
    QString GetFirmwareUpdateUrl() const { return m_firmwareUrl; }
    QString GetLatestFirmwareVersion() const { return m_latestFirmware; }
    bool IsSoftwareUpdateAvailable() const { return m_softwareAvailable; }
    void SetSoftwareUpdateAvailable(bool available) { m_softwareAvailable = available; }
    QString GetSoftwareUpdateUrl() const { return m_softwareUrl; }
    QString GetLatestSoftwareVersion() const { return m_latestSoftware; }
    bool IsDriverUpdateAvailable() const { return m_driverAvailable; }
    void SetDriverUpdateAvailable(bool available) { m_driverAvailable = available; }
    QString GetDriverUpdateUrl() const { return m_driverUrl; }
    QString GetLatestDriverVersion() const { return m_latestDriver; }

    // The about dialog's staged check runs once per program run.
    bool IsUpdateCheckDone() const { return m_updateCheckDone; }
    void SetUpdateCheckDone(bool done) { m_updateCheckDone = done; }
    bool IsSoftwareCheckDone() const { return m_softwareCheckDone; }
    void SetSoftwareCheckDone(bool done) { m_softwareCheckDone = done; }
    bool IsFirmwareCheckDone() const { return m_firmwareCheckDone; }
    void SetFirmwareCheckDone(bool done) { m_firmwareCheckDone = done; }
    bool IsDriverCheckDone() const { return m_driverCheckDone; }
    void SetDriverCheckDone(bool done) { m_driverCheckDone = done; }
    // The start-up check has shown its result in the about dialog.
    bool IsStartupCheckShown() const { return m_startupCheckShown; }
    void SetStartupCheckShown(bool shown) { m_startupCheckShown = shown; }

    const IEdVersionProvider& Versions() const { return m_versions; }
    const EdUpdateServers& Servers() const { return m_servers; }
    void SetInfoLimits(const EdHttpLimits& limits) { m_infoLimits = limits; }

    virtual ~CEdUpdateState() = default;

private:
    const IEdVersionProvider& m_versions;
    EdUpdateServers m_servers;
    EdHttpLimits m_infoLimits;
    // Owns the transfers and the queued reports: the state's end gives them up unreported.
    QObject m_transfers;
    int m_pending = 0;

    bool m_firmwareAvailable = false;
    QString m_firmwareUrl;
    QString m_latestFirmware;
    bool m_softwareAvailable = false;
    QString m_softwareUrl;
    QString m_latestSoftware;
    bool m_driverAvailable = false;
    QString m_driverUrl;
    QString m_latestDriver;
    bool m_updateCheckDone = false;
    bool m_softwareCheckDone = false;
    bool m_firmwareCheckDone = false;
    bool m_driverCheckDone = false;
    bool m_startupCheckShown = false;
};
