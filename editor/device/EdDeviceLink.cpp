#include "EdDeviceLink.h"

#include "EdDocument.h"
#include "EdMidiInEvent.h"

#include <QCoreApplication>

CEdDeviceLink::CEdDeviceLink(CEdDocument& document, IEdLinkDialogs& dialogs, QObject* parent)
    : QObject(parent),
      m_document(document),
      m_dialogs(dialogs),
      m_inputTarget(tagTESSARINETARGET{&CEdDeviceLink::PostMidiIn, this}),
      m_session(*this),
      m_decoder(*this, &document)
{
    m_aliveTimer.setInterval(kWatchMs);
    connect(&m_aliveTimer, &QTimer::timeout, this, &CEdDeviceLink::Watch);
    m_aliveCheck = [] { return tsrMidiIsDeviceAlive() != 0; };
    m_lossCounter = [] {
        std::uint32_t lost = 0, cut = 0;
        tsrMidiInGetSysExLoss(&lost, &cut);
        return lost + cut;
    };
}

CEdDeviceLink::~CEdDeviceLink()
{
    Shutdown();
}

void CEdDeviceLink::Start()
{
    m_session.Start();
    m_aliveTimer.start();
}

void CEdDeviceLink::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_aliveTimer.stop();
    // No input may be posted to a link that is going away, connected or not.
    tsrMidiInEnablePostMessage(0);
    if (IsConnected()) {
        m_session.Shutdown();
    } else {
        // Ports may still be open after a failed send or a reconnect request: close them too.
        tsrFinalize();
        tsrDestroy();
    }
}

void CEdDeviceLink::ShowConnectDialog()
{
    // A goodbye that finds the instrument gone asks nobody anything.
    if (m_shutDown)
        return;
    RunOutsideInput(m_connectDialogQueued, [this] { m_dialogs.ShowConnectDialog(); });
}

void CEdDeviceLink::QueueConnectDialog()
{
    if (m_shutDown || m_connectDialogPosted)
        return;
    m_connectDialogPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_connectDialogPosted = false;
            HandlePostedInput();
            // Reconnected meanwhile (the edit's own EnsureDeviceReady, the watch): nothing to ask.
            if (!m_shutDown && !IsConnected())
                m_dialogs.ShowConnectDialog();
        },
        Qt::QueuedConnection);
}

void CEdDeviceLink::EnterDemoMode()
{
    m_session.EnterDemoMode();
    emit DemoModeEntered();
}

void CEdDeviceLink::StartSynchronisation()
{
    if (!IsConnected())
        return;
    // A dump the instrument is sending of its own accord is the one this synchronisation takes.
    if (!m_followingDump) {
        // Counted from here, so a message lost during this dump makes it fail.
        m_lossAtSyncStart = SysExLoss();
        m_decoder.ForgetDump();
        m_powerOffSinceSync = false;
    }
    RunOutsideInput(m_syncQueued, [this] { RunSynchronisations(); });
}

void CEdDeviceLink::RunSynchronisations()
{
    // One synchronisation at a time: a request while the dialog runs is the same dump.
    if (!IsConnected() || m_synchronising)
        return;
    m_synchronising = true;
    do {
        m_followAgain = false;
        m_resultKnown = false;
        m_dialogs.RunInitDialog();
    } while (m_followAgain && IsConnected() && !m_shutDown);
    m_synchronising = false;
    m_dumpRequested = false;
    m_followingDump = false;
    if (!IsSynchronised())
        ForgetFailedSynchronisation();
}

bool CEdDeviceLink::SendSyncRequest()
{
    const int state = m_decoder.GetSyncState();
    // Sent when that dump has ended (OnDumpEnd).
    if (m_followingDump && state > CEdSysExDecoder::kSyncIdle && state < CEdSysExDecoder::kSyncComplete &&
        !m_decoder.IsDumpStopped())
        return true;
    m_dumpRequested = true;
    return m_session.SendSyncRequest();
}

void CEdDeviceLink::ResetSyncState()
{
    // A start of dump from now on is no answer to this synchronisation's request.
    m_dumpRequested = false;
    m_resultKnown = true;
    // The instrument's own dump, started while the dialog showed its result, goes on.
    if (!m_followingDump)
        m_decoder.ResetSyncState();
}

