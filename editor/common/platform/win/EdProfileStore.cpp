#include "EdProfileStore.h"

#include <QSettings>

// The registry, as Windows programs keep their settings: QSettings' native format writes under
// HKEY_CURRENT_USER\Software\<organisation>\<application>, one key per path step, integers as
// REG_DWORD and texts as REG_SZ.
namespace {
QSettings Profile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ZELVO"),
                     QStringLiteral("QJX1 Editor"));
}
} // namespace

QString EdProfileLocation()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\ZELVO\\QJX1 Editor");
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
