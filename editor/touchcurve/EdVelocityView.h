#pragma once

#include "EdCurveMaths.h"
#include "EdTouchCurveData.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

// What the player's own touch does on the shown curve: a fading marker where each played note
// landed, and counts of the last notes along both axes. It only listens: it never changes the
// curve and never sends. Times are milliseconds of the caller's clock, so tests step it by hand.
class CEdVelocityView : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHistoryLength = 200;
    static constexpr int kFadeMs = 1000;
    static constexpr int kBins = CEdTouchCurveData::kEntryCount;

    struct Marker
    {
        int out = 0;
        EdInRange in;
        std::int64_t time = 0;
    };

    struct Statistics
    {
        int count = 0;
        int lowest = 0;  // 0 without notes
        int highest = 0; // 0 without notes
        int at127 = 0;
        // Notes at the lowest OUT the curve gives for IN 1-127 when they were played.
        int atBottom = 0;
    };

    explicit CEdVelocityView(QObject* parent = nullptr);

    //! A note from the instrument (status in bits 0-7, note 8-15, velocity 16-23); only
    //! note-ons with a velocity count. `shown` is the table the screen shows.
    bool OnMidiNote(std::uint32_t packed, std::int64_t now, const CEdTouchCurveData::Table& shown);
    //! A played OUT velocity 1-127.
    bool AddVelocity(int velocity, std::int64_t now, const CEdTouchCurveData::Table& shown);
    void Clear();

    //! The markers still fading at `now`, oldest first.
    std::vector<Marker> LiveMarkers(std::int64_t now) const;
    //! 255 when just played, down to 0 once kFadeMs have passed.
    static int MarkerAlpha(std::int64_t age);
    //! Whether a marker is still fading: the view needs another repaint.
    bool IsFading(std::int64_t now) const;

    const Statistics& Stats() const { return m_stats; }
    //! Notes of the last kHistoryLength at each OUT velocity, and at each IN (a flat run's
    //! notes count at its middle).
    const std::array<int, kBins>& OutCounts() const { return m_outCounts; }
    const std::array<int, kBins>& InCounts() const { return m_inCounts; }
    int MaxOutCount() const;
    int MaxInCount() const;
    bool IsEmpty() const { return m_history.empty(); }
    //! Percent of the counted notes, rounded to the nearest.
    static int Percent(int part, int whole);

signals:
    //! Something to show changed (a note, a clear); the view repaints when it next can.
    void changed();

private:
    struct Note
    {
        int out = 0;
        int inMiddle = 0;
        bool atBottom = false;
    };

    void Count(const Note& note, int sign);
    void UpdateExtremes();

    std::deque<Note> m_history;
    std::deque<Marker> m_markers;
    std::array<int, kBins> m_outCounts{};
    std::array<int, kBins> m_inCounts{};
    Statistics m_stats;
};
