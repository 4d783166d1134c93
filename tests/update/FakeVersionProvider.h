#pragma once

#include "EdVersionProvider.h"

// A computer as a test wants it: a system with the maker's driver packages by default.
class CFakeVersionProvider : public IEdVersionProvider
{
public:
    QString programVersion = QStringLiteral("1.6");
    QString driverVersion = QStringLiteral("1.3");
    bool newOS = true;
    bool is64Bit = true;
    bool driverPackages = true;
    QString moduleFolder = QStringLiteral("/nonexistent/");

    QString GetProgramVersion() const override { return programVersion; }
    QString GetDriverVersion() const override { return driverVersion; }
    bool IsNewOS() const override { return newOS; }
    bool Is64BitSystem() const override { return is64Bit; }
    bool HasDriverPackages() const override { return driverPackages; }
    QString GetModuleFolder() const override { return moduleFolder; }
};
