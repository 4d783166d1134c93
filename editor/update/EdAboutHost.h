#pragma once

#include <QString>

class CEdUpdateState;

// What the about dialog asks of the main frame.
class IEdAboutHost
{
public:
    virtual ~IEdAboutHost() = default;

    //! The update results and checks, which outlive the dialog.
    virtual CEdUpdateState& UpdateState() = 0;
    //! The instrument's firmware version, "%d.%02d"; empty before it identified itself.
    virtual QString GetFirmwareVersion() const = 0;
    //! The check sum the instrument reported, four hexadecimal digits.
    virtual QString GetCheckSum() const = 0;
    virtual bool GetCheckUpdate() const = 0;
    virtual void SetCheckUpdate(bool check) = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsDemoMode() const = 0;
    //! False when the instrument cannot take a change now (the firmware update asks this).
    virtual bool EnsureDeviceReady() = 0;
};
