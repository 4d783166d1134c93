/*
 * Runs a Qjx1Instrument behind one mutex, with a sender thread of its own. OnReceived and the
 * panel actions call the instrument under the lock through Act, which then hands the answers to
 * Queue. Run, on the thread started in the constructor, waits on m_changed for a queued message,
 * waits out that message's delayMs, and calls the transmit function with the lock released. The
 * queue and m_sending together tell WaitIdle when everything has gone out. DropPending and the
 * destructor end a pending delay at once. The getters copy values out under the same lock.
 */
#include "Qjx1Device.h"

Qjx1Device::Qjx1Device(Transmit transmit, Qjx1State state)
    : m_transmit(std::move(transmit)), m_instrument(std::move(state)), m_thread([this] { Run(); })
{}

Qjx1Device::~Qjx1Device()
{
    {
        std::lock_guard lock(m_mutex);
        // m_stop is set under the lock so that Run's wait predicates see it.
        m_stop = true;
    }
    m_changed.notify_all();
    // A transmit already in progress finishes before join returns, because Run checks m_stop only
    // while it holds the lock.
    m_thread.join();
}

void Qjx1Device::OnReceived(std::span<const std::uint8_t> message)
{
    // Read before the lock: waiting for it must not make a message look later than it came.
    const auto now = std::chrono::steady_clock::now() - m_start;
    // The log entry and the instrument's Receive happen under one lock, so the log order is the
    // order in which the instrument applied the messages.
    Act([&] {
        Qjx1Bytes bytes(message.begin(), message.end());
        // The log keeps milliseconds while the instrument gets microseconds, and both come from
        // the same reading.
        m_log.push_back({std::chrono::duration_cast<std::chrono::milliseconds>(now).count(), bytes});
        return m_instrument.Receive(bytes, std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    });
}

void Qjx1Device::SelectMemoryOnPanel(int memory)
{
    Act([&] { return m_instrument.SelectMemoryOnPanel(memory); });
}

void Qjx1Device::AnnounceDataChange()
{
    Act([&] { return m_instrument.AnnounceDataChange(); });
}

void Qjx1Device::AnnounceFirmwareUpdate()
{
    Act([&] { return m_instrument.AnnounceFirmwareUpdate(); });
}

void Qjx1Device::PlayNote(int note, int strike, int holdMs)
{
    Act([&] { return m_instrument.PlayNote(note, strike, holdMs); });
}

void Qjx1Device::SetKeyBias(int note, int delta)
{
    std::lock_guard lock(m_mutex);
    // The mask keeps the index within 0-127, so note 130 changes the bias of note 2.
    m_instrument.Knobs().keyBias[static_cast<std::size_t>(note & 0x7F)] = delta;
}

void Qjx1Device::SetKnobs(const Qjx1Knobs& knobs)
{
    std::lock_guard lock(m_mutex);
    m_instrument.Knobs() = knobs;
}

Qjx1Knobs Qjx1Device::GetKnobs() const
{
    std::lock_guard lock(m_mutex);
    return m_instrument.Knobs();
}

Qjx1State Qjx1Device::GetState() const
{
    std::lock_guard lock(m_mutex);
    return m_instrument.State();
}

void Qjx1Device::SetState(const Qjx1State& state)
{
    std::lock_guard lock(m_mutex);
    m_instrument.MutableState() = state;
}

bool Qjx1Device::ExitReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_instrument.ExitReceived();
}

std::vector<Qjx1Bytes> Qjx1Device::OtherSysEx() const
{
    std::lock_guard lock(m_mutex);
    return m_instrument.OtherSysEx();
}

Qjx1FirmwareReceiver Qjx1Device::Firmware() const
{
    std::lock_guard lock(m_mutex);
    return m_instrument.Firmware();
}

std::vector<Qjx1LogEntry> Qjx1Device::Log() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

bool Qjx1Device::WaitIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // With a predicate, wait_for returns the predicate's value when it ends. m_sending is part of
    // the test because Run pops a message before it transmits it, so an empty queue alone does not
    // mean the message has gone out.
    return m_changed.wait_for(lock, timeout, [this] { return m_queue.empty() && !m_sending; });
}

void Qjx1Device::DropPending()
{
    std::lock_guard lock(m_mutex);
    m_queue.clear();
    m_changed.notify_all();
}

void Qjx1Device::Queue(std::vector<Qjx1Outgoing> messages)
{
    // An empty answer wakes nobody.
    if (messages.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        for (auto& m : messages)
            m_queue.push_back(std::move(m));
    }
    m_changed.notify_all();
}

void Qjx1Device::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The predicate also absorbs spurious wakeups.
        m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        // The delay counts from when the message reaches the front, not from when it was queued.
        // With paceMs 10 on three messages, they go out about 10 ms apart.
        const auto delay = std::chrono::milliseconds(m_queue.front().delayMs);
        // Waiting here lets a stop or a drop end the wait at once.
        if (delay.count() > 0 && m_changed.wait_for(lock, delay, [this] { return m_stop || m_queue.empty(); })) {
            if (m_stop)
                return;
            // The queue was dropped, so Run goes back to waiting for new messages.
            continue;
        }
        Qjx1Outgoing next = std::move(m_queue.front());
        m_queue.pop_front();
        // m_sending is raised before the unlock, so WaitIdle cannot report idle while the wire is
        // busy. The unlock keeps OnReceived and the getters from waiting on the transmit.
        m_sending = true;
        lock.unlock();
        m_transmit(next.bytes);
        lock.lock();
        m_sending = false;
        // This wakes WaitIdle, which may now see an empty queue.
        m_changed.notify_all();
    }
}
