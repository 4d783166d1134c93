/*
 * Keeps the library's shared state as function-local statics: the caller's context, the atomically
 * published copy the input thread reads, and the posting switch. It also creates and tears down
 * the context's four objects. Publishing points the event manager's statics at fields of the
 * context; unpublishing clears them before the context is freed.
 */
#include "TessarineContext.h"

#include "CTessarineEventManager.h"
#include "input/CTessarineMidiInToView.h"
#include "output/CTessarineOutputDeviceMgr.h"
#include "sequencer/CTessarineSequencer.h"
#include "sequencer/CTessarineTimer.h"

namespace tessarine {

tagTESSARINECONTEXT*& context()
{
    // Created on first call, so no static-initialization order applies between files.
    static tagTESSARINECONTEXT* current = nullptr;
    return current;
}

std::atomic<tagTESSARINECONTEXT*>& publishedContext()
{
    static std::atomic<tagTESSARINECONTEXT*> published{nullptr};
    return published;
}

std::atomic<std::intptr_t>& postingSwitch()
{
    static std::atomic<std::intptr_t> value{0};
    return value;
}

void preInitializeContext(tagTESSARINECONTEXT& c)
{
    // Each object is created only when its pointer is null, so repeated calls keep the objects
    // already there.
    if (!c.pOutputDeviceMgr)
        c.pOutputDeviceMgr = new CTessarineOutputDeviceMgr;
    if (!c.pSequencer)
        c.pSequencer = new CTessarineSequencer;
    if (!c.pTimer)
        c.pTimer = new CTessarineTimer;
    if (!c.pMidiIn)
        c.pMidiIn = new CTessarineMidiInToView;
}

std::int32_t finalizeContext(tagTESSARINECONTEXT& c)
{
    std::int32_t code = TESSARINEERR_NO_ERROR;
    // A CTessarineException from any step skips the steps after it, but the deletes below still
    // run, and its code is returned.
    try {
        if (c.pMidiIn && c.pMidiIn->IsOpen())
            c.pMidiIn->Close();
        if (c.pSequencer)
            c.pSequencer->Stop();
        if (c.pTimer)
            c.pTimer->Kill();
        if (c.pOutputDeviceMgr)
            c.pOutputDeviceMgr->CloseOutput();
    } catch (const CTessarineException& e) {
        code = e.GetCode();
    }
    // The input goes first: once it is gone no other thread reaches the context.
    delete c.pMidiIn;
    c.pMidiIn = nullptr;
    // Then the timer, so that no tick reaches the sequencer or the output.
    delete c.pTimer;
    c.pTimer = nullptr;
    delete c.pSequencer;
    c.pSequencer = nullptr;
    delete c.pOutputDeviceMgr;
    c.pOutputDeviceMgr = nullptr;
    return code;
}

void publishContext(tagTESSARINECONTEXT& c)
{
    publishedContext().store(&c);
    // The address of the field is passed, not its value, so the event manager reads whatever
    // pointer the field holds at the time.
    CTessarineEventManager::SetMidiOutDev(&c.pOutputDeviceMgr);
}

void unpublishContext(tagTESSARINECONTEXT& c)
{
    // This check and the two below clear only pointers into this context, so unpublishing a
    // context that is not published leaves another one's pointers in place.
    if (publishedContext().load() == &c)
        publishedContext().store(nullptr);
    // Managers outlive the context; they must not reach into a freed one.
    if (CTessarineEventManager::m_ppMidiDev.load() == &c.pOutputDeviceMgr)
        CTessarineEventManager::SetMidiOutDev(nullptr);
    if (CTessarineEventManager::m_ppSeq.load() == &c.pSequencer)
        CTessarineEventManager::SetSeq(nullptr);
}

} // namespace tessarine
