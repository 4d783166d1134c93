// The exported functions whose form differs by platform (Tessarine.h): here the target of MIDI
// input is the caller's target record.
#include "Tessarine.h"

std::int32_t tsrInitialize(const tagTESSARINETARGET* pTarget, std::int32_t inputDeviceId, std::int32_t outputDeviceId)
{
    return tsrInitializeTarget(pTarget, inputDeviceId, outputDeviceId);
}
