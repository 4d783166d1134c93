/*
 * Virtual MIDI ports that a peer program makes and the library then opens as if they were ports of
 * the system. Each port object owns a VirtualPortState that it shares with the registry and with
 * every connection the library opens on it, so a connection still works on that state after the
 * port object is gone. An in port hands the peer's messages to each started connection's queue. An
 * out port records what the library sends and passes it to the peer's receiver. The fault setters
 * arm counts in the shared state that make later operations fail.
 */
#include "TessarineVirtualPortFaults.h"
#include "TessarineVirtualPorts.h"

#include "../ShortMessage.h"
#include "VirtualInputPort.h"
#include "VirtualPortRegistry.h"

#include <utility>

using tessarine::VirtualPortRegistry;
using tessarine::VirtualPortState;

// The state exists before Plug, so the registry is given the shared pointer and the port is listed
// as soon as it is constructed.
CTessarineVirtualPort::CTessarineVirtualPort(std::string name, bool isOutput)
    : m_state(std::make_shared<VirtualPortState>(std::move(name), isOutput))
{
    Plug();
}

CTessarineVirtualPort::~CTessarineVirtualPort()
{
    Unplug();
}

const std::string& CTessarineVirtualPort::GetName() const
{
    return m_state->name;
}

// Clears plugged under the state mutex, so a Send or a connection call holding that mutex sees the
// old value or the new one and never a change partway through; connections then report that they
// are not present.
void CTessarineVirtualPort::Unplug()
{
    std::lock_guard lock(m_state->mutex);
    m_state->plugged = false;
    VirtualPortRegistry::instance().unplug(m_state.get());
}

// Does nothing when the port is already plugged, so this path never gives the registry the same
// state twice.
void CTessarineVirtualPort::Plug()
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->plugged)
        return;
    m_state->plugged = true;
    VirtualPortRegistry::instance().plug(m_state);
}

bool CTessarineVirtualPort::IsPlugged() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->plugged;
}

int CTessarineVirtualPort::GetOpenCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->openCount;
}

int CTessarineVirtualPort::GetTotalOpenCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->totalOpenCount;
}

CTessarineVirtualOutPort::CTessarineVirtualOutPort(std::string name) : CTessarineVirtualPort(std::move(name), true) {}

// Unplug comes first so no new connection finds the port; clearing the receiver under
// receiverMutex, which deliver holds while calling it, means later sends from connections that
// still hold the state find no receiver to call.
CTessarineVirtualOutPort::~CTessarineVirtualOutPort()
{
    Unplug();
    // Waits for a send that is calling the receiver now.
    std::lock_guard lock(m_state->receiverMutex);
    m_state->receiver = nullptr;
}

void CTessarineVirtualOutPort::SetReceiver(Receiver receiver)
{
    std::lock_guard lock(m_state->receiverMutex);
    m_state->receiver = std::move(receiver);
}

std::vector<std::vector<std::uint8_t>> CTessarineVirtualOutPort::GetReceived() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->received;
}

// Returns what was recorded and leaves an empty list, so each message is taken only once.
std::vector<std::vector<std::uint8_t>> CTessarineVirtualOutPort::TakeReceived()
{
    std::lock_guard lock(m_state->mutex);
    return std::exchange(m_state->received, {});
}

// Only while recording does deliver keep a copy of each message; the receiver is called either
// way.
void CTessarineVirtualOutPort::SetRecording(bool on)
{
    std::lock_guard lock(m_state->mutex);
    m_state->recording = on;
}

CTessarineVirtualInPort::CTessarineVirtualInPort(std::string name) : CTessarineVirtualPort(std::move(name), false) {}

CTessarineVirtualInPort::~CTessarineVirtualInPort() = default;

// A message passes when it is a SysEx of at least two bytes from 0xF0 to 0xF7, or a short message
// exactly as long as shortMessageLength says for its first byte. Malformed input returns false. An
// unplugged port returns true and delivers nothing. Each connection queues its own copy, and
// enqueueLocked skips the connections that are not started.
bool CTessarineVirtualInPort::Send(std::span<const std::uint8_t> message)
{
    if (message.empty())
        return false;
    bool isSysEx = false;
    if (message.front() == 0xF0) {
        if (message.size() < 2 || message.back() != 0xF7)
            return false;
        isSysEx = true;
    } else if (tessarine::shortMessageLength(message.front()) != message.size()) {
        return false;
    }
    std::lock_guard lock(m_state->mutex);
    if (!m_state->plugged)
        return true;
    for (tessarine::VirtualInputPort* connection : m_state->connections)
        connection->enqueueLocked(message, isSysEx);
    return true;
}

bool CTessarineVirtualInPort::SendShort(std::uint32_t packed)
{
    // A packed value that unpacks to no bytes is refused here; Send then checks the unpacked bytes
    // again.
    const auto m = tessarine::unpackShortMessage(packed);
    if (m.length == 0)
        return false;
    return Send(std::span(m.bytes.data(), m.length));
}

// pending counts the messages queued on all of this port's connections and not yet through a sink.
// It falls when the delivery thread returns from the sink or a queue is discarded, so true means
// everything sent so far was handled or dropped; false means the timeout ran out first.
bool CTessarineVirtualInPort::WaitDelivered(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->delivered.wait_for(lock, timeout, [this] { return m_state->pending == 0; });
}

// True when at least one connection has been started; a port with no connections gives false.
bool CTessarineVirtualInPort::IsStarted() const
{
    std::lock_guard lock(m_state->mutex);
    for (const tessarine::VirtualInputPort* connection : m_state->connections)
        if (connection->isStartedLocked())
            return true;
    return false;
}

namespace {

// Sets the count rather than adding to it, so a second call replaces what is left of the first.
void setFault(VirtualPortState& state, int VirtualPortState::*count, int times)
{
    std::lock_guard lock(state.mutex);
    state.*count = times;
}

} // namespace

void CTessarineVirtualPortFaults::RefuseOpen(CTessarineVirtualPort& port, int times)
{
    setFault(*port.m_state, &VirtualPortState::refuseOpen, times);
}

void CTessarineVirtualPortFaults::FailClose(CTessarineVirtualPort& port, int times)
{
    setFault(*port.m_state, &VirtualPortState::failClose, times);
}

void CTessarineVirtualPortFaults::FailSends(CTessarineVirtualOutPort& port, int times)
{
    setFault(*port.m_state, &VirtualPortState::failSend, times);
}

void CTessarineVirtualPortFaults::FailStart(CTessarineVirtualInPort& port, int times)
{
    setFault(*port.m_state, &VirtualPortState::failStart, times);
}

void CTessarineVirtualPortFaults::FailStop(CTessarineVirtualInPort& port, int times)
{
    setFault(*port.m_state, &VirtualPortState::failStop, times);
}
