#pragma once

#include <QStringList>
#include <QWidget>

class CEdImgButton;

// The strip on the left of the editor screens: one button per screen and the Previous button
// that pages back through the curve tiles.
class CEdMenuWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTouchCurveButton = 2000;
    static constexpr int kOffsetButton = 2001;
    static constexpr int kSettingButton = 2002;
    static constexpr int kPreviousButton = 2014;

    explicit CEdMenuWnd(QWidget* parent = nullptr);

    virtual void DrawBackground(QPainter& painter, const QRect& area);
    // Marks the button of screen 0-2 as chosen; any other screen clears all three.
    virtual void HighlightScreen(int screen);
    // The next (previous) of the three editor screens, as its button would; not on the curve
    // editor screen.
    virtual void NextScreen();
    virtual void PreviousScreen();
    // Tooltips: "Touch Curve", "Offset", "Setting", "Previous"; a null text keeps the default.
    virtual void SetTexts(const QStringList& texts);
    virtual void ShowMenuButton(bool show);

    static QStringList DefaultTexts();
    const QStringList& GetTexts() const { return m_texts; }
    CEdImgButton* ScreenButton(int screen) const;
    CEdImgButton* PreviousButton() const { return m_previous; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnScreenButton(int screen);
    void ApplyTooltips();

    CEdImgButton* m_touchCurve;
    CEdImgButton* m_offset;
    CEdImgButton* m_setting;
    CEdImgButton* m_previous;
    QStringList m_texts;
};
