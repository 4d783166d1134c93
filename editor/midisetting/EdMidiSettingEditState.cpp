/*
 * Carries out the MIDI setting screen's edits on a CEdMidiSettingData through tables of getter and
 * setter pointers. Each change checks the data, asks the device and may store an open pedal
 * editor's number first. It then writes the value, signals only a real change and sends the
 * matching message. The pedal editor's state is m_editorPedal, m_editorText and a generation
 * count. The cursor is kept as a source and destination pair, not as an index.
 */
#include "EdMidiSettingEditState.h"

#include "EdDeviceAccess.h"
#include "EdMidiSettingData.h"
#include "EdMidiSettingMessages.h"

#include <algorithm>

namespace {

using Getter = int (CEdMidiSettingData::*)() const;
using Setter = void (CEdMidiSettingData::*)(int);

// Pedal number n (1-3) is entry n - 1.
struct PedalSlot
{
    EdPedal pedal;
    Getter get;
    Setter set;
};

// Entry n - 1 is pedal n, so this table's order fixes the pedal numbers used throughout.
constexpr PedalSlot kPedals[] = {
    {EdPedal::Left, &CEdMidiSettingData::GetLeftPedalCC, &CEdMidiSettingData::SetLeftPedalCC},
    {EdPedal::Center, &CEdMidiSettingData::GetCenterPedalCC, &CEdMidiSettingData::SetCenterPedalCC},
    {EdPedal::Right, &CEdMidiSettingData::GetRightPedalCC, &CEdMidiSettingData::SetRightPedalCC},
};

// The routing switches in the order the Up and Down keys walk them.
struct SwitchSlot
{
    int source;
    int destination;
    Getter get;
    Setter set;
};

// Index order is both the cursor order and the order of the header's switch indices. The window's
// SwitchFlags arrays use it too.
constexpr SwitchSlot kSwitches[] = {
    {1, 1, &CEdMidiSettingData::GetKeyboardToMidiOut, &CEdMidiSettingData::SetKeyboardToMidiOut},
    {2, 1, &CEdMidiSettingData::GetMidiInToMidiOut, &CEdMidiSettingData::SetMidiInToMidiOut},
    {3, 1, &CEdMidiSettingData::GetPcToMidiOut, &CEdMidiSettingData::SetPcToMidiOut},
    {1, 2, &CEdMidiSettingData::GetKeyboardToUsbMidiOut, &CEdMidiSettingData::SetKeyboardToUsbMidiOut},
    {2, 2, &CEdMidiSettingData::GetMidiInToUsbMidiOut, &CEdMidiSettingData::SetMidiInToUsbMidiOut},
};
// Keeps the table and kSwitchCount, which sizes SwitchFlags and bounds every index check, in step.
static_assert(std::size(kSwitches) == CEdMidiSettingEditState::kSwitchCount);

// Space looks for a lit switch row by row: keyboard, MIDI IN, computer.
constexpr int kSpaceSearchOrder[] = {0, 3, 1, 4, 2};

const PedalSlot& Pedal(int pedal)
{
    // Indexes without a check; every caller here passes a pedal already tested with IsPedal or
    // taken from the open editor.
    return kPedals[pedal - 1];
}

bool IsSwitch(int index)
{
    return index >= 0 && index < CEdMidiSettingEditState::kSwitchCount;
}

int WrapChannel(int channel)
{
    constexpr int count = CEdMidiSettingEditState::kChannelCount;
    // The added count makes negative steps wrap, so -1 becomes 15 and 16 becomes 0.
    return ((channel % count) + count) % count;
}

} // namespace

CEdMidiSettingEditState::CEdMidiSettingEditState(DeviceSource device, QObject* parent)
    : QObject(parent), m_device(std::move(device))
{}

IEdDeviceAccess* CEdMidiSettingEditState::Device() const
{
    // An empty DeviceSource counts as no device.
    return m_device ? m_device() : nullptr;
}

