/*
 * C entry points for MIDI input, each acting on the input object of the current library context.
 * Open, close and header preparation run inside guardedCode with their own error code. When there
 * is no context or no input object, open and header preparation fail with that code, while close
 * simply succeeds. The posting switch and the loss counters live outside the context, and their
 * entry points use no guard.
 */
#include "CTessarineMidiIn.h"
#include "TessarineSysExLoss.h"
#include "core/TessarineApiGuard.h"
#include "core/TessarineContext.h"

using namespace tessarine;

namespace {

CTessarineMidiIn* input()
{
    tagTESSARINECONTEXT* c = context();
    return c ? c->pMidiIn : nullptr;
}

} // namespace

extern "C" {

std::int32_t tsrMidiInOpen(std::int32_t deviceId)
{
    return guardedCode(TESSARINEERR_MIDI_IN_OPEN, [&]() -> std::int32_t {
        CTessarineMidiIn* in = input();
        if (!in)
            return TESSARINEERR_MIDI_IN_OPEN;
        // The id is stored in the context before Open, so it stays recorded even if Open then
        // throws.
        context()->inputDeviceId = deviceId;
        in->Open(deviceId);
        return TESSARINEERR_NO_ERROR;
    });
}

std::int32_t tsrMidiInClose()
{
    return guardedCode(TESSARINEERR_MIDI_IN_CLOSE, []() -> std::int32_t {
        if (CTessarineMidiIn* in = input())
            in->Close();
        return TESSARINEERR_NO_ERROR;
    });
}

std::int32_t tsrMidiInPrepareHeader()
{
    return guardedCode(TESSARINEERR_MIDI_IN_PREPARE_HEADER, []() -> std::int32_t {
        // Handed-out buffers come back in the order they went out, and those of a closed port
        // went out first.
        if (CTessarineMidiIn::GiveBackRetiredHeader())
            return TESSARINEERR_NO_ERROR;
        // A retired header is given back without needing a context; only when none is waiting does
        // the current input prepare a new one.
        CTessarineMidiIn* in = input();
        if (!in)
            return TESSARINEERR_MIDI_IN_PREPARE_HEADER;
        in->PrepareHeader();
        return TESSARINEERR_NO_ERROR;
    });
}

std::intptr_t tsrMidiInEnablePostMessage(std::intptr_t value)
{
    // The value is stored and returned exactly as given, with no context check and no guard.
    postingSwitch().store(value);
    return value;
}

std::uint32_t tsrMidiInGetDroppedSysExCount()
{
    CTessarineMidiIn* in = input();
    // Reads 0 when there is no context or no input object.
    return in ? in->GetDroppedSysExCount() : 0;
}

std::int32_t tsrMidiInGetSysExLoss(std::uint32_t* lost, std::uint32_t* cut)
{
    const bool haveContext = context() != nullptr;
    // Without a context both outputs read 0 and the call reports TESSARINEERR_MIDI_IN_OPEN; a null
    // pointer is simply not written.
    if (lost)
        *lost = haveContext ? sysExLoss().lost.load() : 0;
    if (cut)
        *cut = haveContext ? sysExLoss().cut.load() : 0;
    return haveContext ? TESSARINEERR_NO_ERROR : TESSARINEERR_MIDI_IN_OPEN;
}

} // extern "C"
