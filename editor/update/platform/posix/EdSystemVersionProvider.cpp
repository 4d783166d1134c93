#include "EdVersionProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#ifndef TOVIN_VERSION
#error "TOVIN_VERSION must come from the build"
#endif

QString CEdSystemVersionProvider::GetProgramVersion() const
{
    return EdMajorMinor(QStringLiteral(TOVIN_VERSION));
}

QString CEdSystemVersionProvider::GetDriverVersion() const
{
    // The instrument runs on the kernel's USB-MIDI class driver: an out-of-tree build of it
    // names its own version, an in-tree one is the kernel's.
    QFile moduleVersion(QStringLiteral("/sys/module/snd_usb_audio/version"));
    if (moduleVersion.open(QIODevice::ReadOnly)) {
        const QString version = EdMajorMinor(QString::fromLatin1(moduleVersion.readLine(64)).trimmed());
        if (!version.isEmpty())
            return version;
    }
    return EdMajorMinor(QSysInfo::kernelVersion());
}

bool CEdSystemVersionProvider::Is64BitSystem() const
{
    return QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

bool CEdSystemVersionProvider::HasDriverPackages() const
{
    // The maker's driver packages are for another system; here the class driver is the kernel's.
    return false;
}

QString CEdSystemVersionProvider::GetModuleFolder() const
{
    QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool CEdSystemVersionProvider::IsNewOS() const
{
    return true;
}
