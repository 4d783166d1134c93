/*
 * These are the library's exported C entry points, which create, initialize, finalize and destroy
 * its single context. Each body runs inside guarded or guardedCode, so exceptions come back as a
 * code or a fallback. tsrCreate replaces any earlier context. tsrInitializeTarget builds the
 * objects that are missing, opens the output, publishes the context, registers the timer's
 * clients, starts the timer and then opens the input. tsrFinalize stops and deletes the objects
 * but keeps the context. tsrDestroy frees the context along with the shared storage and the port
 * layer.
 */
#include "CTessarineEventManager.h"
#include "TessarineApiGuard.h"
#include "TessarineContext.h"
#include "events/TessarineBlockPool.h"
#include "input/CTessarineMidiIn.h"
#include "input/TessarineSysExLoss.h"
#include "output/CTessarineOutputDeviceMgr.h"
#include "ports/PortLayerChoice.h"
#include "sequencer/CTessarineSequencer.h"
#include "sequencer/CTessarineTimer.h"
#include "sequencer/TessarineTimerPriority.h"
#include "smf/TessarineSmfLoaderGlobal.h"

#include <new>

using namespace tessarine;

namespace {

// The period requested from the timer; the sequencer is then given the period the timer reports
// back, not this constant.
constexpr std::uint16_t kTimerPeriod = 5;

// The storage kept for the next load goes with the library's objects.
void releaseKeptStorage()
{
    if (BlockPool* pool = blockPool())
        pool->ReleaseAll();
}

void destroyContext()
{
    tagTESSARINECONTEXT*& c = context();
    if (!c)
        return;
    finalizeContext(*c);
    unpublishContext(*c);
    delete c;
    c = nullptr;
}

} // namespace

extern "C" {

tagTESSARINECONTEXT* tsrCreate()
{
    return guarded(static_cast<tagTESSARINECONTEXT*>(nullptr), [] {
        // A second tsrCreate first tears down and frees the context it replaces.
        destroyContext();
        // No input runs now: the counts start again with the new context.
        resetSysExLoss();
        // With nothrow new, a failed allocation leaves context() null, and tsrCreate then returns
        // null.
        context() = new (std::nothrow) tagTESSARINECONTEXT{nullptr, nullptr, nullptr, nullptr, -1, -1, 0};
        return context();
    });
}

void tsrDestroy()
{
    guarded(0, [] {
        destroyContext();
        // Nobody reads a handed-out SysEx buffer once the library is gone.
        CTessarineMidiIn::ReleaseRetiredHeaders();
        smfLoader().reset();
        releaseKeptStorage();
        releasePortLayer();
        return 0;
    });
}

void tsrPreInitialize()
{
    guarded(0, [] {
        if (context())
            preInitializeContext(*context());
        return 0;
    });
}

std::int32_t tsrInitializeTarget(const tagTESSARINETARGET* pTarget, std::int32_t inputDeviceId,
                                 std::int32_t outputDeviceId)
{
    return guardedCode(TESSARINEERR_MIDI_OUT_OPEN, [&]() -> std::int32_t {
        tagTESSARINECONTEXT* c = context();
        // Without tsrCreate there is no context, and the call fails as an output open error.
        if (!c)
            return TESSARINEERR_MIDI_OUT_OPEN;
        // Builds only the objects still missing, so the call works with or without an earlier
        // tsrPreInitialize.
        preInitializeContext(*c);
        c->inputDeviceId = inputDeviceId;
        c->outputDeviceId = outputDeviceId;
        c->pOutputDeviceMgr->SetTargetWindow(pTarget);
        c->pOutputDeviceMgr->SetOutputDeviceId(outputDeviceId);

        c->pOutputDeviceMgr->OpenOutput(outputDeviceId);
        // The context is published before the input opens, because the input thread reaches its
        // target through the published context.
        publishContext(*c);
        CTessarineEventManager::SetSeq(&c->pSequencer);

        // A second call finds the clients there and the timer running, and leaves both.
        c->pTimer->AddClient(&CTessarineSequencer::OnTimerTick, reinterpret_cast<std::uintptr_t>(c->pSequencer));
        c->pTimer->AddClient(&CTessarineOutputDeviceMgr::OnTimerTick,
                             reinterpret_cast<std::uintptr_t>(c->pOutputDeviceMgr));
        c->pTimer->Start(kTimerPeriod);
        // The sequencer takes its tick period from the timer after Start.
        c->pSequencer->SetTickPeriod(c->pTimer->GetPeriod());

        // Open closes a previous input first, so a second call leaves one connection.
        c->pMidiIn->Open(inputDeviceId);
        return TESSARINEERR_NO_ERROR;
    });
}

std::int32_t tsrFinalize()
{
    // Finalizing reports no error for exceptions other than CTessarineException, whose codes are
    // still returned.
    return guardedCode(TESSARINEERR_NO_ERROR, []() -> std::int32_t {
        releaseKeptStorage();
        tagTESSARINECONTEXT* c = context();
        // Finalizing without a context only releases the kept storage and the port layer.
        const std::int32_t result = c ? finalizeContext(*c) : TESSARINEERR_NO_ERROR;
        releasePortLayer();
        return result;
    });
}

std::int32_t tsrGetTimerThreadPriority()
{
    // This getter is unguarded and reads only the stored request.
    return requestedTimerPriority();
}

std::int32_t tsrSetTimerThreadPriority(std::int32_t priority)
{
    // A refused priority leaves the stored request unchanged.
    if (!isTimerPriority(priority))
        return TESSARINE_PRIORITY_REFUSED;
    setRequestedTimerPriority(priority);
    tagTESSARINECONTEXT* c = context();
    // Without a running context timer, the request is only stored, and TESSARINE_PRIORITY_ON_START
    // is returned.
    return c && c->pTimer ? c->pTimer->ApplyPriority(priority) : TESSARINE_PRIORITY_ON_START;
}

} // extern "C"
