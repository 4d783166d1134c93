#pragma once

#include "../PortLayer.h"
#include "JackPortWatch.h"
#include "RtMidiErrorFlag.h"

#include <RtMidi.h>

#include <memory>
#include <mutex>
#include <string>

namespace tessarine {

class RtMidiOutputPort final : public OutputPort
{
public:
    // Null when the port did not open.
    static std::unique_ptr<RtMidiOutputPort> open(RtMidi::Api api, std::uint32_t index);
    ~RtMidiOutputPort() override = default;

    bool close() override;
    bool sendShort(std::uint32_t packed) override;
    bool sendLong(std::span<const std::uint8_t> message) override;
    bool isPresent() override;

private:
    RtMidiOutputPort() = default;
    bool send(const std::uint8_t* bytes, std::size_t length);
    bool isPresentLocked();

    // The RtMidi object is used by the sending thread and by presence checks of the caller's.
    std::mutex m_mutex;
    std::unique_ptr<RtMidiErrorFlag> m_error = std::make_unique<RtMidiErrorFlag>();
    std::unique_ptr<RtMidiOut> m_out;
    std::string m_portName; // the port it was opened on, as the MIDI system names it
    std::uint32_t m_portIndex = 0;
    // On JACK: tells a port that went and came back under the same name.
    std::shared_ptr<JackPortWatch::Token> m_watch;
};

} // namespace tessarine
