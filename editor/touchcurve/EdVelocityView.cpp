/*
 * Records played notes against the curve table on screen. Each note becomes a history entry,
 * counted into OUT and IN bins and running statistics, plus a timed marker for the fading dots.
 * AddVelocity is where every note is counted. Count adds or removes one note's share, so the
 * oldest note can leave the window, and UpdateExtremes rescans the OUT bins after each change.
 * Clear resets all of it, and the read-only accessors serve the painter.
 */
#include "EdVelocityView.h"

#include <algorithm>

namespace {
constexpr int kMaxMarkers = 64;

// Returns the smallest non-negative OUT the table gives over IN 1-127, floored at 1. A table with
// no such value leaves the loop at -1, which also yields 1.
int BottomOut(const CEdTouchCurveData::Table& table)
{
    int bottom = -1;
    for (int in = 1; in < CEdTouchCurveData::kEntryCount; ++in) {
        const int out = EdInterpolate(table, in);
        if (out >= 0 && (bottom < 0 || out < bottom))
            bottom = out;
    }
    // A note is never below 1, whatever the table says for IN 1.
    return std::max(bottom, 1);
}
} // namespace

CEdVelocityView::CEdVelocityView(QObject* parent) : QObject(parent) {}

bool CEdVelocityView::OnMidiNote(std::uint32_t packed, std::int64_t now, const CEdTouchCurveData::Table& shown)
{
    const int status = static_cast<int>(packed & 0xF0);
    const int velocity = static_cast<int>((packed >> 16) & 0xFF);
    // Status 0x9n is a note-on on any channel. Velocity 0 is the usual note-off form, so it is
    // dropped too.
    if (status != 0x90 || velocity == 0)
        return false;
    return AddVelocity(velocity, now, shown);
}

bool CEdVelocityView::AddVelocity(int velocity, std::int64_t now, const CEdTouchCurveData::Table& shown)
{
    if (velocity < 1 || velocity > 127)
        return false;
    const std::optional<EdInRange> in = EdInRangeOf(shown, velocity);
    const EdInRange range = in.value_or(EdInRange{velocity, velocity});
    // A flat run mapping IN 40-50 to this velocity records IN 45. Whether the note sat at the
    // bottom is fixed here, against the table shown at play time.
    const Note note{velocity, (range.low + range.high) / 2, velocity <= BottomOut(shown)};
    m_history.push_back(note);
    Count(note, +1);
    // Counting before trimming keeps the bins equal to the deque: the 201st note adds itself, then
    // the oldest is subtracted and dropped.
    if (static_cast<int>(m_history.size()) > kHistoryLength) {
        Count(m_history.front(), -1);
        m_history.pop_front();
    }
    UpdateExtremes();
    m_markers.push_back(Marker{velocity, range, now});
    // With times passed in non-decreasing order, the front is the oldest marker. Trimming stops at
    // the first one still fading, and never keeps more than kMaxMarkers.
    while (static_cast<int>(m_markers.size()) > kMaxMarkers ||
           (!m_markers.empty() && now - m_markers.front().time >= kFadeMs))
        m_markers.pop_front();
    emit changed();
    return true;
}

void CEdVelocityView::Count(const Note& note, int sign)
{
    m_outCounts[static_cast<std::size_t>(note.out)] += sign;
    m_inCounts[static_cast<std::size_t>(note.inMiddle)] += sign;
    m_stats.count += sign;
    if (note.out == 127)
        m_stats.at127 += sign;
    if (note.atBottom)
        m_stats.atBottom += sign;
}

void CEdVelocityView::UpdateExtremes()
{
    m_stats.lowest = 0;
    m_stats.highest = 0;
    // Bin 0 is skipped, since notes are 1-127 here. Lowest is the first non-empty bin and highest
    // the last; both stay 0 with no notes.
    for (int out = 1; out < kBins; ++out) {
        if (m_outCounts[static_cast<std::size_t>(out)] == 0)
            continue;
        if (m_stats.lowest == 0)
            m_stats.lowest = out;
        m_stats.highest = out;
    }
}

void CEdVelocityView::Clear()
{
    m_history.clear();
    m_markers.clear();
    m_outCounts.fill(0);
    m_inCounts.fill(0);
    m_stats = Statistics{};
    emit changed();
}

std::vector<CEdVelocityView::Marker> CEdVelocityView::LiveMarkers(std::int64_t now) const
{
    std::vector<Marker> live;
    for (const Marker& marker : m_markers) {
        // Markers stamped later than now are left out as well.
        if (now - marker.time < kFadeMs && now >= marker.time)
            live.push_back(marker);
    }
    return live;
}

int CEdVelocityView::MarkerAlpha(std::int64_t age)
{
    if (age < 0 || age >= kFadeMs)
        return 0;
    // The fade is linear: age 0 gives 255, age 500 gives 255 - 127 = 128, and age 999 gives 1.
    return static_cast<int>(255 - age * 255 / kFadeMs);
}

bool CEdVelocityView::IsFading(std::int64_t now) const
{
    // Only the newest marker is checked, since with growing times it is the last to finish fading.
    return !m_markers.empty() && now - m_markers.back().time < kFadeMs;
}

int CEdVelocityView::MaxOutCount() const
{
    return *std::max_element(m_outCounts.begin(), m_outCounts.end());
}

int CEdVelocityView::MaxInCount() const
{
    return *std::max_element(m_inCounts.begin(), m_inCounts.end());
}

int CEdVelocityView::Percent(int part, int whole)
{
    if (whole <= 0)
        return 0;
    // Rounds half up: 1 of 8 gives (200 + 8) / 16 = 13, and 1 of 3 gives 203 / 6 = 33.
    return (part * 200 + whole) / (2 * whole);
}
