#include "EdLinkRestoreHost.h"

#include "EdDeviceLink.h"
#include "EdDeviceMessages.h"
#include "EdDocument.h"
#include "EdEventWait.h"

CEdLinkRestoreHost::CEdLinkRestoreHost(CEdDeviceLink& link, CEdDocument& document, int answerTimeoutMs)
    : m_link(link), m_document(document), m_answerTimeoutMs(answerTimeoutMs)
{}

bool CEdLinkRestoreHost::SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError)
{
    return m_link.IsConnected() && m_link.SendSysEx(data, length, reconnectOnError);
}

bool CEdLinkRestoreHost::IsDemoMode() const
{
    return m_link.IsDemoMode();
}

bool CEdLinkRestoreHost::ConfirmAlive()
{
    // The identity request is answered with the firmware version; the session's own reconnect
    // request is not used, as it takes the connection down until that answer.
    m_link.Session().SetVersionReceived(false);
    auto request = EdMakeReconnectRequestMessage();
    request.reconnectOnError = false;
    if (!Send(request))
        return false;
    return EdWaitForEvents([this] { return m_link.Session().IsVersionReceived(); }, m_answerTimeoutMs);
}

bool CEdLinkRestoreHost::Resynchronise()
{
    if (!m_link.IsConnected() || m_link.IsHandlingInput())
        return false;
    // Not ready: the dump that answers is this synchronisation's, not one the instrument began.
    m_link.Session().SetDeviceReady(false);
    m_link.StartSynchronisation();
    return m_link.IsSynchronised();
}

CEdUserMemory* CEdLinkRestoreHost::GetUserMemory(int memory)
{
    return m_document.GetUserMemoryAt(memory);
}