bool CEdMidiSettingEditState::EnsureDeviceReady()
{
    IEdDeviceAccess* device = Device();
    return device && device->EnsureDeviceReady();
}

// Linear search of the five switches; a pair that is not in the table, such as (3, 2) or (0, 0),
// gives -1.
int CEdMidiSettingEditState::SwitchIndex(int source, int destination)
{
    for (int i = 0; i < kSwitchCount; ++i)
        if (kSwitches[i].source == source && kSwitches[i].destination == destination)
            return i;
    return -1;
}

int CEdMidiSettingEditState::SwitchSource(int index)
{
    return IsSwitch(index) ? kSwitches[index].source : 0;
}

int CEdMidiSettingEditState::SwitchDestination(int index)
{
    return IsSwitch(index) ? kSwitches[index].destination : 0;
}

// Examples: "42x" gives 42, "300" gives 127, "-5" and "-" give 0, and "" or "abc" give 0.
int CEdMidiSettingEditState::PedalTextValue(const QString& text)
{
    // Digits past the limit are not accumulated, so no length of input can overflow.
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == QLatin1Char('-');
    if (negative)
        ++i;
    int value = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            break;
        // Capping at 128 keeps the sum bounded and still marks the value as too large for the
        // final clamp to 127.
        value = std::min(value * 10 + (ch - u'0'), kMaxCC + 1);
    }
    return negative ? 0 : std::min(value, kMaxCC);
}

int CEdMidiSettingEditState::GetCursorIndex() const
{
    // Both parts are 0 when there is no cursor, and (0, 0) has no switch, so the result is -1.
    return SwitchIndex(m_routingSource, m_routingDestination);
}

int CEdMidiSettingEditState::GetPedalCC(int pedal) const
{
    return m_data && IsPedal(pedal) ? (m_data->*Pedal(pedal).get)() : 0;
}

bool CEdMidiSettingEditState::IsSwitchOn(int index) const
{
    return m_data && IsSwitch(index) && (m_data->*kSwitches[index].get)() != 0;
}

void CEdMidiSettingEditState::SetData(CEdMidiSettingData* data)
{
    // A number typed for one user memory never lands in another: the instrument has moved on.
    if (data != m_data)
        DiscardPedalEditor();
    // A null pointer returns before dataChanged and leaves the cursor where it was.
    m_data = data;
    if (!data)
        return;
    emit dataChanged();
    // The cursor's light goes with it, or Space would still find that switch.
    const int cursor = GetCursorIndex();
    if (cursor >= 0)
        emit switchLitChanged(cursor, false);
    SetCursor(-1);
}

void CEdMidiSettingEditState::SetCursor(int index)
{
    const int before = GetCursorIndex();
    // An index out of range yields source and destination 0, which clears the cursor.
    m_routingSource = SwitchSource(index);
    m_routingDestination = SwitchDestination(index);
    if (GetCursorIndex() != before)
        emit cursorChanged(GetCursorIndex());
}

// ---- Channel -------------------------------------------------------------------------------

void CEdMidiSettingEditState::ChangeChannel(int channel, bool send)
{
    // The order matters. The device is asked before the open editor is stored, and the editor is
    // stored before the channel is written. A failed close does not stop the change.
    if (!m_data || channel < 0 || channel >= kChannelCount || !EnsureDeviceReady())
        return;
    ClosePedalEditor();
    // Checked again because asking the device or closing the editor can run long enough for the
    // data to be taken away.
    if (!m_data)
        return;
    const bool changed = m_data->GetChannel() != channel;
    // Written even when unchanged; only channelChanged is held back, and the message still goes
    // out when send is true.
    m_data->SetChannel(channel);
    if (changed)
        emit channelChanged(channel);
    if (send)
        SendTransmitChannel();
}

void CEdMidiSettingEditState::StepChannel(int step)
{
    // Steps through ChangeChannel with send false, so the new channel is sent only later by
    // SendChannel.
    if (m_data)
        ChangeChannel(WrapChannel(m_data->GetChannel() + step), false);
}

