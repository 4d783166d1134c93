#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class CEdMidiSettingData;
class IEdDeviceAccess;

// The MIDI setting screen's editing without a window: the transmit channel, the pedals' controller
// numbers (stepped, or typed into the pedal editor), the routing switches and the keyboard cursor
// over them, and the message each change sends at once. The window hands it input as plain calls
// and shows what its signals report.
//
// Every change first asks the instrument (EnsureDeviceReady) and happens only on true; it then
// stores the number typed into an open pedal editor before its own.
//
// Pedals are numbered 1 left, 2 centre, 3 right. The routing switches are indexed 0-4 in the order
// the Up and Down keys walk them: (source, destination) (1,1), (2,1), (3,1), (1,2), (2,2), with
// source 1 keyboard, 2 MIDI IN, 3 computer and destination 1 MIDI OUT, 2 USB MIDI OUT.
class CEdMidiSettingEditState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kChannelCount = 16;
    static constexpr int kPedalCount = 3;
    static constexpr int kSwitchCount = 5;
    static constexpr int kMaxCC = 127;
    //! Per switch index: whether it shows its highlight now (the pointer's or the cursor's).
    using SwitchFlags = std::array<bool, kSwitchCount>;

    //! Where changes are asked for and sent: looked up at each use; null refuses every change.
    using DeviceSource = std::function<IEdDeviceAccess*()>;

    explicit CEdMidiSettingEditState(DeviceSource device, QObject* parent = nullptr);

    //! The settings to edit (not owned). Another object drops an open editor unstored; null
    //! changes nothing else and refuses every change.
    void SetData(CEdMidiSettingData* data);
    CEdMidiSettingData* GetData() const { return m_data; }

    //! Channel 0-15; send false leaves the message to SendChannel (the arrow keys send on key up).
    void ChangeChannel(int channel, bool send);
    //! Left and Right pressed: the channel before or after, wrapping, not yet sent.
    void StepChannel(int step);
    //! Left and Right released: the channel as it stands now is sent.
    void SendChannel();
    //! One step, wrapping between 0 and 127, sent at once.
    void StepPedalCC(int pedal, bool up);
    //! Stores value (0 off, else on) into the switch of (source, destination) and sends them all.
    void ChangeOutput(int source, int destination, int value);
    //! A click on switch index: turns it over and puts the cursor there.
    void ToggleSwitch(int index);
    //! Up (-1) and Down (+1): the cursor to the previous or next switch, wrapping; from no cursor
    //! Up goes to the last and Down to the first.
    void MoveCursor(int step);
    //! Space released: toggles the first lit switch row by row (keyboard, MIDI IN, computer), or
    //! else the one under the cursor.
    void ToggleLitOrCursor(const SwitchFlags& lit);
    //! The pointer over the screen's background: the lit switches go dark and the cursor stays
    //! on the first of them, or goes.
    void PointerOverBackground(const SwitchFlags& lit);

    //! Closes an open editor, then opens the editor of pedal; an editor that cannot close stays
    //! the only one.
    void EditPedal(int pedal);
    //! Opens the editor of the current pedal; never a second one.
    void OpenPedalEditor();
    //! Stores and sends the open editor's number; false (the editor stays) when the instrument
    //! is not ready or the editor is empty. True when none is open.
    bool ClosePedalEditor();
    //! The open editor's text as the user edits it.
    void SetPedalEditorText(const QString& text);
    //! Tab and Shift+Tab in the editor: the next or previous pedal's editor.
    void EditNextPedal();
    void EditPreviousPedal();

    bool IsEditingPedal() const { return m_editorPedal != 0; }
    //! The pedal the open editor belongs to, 0 when none is open.
    int GetEditorPedal() const { return m_editorPedal; }
    const QString& GetPedalEditorText() const { return m_editorText; }
    //! The pedal last edited or stepped (Enter opens its editor).
    int GetCurrentPedal() const { return m_currentPedal; }
    int GetRoutingSource() const { return m_routingSource; }
    int GetRoutingDestination() const { return m_routingDestination; }
    //! The switch index under the cursor, or -1.
    int GetCursorIndex() const;
    //! 0 without data or for another pedal number.
    int GetPedalCC(int pedal) const;
    bool IsSwitchOn(int index) const;

    static bool IsPedal(int pedal) { return pedal >= 1 && pedal <= kPedalCount; }
    //! The index of (source, destination), or -1 for a pair without a switch.
    static int SwitchIndex(int source, int destination);
    static int SwitchSource(int index);
    static int SwitchDestination(int index);
    //! What the pedal editor's text stores: an optional minus sign, then the digits up to the
    //! first other character (0 without any), limited to 0-127.
    static int PedalTextValue(const QString& text);

signals:
    //! Another object (not null) was handed over: everything shown may differ.
    void dataChanged();
    //! A setting took another value (a change to the value it had reports nothing).
    void channelChanged(int channel);
    void pedalChanged(int pedal, int value);
    void switchChanged(int index, bool on);
    //! The state lights or darkens a switch (the cursor's light; a toggled switch goes dark).
    void switchLitChanged(int index, bool lit);
    //! The cursor moved to another switch index, or to none (-1).
    void cursorChanged(int index);
    void pedalEditorOpened(int pedal, const QString& text);
    void pedalEditorClosed();
    //! An attempt to open or move on left the open editor as it is.
    void pedalEditorKept();

private:
    IEdDeviceAccess* Device() const;
    //! Asks the instrument; no way to it counts as not ready, as a change it never hears of
    //! would leave the memory out of step with it.
    bool EnsureDeviceReady();
    void SetPedalCC(int pedal, int value);
    void SetCursor(int index);
    void DiscardPedalEditor();
    void SendTransmitChannel();
    void SendPedalCC(int pedal);
    void SendOutputSetting();

    DeviceSource m_device;
    CEdMidiSettingData* m_data = nullptr;
    int m_currentPedal = 1;
    // The pedal the open editor belongs to; stepping another pedal meanwhile does not move it.
    int m_editorPedal = 0;
    QString m_editorText;
    // Counts editors opened and closed, so a close can tell its editor went while it asked.
    int m_editorGeneration = 0;
    int m_routingSource = 0;
    int m_routingDestination = 0;
};
