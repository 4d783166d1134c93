/*
 * One library connection on a peer's virtual in port. The peer's Send calls enqueueLocked under
 * the shared state mutex. The pending count in the shared state rises for each queued message and
 * falls after delivery or discard, and the peer's WaitDelivered waits on that count. The delivery
 * thread calls the sink with the state mutex released.
 */
#include "VirtualInputPort.h"

#include "../ShortMessage.h"

#include <algorithm>

namespace tessarine {

VirtualInputPort::VirtualInputPort(std::shared_ptr<VirtualPortState> state, InputSink& sink)
    : m_state(std::move(state)), m_sink(sink)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->connections.push_back(this);
        ++m_state->openCount;
    }
    // If no thread can be made, the registration and the open count taken above are undone before
    // the error reaches the caller.
    try {
        m_thread = std::thread([this] { run(); });
    } catch (...) {
        std::lock_guard lock(m_state->mutex);
        detachLocked();
        throw;
    }
}

// Dropping the queue and detaching under the lock stops new messages and brings pending down to
// what is being delivered; only after that is the thread told to quit and then joined.
VirtualInputPort::~VirtualInputPort()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_started = false;
        discardQueueLocked();
        detachLocked();
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool VirtualInputPort::start()
{
    std::lock_guard lock(m_state->mutex);
    if (!m_attached || takeFault(m_state->failStart))
        return false;
    m_started = true;
    return true;
}

bool VirtualInputPort::stop()
{
    {
        std::lock_guard lock(m_state->mutex);
        if (takeFault(m_state->failStop))
            return false;
        m_started = false;
        discardQueueLocked();
    }
    // Wait for a delivery that began before the stop.
    std::lock_guard wait(m_deliveryMutex);
    return true;
}

// Detaching stops further enqueues, but the thread lives on until destruction. detachLocked checks
// m_attached, so the destructor does not count the same close a second time.
bool VirtualInputPort::close()
{
    std::lock_guard lock(m_state->mutex);
    if (takeFault(m_state->failClose))
        return false;
    m_started = false;
    discardQueueLocked();
    detachLocked();
    return true;
}

bool VirtualInputPort::isPresent()
{
    std::lock_guard lock(m_state->mutex);
    return m_attached && m_state->plugged;
}

void VirtualInputPort::enqueueLocked(std::span<const std::uint8_t> message, bool isSysEx)
{
    if (!m_started)
        return;
    m_queue.push_back({std::vector<std::uint8_t>(message.begin(), message.end()), isSysEx});
    ++m_state->pending;
    m_wake.notify_one();
}

void VirtualInputPort::run()
{
    std::unique_lock lock(m_state->mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_quit)
            return;
        Message message = std::move(m_queue.front());
        m_queue.pop_front();
        {
            // Taken before the state lock is released, so a stop() that follows waits for it.
            std::lock_guard delivering(m_deliveryMutex);
            lock.unlock();
            if (message.isSysEx)
                m_sink.onSysEx(message.bytes);
            else
                m_sink.onShortMessage(packShortMessage(message.bytes));
        }
        lock.lock();
        // Counted down only after the sink returns, so WaitDelivered cannot return while a message
        // is still being handled.
        if (--m_state->pending == 0)
            m_state->delivered.notify_all();
    }
}

void VirtualInputPort::discardQueueLocked()
{
    // Example: with pending at 5 and 3 queued here, 2 remain, owed by other connections or by a
    // delivery in progress.
    m_state->pending -= m_queue.size();
    m_queue.clear();
    if (m_state->pending == 0)
        m_state->delivered.notify_all();
}

void VirtualInputPort::detachLocked()
{
    if (!m_attached)
        return;
    m_attached = false;
    std::erase(m_state->connections, this);
    --m_state->openCount;
}

} // namespace tessarine
