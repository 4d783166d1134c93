#pragma once

#include "EdFirmwareUpdate.h"

#include <QString>

class CEdUpdateState;

// What the about dialog asks of the main frame; the firmware row's update asks through the
// firmware host's part (the instrument ready, the instrument's 23/7D).
class IEdAboutHost : public IEdFirmwareHost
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
};
