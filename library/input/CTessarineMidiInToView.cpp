/*
 * Forwards input to the caller's target: short messages become WM_MIDIIN_SHORT and SysEx headers
 * WM_MIDIIN_SYSEX, posted through the output manager's target window.
 */
#include "CTessarineMidiInToView.h"

#include "core/TessarineContext.h"
#include "output/CTessarineOutputDeviceMgr.h"

CTessarineMidiInToView::~CTessarineMidiInToView()
{
    Shutdown();
}

bool CTessarineMidiInToView::OnMidiInput(std::uint32_t event, std::uintptr_t param1, std::uintptr_t)
{
    std::uint32_t message = 0;
    if (event == MIM_DATA)
        message = WM_MIDIIN_SHORT;
    else if (event == MIM_LONGDATA)
        message = WM_MIDIIN_SYSEX;
    else
        return false;

    // Posting switched off returns false, so the base class counts the SysEx as lost and takes its
    // buffer back.
    if (tessarine::postingSwitch().load() == 0)
        return false;
    const tagTESSARINECONTEXT* context = tessarine::publishedContext().load();
    if (!context || !context->pOutputDeviceMgr)
        return false;
    return context->pOutputDeviceMgr->GetTargetWindow().post(message, param1, 0);
}
