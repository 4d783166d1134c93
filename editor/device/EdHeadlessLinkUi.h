#pragma once

#include "EdDeviceLink.h"

// The device link's window layer for a run without windows (the command line): the
// synchronisation runs on the synchronisation dialog's clock in a local event loop, the connect
// dialog is only counted, and the memory the instrument names as current is kept.
class CEdHeadlessLinkUi : public IEdDeviceLinkUi
{
public:
    void SetLink(CEdDeviceLink* link) { m_link = link; }

    void ShowConnectDialog() override { ++m_connectRequests; }
    void RunInitDialog() override;
    void OnUserMemorySelectedByDevice(int memory) override { m_currentMemory = memory; }
    void OnAutoPowerOffReported(int) override {}
    void OnDumpStartedByInstrument() override {}
    void OnDumpCurveStored(int) override {}
    void OnDumpMemoryStored(int) override {}
    void OnDeviceStateChanged() override {}
    void OnDeviceAppeared() override {}
    void OnDeviceNote(std::uint32_t) override {}

    // The instrument's current memory as it last reported it (0 until it does).
    int CurrentMemory() const { return m_currentMemory; }
    // How often the link asked for the connect dialog: a lost instrument.
    int ConnectRequests() const { return m_connectRequests; }

private:
    CEdDeviceLink* m_link = nullptr;
    int m_currentMemory = 0;
    int m_connectRequests = 0;
};
