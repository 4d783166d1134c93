#include "EdFirmwareUpdate.h"

#include <Tessarine.h>

#include <QThread>

#include <string>

CEdFirmwareUpdate::CEdFirmwareUpdate(IEdFirmwareHost& host)
    : m_host(host),
      m_manager(std::make_unique<CTessarineEventManager>()),
      m_pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
{}

CEdFirmwareUpdate::~CEdFirmwareUpdate()
{
    Stop();
}

bool CEdFirmwareUpdate::Start(const QString& path)
{
    // Loading would rewrite the tracks under the sequencer's feet.
    if (IsPlaying())
        return false;
    m_status = m_texts.installing;
    if (!m_host.EnsureDeviceReady())
        return false;
    if (!LoadFirmwareFile(path))
        return false;
    PlayFirmware();
    StartProgress();
    return true;
}

bool CEdFirmwareUpdate::LoadFirmwareFile(const QString& path)
{
    if (IsPlaying())
        return false;
    const std::wstring widePath = path.toStdWString();
    // On failure the library has told the user why, through its message box.
    if (tsrSmfLoaderOpen(widePath.c_str()) == 0)
        return false;
    // A file cut short (a download that stopped) must never be played to the instrument.
    if (tsrSmfLoaderIsComplete() == 0) {
        tsrSmfLoaderClose();
        return false;
    }
    m_manager->ClearAllTracks();
    tsrSmfLoaderLoad(m_manager.get());
    tsrSmfLoaderClose();
    // The sequencer plays on from the manager's clock, which clearing leaves where it was.
    m_manager->SetCurrentTick(0);
    tagTESSARINESONGINFO songInfo{};
    m_manager->GetSongInfo(&songInfo);
    return true;
}

void CEdFirmwareUpdate::PlayFirmware()
{
    tsrSeqSetEventManager(m_manager.get());
    tsrSeqStopAllSound();
    m_pause(kSettleMs);
    tsrSeqPlay();
}

void CEdFirmwareUpdate::StartProgress()
{
    StopProgress();
    // A notification from before this playback says nothing about it.
    m_host.SetFirmwareUpdateDone(false);
    m_elapsedMs = 0;
    m_progressRunning = true;
}

void CEdFirmwareUpdate::StopProgress()
{
    m_progressRunning = false;
}

CEdFirmwareUpdate::TickResult CEdFirmwareUpdate::Tick()
{
    if (!m_progressRunning)
        return {};
    m_elapsedMs += kTickMs;
    const bool refused = m_host.IsFirmwareUpdateDone();
    const bool playing = IsPlaying();
    if (!refused && playing) {
        m_status = (m_elapsedMs / kTextPeriodMs) % 2 == 1 ? m_texts.doNotTurnOff : m_texts.installing;
        return {.repaintProgress = true};
    }
    StopProgress();
    // The instrument's refusal stands even when the file has played out by now (it plays on to
    // its end regardless), and a playback cut short by a failed send or a stop is no update.
    if (refused || !PlayedToTheEnd())
        m_status = m_texts.failed;
    else
        m_status = m_texts.upToDate;
    return {.stopped = true};
}

void CEdFirmwareUpdate::Stop()
{
    if (IsOurs()) {
        tsrSeqStop();
        tsrSeqSetEventManager(nullptr);
    }
    StopProgress();
}

bool CEdFirmwareUpdate::IsPlaying() const
{
    return IsOurs() && tsrSeqIsRunning() == 1;
}

int CEdFirmwareUpdate::GetPercentage() const
{
    if (!m_progressRunning)
        return -1;
    const std::uint32_t songEnd = m_manager->GetLastEventTime(-1);
    if (songEnd == 0)
        return 0;
    const double percentage = m_manager->GetCurrentTick() / songEnd * 100.0;
    if (percentage > 100.0)
        return kOverrunPercentage;
    return percentage > 0.0 ? static_cast<int>(percentage) : 0;
}

bool CEdFirmwareUpdate::IsOurs() const
{
    return tsrSeqGetEventManager() == m_manager.get();
}

bool CEdFirmwareUpdate::PlayedToTheEnd() const
{
    return tsrSeqGetPlayError() == 0 && m_manager->GetCurrentTick() > m_manager->GetLastEventTime(-1);
}
