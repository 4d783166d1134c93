#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// While it lives, the editor's profile is one of the test's own: the configuration folder is a
// fresh one (XDG_CONFIG_HOME), as a user's first run finds it.
class ScopedProfile
{
public:
    ScopedProfile() : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit());
    }
    ~ScopedProfile() { qputenv("XDG_CONFIG_HOME", m_previous); }
    ScopedProfile(const ScopedProfile&) = delete;
    ScopedProfile& operator=(const ScopedProfile&) = delete;
    bool IsValid() const { return m_folder.isValid(); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};
