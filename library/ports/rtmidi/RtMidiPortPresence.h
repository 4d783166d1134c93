#pragma once

#include <RtMidi.h>

#include <cstdint>
#include <string>

namespace tessarine {

// Whether a port named `name` is among `midi`'s ports now. RtMidi reports success for sends
// into a port whose peer has gone, so a connection asks the MIDI system by name. `index` is
// where the port was last seen and is asked first: one query while nothing moved.
inline bool rtMidiPortPresent(RtMidi& midi, const std::string& name, std::uint32_t& index) noexcept
{
    try {
        const unsigned int count = midi.getPortCount();
        if (index < count && midi.getPortName(index) == name)
            return true;
        for (unsigned int i = 0; i < count; ++i) {
            if (midi.getPortName(i) == name) {
                index = i;
                return true;
            }
        }
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace tessarine
