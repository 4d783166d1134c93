#pragma once

#include "EdDeviceAccess.h"
#include "EdDeviceSession.h"
#include "EdDialogHosts.h"
#include "EdInstrumentInfo.h"
#include "EdMidiInputTarget.h"
#include "EdProtocolEvents.h"
#include "EdSysExDecoder.h"

#include <Tessarine.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class CEdDocument;

// The two modal dialogs the link needs; everything else it reports through its signals. The
// link never starts them from inside the decoder or from inside a send: a request that comes up
// there is run from the event loop.
class IEdLinkDialogs
{
public:
    virtual ~IEdLinkDialogs() = default;
    // Modal; the connect dialog's Sync comes back through EnsureDeviceReady.
    virtual void ShowConnectDialog() = 0;
    // Modal synchronisation dialog over the link (IEdSyncHost).
    virtual void RunInitDialog() = 0;
};

// The connection to the instrument below the window: the session, the SysEx decoder, the MIDI
// input the library posts, the synchronisation's bookkeeping and the shutdown. What it learns it
// reports through its signals, each once the message that caused it is wholly handled. QtCore
// only; GUI thread only.
class CEdDeviceLink : public QObject,
                      public IEdDeviceSessionHost,
                      public IEdProtocolEvents,
                      public IEdSyncHost,
                      public IEdConnectHost,
                      public IEdInstrumentInfo,
                      public IEdDeviceAccess
{
    Q_OBJECT

public:
    // How often the MIDI system is watched: a connected instrument for having gone away, and
    // while not connected, for the instrument's ports to appear.
    static constexpr int kWatchMs = 1000;

    CEdDeviceLink(CEdDocument& document, IEdLinkDialogs& dialogs, QObject* parent = nullptr);
    ~CEdDeviceLink() override;

    // Library context and the instrument's ports.
    void Start();
    // Posting off, the exit message to a connected instrument, then the library is finalised
    // and destroyed. Once only; input arriving later is dropped.
    void Shutdown();

    CEdDeviceSession& Session() { return m_session; }
    const CEdDeviceSession& Session() const { return m_session; }
    const CEdSysExDecoder& Decoder() const { return m_decoder; }

    bool EnsureDeviceReady() override { return m_session.EnsureDeviceReady(); }
    bool IsConnected() const override { return m_session.IsConnected(); }
    bool IsDeviceReady() const override { return m_session.IsDeviceReady(); }
    bool IsDemoMode() const override { return m_session.IsDemoMode(); }
    void EnterDemoMode() override;

    // Now, unless input is being handled (then from the event loop).
    void ShowConnectDialog() override;
    // From the event loop, once: what asked for it finishes first.
    void QueueConnectDialog() override;
    void StartSynchronisation() override;
    const CEdMidiInputTarget& GetInputTarget() const override { return m_inputTarget; }

    bool SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError) override;
    // While the instrument is still sending a dump of its own, the request waits for its end:
    // the instrument answers only after it, too late for the answer's deadline.
    bool SendSyncRequest() override;
    bool IsSynchronised() const override;
    int GetSyncState() const override { return m_decoder.GetSyncState(); }
    // The synchronisation's result is known.
    void ResetSyncState() override;

    // SysEx messages the library lost or cut since the current synchronisation started.
    std::uint32_t GetSysExLossSinceSync() const;

    bool IsFirmwareUpdateDone() const override { return m_firmwareUpdateDone; }
    void SetFirmwareUpdateDone(bool done) override { m_firmwareUpdateDone = done; }
    bool IsFirmwareUpdateAvailable() const { return m_firmwareUpdateAvailable; }
    void SetFirmwareUpdateAvailable(bool available) { m_firmwareUpdateAvailable = available; }
    QString GetFirmwareVersion() const override { return m_lastConfirmedFirmwareVersion; }
    QString GetCheckSum() const override { return m_checkSum; }
    int GetAutoPowerOff() const override { return m_autoPowerOff; }
    void SetAutoPowerOff(int index) override { m_autoPowerOff = index; }

    // Input handling in progress: dialogs asked for now are started from the event loop.
    bool IsHandlingInput() const { return m_handlingInput > 0; }

    // Where the link reads the library's count of lost or cut SysEx and whether the open
    // ports still exist; tests put their own in.
    using LossCounter = std::function<std::uint32_t()>;
    using AliveCheck = std::function<bool()>;
    void SetLossCounter(LossCounter counter) { m_lossCounter = std::move(counter); }
    void SetAliveCheck(AliveCheck check) { m_aliveCheck = std::move(check); }
    // One look at the MIDI system, as the timer takes it every kWatchMs.
    void Watch();
    bool IsSynchronising() const { return m_synchronising; }