void CEdDeviceLink::RunOutsideInput(bool& queued, std::function<void()> action)
{
    if (!IsHandlingInput()) {
        action();
        return;
    }
    if (queued)
        return;
    queued = true;
    QMetaObject::invokeMethod(
        this,
        [this, &queued, action = std::move(action)] {
            queued = false;
            HandlePostedInput();
            if (!m_shutDown)
                action();
        },
        Qt::QueuedConnection);
}

void CEdDeviceLink::HandlePostedInput()
{
    // A dialog run from here runs inside Qt's delivery of posted events. With the glib event
    // dispatcher its loop delivers the events that were already queued behind this call only
    // once something new is posted; input waiting there holds the library's SysEx buffer, so
    // nothing new comes and the dialog would wait for the dump in vain. Handled first, the
    // buffer goes back and the rest arrives as fresh posts.
    QCoreApplication::sendPostedEvents(this, CEdMidiInEvent::EventType());
}

bool CEdDeviceLink::SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError)
{
    return m_session.SendSysEx(data, length, reconnectOnError);
}

std::uint32_t CEdDeviceLink::GetSysExLossSinceSync() const
{
    return SysExLoss() - m_lossAtSyncStart;
}

bool CEdDeviceLink::IsSynchronised() const
{
    return IsDeviceReady() && m_decoder.IsDumpComplete() && GetSysExLossSinceSync() == 0;
}

void CEdDeviceLink::Watch()
{
    // Also while a synchronisation runs: an instrument unplugged then fails it at once. So no
    // dialog may run beneath this slot: Qt does not start a timer's slot again while it runs.
    if (m_shutDown || IsDemoMode() || IsHandlingInput())
        return;
    if (IsConnected()) {
        if (!m_aliveCheck || m_aliveCheck())
            return;
        // The instrument went away: shown now, and the next action asks the user; a new
        // instrument under the same names is opened afresh then.
        m_session.SetConnected(false);
        m_session.SetDeviceReady(false);
        emit DeviceStateChanged();
        return;
    }
    // A synchronisation that lost its instrument ends first; a later look connects afresh.
    if (m_synchronising || m_deviceAppearedPosted || !m_session.FindDevicePorts())
        return;
    m_deviceAppearedPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_deviceAppearedPosted = false;
            if (!m_shutDown && !IsDemoMode() && !IsConnected() && !m_synchronising)
                emit DeviceAppeared();
        },
        Qt::QueuedConnection);
}

int CEdDeviceLink::PostMidiIn(void* link, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    // Input thread, or the thread giving the SysEx buffer back: only queue for the GUI thread.
    auto* self = static_cast<CEdDeviceLink*>(link);
    auto* event = new CEdMidiInEvent(message, wParam);
    self->m_posted.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(self, event);
    return 1;
}

bool CEdDeviceLink::event(QEvent* event)
{
    // Everything written before the post (the event, the library's SysEx buffer) is seen here.
    m_posted.load(std::memory_order_acquire);
    if (event->type() != CEdMidiInEvent::EventType())
        return QObject::event(event);
    const auto* midi = static_cast<CEdMidiInEvent*>(event);
    if (midi->Message() == WM_MIDIIN_SYSEX)
        OnMidiInSysEx(midi->WParam());
    else if (midi->Message() == WM_MIDIIN_SHORT && !m_shutDown)
        OnMidiInShort(static_cast<std::uint32_t>(midi->WParam()));
    return true;
}

void CEdDeviceLink::OnMidiInSysEx(std::uintptr_t wParam)
{
    const auto* header = reinterpret_cast<const tagTESSARINEMIDIHDR*>(wParam);
    if (m_shutDown || !header)
        return;
    // Decode a copy and give the buffer back first: it goes back whatever the decoding does,
    // connected or not, or no further SysEx (the report that reconnects included) would come.
    const std::vector<std::uint8_t> bytes(header->lpData, header->lpData + header->dwBytesRecorded);
    tsrMidiInPrepareHeader();

    ++m_handlingInput;
    m_decoder.Receive(bytes);
    // Reports are applied only now, with the message wholly decoded; a handler that sends may
    // fail and ask for a dialog, which then waits for the event loop.
    std::vector<std::function<void()>> reports;
    reports.swap(m_reports);
    for (const auto& report : reports)
        report();
    --m_handlingInput;
}

void CEdDeviceLink::OnMidiInShort(std::uint32_t packed)
{
    // Note-on and note-off on any channel; the window layer knows which screen listens.
    if ((packed & 0xE0) == 0x80)
        emit DeviceNote(packed);
}

