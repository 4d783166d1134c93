#include "EdProfileStore.h"

#include "EdCheckedSave.h"
#include "EdFileKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// The INI file QSettings keeps for this organisation and program, written whole through the
// checked save and never through a symbolic link.
namespace {
// Read only when the profile is a regular file: a FIFO would hang the start.
QVariant ReadValue(const QString& key)
{
    const QString path = EdProfileLocation();
    if (!EdIsRegularFile(path))
        return {};
    QSettings profile(path, QSettings::IniFormat);
    return profile.value(key);
}

// The profile with one value changed: its text is made by QSettings in a scratch folder, read
// back to check that it holds every value, and only then put in place of the old one.
QString WriteValue(const QString& key, const QVariant& value)
{
    const QString path = EdProfileLocation();
    const QFileInfo info(path);
    if (EdIsLink(path))
        return QStringLiteral("%1 is a symbolic link; the editor does not write through it").arg(path);
    if (EdGetFileKind(path) != EdFileKind::Missing && !EdIsRegularFile(path))
        return QStringLiteral("%1 is not a regular file").arg(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(info.absolutePath());

    QSettings::SettingsMap values;
    if (info.exists()) {
        QSettings current(path, QSettings::IniFormat);
        for (const QString& k : current.allKeys())
            values.insert(k, current.value(k));
    }
    values.insert(key, value);

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("no scratch folder for the profile: %1").arg(scratch.errorString());
    const QString draft = scratch.filePath(QStringLiteral("profile.ini"));
    {
        QSettings out(draft, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError)
            return QStringLiteral("cannot write the profile");
    }
    {
        QSettings check(draft, QSettings::IniFormat);
        if (check.status() != QSettings::NoError || check.allKeys().size() != values.size())
            return QStringLiteral("cannot write the profile");
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // The text holds strings; an integer reads back as its digits.
            if (check.value(it.key()).toString() != it.value().toString())
                return QStringLiteral("cannot write the profile");
        }
    }
    QFile text(draft);
    if (!text.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot write the profile");
    const QString error = EdSaveFileChecked(path, text.readAll());
    return error.isEmpty() ? QString() : QStringLiteral("cannot write %1: %2").arg(path, error);
}
} // namespace

QString EdProfileLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ZELVO/QJX1 Editor.ini");
}

QVariant EdReadProfileValue(const QString& key)
{
    return ReadValue(key);
}

QString EdWriteProfileValue(const QString& key, const QVariant& value)
{
    return WriteValue(key, value);
}
