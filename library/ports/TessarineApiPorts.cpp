/*
 * Exports the C entry points that choose and report the port layer, set the wait function and
 * check that both devices are still there; each runs its body through guarded, with the value to
 * return instead given first (0, TESSARINE_PORTS_NONE, "none").
 */
#include "PortLayerChoice.h"
#include "core/TessarineApiGuard.h"
#include "core/TessarineContext.h"
#include "core/TessarineErrors.h"
#include "core/TessarineWait.h"
#include "input/CTessarineMidiIn.h"
#include "output/CTessarineOutputDeviceMgr.h"

using namespace tessarine;

extern "C" {

const wchar_t* tsrGetErrorName(std::int32_t code)
{
    return errorName(code);
}

std::int32_t tsrSetPortLayer(std::int32_t kind)
{
    return guarded(0, [&] { return setPortLayerKind(kind) ? 1 : 0; });
}

std::int32_t tsrGetPortLayer()
{
    return guarded(static_cast<std::int32_t>(TESSARINE_PORTS_NONE), [] { return portLayerKind(); });
}

const char* tsrGetPortLayerName()
{
    return guarded(static_cast<const char*>("none"), [] { return currentPortLayer()->name(); });
}

void tsrSetWaitFunction(TessarineWaitFunction pfnWait, void* pContext)
{
    guarded(0, [&] {
        setWaitFunction(pfnWait, pContext);
        return 0;
    });
}

std::int32_t tsrMidiIsDeviceAlive()
{
    return guarded(0, []() -> std::int32_t {
        const tagTESSARINECONTEXT* c = context();
        // Answers 0 when there is no context, output manager or input yet; 1 only when both the
        // output and the input port still exist.
        if (!c || !c->pOutputDeviceMgr || !c->pMidiIn)
            return 0;
        return c->pOutputDeviceMgr->IsOutputPresent() && c->pMidiIn->IsPortPresent() ? 1 : 0;
    });
}

} // extern "C"
