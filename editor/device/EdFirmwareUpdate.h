#pragma once

#include "EdInstrumentInfo.h"

#include <CTessarineEventManager.h>

#include <QString>

#include <functional>
#include <memory>

// The instrument's firmware update without the window: it owns the event manager the update file
// is loaded into, plays it through the library's sequencer and keeps the firmware row's status
// and progress. Its clock is ticked by its owner (the about dialog's 100 ms timer), so nothing in
// here waits for time to pass. GUI thread only.
class CEdFirmwareUpdate
{
public:
    struct Texts
    {
        QString installing = QStringLiteral("Installing new version...");
        QString doNotTurnOff = QStringLiteral("Do not turn off the QJX1...");
        QString upToDate = QStringLiteral("Your software is up to date");
        QString failed = QStringLiteral("Failed");
    };

    struct TickResult
    {
        bool repaintProgress = false; // the bar, the percentage and the row's status
        bool stopped = false;         // the progress ended: repaint the whole dialog
    };

    static constexpr int kTickMs = 100;
    static constexpr int kTextPeriodMs = 2000;
    // Between silencing the output and the first message of the file.
    static constexpr int kSettleMs = 100;
    // Shown instead of a percentage above 100 (the clock ran past the end before the stop).
    static constexpr int kOverrunPercentage = 95;

    explicit CEdFirmwareUpdate(IEdFirmwareHost& host);
    // Ends a playback of this update (see Stop).
    ~CEdFirmwareUpdate();
    CEdFirmwareUpdate(const CEdFirmwareUpdate&) = delete;
    CEdFirmwareUpdate& operator=(const CEdFirmwareUpdate&) = delete;

    void SetTexts(const Texts& texts) { m_texts = texts; }
    // Replaces the settling pause (tests record it).
    void SetPauseFunction(std::function<void(int ms)> pause) { m_pause = std::move(pause); }

    // Everything after the download: the instrument must be ready, the file load, then it plays
    // and the progress starts. The status says "Installing new version..." from here on; when
    // this returns false it stays so and nothing was played.
    bool Start(const QString& path);

    bool LoadFirmwareFile(const QString& path);
    void PlayFirmware();
    void StartProgress();
    void StopProgress();
    // One tick of the progress clock (kTickMs).
    TickResult Tick();
    // The dialog closes: if the sequencer plays this update it is stopped (all channels silenced)
    // and let go, and the progress stops. The update cannot go on afterwards.
    void Stop();

    bool IsProgressRunning() const { return m_progressRunning; }
    // Is the sequencer playing this update's file?
    bool IsPlaying() const;
    const QString& GetStatus() const { return m_status; }
    int GetElapsedMs() const { return m_elapsedMs; }
    // 0-100 while the progress runs, -1 otherwise.
    int GetPercentage() const;
    // The warning picture beside the row shows in the odd 2-second periods, with its text.
    bool IsWarningPeriod() const { return m_progressRunning && (m_elapsedMs / kTextPeriodMs) % 2 == 1; }
    const CTessarineEventManager& GetEventManager() const { return *m_manager; }

private:
    bool IsOurs() const;
    // The playback ran to the end of the file with every message sent.
    bool PlayedToTheEnd() const;

    IEdFirmwareHost& m_host;
    std::unique_ptr<CTessarineEventManager> m_manager;
    Texts m_texts;
    std::function<void(int ms)> m_pause;
    QString m_status;
    int m_elapsedMs = 0;
    bool m_progressRunning = false;
};
