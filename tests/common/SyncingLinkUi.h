#pragma once

#include "EdDeviceLink.h"
#include "RunLoopUntil.h"

#include <cstdint>

// The device link's window layer for tests: a synchronisation asks for the dump and runs the
// event loop until the instrument is ready or the dump stopped; with synchronise false it does
// nothing, as a user who closes the dialog. Everything else is ignored.
struct SyncingLinkUi : IEdDeviceLinkUi
{
    CEdDeviceLink* link = nullptr;
    bool synchronise = true;

    void ShowConnectDialog() override {}
    void RunInitDialog() override
    {
        if (!synchronise)
            return;
        link->SendSyncRequest();
        RunLoopUntil([this] { return link->IsDeviceReady() || link->Decoder().IsDumpStopped(); });
    }
    void OnUserMemorySelectedByDevice(int) override {}
    void OnDeviceAppeared() override {}
    void OnAutoPowerOffReported(int) override {}
    void OnDumpStartedByInstrument() override {}
    void OnDumpCurveStored(int) override {}
    void OnDumpMemoryStored(int) override {}
    void OnDeviceStateChanged() override {}
    void OnDeviceNote(std::uint32_t) override {}
};
