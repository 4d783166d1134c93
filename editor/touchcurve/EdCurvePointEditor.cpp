/*
 * Edits the control points of one curve, held by pointer, from mouse and key input and sends each
 * change to the instrument. m_display mirrors the curve's points, except that during a drag it
 * shows the dragged point at its tentative place; only Release writes the curve. Key edits write
 * the curve at once, but they are sent when the key is released. The first key press of an edit
 * records m_keyEditStart so that everything changed since then goes out. Every public call builds
 * a CChangeReport, so each signal fires at most once, when the outermost call returns. Edits need
 * EnsureDeviceReady, and messages go through Sender.
 */
#include "EdCurvePointEditor.h"

#include "EdCurveHistory.h"
#include "EdDeviceAccess.h"
#include "EdTouchCurveMessages.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kFirstEntry = 0;
// The first and last entries are the end points: they move only vertically and are never deleted.
constexpr int kLastEntry = CEdTouchCurveData::kEntryCount - 1;

// Any value outside 0-127, kNoPoint included, counts as no point.
bool IsPoint(int entry)
{
    return entry >= 0 && entry <= 127;
}

bool IsEnd(int in)
{
    return in == kFirstEntry || in == kLastEntry;
}

bool IsInner(int in)
{
    return in > kFirstEntry && in < kLastEntry;
}

std::size_t At(int in)
{
    return static_cast<std::size_t>(in);
}

// Where edits go when no frame hosts the window.
class CEdDiscardingSender : public IEdSysExSender
{
public:
    // Reports success, so callers carry on as if the message had gone out.
    bool SendSysEx(const std::uint8_t*, int, bool) override { return true; }
};

} // namespace

EdPointKey EdPointKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    // Shift+Tab arrives as Backtab.
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Left:
        return EdPointKey::Left;
    case Qt::Key_Right:
        return EdPointKey::Right;
    case Qt::Key_Up:
        return EdPointKey::Up;
    case Qt::Key_Down:
        return EdPointKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and keypad Enter map alike; Shift turns either into ShiftEnter.
        return shift ? EdPointKey::ShiftEnter : EdPointKey::Enter;
    case Qt::Key_Tab:
        return shift ? EdPointKey::PreviousPoint : EdPointKey::NextPoint;
    case Qt::Key_Backtab:
        return EdPointKey::PreviousPoint;
    default:
        return EdPointKey::Other;
    }
}

// What a public call changed, reported once when the outermost call returns: a call may run
// others (a key ends learning, which selects the middle point) and the window repaints once.
class CEdCurvePointEditor::CChangeReport
{
public:
    // Only the first report constructed while the depth is zero is outermost. It snapshots the
    // whole visible state, and its destructor compares that snapshot against the state after all
    // nested calls.
    explicit CChangeReport(CEdCurvePointEditor& editor)
        : m_editor(editor),
          m_outermost(editor.m_reportDepth++ == 0),
          m_curve(editor.m_curve),
          m_points(editor.m_curve ? editor.m_curve->Points() : CEdTouchCurveData::Table{}),
          m_state(editor.m_state),
          m_selected(editor.m_selected),
          m_display(editor.m_display),
          m_pointer(editor.m_pointer),
          m_hoverIn(editor.m_hoverIn)
    {}
    // A copy would decrement m_reportDepth twice.
    CChangeReport(const CChangeReport&) = delete;
    CChangeReport& operator=(const CChangeReport&) = delete;

    ~CChangeReport()
    {
        --m_editor.m_reportDepth;
        if (!m_outermost)
            return;
        const CEdCurvePointEditor& e = m_editor;
        // Signals fire in this order: state, selection, display, curve.
        if (!(e.m_state == m_state))
            emit m_editor.stateChanged(e.m_state);
        if (!(e.m_selected == m_selected))
            emit m_editor.selectionChanged(e.m_selected);
        if (e.m_display != m_display || !(e.m_pointer == m_pointer) || e.m_hoverIn != m_hoverIn)
            emit m_editor.displayChanged();
        // A change of curve pointer counts as a curve change even when both curves hold the same
        // points.
        if (e.m_curve != m_curve || (e.m_curve && e.m_curve->Points() != m_points))
            emit m_editor.curveChanged();
    }

private:
    CEdCurvePointEditor& m_editor;
    const bool m_outermost;
    const CEdTouchCurveData* const m_curve;
    const CEdTouchCurveData::Table m_points;
    const EdPointEditState m_state;
    const EdGridPoint m_selected;
    const CEdTouchCurveData::Table m_display;
    const EdGridPoint m_pointer;
    const int m_hoverIn;
};

