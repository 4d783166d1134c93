/*
 * Runs one input port and its single SysEx buffer, handing messages from the port layer's thread
 * to the caller's thread. Open arms the buffer and starts the port. onSysEx copies an arriving
 * message into the armed buffer and posts it; while the buffer is out, it queues a copy instead.
 * PrepareHeader calls giveBack, which hands out the next queued message or re-arms the buffer.
 * m_mutex guards m_pHeader, m_armed and m_waiting, and posting always happens outside it.
 */
#include "CTessarineMidiIn.h"
#include "TessarineSysExLoss.h"

#include "ports/PortLayerChoice.h"

#include <algorithm>

// The list is static and shared by all input objects, so a header outlives the object that
// allocated it.
std::deque<std::unique_ptr<CTessarineMidiIn::SysExHeader>>& CTessarineMidiIn::retiredHeaders()
{
    // Only the caller's thread touches it.
    static std::deque<std::unique_ptr<SysExHeader>> headers;
    return headers;
}

CTessarineMidiIn::~CTessarineMidiIn()
{
    // Shutdown stops the port first, so no input callback touches the buffer while releaseHeader
    // takes it.
    Shutdown();
    releaseHeader();
}

void CTessarineMidiIn::Shutdown()
{
    if (!m_handle)
        return;
    m_started = 0;
    m_handle->stop();
    m_handle.reset();
}

void CTessarineMidiIn::Open(std::int32_t deviceId)
{
    // The id is recorded even when the open below fails.
    m_deviceId = deviceId;
    if (m_handle)
        Close();

    // A negative id opens nothing and ends in TESSARINEERR_MIDI_IN_OPEN.
    if (deviceId >= 0)
        m_handle = tessarine::currentPortLayer()->openInput(static_cast<std::uint32_t>(deviceId), *this);
    if (!m_handle)
        throw CTessarineException(TESSARINEERR_MIDI_IN_OPEN);

    {
        std::lock_guard lock(m_mutex);
        // Close leaves m_pHeader null through releaseHeader, so each open after a close allocates
        // a fresh buffer.
        if (!m_pHeader) {
            m_pHeader = std::make_unique<SysExHeader>();
            m_pHeader->header.lpData = m_pHeader->buffer.data();
            m_pHeader->header.dwBufferLength = TESSARINE_SYSEX_BUFFER_SIZE;
        }
        m_pHeader->header.dwFlags = TESSARINE_MHDR_PREPARED | TESSARINE_MHDR_INQUEUE;
        m_armed = true;
    }

    m_started = 1;
    if (!m_handle->start())
        throw CTessarineException(TESSARINEERR_MIDI_IN_START);
}

void CTessarineMidiIn::Close()
{
    if (!m_handle)
        return;
    // The exchange stops a started port exactly once; a port never started is not stopped.
    if (m_started.exchange(0) != 0 && !m_handle->stop())
        throw CTessarineException(TESSARINEERR_MIDI_IN_STOP);
    // Runs before close, so queued messages are counted lost and a handed-out buffer is retired.
    releaseHeader();
    if (!m_handle->close())
        throw CTessarineException(TESSARINEERR_MIDI_IN_CLOSE);
    m_handle.reset();
}

void CTessarineMidiIn::releaseHeader()
{
    std::unique_ptr<SysExHeader> header;
    {
        std::lock_guard lock(m_mutex);
        header = std::move(m_pHeader);
        // Messages still waiting for the buffer never reach the target.
        tessarine::sysExLoss().lost += static_cast<std::uint32_t>(m_waiting.size());
        m_waiting.clear();
        m_armed = false;
    }
    if (!header)
        return;
    // A buffer that was never handed out has no reader and is freed here.
    const bool handedOut = (header->header.dwFlags & TESSARINE_MHDR_DONE) != 0;
    if (!handedOut)
        return;
    // The target may still read it: keep it until it is given back.
    retiredHeaders().push_back(std::move(header));
}

bool CTessarineMidiIn::GiveBackRetiredHeader()
{
    auto& headers = retiredHeaders();
    if (headers.empty())
        return false;
    headers.pop_front();
    return true;
}

void CTessarineMidiIn::ReleaseRetiredHeaders()
{
    retiredHeaders().clear();
}

