#pragma once

#include "EdDeviceAccess.h"
#include "EdFrameServices.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

// The main frame as a hosted window sees it, for tests of one window: it answers
// EnsureDeviceReady as the test says, records every message sent and the screens asked for, and
// is its own instrument (Device()).
class FakeFrameServices : public QWidget, public IEdFrameServices, public IEdDeviceAccess
{
public:
    explicit FakeFrameServices(int screen) : m_screen(screen) {}

    IEdDeviceAccess* Device() override { return this; }
    bool EnsureDeviceReady() override
    {
        ++readyChecks;
        return ready || demo;
    }
    bool IsDeviceReady() const override { return ready; }
    bool IsDemoMode() const override { return demo; }
    void ShowScreen(int screen) override { shownScreens.push_back(screen); }
    int GetScreen() const override { return m_screen; }
    int GetUserMemory() const override { return memory; }
    bool SendSysEx(const std::uint8_t* bytes, int length, bool reconnectOnError) override
    {
        sent.push_back({std::vector<std::uint8_t>(bytes, bytes + length), reconnectOnError});
        if (onSend)
            onSend(sent.back());
        return !failSends;
    }

    bool ready = true;
    bool demo = false;
    bool failSends = false;
    int memory = 0;
    int readyChecks = 0;
    std::vector<int> shownScreens;
    std::vector<CEdSysExMessage> sent;
    // Called with each message as it is recorded (an instrument the test plugs in).
    std::function<void(const CEdSysExMessage&)> onSend;

private:
    int m_screen;
};
