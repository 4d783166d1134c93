// The curve editor window's part in learning a curve from played notes: its two timers, the
// clock they are measured on, and what each learning step changes on the screen.
#include "EdTouchCurveEditWnd.h"

#include <QTimerEvent>

#include <chrono>

namespace {

// Reads the steady clock, which never goes backward, so the silence and highlight durations
// measured on it are not upset by changes to the wall time.
std::int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::int64_t CEdTouchCurveEditWnd::Now() const
{
    // A clock set through SetClock takes over every timing reading in this window; an empty
    // function falls back to the steady clock.
    return m_clock ? m_clock() : SteadyMilliseconds();
}

void CEdTouchCurveEditWnd::SetClock(std::function<std::int64_t()> clock)
{
    m_clock = std::move(clock);
}

void CEdTouchCurveEditWnd::StartLearning()
{
    // A second start while already learning is ignored, and nothing starts when EnsureDeviceReady
    // fails.
    if (IsLearning() || !EnsureDeviceReady())
        return;
    // The session's Start returns the screen changes to make, and ApplyLearnActions carries them
    // out.
    ApplyLearnActions(m_learn.Start(*GetData(), Sender()));
}

void CEdTouchCurveEditWnd::StopLearning()
{
    // Without a curve there is nothing to abort against, so the session is left as it is.
    if (!IsLearning() || !GetData())
        return;
    ApplyLearnActions(m_learn.Abort(*GetData(), Sender()));
    // ApplyLearnActions only handles the learn timer, so the highlight timer has to be stopped
    // here.
    StopVelocityHighlight();
}

void CEdTouchCurveEditWnd::ApplyLearnActions(const EdLearnActions& actions)
{
    // Stop runs before start, so a set holding both restarts the learn timer with a fresh 100 ms
    // period.
    if (actions.stopTimer)
        m_learnTimer.stop();
    if (actions.startTimer)
        m_learnTimer.start(kTimerPeriodMs, this);
    if (actions.curveReset)
        m_points.ShowResetCurve();
    if (actions.pressLearnButton)
        SetLearnButton(true);
    if (actions.releaseLearnButton)
        SetLearnButton(false);
    // Refresh reloads the point editor from the curve first, so the middle point is picked among
    // the curve's current points.
    if (actions.selectMiddlePoint) {
        m_points.Refresh();
        m_points.SelectMiddlePoint();
    }
    // The same refresh comes before the repaint, so the graph shows the curve as the session left
    // it.
    if (actions.redrawGraph) {
        m_points.Refresh();
        RedrawAll();
    }
}

void CEdTouchCurveEditWnd::OnMidiNote(std::uint32_t packed)
{
    CEdTouchCurveData* curve = GetData();
    if (!curve)
        return;
    // Outside learning, notes only feed the live view; a true return starts the 40 ms timer unless
    // it already runs, so a burst of notes gives at most one repaint a period.
    if (!IsLearning()) {
        // Only marks the view for the next repaint period: an edit never waits for notes.
        if (m_velocity.OnMidiNote(packed, Now(), m_points.DisplayTable()) && !m_liveTimer.isActive())
            m_liveTimer.start(kLivePeriodMs, this);
        return;
    }
    // When the note adds no sample, its actions are dropped and the highlight is not restarted.
    const std::size_t before = m_learn.Samples().size();
    const EdLearnActions actions = m_learn.OnMidiNote(packed, Now(), *curve, Sender());
    if (m_learn.Samples().size() == before)
        return;
    ApplyLearnActions(actions);
    StartVelocityHighlight();
}

void CEdTouchCurveEditWnd::StartVelocityHighlight()
{
    // The highlight timer only starts while the learn timer is idle, because learn ticks already
    // invalidate the graph.
    if (!m_learnTimer.isActive() && !m_highlightTimer.isActive())
        m_highlightTimer.start(kTimerPeriodMs, this);
}

void CEdTouchCurveEditWnd::StopVelocityHighlight()
{
    m_highlightTimer.stop();
}

// ---- Timers --------------------------------------------------------------------------------

void CEdTouchCurveEditWnd::OnTimer(int timerId)
{
    if (timerId == kLearnTimerId) {
        CEdTouchCurveData* curve = GetData();
        // A tick that comes after the curve is gone, or after the session left Collecting, stops
        // the timer without asking the session.
        if (!curve || m_learn.State() != EdLearnState::Collecting) {
            m_learnTimer.stop();
            return;
        }
        ApplyLearnActions(m_learn.OnTimer(Now(), *curve, Sender()));
        InvalidateGraph();
    } else if (timerId == kLiveTimerId) {
        InvalidateGraph();
        // The live timer repaints while markers fade and stops itself once nothing fades; the next
        // marked note starts it again.
        if (!m_velocity.IsFading(Now()))
            m_liveTimer.stop();
    } else if (timerId == kHighlightTimerId) {
        InvalidateGraph();
        // The tick has already invalidated the graph, so the highlight's last frame is still
        // painted before the timer stops.
        if (m_learn.HighlightCountdown(Now()) <= 0)
            StopVelocityHighlight();
    }
}

bool CEdTouchCurveEditWnd::IsTimerRunning(int timerId) const
{
    if (timerId == kLearnTimerId)
        return m_learnTimer.isActive();
    if (timerId == kHighlightTimerId)
        return m_highlightTimer.isActive();
    if (timerId == kLiveTimerId)
        return m_liveTimer.isActive();
    return false;
}

void CEdTouchCurveEditWnd::timerEvent(QTimerEvent* event)
{
    // QBasicTimer ids are given out by Qt, so each event is mapped back to this window's fixed ids
    // before OnTimer; unknown ids go to QWidget.
    if (event->timerId() == m_learnTimer.timerId())
        OnTimer(kLearnTimerId);
    else if (event->timerId() == m_highlightTimer.timerId())
        OnTimer(kHighlightTimerId);
    else if (event->timerId() == m_liveTimer.timerId())
        OnTimer(kLiveTimerId);
    else
        QWidget::timerEvent(event);
}

void CEdTouchCurveEditWnd::ClearVelocityView()
{
    m_velocity.Clear();
    // With the view cleared nothing fades any more, so the live timer is stopped rather than left
    // to run out.
    m_liveTimer.stop();
    InvalidateGraph();
}

void CEdTouchCurveEditWnd::SetVelocityViewTexts(const QStringList& texts)
{
    // The texts are only stored here; DrawGraph hands them to the statistics painter on the next
    // repaint.
    m_velocityTexts = texts;
    InvalidateGraph();
}