void CTessarineMidiIn::PrepareHeader()
{
    if (!m_handle)
        throw CTessarineException(TESSARINEERR_MIDI_IN_PREPARE_HEADER);
    {
        std::lock_guard lock(m_mutex);
        if (!m_pHeader)
            throw CTessarineException(TESSARINEERR_MIDI_IN_PREPARE_HEADER);
        // Armed means nothing is handed out, so a repeated PrepareHeader changes nothing.
        if (m_armed)
            return;
    }
    // giveBack takes the lock itself, because it may post.
    giveBack();
}

// The base class passes nothing on, so every SysEx it gets is counted lost and the buffer is taken
// back at once.
bool CTessarineMidiIn::OnMidiInput(std::uint32_t, std::uintptr_t, std::uintptr_t)
{
    return false;
}

void CTessarineMidiIn::onShortMessage(std::uint32_t packed)
{
    OnMidiInput(MIM_DATA, packed, 0);
}

void CTessarineMidiIn::onSysEx(std::span<const std::uint8_t> message)
{
    const bool cut = message.size() > TESSARINE_SYSEX_BUFFER_SIZE;
    tagTESSARINEMIDIHDR* header = nullptr;
    {
        std::lock_guard lock(m_mutex);
        // With no buffer (closed, or released), the message is counted lost.
        if (!m_pHeader) {
            ++tessarine::sysExLoss().lost;
            return;
        }
        if (!m_armed) {
            if (m_waiting.size() < TESSARINE_SYSEX_QUEUE_LENGTH) {
                // Only what the buffer can take is kept, so a flood of long messages stays small.
                const std::size_t kept = std::min<std::size_t>(message.size(), TESSARINE_SYSEX_BUFFER_SIZE);
                m_waiting.push_back({{message.begin(), message.begin() + static_cast<std::ptrdiff_t>(kept)}, cut});
            } else {
                ++m_dropped;
                ++tessarine::sysExLoss().lost;
            }
            return;
        }
        header = handOutLocked(message, cut);
    }
    // A refused post re-arms the buffer or hands out the next queued message, so the buffer is
    // never left out with no one to return it.
    if (!post(header, cut))
        giveBack();
}

tagTESSARINEMIDIHDR* CTessarineMidiIn::handOutLocked(std::span<const std::uint8_t> message, bool cut)
{
    // A longer message fills the buffer; the rest is not received.
    const std::size_t length = std::min<std::size_t>(message.size(), m_pHeader->buffer.size());
    std::copy_n(message.begin(), length, m_pHeader->buffer.begin());
    m_pHeader->header.dwBytesRecorded = static_cast<std::uint32_t>(length);
    // Example: a 1500-byte message copies 1024 bytes, sets dwBytesRecorded to 1024 and adds
    // TESSARINE_MHDR_TRUNCATED.
    m_pHeader->header.dwFlags = TESSARINE_MHDR_PREPARED | TESSARINE_MHDR_DONE | (cut ? TESSARINE_MHDR_TRUNCATED : 0u);
    m_armed = false;
    return &m_pHeader->header;
}

bool CTessarineMidiIn::post(tagTESSARINEMIDIHDR* header, bool cut)
{
    // Once posted the header is the target's: what is counted was decided before.
    if (!OnMidiInput(MIM_LONGDATA, reinterpret_cast<std::uintptr_t>(header), 0)) {
        ++tessarine::sysExLoss().lost;
        return false;
    }
    if (cut)
        ++tessarine::sysExLoss().cut;
    return true;
}

void CTessarineMidiIn::giveBack()
{
    for (;;) {
        tagTESSARINEMIDIHDR* header = nullptr;
        bool cut = false;
        {
            std::lock_guard lock(m_mutex);
            if (!m_pHeader)
                return;
            if (m_waiting.empty()) {
                // PREPARED|INQUEUE without DONE marks the buffer armed, as Open leaves it.
                m_pHeader->header.dwFlags = TESSARINE_MHDR_PREPARED | TESSARINE_MHDR_INQUEUE;
                m_pHeader->header.dwBytesRecorded = 0;
                m_armed = true;
                return;
            }
            // Queued messages leave in arrival order.
            const Waiting next = std::move(m_waiting.front());
            m_waiting.pop_front();
            cut = next.cut;
            header = handOutLocked(next.bytes, cut);
        }
        // A message nobody takes is dropped, as it would be without the queue.
        if (post(header, cut))
            return;
    }
}
