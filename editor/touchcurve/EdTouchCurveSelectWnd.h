#pragma once

#include <QStringList>
#include <QWidget>

class CEdTouchCurveData;
class QKeyEvent;

// The touch curve selection screen. For now it keeps what the frame hands it and shows the
// screen's background; the curve tiles and their commands come with the screen itself.
class CEdTouchCurveSelectWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CEdTouchCurveSelectWnd(QWidget* parent = nullptr);

    virtual void SetTexts(const QStringList& texts);
    // mode: 0 at creation, 1 when the screen is shown, 2 when the user memory changed.
    virtual void SetCurve(CEdTouchCurveData* curve, int mode);
    virtual void SaveCurrentCurve();
    // Sends the shown curve's pending change; false when it could not be sent.
    virtual bool SendCurve();
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);

    const QStringList& GetTexts() const { return m_texts; }
    CEdTouchCurveData* GetCurve() const { return m_curve; }
    int GetCurveMode() const { return m_mode; }

public slots:
    void OnNew();
    void OnDuplicate();
    void OnEdit();
    void OnDelete();
    void OnRename();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_texts;
    CEdTouchCurveData* m_curve = nullptr;
    int m_mode = 0;
};