CEdCurvePointEditor::CEdCurvePointEditor(std::function<IEdDeviceAccess*()> device, QObject* parent)
    : QObject(parent), m_device(std::move(device))
{
    // The display stays empty until SetCurve or Refresh copies a curve's points into it.
    m_display.fill(CEdTouchCurveData::kNoPoint);
}

// ---- Curve and instrument ------------------------------------------------------------------

bool CEdCurvePointEditor::EnsureDeviceReady()
{
    // Without a curve or a device to send through there is nothing an edit could change.
    IEdDeviceAccess* device = m_device ? m_device() : nullptr;
    // Short-circuits, so the device is asked to get ready only when a curve exists.
    return m_curve && device && device->EnsureDeviceReady();
}

IEdSysExSender& CEdCurvePointEditor::Sender()
{
    // The device function is called on each use, so a device that appears or vanishes is picked
    // up.
    if (IEdDeviceAccess* device = m_device ? m_device() : nullptr)
        return *device;
    static CEdDiscardingSender discarding;
    return discarding;
}

int CEdCurvePointEditor::Entry(int in) const
{
    return m_curve ? m_curve->GetPoint(in) : CEdTouchCurveData::kNoPoint;
}

bool CEdCurvePointEditor::HasInnerPoint() const
{
    // End entries are skipped; the Delete tool is dropped when no inner point is left to delete.
    for (int in = kFirstEntry + 1; in < kLastEntry; ++in) {
        if (IsPoint(Entry(in)))
            return true;
    }
    return false;
}

EdGridPoint CEdCurvePointEditor::PointBelow(int in) const
{
    // Searches strictly below in; the min lets an in past the last entry start at the last entry.
    // Returns {-1, -1} when there is no point, for example from in 0.
    for (int i = std::min(in, kLastEntry + 1) - 1; i >= kFirstEntry; --i) {
        if (IsPoint(Entry(i)))
            return {i, Entry(i)};
    }
    return {};
}

std::optional<EdGridPoint> CEdCurvePointEditor::HitPoint(EdGridPoint at) const
{
    if (!m_curve)
        return std::nullopt;
    return EdHitTest(m_curve->Points(), at.in, at.out, kHitRadius);
}

// Gives the 1-based position of the selected point among all points, and the total. Example:
// points at IN 0, 40 and 127 with IN 40 selected give {2, 3}. With no selection the position is 0.
std::pair<int, int> CEdCurvePointEditor::SelectedNumber() const
{
    int number = 0;
    int count = 0;
    for (int in = kFirstEntry; in <= kLastEntry; ++in) {
        if (IsPoint(Entry(in))) {
            ++count;
            if (in <= m_selected.in)
                number = count;
        }
    }
    return {number, count};
}

void CEdCurvePointEditor::SetCurve(CEdTouchCurveData* curve)
{
    CChangeReport report(*this);
    // A key held over another memory's curve: the instrument shows that memory now.
    if (curve != m_curve)
        SetKeyHeld(false);
    // The key hold is dropped without sending anything, before the pointer changes.
    m_curve = curve;
    SetDragging(false);
    m_hoverIn = -1;
    Refresh();
    // The buttons show what this curve's history allows.
    emit historyChanged(m_curve && m_curve->CanUndo(), m_curve && m_curve->CanRedo());
    // Reads the new curve directly, so its order relative to Refresh does not matter.
    SelectMiddlePoint();
    SetTool(EdPointTool::Move);
}

void CEdCurvePointEditor::Refresh()
{
    CChangeReport report(*this);
    if (m_curve)
        m_display = m_curve->Points();
    else
        m_display.fill(CEdTouchCurveData::kNoPoint);
}

void CEdCurvePointEditor::SelectMiddlePoint()
{
    CChangeReport report(*this);
    std::vector<EdGridPoint> points;
    for (int in = kFirstEntry; in <= kLastEntry; ++in) {
        if (IsPoint(Entry(in)))
            points.push_back({in, Entry(in)});
    }
    const std::size_t count = points.size();
    if (count == 0)
        m_selected = {};
    else
        m_selected = points[count == 2 ? 0 : count / 2];
    m_origin = m_selected;
}

void CEdCurvePointEditor::SelectFirstPoint()
{
    // Has no report of its own; its caller holds one.
    m_selected = {kFirstEntry, Entry(kFirstEntry)};
    m_origin = m_selected;
}

void CEdCurvePointEditor::ShowResetCurve()
{
    CChangeReport report(*this);
    // Reports undo as available and redo as not, whatever the history holds.
    emit historyChanged(true, false);
    Refresh();
    SelectFirstPoint();
    SetTool(EdPointTool::Move);
}

