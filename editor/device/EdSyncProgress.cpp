#include "EdSyncProgress.h"

namespace {
// The result stays on screen for two more ticks before the dialog closes on the third.
constexpr int kClosingDelayMs = 1100;
} // namespace

void CEdSyncProgress::Start()
{
    m_elapsed = -kTickMs;
    m_closingCount = 0;
    m_close = false;
    m_status = Status::Receiving;
}

CEdSyncProgress::TickResult CEdSyncProgress::Tick(int syncState, bool synchronised, bool connected)
{
    TickResult result;
    if (m_close)
        result.endDialog = true;
    m_elapsed += kTickMs;
    // Once shown, a result closes the dialog on time: a dump arriving meanwhile (the instrument
    // announcing a change) would otherwise push the deadline out and hold "Failed" on screen.
    const bool shown = m_status != Status::Receiving;
    if (shown || synchronised || !connected || m_elapsed > DeadlineMs(syncState)) {
        result.resetSyncState = true;
        // A late auto power-off report turns "Failed" into "Complete" while the dialog is open;
        // "Complete" stays: a change after it is the next synchronisation's.
        if (synchronised)
            m_status = Status::Complete;
        else if (m_status != Status::Complete)
            m_status = Status::Failed;
        result.repaint = true;
        if (m_closingCount > kClosingDelayMs)
            m_close = true;
        m_closingCount += kTickMs;
    }
    return result;
}
