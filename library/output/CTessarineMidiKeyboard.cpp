/*
 * Passes each device operation on to one CTessarineMidiOut, made afresh on every Open with the id
 * last set by SetParam kind 0.
 */
#include "CTessarineMidiKeyboard.h"

#include "Tessarine.h"

CTessarineMidiKeyboard::~CTessarineMidiKeyboard() = default;

std::intptr_t CTessarineMidiKeyboard::SetParam(std::uint16_t kind, std::intptr_t value, std::intptr_t)
{
    switch (kind) {
    case 0:
        m_deviceId = static_cast<std::int32_t>(value);
        return 0;
    case 1:
        m_window = value;
        return value;
    default:
        // For example kind 5 returns 4 and kind 2 returns 1.
        return static_cast<std::intptr_t>(kind) - 1;
    }
}

void CTessarineMidiKeyboard::Open()
{
    // An existing port is closed first; if that close throws, the old port is kept and no new one
    // is made.
    if (m_pPort)
        Close();
    m_pPort = std::make_unique<CTessarineMidiOut>(m_deviceId);
    m_pPort->Open();
}

void CTessarineMidiKeyboard::Close()
{
    if (!m_pPort)
        return;
    m_pPort->Close();
    m_pPort.reset();
}

void CTessarineMidiKeyboard::ShortMsg(std::uint32_t message)
{
    // Without a port a send throws rather than being skipped; the manager checks IsOpen before it
    // calls.
    if (!m_pPort)
        throw CTessarineException(TESSARINEERR_MIDI_OUT_SHORTMSG);
    m_pPort->ShortMsg(message);
}

void CTessarineMidiKeyboard::ShortMsgList(const std::vector<std::uint32_t>& list)
{
    // Each message goes through ShortMsg, so a missing port or a failed send throws and the rest
    // of the list is not sent.
    for (const std::uint32_t message : list)
        ShortMsg(message);
}

void CTessarineMidiKeyboard::LongMsg(const std::uint8_t* data, std::uint32_t length)
{
    if (!m_pPort)
        throw CTessarineException(TESSARINEERR_MIDI_OUT_LONGMSG);
    m_pPort->LongMsg(data, length);
}
