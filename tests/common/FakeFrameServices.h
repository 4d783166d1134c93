#pragma once

#include "EdDeviceAccess.h"
#include "EdFrameServices.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

// The frame's loan of the current memory as a window alone sees it: lending and giving back are
// counted, and what is given back is sent as the frame sends it (the curve's part is the frame's
// and is left out).
class FakeMemoryLoan : public IEdMemoryLoan
{
public:
    explicit FakeMemoryLoan(IEdSysExSender& sender) : m_sender(sender) {}

    bool Lend() override
    {
        ++lends;
        lent = !refuse;
        return lent;
    }
    bool IsLent() const override { return lent; }
    void GiveBack(const std::vector<CEdSysExMessage>& restore) override
    {
        lent = false;
        ++givenBack;
        for (const CEdSysExMessage& message : restore)
            m_sender.Send(message);
    }

    bool refuse = false;
    bool lent = false;
    int lends = 0;
    int givenBack = 0;

private:
    IEdSysExSender& m_sender;
};

// The main frame as a hosted window sees it, for tests of one window: it answers
// EnsureDeviceReady as the test says, records every message sent and the screens asked for, and
// is its own instrument (Device()).
class FakeFrameServices : public QWidget, public IEdFrameServices, public IEdDeviceAccess
{
public:
    explicit FakeFrameServices(int screen) : m_screen(screen) {}

    IEdDeviceAccess* Device() override { return this; }
    IEdMemoryLoan* MemoryLoan() override { return hasLoan ? &loan : nullptr; }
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

    FakeMemoryLoan loan{*this};
    bool hasLoan = true;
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
