#pragma once

#include "EdSysExMessage.h"

#include <QWidget>

// What the main frame offers to the windows it hosts. A window reaches it through
// EdGetParentFrame and never sends to the instrument any other way.
class IEdFrameServices : public IEdSysExSender
{
public:
    // Demo, or connected and ready after trying to get there; an edit happens only on true.
    virtual bool EnsureDeviceReady() = 0;
    virtual bool IsDeviceReady() const = 0;
    virtual bool IsDemoMode() const = 0;
    virtual void ShowScreen(int screen) = 0;
    virtual int GetScreen() const = 0;
    virtual int GetUserMemory() const = 0;
    // Shows (5) or hides (0) the menu window's Previous button, the curve library's way back a
    // page; true when the button was visible before.
    virtual bool ShowMenuButton(int /*nCmdShow*/) { return false; }
};

// The frame hosting `widget`, or null when it is not shown inside one (a window tested alone).
inline IEdFrameServices* EdGetParentFrame(const QWidget* widget)
{
    return widget ? dynamic_cast<IEdFrameServices*>(widget->window()) : nullptr;
}
