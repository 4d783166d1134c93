#pragma once

#include "EdDeviceLink.h"
#include "RunLoopUntil.h"

// The device link's window layer for tests: a synchronisation asks for the dump and runs the
// event loop until the instrument is ready or the dump stopped; with synchronise false it does
// nothing, as a user who closes the dialog.
struct SyncingLinkUi : IEdLinkDialogs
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
};