void CEdMidiSettingEditState::SendChannel()
{
    if (m_data)
        ChangeChannel(m_data->GetChannel(), true);
}

// ---- Pedals --------------------------------------------------------------------------------

void CEdMidiSettingEditState::SetPedalCC(int pedal, int value)
{
    const bool changed = (m_data->*Pedal(pedal).get)() != value;
    (m_data->*Pedal(pedal).set)(value);
    if (changed)
        emit pedalChanged(pedal, value);
}

void CEdMidiSettingEditState::StepPedalCC(int pedal, bool up)
{
    if (!m_data || !IsPedal(pedal) || !EnsureDeviceReady())
        return;
    ClosePedalEditor();
    if (!m_data)
        return;
    const int value = (m_data->*Pedal(pedal).get)();
    int stepped = up ? value + 1 : value - 1;
    // Wraps at both ends, so 127 up gives 0 and 0 down gives 127.
    if (stepped > kMaxCC)
        stepped = 0;
    else if (stepped < 0)
        stepped = kMaxCC;
    SetPedalCC(pedal, stepped);
    // Makes the stepped pedal the one OpenPedalEditor will open next.
    m_currentPedal = pedal;
    SendPedalCC(pedal);
}

void CEdMidiSettingEditState::EditPedal(int pedal)
{
    // An editor that cannot close (empty, instrument not ready) stays the only one.
    if (!ClosePedalEditor()) {
        if (IsEditingPedal())
            emit pedalEditorKept();
        return;
    }
    m_currentPedal = pedal;
    OpenPedalEditor();
}

void CEdMidiSettingEditState::EditNextPedal()
{
    // Next wraps 1 to 2, 2 to 3 and 3 to 1.
    if (IsEditingPedal())
        EditPedal(m_editorPedal % kPedalCount + 1);
}

void CEdMidiSettingEditState::EditPreviousPedal()
{
    // Previous wraps 1 to 3, 2 to 1 and 3 to 2.
    if (IsEditingPedal())
        EditPedal((m_editorPedal + 1) % kPedalCount + 1);
}

void CEdMidiSettingEditState::OpenPedalEditor()
{
    if (IsEditingPedal()) {
        // One editor at a time: the open one keeps its pedal and its text.
        emit pedalEditorKept();
        return;
    }
    if (!m_data || !IsPedal(m_currentPedal) || !EnsureDeviceReady())
        return;
    // Asking may have run a dialog, during which an editor could have opened or the data gone.
    if (IsEditingPedal() || !m_data)
        return;
    m_editorPedal = m_currentPedal;
    // The editor starts with the stored value as text. The generation increment lets a close in
    // progress notice that this editor replaced its own.
    m_editorText = QString::number((m_data->*Pedal(m_editorPedal).get)());
    ++m_editorGeneration;
    emit pedalEditorOpened(m_editorPedal, m_editorText);
}

bool CEdMidiSettingEditState::ClosePedalEditor()
{
    if (!IsEditingPedal())
        return true;
    const int generation = m_editorGeneration;
    const bool ready = EnsureDeviceReady();
    // If the count moved while the device was asked, the editor this call meant to close is gone.
    // Only whether one is still open is reported.
    if (m_editorGeneration != generation)
        return !IsEditingPedal(); // closed (or replaced) while the instrument was asked
    // Not ready, no data or an empty text keeps the editor open and its text intact.
    if (!ready || !m_data || m_editorText.isEmpty())
        return false;
    // Kept in a local because DiscardPedalEditor resets m_editorPedal to 0.
    const int pedal = m_editorPedal;
    SetPedalCC(pedal, PedalTextValue(m_editorText));
    DiscardPedalEditor();
    m_currentPedal = pedal;
    SendPedalCC(pedal);
    return true;
}

void CEdMidiSettingEditState::SetPedalEditorText(const QString& text)
{
    if (IsEditingPedal())
        m_editorText = text;
}