void CEdCurvePointEditor::SetTool(EdPointTool tool)
{
    // Has no report of its own; public callers hold one.
    m_state.tool = tool;
}

void CEdCurvePointEditor::SetDragging(bool dragging)
{
    // m_state.hold packs the drag and key flags into one value; each setter changes its own flag
    // and keeps the other.
    const bool key = m_state.IsKeyHeld();
    if (dragging)
        m_state.hold = key ? EdPointHold::DragAndKey : EdPointHold::Drag;
    else
        m_state.hold = key ? EdPointHold::Key : EdPointHold::None;
}

void CEdCurvePointEditor::SetKeyHeld(bool held)
{
    const bool drag = m_state.IsDragging();
    if (held)
        m_state.hold = drag ? EdPointHold::DragAndKey : EdPointHold::Key;
    else
        m_state.hold = drag ? EdPointHold::Drag : EdPointHold::None;
}

// ---- Pointer -------------------------------------------------------------------------------

bool CEdCurvePointEditor::Press(std::optional<EdGridPoint> at)
{
    CChangeReport report(*this);
    // Returns false when off the grid, not ready, or in delete mode, where a hit inner point is
    // deleted but no drag starts.
    if (!at || !EnsureDeviceReady())
        return false;
    const std::optional<EdGridPoint> hit = HitPoint(*at);
    if (IsDeleteMode()) {
        if (hit && IsInner(hit->in))
            DeleteInnerPoint(hit->in);
        return false;
    }
    SetDragging(true);
    m_origin = {};
    // The snapshot is taken before anything changes, so undo returns to the state before the drag
    // even if the release changes nothing.
    EdTakeCurveSnapshot(*m_curve, EdCurveEditMoment::GraphPress);
    if (hit)
        m_origin = *hit;
    Refresh();
    if (IsEnd(m_origin.in)) {
        // An end point keeps its IN and shows the pointer's OUT.
        m_display[At(m_origin.in)] = at->out;
        m_selected.in = m_origin.in;
    } else {
        // The point shows where the release will put it, also before the first move.
        if (m_origin.in >= 0)
            m_display[At(m_origin.in)] = CEdTouchCurveData::kNoPoint;
        m_display[At(at->in)] = at->out;
        m_selected.in = at->in;
    }
    m_selected.out = at->out;
    m_pointer = *at;
    // Hover highlighting is cleared for the whole drag.
    m_hoverIn = -1;
    return true;
}

void CEdCurvePointEditor::Move(std::optional<EdGridPoint> at)
{
    CChangeReport report(*this);
    // Off the grid the pointer is cleared, but a drag keeps its hover state and preview.
    if (!at) {
        m_pointer = {};
        if (!IsDragging())
            m_hoverIn = -1;
        return;
    }
    if (IsDragging() && m_curve) {
        // The display is rebuilt from the curve on each move, so the preview from the previous
        // move does not linger.
        Refresh();
        if (IsEnd(m_origin.in)) {
            // The end points move only vertically.
            m_display[At(m_origin.in)] = at->out;
            m_selected = {m_origin.in, at->out};
        } else {
            if (m_origin.in >= 0)
                m_display[At(m_origin.in)] = CEdTouchCurveData::kNoPoint;
            m_display[At(at->in)] = at->out;
            m_selected = *at;
        }
    } else {
        const std::optional<EdGridPoint> hit = HitPoint(*at);
        m_hoverIn = hit ? hit->in : -1;
    }
    m_pointer = *at;
}

void CEdCurvePointEditor::Release(std::optional<EdGridPoint> at)
{
    CChangeReport report(*this);
    // Any non-drag case just clears the dragging flag.
    if (!IsDragging() || IsDeleteMode() || !m_curve) {
        SetDragging(false);
        return;
    }
    if (IsEnd(m_origin.in)) {
        // Off the grid, the end point keeps the OUT last shown.
        m_selected = {m_origin.in, at ? at->out : m_selected.out};
        m_curve->SetPoint(m_origin.in, m_selected.out);
    } else {
        // The origin entry is cleared before the new entry is set, so releasing a point on its own
        // IN still leaves it there.
        if (m_origin.in >= 0)
            m_curve->SetPoint(m_origin.in, CEdTouchCurveData::kNoPoint);
        // Released off the grid: the point stays where it was last shown.
        if (at)
            m_selected = *at;
        m_curve->SetPoint(m_selected.in, m_selected.out);
    }
    Refresh();
    // The message carries both the old and the new IN.
    SendPoint(m_selected.in, m_origin.in);
    emit historyChanged(true, false);
    m_origin = m_selected;
    SetDragging(false);
}