void CEdDeviceLink::Later(std::function<void()> report)
{
    m_reports.push_back(std::move(report));
}

void CEdDeviceLink::OnUserMemorySelected(int memory)
{
    Later([this, memory] { emit UserMemorySelectedByDevice(memory); });
}

void CEdDeviceLink::OnFirmwareVersion(const QString& version)
{
    m_reportedFirmwareVersion = version;
    m_session.SetVersionReceived(true);
    m_session.SetConnected(true);
}

void CEdDeviceLink::OnCheckSum(const QString& checkSum)
{
    m_checkSum = checkSum;
    if (!m_lastConfirmedFirmwareVersion.isEmpty() && m_lastConfirmedFirmwareVersion != m_reportedFirmwareVersion) {
        // Another firmware than before: what the editor holds is no longer known to match.
        m_session.SetDeviceReady(false);
        // A dump taken before the change no longer counts; one arriving now is the new firmware's.
        if (!m_synchronising)
            m_decoder.ForgetDump();
        m_firmwareUpdateAvailable = false;
        Later([this] {
            emit FirmwareChanged();
            emit DeviceStateChanged();
        });
    }
    m_lastConfirmedFirmwareVersion = m_reportedFirmwareVersion;
}

void CEdDeviceLink::OnAutoPowerOff(int index)
{
    m_autoPowerOff = index;
    m_powerOffSinceSync = true;
    if (BecomeReadyIfInStep())
        Later([this, index] { emit AutoPowerOffReported(index); });
    else
        Later([this] { emit DeviceStateChanged(); });
}

void CEdDeviceLink::OnDumpEnd()
{
    // The report came before the end: the dump's end is what completes the picture.
    if (m_powerOffSinceSync && BecomeReadyIfInStep())
        Later([this, index = m_autoPowerOff] { emit AutoPowerOffReported(index); });
    if (!m_followingDump)
        return;
    // The instrument's own dump is whole; the request brings the reports that make it ready.
    // Without a dialog yet, its start sends it; a dialog that already showed its result leaves
    // it to the one that follows.
    m_followingDump = false;
    if (m_synchronising && !m_followAgain)
        Later([this] {
            if (IsConnected() && !m_shutDown)
                SendSyncRequest();
        });
}

bool CEdDeviceLink::BecomeReadyIfInStep()
{
    if (!IsDeviceReady() && m_decoder.IsDumpComplete() && GetSysExLossSinceSync() == 0)
        m_session.SetDeviceReady(true);
    return IsDeviceReady();
}

void CEdDeviceLink::ForgetFailedSynchronisation()
{
    // A retry's dump start must then read as the answer to the retry, not as the instrument
    // starting a dump of its own.
    m_session.SetDeviceReady(false);
    m_decoder.ForgetDump();
    m_powerOffSinceSync = false;
    m_dumpRequested = false;
    m_followingDump = false;
    emit DeviceStateChanged();
}

bool CEdDeviceLink::OnDumpStartedByInstrument()
{
    // Nobody would see this dump arrive: it is not taken.
    if (m_shutDown || !IsConnected() || IsDemoMode())
        return false;
    m_session.SetDeviceReady(false);
    // Counted from here, so a message lost during this dump makes it fail.
    m_lossAtSyncStart = SysExLoss();
    m_powerOffSinceSync = false;
    m_followingDump = true;
    // A dialog still receiving takes this dump as its own; one that showed its result closes.
    if (m_synchronising && m_resultKnown)
        m_followAgain = true;
    Later([this] {
        emit DumpStartedByInstrument();
        StartSynchronisation();
    });
    return true;
}

void CEdDeviceLink::OnDumpCurveStored(int memory)
{
    Later([this, memory] { emit DumpCurveStored(memory); });
}

void CEdDeviceLink::OnDumpMemoryStored(int memory)
{
    Later([this, memory] { emit DumpMemoryStored(memory); });
}

void CEdDeviceLink::OnFirmwareUpdateNotified()
{
    m_firmwareUpdateDone = true;
}

void CEdDeviceLink::OnUnknownCommand(std::uint8_t command)
{
    // The apology box is modal: shown from the event loop, never from inside the decoder.
    QMetaObject::invokeMethod(
        this, [this, command] { IEdProtocolEvents::OnUnknownCommand(command); }, Qt::QueuedConnection);
}
