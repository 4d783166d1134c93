/*
 * Opens an RtMidi input on one port and passes its messages to an InputSink. open builds the
 * RtMidiIn, registers onMessage as its callback and connects; start and stop gate delivery through
 * m_running, and m_deliveryMutex lets stop wait for a sink call already running. Presence combines
 * RtMidi's open state, the JACK watch token and rtMidiPortPresent by name and index.
 */
#include "RtMidiInputPort.h"

#include "../ShortMessage.h"
#include "RtMidiPortPresence.h"

namespace tessarine {

std::unique_ptr<RtMidiInputPort> RtMidiInputPort::open(RtMidi::Api api, std::uint32_t index, InputSink& sink)
{
    try {
        std::unique_ptr<RtMidiInputPort> port(new RtMidiInputPort(sink));
        // RtMidi's polling queue is not used: messages go to the callback.
        port->m_in = std::make_unique<RtMidiIn>(api, "Tessarine", 1);
        port->m_error->attach(*port->m_in);
        // An index past the current count gives null before any port is opened; the half-built
        // port and its RtMidiIn are destroyed on return.
        if (index >= port->m_in->getPortCount())
            return nullptr;
        // SysEx is filtered by default; timing and active sensing pass as a driver passes them.
        port->m_in->ignoreTypes(false, false, false);
        port->m_in->setCallback(&RtMidiInputPort::onMessage, port.get());
        port->m_portName = port->m_in->getPortName(index);
        port->m_portIndex = index;
        // Watched before connecting: a port replaced in between counts as gone.
        if (api == RtMidi::UNIX_JACK)
            port->m_watch = JackPortWatch::watch(port->m_portName);
        port->m_in->openPort(index, "Tessarine In");
        if (!port->m_error->ok() || !port->m_in->isPortOpen())
            return nullptr;
        return port;
    } catch (...) {
        return nullptr;
    }
}

bool RtMidiInputPort::isPresent()
{
    return m_in && m_in->isPortOpen() && !m_portName.empty() && !(m_watch && m_watch->gone()) &&
           rtMidiPortPresent(*m_in, m_portName, m_portIndex);
}

RtMidiInputPort::~RtMidiInputPort()
{
    stop();
    close();
}

bool RtMidiInputPort::start()
{
    if (!m_in)
        return false;
    m_running.store(true);
    return true;
}

bool RtMidiInputPort::stop()
{
    m_running.store(false);
    // Taking the mutex once waits out an onMessage already inside the sink; any later call sees
    // m_running false and returns.
    std::lock_guard wait(m_deliveryMutex);
    return true;
}

bool RtMidiInputPort::close()
{
    try {
        if (m_in) {
            m_in->closePort();
            // Deleting it ends RtMidi's input thread.
            m_in.reset();
        }
        return true;
    } catch (...) {
        return false;
    }
}

void RtMidiInputPort::onMessage(double /*timeStamp*/, std::vector<unsigned char>* message, void* self)
{
    auto* port = static_cast<RtMidiInputPort*>(self);
    if (!message || message->empty())
        return;
    std::lock_guard delivering(port->m_deliveryMutex);
    if (!port->m_running.load())
        return;
    const std::span<const std::uint8_t> bytes(message->data(), message->size());
    // SysEx is passed whole; any other message reaches the sink only when its byte count matches
    // its status byte's length, and is dropped otherwise.
    if (bytes.front() == 0xF0)
        port->m_sink.onSysEx(bytes);
    else if (shortMessageLength(bytes.front()) == bytes.size())
        port->m_sink.onShortMessage(packShortMessage(bytes));
}

} // namespace tessarine
