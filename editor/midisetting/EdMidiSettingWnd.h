#pragma once

#include <QStringList>
#include <QWidget>

class CEdMidiSettingData;
class QKeyEvent;

// The MIDI setting screen. For now it keeps what the frame hands it and shows the screen's
// background; channels, pedals and routing come with the screen itself.
class CEdMidiSettingWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CEdMidiSettingWnd(QWidget* parent = nullptr);

    virtual void SetTexts(const QStringList& texts);
    virtual void SetData(CEdMidiSettingData* settings);
    virtual void InvalidateButtons();
    virtual bool IsEditingPedal() const;
    // Commits and closes an open pedal value edit; false when none was open.
    virtual bool ClosePedalEditor();
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);

    const QStringList& GetTexts() const { return m_texts; }
    CEdMidiSettingData* GetData() const { return m_data; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_texts;
    CEdMidiSettingData* m_data = nullptr;
};
