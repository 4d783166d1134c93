#pragma once

#include "EdSysExMessage.h"

// The instrument as an edit needs it: whether it may be changed now, and the one send path. The
// device link implements it; editing state and windows reach it through the frame services.
class IEdDeviceAccess : public IEdSysExSender
{
public:
    // Demo, or connected and ready after trying to get there (dialogs included); an edit happens
    // only on true.
    virtual bool EnsureDeviceReady() = 0;
    virtual bool IsDeviceReady() const = 0;
    virtual bool IsDemoMode() const = 0;
    // The auto power-off the instrument reported or was given: 0 off, 1 30 minutes, 2 60
    // minutes, 3 120 minutes. An instrument that has none (a test's) keeps 0.
    virtual int GetAutoPowerOff() const { return 0; }
    virtual void SetAutoPowerOff(int /*index*/) {}
};
