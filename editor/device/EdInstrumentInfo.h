#pragma once

#include <QString>

// What the firmware update asks of the instrument's connection.
class IEdFirmwareHost
{
public:
    virtual ~IEdFirmwareHost() = default;
    // May show the connect dialog; false when the instrument is not ready.
    virtual bool EnsureDeviceReady() = 0;
    // Set by the instrument's 23/7D: it refused the update.
    virtual bool IsFirmwareUpdateDone() const = 0;
    virtual void SetFirmwareUpdateDone(bool done) = 0;
};

// What the About dialog shows of the instrument, and its firmware update. The device link
// implements it.
class IEdInstrumentInfo : public IEdFirmwareHost
{
public:
    //! The instrument's firmware version, "%d.%02d"; empty before it identified itself.
    virtual QString GetFirmwareVersion() const = 0;
    //! The check sum the instrument reported, four hexadecimal digits.
    virtual QString GetCheckSum() const = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsDemoMode() const = 0;
};
