/*
 * Holds the offset screen's editing state: a pointer to the memory's offset data, a display copy,
 * the selection with a working value per key, the keys held on the instrument, and a group of held
 * keys that a drag moves together. Mouse presses, arrow steps, undo, redo, reset and SetOffsets
 * change the data directly, each edit taking one PushHistory snapshot first. The instrument hears
 * of changes only when the send timer fires and SendChangedKeys compares the data with m_lastSent.
 * Notes played on the instrument select chords, and a release timer brings a chord's selection
 * back once it has been let go. Press must come before Move and Release change anything, because
 * only Press sets m_dragging.
 */
#include "EdOffsetEditState.h"

#include "EdDeviceAccess.h"
#include "EdKeyOffset.h"
#include "EdMulDiv.h"
#include "EdOffsetData.h"

#include <QTimerEvent>

#include <algorithm>

namespace {

// Keeps a computed value within the data's offset range; used wherever an offset is derived rather
// than taken from a validated hit.
int ClampOffset(int value)
{
    return std::clamp(value, CEdOffsetData::kMinOffset, CEdOffsetData::kMaxOffset);
}

std::size_t Index(int key)
{
    return static_cast<std::size_t>(key);
}

// Shift or Control keep the selection as it was built; without them a dragged key becomes the only
// selected key.
bool KeepsSelection(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

} // namespace

// The per-key arrays are indexed with the data's key numbers, so both sizes must match the data's
// key count.
static_assert(CEdOffsetEditState::kKeyCount == CEdOffsetData::kKeyCount);
static_assert(std::tuple_size_v<EdKeyValues> == CEdOffsetData::kKeyCount);

CEdOffsetEditState::CEdOffsetEditState(DeviceSource device, QObject* parent)
    : QObject(parent), m_device(std::move(device)), m_lastSent(std::make_unique<CEdOffsetData>())
{
    ResetSelection();
}

CEdOffsetEditState::~CEdOffsetEditState() = default;

// A key outside 0 to 87 reads as 0 instead of indexing past the array.
int CEdOffsetEditState::At(const EdKeyValues& values, int key)
{
    return key >= 0 && key < kKeyCount ? values[Index(key)] : 0;
}

// Press, Move and Release treat a hit whose key or value is out of range exactly like no hit at
// all.
bool CEdOffsetEditState::IsValid(const std::optional<EdKeyHit>& hit)
{
    return hit && hit->key >= 0 && hit->key < kKeyCount && hit->value >= CEdOffsetData::kMinOffset &&
           hit->value <= CEdOffsetData::kMaxOffset;
}

IEdDeviceAccess* CEdOffsetEditState::Device() const
{
    return m_device ? m_device() : nullptr;
}

bool CEdOffsetEditState::EnsureDeviceReady()
{
    // Without data or a way to the instrument there is nothing an edit could change. Asking may
    // run a synchronisation that hands over other data, or none.
    if (!m_data)
        return false;
    IEdDeviceAccess* device = Device();
    return device && device->EnsureDeviceReady() && m_data;
}

// Without data every key reads 0, so refreshes then fill the display and working values with
// zeros.
int CEdOffsetEditState::OffsetOf(int key) const
{
    return m_data ? m_data->GetOffset(static_cast<unsigned>(key)) : 0;
}

// Emits only on a real change, so repeated edits do not notify listeners again.
void CEdOffsetEditState::SetUndoOffered(bool offered)
{
    if (m_undoOffered == offered)
        return;
    m_undoOffered = offered;
    emit undoOfferedChanged(offered);
}

void CEdOffsetEditState::SetRedoOffered(bool offered)
{
    if (m_redoOffered == offered)
        return;
    m_redoOffered = offered;
    emit redoOfferedChanged(offered);
}

// ---- Data and selection --------------------------------------------------------------------

void CEdOffsetEditState::SetData(CEdOffsetData* data)
{
    // m_lastSent takes the new data's offsets, so the next SendChangedKeys sends only later edits;
    // with null data it holds zeros.
    m_data = data;
    for (int key = 0; key < kKeyCount; ++key)
        m_lastSent->SetOffset(static_cast<unsigned>(key), OffsetOf(key));
    RefreshDisplay();
    RefreshWorkingValues();
}

void CEdOffsetEditState::RefreshDisplay()
{
    for (int key = 0; key < kKeyCount; ++key)
        m_display[Index(key)] = OffsetOf(key);
}

// Only selected keys follow the data; unselected keys keep a working value of 0.
void CEdOffsetEditState::RefreshWorkingValues()
{
    for (int key = 0; key < kKeyCount; ++key) {
        if (m_selected[Index(key)])
            m_workingValue[Index(key)] = OffsetOf(key);
    }
}

// Ends any drag, forgets held keys and the group, and selects kDefaultKey alone as both anchor and
// cursor.
void CEdOffsetEditState::ResetSelection()
{
    m_dragging = false;
    m_selected.fill(0);
    m_workingValue.fill(0);
    m_held.fill(0);
    m_group.fill(0);
    m_groupStart.fill(0);
    m_anchorKey = m_cursorKey = kDefaultKey;
    m_selected[Index(kDefaultKey)] = 1;
    m_groupReference = 0;
    m_hoverKey = m_hoverValue = -1;
    m_arrowEditActive = false;
}

int CEdOffsetEditState::GetSelectedCount() const
{
    return static_cast<int>(std::count_if(m_selected.begin(), m_selected.end(), [](int s) { return s != 0; }));
}

// Returns -1 when no key or several keys are selected, otherwise the index of the one selected
// key.
int CEdOffsetEditState::GetSingleSelectedKey() const
{
    if (GetSelectedCount() != 1)
        return -1;
    const auto it = std::find_if(m_selected.begin(), m_selected.end(), [](int s) { return s != 0; });
    return static_cast<int>(it - m_selected.begin());
}

// The anchor and cursor stay where they are; only the flags and working values are cleared.
void CEdOffsetEditState::ClearSelection()
{
    m_selected.fill(0);
    m_workingValue.fill(0);
}

void CEdOffsetEditState::SelectAlone(int key, int workingValue)
{
    ClearSelection();
    m_anchorKey = m_cursorKey = key;
    m_selected[Index(key)] = 1;
    m_workingValue[Index(key)] = workingValue;
}

// ---- Mouse ---------------------------------------------------------------------------------

bool CEdOffsetEditState::HasGroup() const
{
    return std::any_of(m_group.begin(), m_group.end(), [](int g) { return g != 0; });
}

// The offset change is the pointer's value less the value at the click: starts of 10 and 20, a
// click at 5 and the pointer at 8 give 13 and 23, clamped. Needs m_data.
void CEdOffsetEditState::MoveGroup(int value)
{
    // Every held key moves by the same amount from where it was at the click.
    for (int key = 0; key < kKeyCount; ++key) {
        if (!m_group[Index(key)])
            continue;
        m_data->SetOffset(static_cast<unsigned>(key), ClampOffset(m_groupStart[Index(key)] + value - m_groupReference));
        m_selected[Index(key)] = 1;
        m_workingValue[Index(key)] = value;
    }
}

// Interpolates with MulDiv: from key 10 at 0 to key 14 at 8, keys 10 to 14 get 0, 2, 4, 6 and 8.
// hi - lo is the divisor, so callers pass two different keys.
void CEdOffsetEditState::SetLine(int fromKey, int fromValue, int toKey, int toValue)
{
    // A fast drag jumps over columns: the keys between lie on the straight line.
    const int lo = std::min(fromKey, toKey);
    const int hi = std::max(fromKey, toKey);
    const int vlo = fromKey < toKey ? fromValue : toValue;
    const int vhi = fromKey < toKey ? toValue : fromValue;
    for (int n = 0; n <= hi - lo; ++n)
        m_data->SetOffset(static_cast<unsigned>(lo + n), vlo + MulDiv(n, vhi - vlo, hi - lo));
}

// False only when the instrument is not ready; a hit off the plot is accepted but changes nothing.
// Exactly one history snapshot is taken per drag, before any data changes.
bool CEdOffsetEditState::Press(std::optional<EdKeyHit> hit, Qt::KeyboardModifiers modifiers)
{
    if (!EnsureDeviceReady())
        return false;
    if (!IsValid(hit))
        return true;
    const int key = hit->key;
    const int value = hit->value;
    m_dragging = true;
    m_data->PushHistory();
    RefreshDisplay();
    bool anyHeld = false;
    // Keys held on the instrument become the group, remembered at their current offsets, and the
    // selection is left alone.
    for (int i = 0; i < kKeyCount; ++i) {
        if (!m_held[Index(i)])
            continue;
        anyHeld = true;
        m_group[Index(i)] = 1;
        m_groupStart[Index(i)] = OffsetOf(i);
        m_groupReference = value;
    }
    if (!anyHeld) {
        // The bar under the pointer shows the clicked value at once, although the data changes
        // only on Move or Release.
        m_display[Index(key)] = value;
        if (modifiers & Qt::ShiftModifier) {
            m_cursorKey = key;
            for (int i = std::min(m_anchorKey, key); i <= std::max(m_anchorKey, key); ++i) {
                m_selected[Index(i)] = 1;
                // Within a Shift range the clicked key takes the clicked value and the others keep
                // their current offsets.
                m_workingValue[Index(i)] = i == key ? value : OffsetOf(i);
            }
        } else {
            if (!(modifiers & Qt::ControlModifier))
                ClearSelection();
            m_anchorKey = m_cursorKey = key;
            m_selected[Index(key)] = 1;
            m_workingValue[Index(key)] = value;
        }
    }
    emit changed();
    return true;
}

void CEdOffsetEditState::Move(std::optional<EdKeyHit> hit, Qt::KeyboardModifiers modifiers)
{
    // Forgetting the hover key means the next move does not draw a line from a point the pointer
    // left the plot at.
    if (!IsValid(hit)) {
        m_hoverKey = -1;
        m_hoverValue = 0;
        emit changed();
        return;
    }
    const int key = hit->key;
    const int value = hit->value;
    if (m_dragging && m_data) {
        if (HasGroup()) {
            MoveGroup(value);
        } else {
            // On the first move or within the same column only this key is set; otherwise the
            // columns skipped since the last move are filled in too.
            if (m_hoverKey == -1 || m_hoverKey == key)
                m_data->SetOffset(static_cast<unsigned>(key), value);
            else
                SetLine(m_hoverKey, m_hoverValue, key, value);
            if (!KeepsSelection(modifiers))
                SelectAlone(key, value);
        }
        // Shown after the change, so the bar under the pointer follows it on this very move.
        RefreshDisplay();
    }
    m_hoverKey = key;
    m_hoverValue = value;
    emit changed();
}

void CEdOffsetEditState::Release(std::optional<EdKeyHit> hit, Qt::KeyboardModifiers modifiers)
{
    // Does nothing without a drag begun by Press, so a release after a failed Press changes no
    // data.
    if (!m_dragging || !m_data)
        return;
    const bool valid = IsValid(hit);
    const bool group = HasGroup();
    if (valid && group) {
        MoveGroup(hit->value);
    } else if (valid) {
        m_data->SetOffset(static_cast<unsigned>(hit->key), hit->value);
        if (!KeepsSelection(modifiers))
            SelectAlone(hit->key, hit->value);
    }
    // A group ends with the drag, wherever the button goes up.
    if (group) {
        m_group.fill(0);
        m_groupStart.fill(0);
        // MoveGroup set working values to the pointer's value; now the selected keys take their
        // real offsets again.
        RefreshWorkingValues();
        m_groupReference = 0;
    }
    // Every drag ends by scheduling a send, offering undo and dropping redo, even if the pointer
    // left the plot.
    StartSendTimer();
    RefreshDisplay();
    SetUndoOffered(true);
    SetRedoOffered(false);
    m_dragging = false;
    emit changed();
}

// ---- Keyboard ------------------------------------------------------------------------------

void CEdOffsetEditState::SelectAll()
{
    for (int i = 0; i < kKeyCount; ++i) {
        m_selected[Index(i)] = 1;
        m_workingValue[Index(i)] = OffsetOf(i);
    }
    emit changed();
}

// Left and Right move by one key, or 12 with Control, clamped to 0 to 87: anchor 85 with Control
// and Right selects key 87. Up and Down change each selected working value by 1, or 10 with
// Control, and write it to the data.
void CEdOffsetEditState::StepArrow(Arrow arrow, Qt::KeyboardModifiers modifiers)
{
    if (!EnsureDeviceReady())
        return;
    // One undo step for a whole press, auto-repeats included.
    if (!m_arrowEditActive) {
        m_data->PushHistory();
        m_arrowEditActive = true;
    }
    SetUndoOffered(true);
    SetRedoOffered(false);

    const bool control = modifiers & Qt::ControlModifier;
    if (arrow == Arrow::Left || arrow == Arrow::Right) {
        const int step = (control ? 12 : 1) * (arrow == Arrow::Left ? -1 : 1);
        ClearSelection();
        if (modifiers & Qt::ShiftModifier) {
            m_cursorKey = std::clamp(m_cursorKey + step, 0, kKeyCount - 1);
            // Shift extends from the fixed anchor to the moving cursor; without Shift the anchor
            // itself moves.
            for (int i = std::min(m_anchorKey, m_cursorKey); i <= std::max(m_anchorKey, m_cursorKey); ++i) {
                m_selected[Index(i)] = 1;
                m_workingValue[Index(i)] = OffsetOf(i);
            }
        } else {
            const int key = std::clamp(m_anchorKey + step, 0, kKeyCount - 1);
            SelectAlone(key, OffsetOf(key));
        }
    } else {
        const int step = (control ? 10 : 1) * (arrow == Arrow::Down ? -1 : 1);
        for (int i = 0; i < kKeyCount; ++i) {
            if (!m_selected[Index(i)])
                continue;
            m_workingValue[Index(i)] = ClampOffset(m_workingValue[Index(i)] + step);
            m_data->SetOffset(static_cast<unsigned>(i), m_workingValue[Index(i)]);
        }
    }
    RefreshDisplay();
    // keysChanged carries the selection flags, and only for value steps.
    if (arrow == Arrow::Up || arrow == Arrow::Down)
        emit keysChanged(m_selected);
    emit changed();
}

// Sending waits for the key to come up, and the next press opens a new undo step.
void CEdOffsetEditState::EndArrowStep()
{
    StartSendTimer();
    m_arrowEditActive = false;
}

// ---- Undo, Redo, Reset ---------------------------------------------------------------------

void CEdOffsetEditState::Undo()
{
    if (!EnsureDeviceReady())
        return;
    // The display is refreshed and a send scheduled even when there was nothing to undo.
    if (m_data->CanUndo()) {
        m_data->Undo();
        RefreshWorkingValues();
        if (!m_data->CanUndo())
            SetUndoOffered(false);
        SetRedoOffered(true);
    }
    RefreshDisplay();
    StartSendTimer();
    emit changed();
}

void CEdOffsetEditState::Redo()
{
    if (!EnsureDeviceReady())
        return;
    if (m_data->CanRedo()) {
        m_data->Redo();
        RefreshWorkingValues();
        SetUndoOffered(true);
        if (!m_data->CanRedo())
            SetRedoOffered(false);
    }
    RefreshDisplay();
    StartSendTimer();
    emit changed();
}

void CEdOffsetEditState::Reset()
{
    if (!EnsureDeviceReady())
        return;
    // A snapshot only when Undo would not already bring back the present state.
    CEdOffsetData scratch;
    m_data->PeekUndo(&scratch);
    if (!m_data->IsEqual(&scratch))
        m_data->PushHistory();
    SetUndoOffered(true);
    SetRedoOffered(false);
    m_data->Reset();
    RefreshDisplay();
    StartSendTimer();
    // The selection goes back to the default key after the data is reset.
    ResetSelection();
    emit changed();
}

// Compares clamped values, so a call that changes nothing after clamping adds no undo step and
// returns false; otherwise all 88 keys change under one snapshot.
bool CEdOffsetEditState::SetOffsets(const EdKeyValues& offsets)
{
    if (!m_data)
        return false;
    bool differs = false;
    for (int key = 0; key < kKeyCount; ++key)
        differs = differs || OffsetOf(key) != ClampOffset(offsets[Index(key)]);
    if (!differs)
        return false;
    m_data->PushHistory();
    for (int key = 0; key < kKeyCount; ++key)
        m_data->SetOffset(static_cast<unsigned>(key), ClampOffset(offsets[Index(key)]));
    SetUndoOffered(true);
    SetRedoOffered(false);
    RefreshDisplay();
    RefreshWorkingValues();
    StartSendTimer();
    emit changed();
    return true;
}

// ---- Sending -------------------------------------------------------------------------------

void CEdOffsetEditState::StartSendTimer()
{
    // Starting again while the timer runs pushes the send back, so a quick run of edits is sent
    // once, kSendDelayMs after the last one.
    m_sendTimer.start(kSendDelayMs, this);
}

void CEdOffsetEditState::SendChangedKeys()
{
    if (!m_data)
        return;
    // Only keys that differ from what was last recorded as sent are sent.
    for (int key = 0; key < kKeyCount; ++key) {
        if (OffsetOf(key) != m_lastSent->GetOffset(static_cast<unsigned>(key)))
            SendKeyOffset(key);
    }
    // Also after a failed send: a key is sent again only when it changes again.
    for (int key = 0; key < kKeyCount; ++key)
        m_lastSent->SetOffset(static_cast<unsigned>(key), OffsetOf(key));
}

void CEdOffsetEditState::SendKeyOffset(int key)
{
    // Without a device nothing is sent, yet SendChangedKeys still records the key as sent.
    if (IEdDeviceAccess* device = Device())
        device->Send(EdMakeKeyOffsetMessage(key, OffsetOf(key)));
}

// ---- Keys played on the instrument ---------------------------------------------------------

void CEdOffsetEditState::OnDeviceNote(std::uint32_t packed)
{
    // The status's low four bits are dropped, so a note on any channel counts; the note is in the
    // second byte and the velocity in the third.
    const unsigned status = packed & 0xF0u;
    const int note = static_cast<int>((packed >> 8) & 0xFFu);
    const unsigned velocity = (packed >> 16) & 0xFFu;
    if (status != 0x80u && status != 0x90u)
        return;
    const int key = note - CEdOffsetData::kFirstNote;
    if (key < 0 || key >= kKeyCount)
        return;
    // A note-off, or a note-on at velocity 0, counts as a release.
    const bool pressed = status == 0x90u && velocity != 0;
    EdKeyValues changedKeys{};
    m_held[Index(key)] = pressed ? 1 : 0;
    changedKeys[Index(key)] = 1;
    if (pressed) {
        // Playing a chord selects the chord: what is selected but no longer held goes.
        for (int i = 0; i < kKeyCount; ++i) {
            if (m_selected[Index(i)] && !m_held[Index(i)]) {
                m_selected[Index(i)] = 0;
                m_workingValue[Index(i)] = 0;
                changedKeys[Index(i)] = 1;
            }
        }
        m_selected[Index(key)] = 1;
        m_workingValue[Index(key)] = OffsetOf(key);
        m_anchorKey = m_cursorKey = key;
    } else {
        // A release deselects only its own key; the timer may bring the whole chord back later.
        StartReleaseTimer();
        m_selected[Index(key)] = 0;
        m_workingValue[Index(key)] = 0;
    }
    emit keysChanged(changedKeys);
}

void CEdOffsetEditState::StartReleaseTimer()
{
    // The snapshot is taken only at the first release of a burst, so it holds the full chord
    // before any key was let go; later releases only restart the count.
    if (!m_releaseTimer.isActive()) {
        m_savedSelected = m_selected;
        m_savedWorkingValue = m_workingValue;
    }
    m_releaseCounter = 0;
    m_releaseTimer.start(kReleasePeriodMs, this);
}

void CEdOffsetEditState::OnReleaseTick()
{
    // The fifth tick after the last release: by then a chord has been let go completely.
    if (m_releaseCounter > 6) {
        // Only when nothing is selected any more does the chord's selection come back; a key
        // pressed in the meantime keeps its own selection.
        if (GetSelectedCount() == 0) {
            m_selected = m_savedSelected;
            m_workingValue = m_savedWorkingValue;
        }
        m_releaseTimer.stop();
        emit keysChanged(m_savedSelected);
    }
    m_releaseCounter += 2;
}

// ---- Timers --------------------------------------------------------------------------------

void CEdOffsetEditState::OnTimer(int timerId)
{
    // Stopping the send timer makes each send happen once per start.
    if (timerId == kSendTimerId) {
        m_sendTimer.stop();
        SendChangedKeys();
    } else if (timerId == kReleaseTimerId) {
        OnReleaseTick();
    }
}

bool CEdOffsetEditState::IsTimerRunning(int timerId) const
{
    if (timerId == kSendTimerId)
        return m_sendTimer.isActive();
    if (timerId == kReleaseTimerId)
        return m_releaseTimer.isActive();
    return false;
}

// Maps Qt's timer ids to the class's own timer ids; any other timer goes to QObject.
void CEdOffsetEditState::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_sendTimer.timerId())
        OnTimer(kSendTimerId);
    else if (event->timerId() == m_releaseTimer.timerId())
        OnTimer(kReleaseTimerId);
    else
        QObject::timerEvent(event);
}