signals:
    // 10/30: the player chose a memory on the instrument.
    void UserMemorySelectedByDevice(int memory);
    // 10/37 made the instrument ready: the current memory goes back to it.
    void AutoPowerOffReported(int index);
    // 23/01 from a ready instrument: a synchronisation follows.
    void DumpStartedByInstrument();
    // Block 3 of `memory` stored its curve; block 6 its offsets and MIDI settings.
    void DumpCurveStored(int memory);
    void DumpMemoryStored(int memory);
    // Readiness, connection or firmware state changed without a report of its own.
    void DeviceStateChanged();
    // The instrument's ports showed up while not connected: connect and synchronise as the
    // connect dialog's Sync does (closing that dialog when it shows).
    void DeviceAppeared();
    // The user chose to work without the instrument.
    void DemoModeEntered();
    // The instrument now runs another firmware than when it was last read.
    void FirmwareChanged();
    // Note-on or note-off from the instrument, packed as the library posts it.
    void DeviceNote(quint32 packed);

protected:
    bool event(QEvent* event) override;

    // Reports of the decoder: kept until the message is decoded, then applied.
    void OnUserMemorySelected(int memory) override;
    void OnFirmwareVersion(const QString& version) override;
    void OnCheckSum(const QString& checkSum) override;
    void OnAutoPowerOff(int index) override;
    bool IsDumpRequested() const override { return m_dumpRequested; }
    void OnDumpStart() override { m_dumpRequested = false; }
    bool OnDumpStartedByInstrument() override;
    void OnDumpCurveStored(int memory) override;
    void OnDumpMemoryStored(int memory) override;
    void OnDumpEnd() override;
    void OnFirmwareUpdateNotified() override;
    void OnUnknownCommand(std::uint8_t command) override;

private:
    static int PostMidiIn(void* link, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    void OnMidiInSysEx(std::uintptr_t wParam);
    void OnMidiInShort(std::uint32_t packed);
    void Later(std::function<void()> report);
    // Runs now, or from the event loop when input is being handled.
    void RunOutsideInput(bool& queued, std::function<void()> action);
    // Input already posted to the link, handled now: before a dialog started from the event loop.
    void HandlePostedInput();
    std::uint32_t SysExLoss() const { return m_lossCounter ? m_lossCounter() : 0; }
    // The auto power-off report makes the instrument ready only once the editor holds all of
    // it: a whole dump with nothing lost. True when it is ready now.
    bool BecomeReadyIfInStep();
    // A synchronisation that did not complete leaves nothing to build edits on.
    void ForgetFailedSynchronisation();
    // The synchronisation dialog, again while the instrument started a dump during it.
    void RunSynchronisations();

    CEdDocument& m_document;
    IEdLinkDialogs& m_dialogs;
    CEdMidiInputTarget m_inputTarget;
    CEdDeviceSession m_session;
    CEdSysExDecoder m_decoder;
    QTimer m_aliveTimer;
    LossCounter m_lossCounter;
    AliveCheck m_aliveCheck;

    std::vector<std::function<void()>> m_reports;
    int m_handlingInput = 0;
    bool m_connectDialogQueued = false;
    bool m_connectDialogPosted = false;
    bool m_deviceAppearedPosted = false;
    bool m_syncQueued = false;
    bool m_synchronising = false;
    // The request went out and the answer's start of dump has not come.
    bool m_dumpRequested = false;
    // The dump the instrument started of its own accord is being taken and has not ended.
    bool m_followingDump = false;
    // The running dialog has its result (it resets the sync state from then on).
    bool m_resultKnown = false;
    // The instrument started a dump after the running dialog had its result: another follows.
    bool m_followAgain = false;
    bool m_shutDown = false;
    std::uint32_t m_lossAtSyncStart = 0;
    // Counts posts from the library's threads. Qt's queue hands each event over with locks the
    // thread checker cannot see; this release and acquire pair shows it the hand-off.
    std::atomic<std::uint64_t> m_posted{0};
    // 10/37 came since the synchronisation started; it may precede the dump's end.
    bool m_powerOffSinceSync = false;

    bool m_firmwareUpdateDone = false;
    bool m_firmwareUpdateAvailable = false;
    QString m_lastConfirmedFirmwareVersion;
    QString m_reportedFirmwareVersion;
    QString m_checkSum;
    int m_autoPowerOff = 0;
};