void CEdMidiSettingEditState::DiscardPedalEditor()
{
    if (!IsEditingPedal())
        return;
    m_editorPedal = 0;
    m_editorText.clear();
    // Also counts as a generation, so a ClosePedalEditor waiting on the device sees its editor was
    // discarded.
    ++m_editorGeneration;
    emit pedalEditorClosed();
}

// ---- Routing switches ----------------------------------------------------------------------

void CEdMidiSettingEditState::ChangeOutput(int source, int destination, int value)
{
    const int index = SwitchIndex(source, destination);
    if (!m_data || index < 0 || !EnsureDeviceReady())
        return;
    ClosePedalEditor();
    if (!m_data)
        return;
    // The value is stored as given, but the change is judged as on versus off, so 1 to 2 emits no
    // switchChanged.
    const bool wasOn = (m_data->*kSwitches[index].get)() != 0;
    (m_data->*kSwitches[index].set)(value);
    if (wasOn != (value != 0))
        emit switchChanged(index, value != 0);
    // A toggled switch shows its new state, not the light it had under the pointer or cursor.
    emit switchLitChanged(index, false);
    // Sends the whole output setting rather than only this switch.
    SendOutputSetting();
}

void CEdMidiSettingEditState::ToggleSwitch(int index)
{
    if (!m_data || !IsSwitch(index))
        return;
    const SwitchSlot& slot = kSwitches[index];
    // Turns the switch over as 0 or 1 from its current state.
    ChangeOutput(slot.source, slot.destination, (m_data->*slot.get)() != 0 ? 0 : 1);
    // The cursor moves even when ChangeOutput refused the change.
    SetCursor(index);
}

void CEdMidiSettingEditState::MoveCursor(int step)
{
    const int from = GetCursorIndex();
    int to = 0;
    if (from < 0)
        to = step > 0 ? 0 : kSwitchCount - 1;
    else
        to = (from + step % kSwitchCount + kSwitchCount) % kSwitchCount;
    if (from >= 0)
        emit switchLitChanged(from, false);
    emit switchLitChanged(to, true);
    SetCursor(to);
}

void CEdMidiSettingEditState::ToggleLitOrCursor(const SwitchFlags& lit)
{
    // The search order follows the rows of the screen: keyboard (indices 0 and 3), then MIDI IN (1
    // and 4), then computer (2).
    for (int index : kSpaceSearchOrder) {
        if (lit[static_cast<std::size_t>(index)]) {
            ToggleSwitch(index);
            return;
        }
    }
    // With no lit switch and no cursor, the index is -1 and ToggleSwitch does nothing.
    ToggleSwitch(GetCursorIndex());
}

void CEdMidiSettingEditState::PointerOverBackground(const SwitchFlags& lit)
{
    int first = -1;
    for (int i = 0; i < kSwitchCount; ++i) {
        if (!lit[static_cast<std::size_t>(i)])
            continue;
        emit switchLitChanged(i, false);
        if (first < 0)
            first = i;
    }
    // The first lit switch becomes the cursor; if none was lit, the cursor is cleared.
    SetCursor(first);
}

// ---- Sending -------------------------------------------------------------------------------

void CEdMidiSettingEditState::SendTransmitChannel()
{
    // Without a device or data nothing is sent, and nothing reports it.
    if (IEdDeviceAccess* device = Device(); device && m_data)
        device->Send(EdMakeTransmitChannelMessage(*m_data));
}

void CEdMidiSettingEditState::SendPedalCC(int pedal)
{
    if (IEdDeviceAccess* device = Device(); device && m_data && IsPedal(pedal))
        device->Send(EdMakePedalCCMessage(*m_data, Pedal(pedal).pedal));
}

void CEdMidiSettingEditState::SendOutputSetting()
{
    if (IEdDeviceAccess* device = Device(); device && m_data)
        device->Send(EdMakeOutputSettingMessage(*m_data));
}
