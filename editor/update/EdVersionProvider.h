#pragma once

#include <QString>

// What the update checks and the about dialog need to know about the computer. The system's
// own provider reads the build and the running system; tests and ports substitute their own.
class IEdVersionProvider
{
public:
    virtual ~IEdVersionProvider() = default;

    //! "major.minor" of the program; empty when unknown (no software check is made then).
    virtual QString GetProgramVersion() const = 0;
    //! The installed USB-MIDI driver's version; empty when no driver is found.
    virtual QString GetDriverVersion() const = 0;
    //! True on the system generation whose driver packages are listed in "um_newos.txt".
    virtual bool IsNewOS() const = 0;
    //! True when the driver packages offered are those for a 64-bit system ("_x64_").
    virtual bool Is64BitSystem() const = 0;
    //! False where the maker's driver packages do not apply: the driver check offers nothing.
    virtual bool HasDriverPackages() const = 0;
    //! The running program's folder, with a trailing separator.
    virtual QString GetModuleFolder() const = 0;
};

//! "major.minor" of a version with at least two components ("1.6.0" -> "1.6"); empty otherwise.
QString EdMajorMinor(const QString& version);
//! The driver's version from its file's ProductVersion: the text before the second dot
//! ("1.10.0.0" -> "1.10"); empty with fewer than two dots.
QString EdDriverVersionOf(const QString& productVersion);

// This system (platform/): on Windows the program's version resource, the maker's USB-MIDI driver
// file and the system's version; elsewhere the build's version and the kernel's class driver.
class CEdSystemVersionProvider : public IEdVersionProvider
{
public:
    QString GetProgramVersion() const override;
    QString GetDriverVersion() const override;
    bool IsNewOS() const override;
    bool Is64BitSystem() const override;
    bool HasDriverPackages() const override;
    QString GetModuleFolder() const override;
};
