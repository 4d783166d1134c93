#pragma once

#include <QStringList>
#include <QWidget>

#include <array>

class CEdImgButton;
class CEdImgPower;
class QMenu;

// The strip at the bottom: the information button, the five preset buttons that choose the
// instrument's user memory, and the memory indicator that opens the auto power-off menu.
class CEdFooterWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kInformationButton = 2003;
    static constexpr int kFirstPresetButton = 2004;
    static constexpr int kMemoryIndicator = 2009;
    static constexpr int kPresetCount = 5;
    static constexpr int kAutoPowerOffChoices = 4;

    explicit CEdFooterWnd(QWidget* parent = nullptr);

    virtual void DrawBackground(QPainter& painter, const QRect& area);
    virtual void DrawExtra(QPainter& painter);
    virtual void HighlightMemory(int memory);
    // fromDevice: the instrument chose the memory; it is echoed to it all the same.
    virtual void SelectMemory(int memory, bool fromDevice);
    virtual void SendMemorySelect();
    virtual void SetAutoPowerOff(int index);
    virtual void SendAutoPowerOff();
    // "minutes", "Link to information", "Preset button", "Auto power-off"; a null text keeps
    // the default.
    virtual void SetTexts(const QStringList& texts);

    static QStringList DefaultTexts();
    const QStringList& GetTexts() const { return m_texts; }
    //! Which touch curve the instrument plays, while the curve library can compare two; empty
    //! hides it.
    void SetSoundingText(const QString& text);
    QString GetSoundingText() const { return m_sounding; }
    CEdImgButton* InformationButton() const { return m_information; }
    CEdImgButton* PresetButton(int memory) const;
    // The preset buttons' context menu: save, load and copy this memory, back up and restore all.
    QMenu* CreateMemoryMenu(int memory);
    CEdImgPower* MemoryIndicator() const { return m_indicator; }

    // The auto power-off menu as it would open now, owned by the caller: its actions run the
    // frame's commands and the current choice is checked.
    QMenu* MakeAutoPowerOffMenu(QWidget* owner) const;
    // Opens the menu with its top left corner at a point of this window and runs it.
    void ShowAutoPowerOffMenu(const QPoint& at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void ShowMemoryMenu(int memory, const QPoint& at);

private:
    void ApplyTooltips();
    QRect AutoPowerOffArea() const;

    CEdImgButton* m_information;
    std::array<CEdImgButton*, kPresetCount> m_presets{};
    CEdImgPower* m_indicator;
    QStringList m_texts;
    QString m_sounding;
};
