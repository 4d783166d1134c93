#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>

class CEdImgButton;
class CEdImgPicture;
class CEdImgText;
class CEdMidiSettingData;
class CEdOutputButton;
class CEdPedalEdit;
class CEdTextStatic;
class IEdFrameServices;
class QKeyEvent;
class QPainter;

// The screen for the current user memory's transmit channel, pedal controller numbers and
// routing switches. It edits the memory's data object in place and sends every change to the
// instrument at once; it owns no data.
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
    static constexpr int kChannelCount = 16;
    static constexpr int kPedalCount = 3;
    static constexpr int kSwitchCount = 5;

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
    //! Channel 0-15; send false leaves the message to a later call (the arrow keys send on key up).
    virtual void ChangeChannel(int channel, bool send);
    //! Pedal 1 left, 2 centre, 3 right: one step, wrapping between 0 and 127.
    virtual void StepPedalCC(int pedal, bool up);
    //! Source 1 keyboard, 2 MIDI IN, 3 computer; destination 1 MIDI OUT, 2 USB MIDI OUT.
    virtual void ChangeOutput(int source, int destination, int value);
    virtual void EditLeftPedal();
    virtual void EditCenterPedal();
    virtual void EditRightPedal();
    virtual void SendTransmitChannel();
    virtual void SendPedalCC(int pedal);
    virtual void SendOutputSetting();
    //! The 22 texts in their fixed order; a shorter list replaces only the first ones.
    virtual void SetTexts(const QStringList& texts);

    CEdMidiSettingData* GetData() const { return m_data; }
    int GetCurrentPedal() const { return m_currentPedal; }
    int GetRoutingSource() const { return m_routingSource; }
    int GetRoutingDestination() const { return m_routingDestination; }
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
    void CreateControls();
    void ApplyTexts();
    void UpdateDescription();
    void Layout();
    void ShowPedalValue(int pedal);
    //! The frame after it agreed to a change, or null: no frame, or the instrument not ready.
    IEdFrameServices* ReadyFrame();
    void EditPedal(int pedal);
    void DiscardPedalEditor();
    //! Toggles switch 0-4 (list order) as a click on it does.
    void ToggleSwitch(int index);
    int CursorIndex() const;
    void MoveCursor(int step);

    CEdMidiSettingData* m_data = nullptr;
    QPointer<CEdPedalEdit> m_pedalEditor;
    // The pedal the open editor belongs to; stepping another pedal meanwhile does not move it.
    int m_editorPedal = 0;
    int m_currentPedal = 1;
    int m_routingSource = 0;
    int m_routingDestination = 0;
    QStringList m_texts;

    std::array<CEdTextStatic*, 3> m_headers{};
    std::array<CEdImgPicture*, 2> m_rules{};
    std::array<CEdImgButton*, kChannelCount> m_channelButtons{};
    std::array<CEdImgPicture*, kPedalCount> m_pedalPictures{};
    std::array<CEdImgText*, kPedalCount> m_pedalValues{};
    std::array<CEdImgButton*, kPedalCount> m_pedalUp{};
    std::array<CEdImgButton*, kPedalCount> m_pedalDown{};
    std::array<CEdImgPicture*, 2> m_destinations{};
    std::array<CEdOutputButton*, kSwitchCount> m_switches{};
};
