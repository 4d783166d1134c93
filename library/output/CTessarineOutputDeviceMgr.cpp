/*
 * Keeps at most one output device and an open flag that gates every send. The flag is cleared
 * before any close and set only after a successful open.
 */
#include "CTessarineOutputDeviceMgr.h"

#include "CTessarineMidiKeyboard.h"

CTessarineOutputDeviceMgr::~CTessarineOutputDeviceMgr()
{
    // Clearing the flag first makes sends skip the device while it closes.
    m_open = 0;
    if (m_pDevice) {
        try {
            m_pDevice->Close();
        } catch (const CTessarineException&) {
            // The device's destructor closes the port without retries.
        }
        m_pDevice.reset();
    }
}

void CTessarineOutputDeviceMgr::OpenOutput(std::int32_t deviceId)
{
    // The id is recorded before anything can throw, so it shows the request even when the open
    // fails.
    m_outputDeviceId = deviceId;
    if (m_pDevice) {
        m_open = 0;
        // If this close throws, the old device is kept with the flag already at 0, so sends are
        // skipped.
        m_pDevice->Close();
        m_pDevice.reset();
    }
    m_pDevice = std::make_unique<CTessarineMidiKeyboard>();
    m_pDevice->SetParam(0, deviceId, 0);
    // The device is given the address of this manager's own target record.
    m_pDevice->SetParam(1, reinterpret_cast<std::intptr_t>(&m_target), 0);
    // If Open throws, the new device stays with the flag at 0, so sends are skipped until a later
    // open succeeds.
    m_pDevice->Open();
    m_open = 1;
}

void CTessarineOutputDeviceMgr::CloseOutput()
{
    m_open = 0;
    if (m_pDevice) {
        m_pDevice->Close();
        m_pDevice.reset();
    }
}

void CTessarineOutputDeviceMgr::SendShortMsg(std::uint32_t message)
{
    if (m_pDevice && IsOpen())
        m_pDevice->ShortMsg(message);
}

void CTessarineOutputDeviceMgr::SendShortMsgList(const std::vector<std::uint32_t>& list)
{
    if (m_pDevice && IsOpen())
        m_pDevice->ShortMsgList(list);
}

void CTessarineOutputDeviceMgr::SendLongMsg(const std::uint8_t* data, std::uint32_t length)
{
    if (m_pDevice && IsOpen())
        m_pDevice->LongMsg(data, length);
}

void CTessarineOutputDeviceMgr::OnTimerTick(std::uint32_t, std::uintptr_t) {}

bool CTessarineOutputDeviceMgr::IsOutputPresent() const
{
    if (!IsOpen())
        return false;
    // Only a CTessarineMidiKeyboard can report its port; any other device type reads as absent.
    const auto* keyboard = dynamic_cast<const CTessarineMidiKeyboard*>(m_pDevice.get());
    return keyboard && keyboard->GetPort() && keyboard->GetPort()->IsPortPresent();
}
