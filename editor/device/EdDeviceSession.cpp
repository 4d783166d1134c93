/*
 * Opens and keeps the MIDI connection to the instrument through the Tessarine library, and tracks
 * whether it is connected, ready or in demo mode. Start creates the library context and opens the
 * ports. EnsureDeviceReady is called before the instrument is used. It reopens the ports or asks
 * the host for the connect dialog or a synchronisation, as the state requires. A failed SysEx send
 * can mark the session disconnected and queue the connect dialog through the host. Shutdown sends
 * the exit message and releases the library, but only while connected.
 */
#include "EdDeviceSession.h"

#include "EdDeviceMessages.h"
#include "EdMidiInputTarget.h"

#include <Tessarine.h>

#include <string>

namespace {
std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// Only this code counts as a failed open. The busy in-port and out-port codes get their own
// retries, and any other code is taken as success.
bool IsFailure(std::int32_t r)
{
    return r == TESSARINEERR_DS_CREATE_DS8;
}
} // namespace

CEdDeviceSession::CEdDeviceSession(IEdDeviceSessionHost& host) : m_host(host) {}

void CEdDeviceSession::Start()
{
    tsrCreate();
    tsrPreInitialize();
    OpenDevicePorts();
}

void CEdDeviceSession::Shutdown()
{
    if (!m_connected)
        return;
    SendExitRequest();
    tsrFinalize();
    tsrDestroy();
    m_connected = false;
}

bool CEdDeviceSession::FindDevicePorts()
{
    return FindPortsByName(kPortName) || FindPortsByName(kFallbackPortName);
}

bool CEdDeviceSession::FindPortsByName(const QString& name)
{
    const std::wstring fragment = Wide(name);
    std::int32_t first = -1, second = -1;
    // Ports count as present only when both an output and an input match the name. The indices
    // found here are thrown away.
    if (tsrMidiOutFindDevs(fragment.c_str(), &first, &second) == 0)
        return false;
    return tsrMidiInFindDevs(fragment.c_str(), &first, &second) != 0;
}

bool CEdDeviceSession::OpenDevicePorts()
{
    QString name = kPortName;
    // With no ports under kPortName, the name of input device 0 is tried next. If that name is
    // empty or matches no output-and-input pair, nothing is opened.
    if (!FindPortsByName(name)) {
        const wchar_t* firstInput = tsrMidiInGetDevName(0);
        name = firstInput ? QString::fromWCharArray(firstInput) : QString();
        if (name.isEmpty() || !FindPortsByName(name))
            return false;
    }
    const std::wstring fragment = Wide(name);
    std::int32_t out1 = -1, out2 = -1, in1 = -1, in2 = -1;
    // The returned counts decide below whether a second port of a direction may be tried; that
    // happens only when the count is 2.
    const int outCount = tsrMidiOutFindDevs(fragment.c_str(), &out1, &out2);
    if (outCount == 0) {
        m_connected = false;
        return false;
    }
    const int inCount = tsrMidiInFindDevs(fragment.c_str(), &in1, &in2);
    if (inCount == 0) {
        m_connected = false;
        return false;
    }
    if (!InitializeWithRetries(inCount, in1, in2, outCount, out1, out2)) {
        m_connected = false;
        return false;
    }
    // Input is posted only once the ports have opened.
    tsrMidiInEnablePostMessage(1);
    m_connected = true;
    return true;
}

bool CEdDeviceSession::InitializeWithRetries(int inCount, int in1, int in2, int outCount, int out1, int out2)
{
    const CEdMidiInputTarget& target = m_host.GetInputTarget();
    const auto open = [&target](int in, int out) { return target.Initialize(in, out); };
    // One port of the first pair is busy: the same direction's second port with the other
    // first port, and if the other direction is then busy too, the whole second pair.
    const auto retry = [](std::int32_t busy, std::int32_t other, bool haveSecond, bool haveBoth, auto second,
                          auto both) {
        if (!haveSecond)
            return false;
        std::int32_t r = second();
        // The second attempt reports the same direction busy again, so the retry gives up.
        if (r == busy)
            return false;
        if (r == other) {
            if (!haveBoth)
                return false;
            r = both();
            return r != other && !IsFailure(r);
        }
        return !IsFailure(r);
    };

    // For example, open(in1, out1) reports the out port busy. With two outputs, open(in1, out2) is
    // tried. If that reports the in port busy and two inputs exist, open(in2, out2) decides:
    // success unless it reports the in port busy or the failure code.
    const std::int32_t r = open(in1, out1);
    if (r == TESSARINEERR_MIDI_OUT_OPEN)
        return retry(
            TESSARINEERR_MIDI_OUT_OPEN, TESSARINEERR_MIDI_IN_OPEN, outCount == 2, inCount == 2,
            [&] { return open(in1, out2); }, [&] { return open(in2, out2); });
    if (r == TESSARINEERR_MIDI_IN_OPEN)
        return retry(
            TESSARINEERR_MIDI_IN_OPEN, TESSARINEERR_MIDI_OUT_OPEN, inCount == 2, outCount == 2,
            [&] { return open(in2, out1); }, [&] { return open(in2, out2); });
    return !IsFailure(r);
}

bool CEdDeviceSession::ConnectIfPresent()
{
    // Ports are opened only when they are found and not already open. Either way the result is the
    // connection state.
    if (FindDevicePorts() && !m_connected)
        OpenDevicePorts();
    return m_connected;
}

bool CEdDeviceSession::EnsureDeviceReady()
{
    if (m_demoMode)
        return true;
    if (FindDevicePorts()) {
        bool reopened = false;
        if (!m_connected) {
            // Before reopening, the library is finalised and pre-initialised again, as Start does
            // but without tsrCreate.
            tsrFinalize();
            tsrPreInitialize();
            if (OpenDevicePorts())
                reopened = true;
            else
                m_host.ShowConnectDialog();
        }
        // An instrument that is connected but not ready is synchronised. One that was already
        // ready and has just been reopened gets the reconnect request instead.
        if (m_connected) {
            if (!m_deviceReady)
                m_host.StartSynchronisation();
            else if (reopened)
                SendReconnectRequest();
        }
    } else {
        m_connected = false;
        m_deviceReady = false;
        m_host.ShowConnectDialog();
    }
    // This is read after the host calls, which may have changed both flags.
    return m_connected && m_deviceReady;
}

bool CEdDeviceSession::SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError)
{
    // In demo mode every send reports success without touching the library.
    if (m_demoMode)
        return true;
    if (!data || length <= 0)
        return false;
    if (tsrMidiOutLongMsg(data, static_cast<std::uint32_t>(length)) == TESSARINEERR_NO_ERROR)
        return true;
    if (reconnectOnError) {
        // The edit that sent finishes on what it holds; the dialog comes after it.
        m_connected = false;
        m_deviceReady = false;
        m_host.QueueConnectDialog();
    }
    return false;
}

bool CEdDeviceSession::SendReconnectRequest()
{
    if (!m_connected)
        return false;
    const bool sent = Send(EdMakeReconnectRequestMessage());
    // The instrument's version report marks the connection as alive again.
    m_connected = false;
    // Both flags are cleared whether or not the send succeeded.
    m_versionReceived = false;
    return sent;
}

bool CEdDeviceSession::SendExitRequest()
{
    return m_connected && Send(EdMakeExitMessage());
}

bool CEdDeviceSession::SendSyncRequest()
{
    return Send(EdMakeSyncRequestMessage());
}
