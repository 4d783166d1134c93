#pragma once

#include <QString>

// The addresses of the download server (information files, firmware, the editor's installers)
// and of the driver server, such as "http://127.0.0.1:8080". There is no built-in host: they
// come from the environment (TOVIN_UPDATE_SERVER, TOVIN_DRIVER_SERVER; for tests and tools)
// or else from the profile (Update/DownloadServer, Update/DriverServer). An empty address
// means that nothing is asked of that server.
struct EdUpdateServers
{
    QString download;
    QString driver;

    //! The configured addresses; one that is not a plain http or https address is dropped.
    static EdUpdateServers FromConfiguration();
    //! The address without trailing slashes, or empty when it is not http(s)://host[:port][/path].
    static QString Normalise(const QString& address);
};
