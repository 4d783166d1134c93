/*
 * Reads the two server addresses, each from its environment variable or else from the profile
 * under "Update/". Each address is either reduced to an http or https address without trailing
 * slashes or left empty, and empty means no server.
 */
#include "EdUpdateServers.h"

#include "EdProfileStore.h"

#include <QUrl>

namespace {

QString Configured(const char* variable, const QString& key)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    // An empty variable counts as unset, so the profile value is used.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return EdReadProfileValue(QStringLiteral("Update/") + key).toString();
}

} // namespace

QString EdUpdateServers::Normalise(const QString& address)
{
    QString text = address.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    // User info, a query or a fragment would end up in the middle of every URL built on it, so any
    // of them refuses the address.
    if (!url.isValid() || url.host().isEmpty() || !url.query().isEmpty() || !url.fragment().isEmpty() ||
        !url.userInfo().isEmpty())
        return {};
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return {};
    return text;
}

EdUpdateServers EdUpdateServers::FromConfiguration()
{
    EdUpdateServers servers;
    servers.download = Normalise(Configured("TOVIN_UPDATE_SERVER", QStringLiteral("DownloadServer")));
    servers.driver = Normalise(Configured("TOVIN_DRIVER_SERVER", QStringLiteral("DriverServer")));
    return servers;
}
