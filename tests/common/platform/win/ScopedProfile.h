#pragma once

#include <QByteArray>
#include <QSettings>
#include <QUuid>
#include <QtGlobal>

// While it lives, the editor's profile is one of the test's own: a fresh registry key
// (TOVIN_PROFILE_ROOT, under HKEY_CURRENT_USER), as a user's first run finds it; removed after.
class ScopedProfile
{
public:
    ScopedProfile()
        : m_key(QStringLiteral("Software\\ZELVO tests\\%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))),
          m_previous(qgetenv("TOVIN_PROFILE_ROOT"))
    {
        qputenv("TOVIN_PROFILE_ROOT", m_key.toUtf8());
    }
    ~ScopedProfile()
    {
        QSettings(QStringLiteral("HKEY_CURRENT_USER\\") + m_key, QSettings::NativeFormat).remove(QString());
        qputenv("TOVIN_PROFILE_ROOT", m_previous);
    }
    ScopedProfile(const ScopedProfile&) = delete;
    ScopedProfile& operator=(const ScopedProfile&) = delete;
    bool IsValid() const { return true; }

private:
    QString m_key;
    QByteArray m_previous;
};
