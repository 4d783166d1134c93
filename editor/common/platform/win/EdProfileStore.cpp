#include "EdProfileStore.h"

#include <QSettings>

// The registry, as Windows programs keep their settings: QSettings' native format writes one key
// per path step, integers as REG_DWORD and texts as REG_SZ. TOVIN_PROFILE_ROOT names another key
// under HKEY_CURRENT_USER (a test's own, as XDG_CONFIG_HOME gives one elsewhere).
namespace {
QString RootKey()
{
    const QString root = qEnvironmentVariable("TOVIN_PROFILE_ROOT");
    return QStringLiteral("HKEY_CURRENT_USER\\") +
           (root.isEmpty() ? QStringLiteral("Software\\ZELVO\\QJX1 Editor") : root);
}

QSettings Profile()
{
    return QSettings(RootKey(), QSettings::NativeFormat);
}
} // namespace

QString EdProfileLocation()
{
    return RootKey();
}

QVariant EdReadProfileValue(const QString& key)
{
    const QSettings profile = Profile();
    return profile.status() == QSettings::NoError ? profile.value(key) : QVariant();
}

QString EdWriteProfileValue(const QString& key, const QVariant& value)
{
    QSettings profile = Profile();
    profile.setValue(key, value);
    profile.sync();
    if (profile.status() != QSettings::NoError || profile.value(key).toString() != value.toString())
        return QStringLiteral("cannot write %1 in %2").arg(key, EdProfileLocation());
    return {};
}
