#pragma once

#include "EdDeviceAccess.h"
#include "EdMemoryLoan.h"
#include "EdScreens.h"

#include <QWidget>

#include <functional>

class CEdMemoryBackupMenu;

// What the main frame offers to the windows it hosts. A window reaches it through
// EdGetParentFrame, and the instrument through its Device() (EdGetFrameDevice), never any other
// way.
class IEdFrameServices
{
public:
    virtual ~IEdFrameServices() = default;

    // The instrument as edits need it: readiness, the one send path.
    virtual IEdDeviceAccess* Device() = 0;
    // EdScreen::TouchCurveSelect ... EdScreen::TouchCurveEdit.
    virtual void ShowScreen(int screen) = 0;
    virtual int GetScreen() const = 0;
    virtual int GetUserMemory() const = 0;

    // The services below are for the frame's own strips (menu, footer) and the selection
    // screen; a host without them (a window tested alone) does nothing.

    // Makes a user memory current and hands its data to the shown window; fromDevice when the
    // instrument chose it (then nothing pending is sent first).
    virtual void SelectUserMemory(int /*memory*/, bool /*fromDevice*/) {}
    virtual void ShowAboutDialog() {}
    // Starts the update checks whose results the About dialog shows; `then` runs from the event
    // loop once they ended. While checks run, another call is dropped: their end comes first.
    virtual void CheckForUpdates(std::function<void()> /*then*/) {}
    // The previous page of curve tiles on the selection screen.
    virtual void SelectPreviousCurve() {}
    // Shows or hides the menu's Previous button; false when there is no menu.
    virtual bool ShowMenuButton(bool /*show*/) { return false; }
    // Back up, restore, save, load and copy user memories; null when the host has none.
    virtual CEdMemoryBackupMenu* MemoryBackupMenu() { return nullptr; }
    // Runs one of the frame's commands (EdFrameCommands.h), as its key would.
    virtual void ExecuteCommand(int /*command*/) {}
    // The current user memory as the key calibration borrows it; null when the host has none.
    virtual IEdMemoryLoan* MemoryLoan() { return nullptr; }
};

// The frame hosting `widget`, or null when it is not shown inside one (a window tested alone).
inline IEdFrameServices* EdGetParentFrame(const QWidget* widget)
{
    return widget ? dynamic_cast<IEdFrameServices*>(widget->window()) : nullptr;
}

// The instrument of the frame hosting `widget`; null without a frame.
inline IEdDeviceAccess* EdGetFrameDevice(const QWidget* widget)
{
    IEdFrameServices* frame = EdGetParentFrame(widget);
    return frame ? frame->Device() : nullptr;
}
