#pragma once

#include "EdMidiSettingControls.h"
#include "EdMidiSettingEditState.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CEdMidiSettingData;
class CEdPedalEdit;
class QKeyEvent;
class QPainter;

// The screen for the current user memory's transmit channel, pedal controller numbers and
// routing switches. The editing is CEdMidiSettingEditState's, which changes the memory's data
// object in place and sends every change at once; the window shows it, holds the pedal editor's
// field and hands it the input. It owns no data.
class CEdMidiSettingWnd : public QWidget
{
    Q_OBJECT

public:
    // Control ids; they also name the commands the controls send.
    enum : int {
        IDC_HEADER_CHANNEL = 2040,
        IDC_HEADER_PEDAL = 2041,
        IDC_HEADER_OUTPUT = 2042,
        IDC_RULE_1 = 2043,
        IDC_RULE_2 = 2044,
        IDC_CHANNEL_1 = 2045, // ... 2060 for channel 16
        IDC_OUTPUT_KEYBOARD_MIDI = 2061,
        IDC_OUTPUT_MIDIIN_MIDI = 2062,
        IDC_OUTPUT_PC_MIDI = 2063,
        IDC_OUTPUT_KEYBOARD_USB = 2064,
        IDC_OUTPUT_MIDIIN_USB = 2065,
        IDC_PICTURE_MIDI_OUT = 2066,
        IDC_PICTURE_USB_OUT = 2067,
        IDC_PICTURE_LEFT_PEDAL = 2068, // 2069 centre, 2070 right
        IDC_VALUE_LEFT_PEDAL = 2084,   // then its up and down arrows; 2087... centre, 2090... right
        IDC_PEDAL_EDITOR = 1,
    };
    static constexpr int kTextCount = 22;
    static constexpr int kChannelCount = CEdMidiSettingEditState::kChannelCount;
    static constexpr int kPedalCount = CEdMidiSettingEditState::kPedalCount;
    static constexpr int kSwitchCount = CEdMidiSettingEditState::kSwitchCount;

    explicit CEdMidiSettingWnd(QWidget* parent = nullptr);
    ~CEdMidiSettingWnd() override;

    virtual void DrawBackground(QPainter& painter);
    virtual void DrawPedalLabels(QPainter& painter);
    virtual void InvalidateButtons();
    //! Marks the button of channel 0-15 as the current one (none for other values).
    virtual void SelectChannelButton(int channel);
    //! The settings to show and edit (not owned); null shows nothing new and edits nothing.
    virtual void SetData(CEdMidiSettingData* settings);
    //! Opens the editor of the current pedal; never a second one while one is open.
    virtual void OpenPedalEditor();
    //! Stores and sends the open editor's number; false (editor left open) when the instrument
    //! is not ready or the editor is empty. True when no editor is open.
    virtual bool ClosePedalEditor();
    virtual bool IsEditingPedal() const;
    //! Keys pressed while this screen is current, as the main frame forwards them.
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    virtual void EditLeftPedal();
    virtual void EditCenterPedal();
    virtual void EditRightPedal();
    //! The 22 texts in their fixed order; a shorter list replaces only the first ones.
    virtual void SetTexts(const QStringList& texts);

    CEdMidiSettingEditState& State() { return m_state; }
    const CEdMidiSettingEditState& State() const { return m_state; }
    const QStringList& GetTexts() const { return m_texts; }
    //! The channel and the pedals as assistive technology reads them, with the screen's
    //! headings: "MIDI Transmit Channel: 3; Pedal CC#: Left Pedal 64, ..."; empty without data.
    QString GetValueText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ConnectControls();
    void ConnectState();
    void ApplyTexts();
    void UpdateDescription();
    void Layout();
    void ShowData();
    void ShowPedalValue(int pedal);
    void OpenEditorField(int pedal, const QString& text);
    void DiscardEditorField();
    CEdMidiSettingEditState::SwitchFlags LitSwitches() const;

    CEdMidiSettingEditState m_state;
    QPointer<CEdPedalEdit> m_pedalEditor;
    QStringList m_texts;
    CEdMidiSettingControls m_controls;
};