void CEdCurvePointEditor::DoubleClick(std::optional<EdGridPoint> at)
{
    CChangeReport report(*this);
    if (!at)
        return;
    const std::optional<EdGridPoint> hit = HitPoint(*at);
    // Only inner points are deleted, and only once the device is ready.
    if (!hit || !IsInner(hit->in) || !EnsureDeviceReady())
        return;
    DeleteInnerPoint(hit->in);
}

void CEdCurvePointEditor::Leave()
{
    CChangeReport report(*this);
    // During a drag the pointer and hover are kept so that the preview stays.
    if (IsDragging())
        return;
    m_pointer = {};
    m_hoverIn = -1;
}

void CEdCurvePointEditor::DeleteInnerPoint(int in)
{
    // Snapshot before the change, so undo restores the point.
    EdTakeCurveSnapshot(*m_curve, EdCurveEditMoment::PointDelete);
    emit historyChanged(true, false);
    const bool wasSelected = m_selected.in == in;
    m_curve->SetPoint(in, CEdTouchCurveData::kNoPoint);
    Refresh();
    // The entry is now no point, so the message sends no point for that IN.
    SendPoint(in, in);
    if (wasSelected) {
        // The selection falls to the nearest point below the deleted one.
        m_selected = PointBelow(in);
        m_origin = m_selected;
    }
    if (m_hoverIn == in)
        m_hoverIn = -1;
    if (!HasInnerPoint())
        SetTool(EdPointTool::Move);
}

// ---- Keys ----------------------------------------------------------------------------------

void CEdCurvePointEditor::KeyDown(EdPointKey key, bool control)
{
    // Without a curve the call returns before a report is built.
    if (!m_curve)
        return;
    CChangeReport report(*this);
    // Cleared on every key; only a Tab that actually moved the selection sets it again.
    m_tabStep = false;
    if (key == EdPointKey::Other)
        return;
    if (m_selected.in < 0 || !EnsureDeviceReady())
        return;
    emit keyEditStarting();
    // Checked again because handlers of keyEditStarting run in between and can change the
    // selection.
    if (m_selected.in < 0)
        return;
    EditWithKey(key, control);
    Refresh();
}

void CEdCurvePointEditor::EditWithKey(EdPointKey key, bool control)
{
    const bool enter = key == EdPointKey::Enter || key == EdPointKey::ShiftEnter;
    const bool tab = key == EdPointKey::NextPoint || key == EdPointKey::PreviousPoint;
    // Tab only changes the selection, so it takes no snapshot and holds no key.
    if (!tab) {
        // One history step for the whole press, auto-repeats included.
        if (!m_state.IsKeyHeld()) {
            m_keyEditStart = m_curve->Points();
            EdTakeCurveSnapshot(*m_curve, EdCurveEditMoment::KeyEditStart);
            SetKeyHeld(true);
            m_origin = m_selected;
        }
        emit historyChanged(true, false);
    }
    // Ctrl makes every step 10 instead of 1.
    const int step = control ? 10 : 1;
    const int in = m_selected.in;
    if (key == EdPointKey::NextPoint && in < kLastEntry) {
        for (int i = in + 1; i <= kLastEntry; ++i) {
            if (IsPoint(Entry(i))) {
                m_selected = {i, Entry(i)};
                break;
            }
        }
        m_origin = m_selected;
        // When no point lies above, the selection stays and m_tabStep stays false.
        m_tabStep = m_selected.in != in;
    } else if (key == EdPointKey::PreviousPoint && in > kFirstEntry) {
        m_selected = PointBelow(in);
        m_origin = m_selected;
        m_tabStep = m_selected.in != in;
    } else if (enter && IsDeleteMode()) {
        if (IsInner(in)) {
            m_curve->SetPoint(in, CEdTouchCurveData::kNoPoint);
            SendPoint(in, in);
            // Sent already: the key's release does not send it again.
            m_keyEditStart[At(in)] = CEdTouchCurveData::kNoPoint;
            m_selected = PointBelow(in);
            m_origin = m_selected;
            if (!HasInnerPoint())
                SetTool(EdPointTool::Move);
        }
    } else if (key == EdPointKey::Enter) {
        // Adds a point one IN higher with the same OUT, only when that entry holds no point.
        if (m_origin.in <= kLastEntry - 2 && !IsPoint(Entry(in + 1))) {
            m_curve->SetPoint(in + 1, m_selected.out);
            m_selected.in = in + 1;
            m_origin = m_selected;
        }
    } else if (key == EdPointKey::ShiftEnter) {
        if (m_origin.in >= 2 && !IsPoint(Entry(in - 1))) {
            m_curve->SetPoint(in - 1, m_selected.out);
            m_selected.in = in - 1;
            m_origin = m_selected;
        }
    } else if ((key == EdPointKey::Left || key == EdPointKey::Right) && IsInner(in)) {
        // Only inner points move sideways, clamped to the inner range. Example: Ctrl+Left from IN
        // 5 gives max(1, -5), which is 1.
        const int to =
            key == EdPointKey::Left ? std::max(kFirstEntry + 1, in - step) : std::min(kLastEntry - 1, in + step);
        if (to != in) {
            m_curve->SetPoint(in, CEdTouchCurveData::kNoPoint);
            m_curve->SetPoint(to, m_selected.out);
            m_selected.in = to;
        }
    } else if (key == EdPointKey::Up || key == EdPointKey::Down) {
        // Clamped to 0-127. Example: Ctrl+Up from OUT 123 gives 127.
        const int out = std::clamp(m_selected.out + (key == EdPointKey::Up ? step : -step), 0, 127);
        m_curve->SetPoint(in, out);
        m_selected.out = out;
    }
}

