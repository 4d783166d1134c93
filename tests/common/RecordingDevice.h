#pragma once

#include "EdDeviceAccess.h"
#include "RecordingSender.h"

#include <functional>

// The instrument as an edit sees it: ready or not, and every message in order. `onAsk` runs
// inside EnsureDeviceReady, as a synchronisation the frame starts there would.
class RecordingDevice : public IEdDeviceAccess
{
public:
    bool EnsureDeviceReady() override
    {
        ++asked;
        if (onAsk)
            onAsk();
        return ready;
    }
    bool IsDeviceReady() const override { return ready; }
    bool IsDemoMode() const override { return false; }
    bool SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError) override
    {
        return recorder.SendSysEx(data, length, reconnectOnError);
    }

    RecordingSender recorder;
    bool ready = true;
    int asked = 0;
    std::function<void()> onAsk;
};
