/*
 * Implements the hold-to-compare state for the touch curves. SetOther stores the earlier curve's
 * points, and Press sends their differences from `lastSent` and records the held memory. Release
 * then returns the messages that restore the chosen curve. If the instrument goes while held, Lose
 * turns the hold into a Pending record; TakeReceived matches a later dump of that memory against
 * it, and TakeReturn yields the messages that put the chosen points back. Press and Release update
 * the caller's `lastSent`, so it always names what the instrument is meant to hold.
 */
#include "EdCurveCompare.h"

#include "EdTouchCurveMessages.h"

namespace {
// Puts a bare point table into an otherwise default-constructed curve, so the table can be passed
// where a curve is expected.
CEdTouchCurveData CurveOf(const CEdTouchCurveData::Table& table)
{
    CEdTouchCurveData curve;
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        curve.SetPoint(in, table[static_cast<std::size_t>(in)]);
    return curve;
}
} // namespace

void CEdCurveCompare::SetOther(const CEdTouchCurveData& curve)
{
    m_other = curve.Points();
    m_otherName = curve.GetName();
}

void CEdCurveCompare::ForgetOther()
{
    m_other.reset();
    m_otherName.clear();
}

bool CEdCurveCompare::Press(IEdSysExSender& sender, int memory, CEdTouchCurveData::Table& lastSent)
{
    // A negative memory is refused because IsHeld would read it as not held. An other curve equal
    // to `lastSent` would change nothing on the instrument.
    if (IsHeld() || !m_other || *m_other == lastSent || memory < 0)
        return false;
    // Held even when a send failed: the release then sends every point that may have changed.
    SendCurveDifferences(sender, CurveOf(*m_other), lastSent);
    m_heldMemory = memory;
    // A copy, so SetOther or ForgetOther during the hold does not change what Release or Lose
    // compare against.
    m_heldOther = *m_other;
    lastSent = *m_other;
    return true;
}

std::vector<CEdSysExMessage> CEdCurveCompare::Release(const CEdTouchCurveData& chosen,
                                                      CEdTouchCurveData::Table& lastSent)
{
    if (!IsHeld())
        return {};
    m_heldMemory = -1;
    // Compared with the held copy, so only the points the press changed are sent back.
    std::vector<CEdSysExMessage> messages = EdCurveDifferenceMessages(chosen, m_heldOther);
    lastSent = chosen.Points();
    return messages;
}

void CEdCurveCompare::Lose(const CEdTouchCurveData& chosen)
{
    if (!IsHeld())
        return;
    // The other's points are kept so TakeReceived can tell what the compare left from what the
    // player changed since.
    m_pending = Pending{m_heldMemory, chosen.GetName(), chosen.Points(), m_heldOther, false};
    m_heldMemory = -1;
}

bool CEdCurveCompare::TakeReceived(int memory, CEdTouchCurveData& curve)
{
    // Only one dump is matched per Lose: once found, later dumps are ignored until TakeReturn
    // clears the record.
    if (!m_pending || m_pending->found || memory != m_pending->memory)
        return false;
    // Anything else there is the player's doing since, and stays.
    if (curve.Points() != m_pending->other || curve.GetName() != m_pending->name) {
        m_pending.reset();
        return false;
    }
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        curve.SetPoint(in, m_pending->chosen[static_cast<std::size_t>(in)]);
    m_pending->found = true;
    return true;
}

std::optional<std::pair<int, std::vector<CEdSysExMessage>>> CEdCurveCompare::TakeReturn()
{
    if (!m_pending || !m_pending->found)
        return std::nullopt;
    // Copied first, because reset destroys the object that `pending` would refer to.
    const Pending pending = *m_pending;
    m_pending.reset();
    return std::pair{pending.memory, EdCurveDifferenceMessages(CurveOf(pending.chosen), pending.other)};
}
