#pragma once

#include <Tessarine.h>

#include <cstdint>
#include <memory>

// Where the library posts the instrument's MIDI input for the device link. On Windows it is a
// message-only window of the link's own, to which the library posts WM_MIDIIN_SHORT and
// WM_MIDIIN_SYSEX, the library's window messages; elsewhere the record itself. Either way each
// message reaches `post` (on Windows from the window's procedure, on the GUI thread; elsewhere
// on the library's threads), which only queues it for the GUI thread. platform/ implements it.
class CEdMidiInputTarget
{
public:
    explicit CEdMidiInputTarget(const tagTESSARINETARGET& post);
    ~CEdMidiInputTarget();
    CEdMidiInputTarget(const CEdMidiInputTarget&) = delete;
    CEdMidiInputTarget& operator=(const CEdMidiInputTarget&) = delete;

    // tsrInitialize with this target: 0, or the library's error code.
    std::int32_t Initialize(std::int32_t inputDeviceId, std::int32_t outputDeviceId) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
