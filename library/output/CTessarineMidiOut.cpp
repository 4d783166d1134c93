/*
 * Wraps one output port from the current port layer. Open, close and short sends are retried with
 * pauses between attempts, and a CTessarineException with the matching code is thrown once every
 * attempt has failed. LongMsg keeps a copy of the last long message in a header record that this
 * object owns.
 */
#include "CTessarineMidiOut.h"

#include "core/TessarineRetry.h"
#include "core/TessarineWait.h"
#include "ports/PortLayerChoice.h"

CTessarineMidiOut::CTessarineMidiOut(std::int32_t deviceId) : m_deviceId(deviceId) {}

CTessarineMidiOut::~CTessarineMidiOut()
{
    if (m_handle)
        m_handle->close();
}

void CTessarineMidiOut::Open()
{
    // The layer is taken once per Open, so every attempt uses the same layer.
    auto layer = tessarine::currentPortLayer();
    const bool opened = tessarine::retryWithPauses(kOpenCloseAttempts, kOpenCloseRetryMs, [&] {
        // A negative id never reaches the layer, so all attempts fail and Open throws after the
        // full round of retries.
        if (m_deviceId >= 0)
            m_handle = layer->openOutput(static_cast<std::uint32_t>(m_deviceId));
        return m_handle != nullptr;
    });
    if (!opened)
        throw CTessarineException(TESSARINEERR_MIDI_OUT_OPEN);
}

void CTessarineMidiOut::Close()
{
    if (!m_handle)
        return;
    // On failure the handle is kept, so the destructor still makes one last close.
    if (!tessarine::retryWithPauses(kOpenCloseAttempts, kOpenCloseRetryMs, [&] { return m_handle->close(); }))
        throw CTessarineException(TESSARINEERR_MIDI_OUT_CLOSE);
    m_handle.reset();
}

void CTessarineMidiOut::ShortMsg(std::uint32_t message)
{
    // Only the low three bytes are sent; for example 0x12903C64 becomes 0x00903C64.
    const std::uint32_t packed = message & 0x00FFFFFF;
    // A missing handle counts as a failed attempt, so sending on a closed port throws after the
    // retries.
    if (!tessarine::retryWithPauses(kShortMsgAttempts, kShortMsgRetryMs,
                                    [&] { return m_handle && m_handle->sendShort(packed); }))
        throw CTessarineException(TESSARINEERR_MIDI_OUT_SHORTMSG);
}

void CTessarineMidiOut::LongMsg(const std::uint8_t* data, std::uint32_t length)
{
    // The previous message's buffer is freed first, even when this call then throws on bad input.
    m_pHeader.reset();
    if (!data || length == 0)
        throw CTessarineException(TESSARINEERR_MIDI_OUT_LONGMSG);

    auto header = std::make_unique<LongMsgHeader>();
    // The copy lives on in m_pHeader after this call, so the buffer given to sendLong stays valid
    // until the next LongMsg or destruction.
    header->buffer.assign(data, data + length);
    header->header.lpData = header->buffer.data();
    header->header.dwBufferLength = length;
    header->header.dwBytesRecorded = length;
    m_pHeader = std::move(header);

    if (!m_handle || !m_handle->sendLong(m_pHeader->buffer))
        throw CTessarineException(TESSARINEERR_MIDI_OUT_LONGMSG);
    // The flags are set only after a successful send.
    m_pHeader->header.dwFlags = TESSARINE_MHDR_PREPARED | TESSARINE_MHDR_DONE;
    // The instrument needs one millisecond per byte before the next message.
    tessarine::waitMilliseconds(length);
}
