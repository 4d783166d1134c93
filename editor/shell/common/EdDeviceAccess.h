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
};