void CEdCurvePointEditor::KeyUp(EdPointKey key)
{
    // Tab and other keys never set the hold, so their release is ignored.
    if (!m_state.IsKeyHeld() || key == EdPointKey::NextPoint || key == EdPointKey::PreviousPoint ||
        key == EdPointKey::Other)
        return;
    CChangeReport report(*this);
    SendKeyEdit();
    // The origin becomes the selected IN with its current entry, ready for the next press.
    m_origin = {m_selected.in, Entry(m_selected.in)};
    SetKeyHeld(false);
}

void CEdCurvePointEditor::FinishKeyEdit()
{
    // Unlike KeyUp, this sends and drops the hold but leaves the origin as it was.
    if (!m_state.IsKeyHeld())
        return;
    CChangeReport report(*this);
    SendKeyEdit();
    SetKeyHeld(false);
}

void CEdCurvePointEditor::SendKeyEdit()
{
    if (!m_curve)
        return;
    if (m_selected.in >= 0)
        SendPoint(m_selected.in, m_origin.in);
    // A held key may have passed over other points or set several: whatever else changed since
    // the key went down goes too, so the instrument ends up with the curve shown.
    for (int in = kFirstEntry; in <= kLastEntry; ++in) {
        // The selected and origin entries are left out because the first message already names
        // both.
        if (in != m_selected.in && in != m_origin.in && Entry(in) != m_keyEditStart[At(in)])
            SendPoint(in, in);
    }
}

void CEdCurvePointEditor::SendPoint(int in, int oldIn)
{
    if (!m_curve || in < kFirstEntry || in > kLastEntry)
        return;
    const int out = Entry(in);
    // An origin of -1 sends the same IN as old and new. An entry that is not a point is sent as
    // kNoPoint, so a deletion goes out as no point.
    Sender().Send(
        EdMakeCurvePointMessage(oldIn < 0 ? in : oldIn, in, IsPoint(out) ? out : CEdTouchCurveData::kNoPoint));
}

// ---- Commands ------------------------------------------------------------------------------

void CEdCurvePointEditor::ToggleDeleteMode()
{
    CChangeReport report(*this);
    // Flips between the Move and Delete tools.
    SetTool(IsDeleteMode() ? EdPointTool::Move : EdPointTool::Delete);
}

bool CEdCurvePointEditor::Undo()
{
    CChangeReport report(*this);
    // EnsureDeviceReady fails without a curve, so m_curve is non-null past this line.
    if (!EnsureDeviceReady() || !m_curve->CanUndo())
        return false;
    // Undo, and the instrument gets what differs from the state just left.
    EdUndoCurve(*m_curve, Sender());
    emit historyChanged(m_curve->CanUndo(), true);
    Refresh();
    // The old selection may no longer exist after undo, so the middle point is selected.
    SelectMiddlePoint();
    return true;
}

bool CEdCurvePointEditor::Redo()
{
    CChangeReport report(*this);
    if (!EnsureDeviceReady() || !m_curve->CanRedo())
        return false;
    EdRedoCurve(*m_curve, Sender());
    emit historyChanged(true, m_curve->CanRedo());
    Refresh();
    // As after undo, the selection moves to the middle point.
    SelectMiddlePoint();
    return true;
}

bool CEdCurvePointEditor::Reset()
{
    CChangeReport report(*this);
    if (!EnsureDeviceReady())
        return false;
    EdResetCurve(*m_curve, Sender());
    // Afterwards the first point is selected and the Move tool is active.
    ShowResetCurve();
    return true;
}
