#pragma once

#include <QStringList>
#include <QWidget>

#include <cstdint>

class CEdTouchCurveData;
class QKeyEvent;

// The full-window touch curve editor. For now it keeps what the frame hands it and shows the
// screen's background; the graph, its tools and learning come with the editor itself.
class CEdTouchCurveEditWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CEdTouchCurveEditWnd(QWidget* parent = nullptr);

    virtual void SetTexts(const QStringList& texts);
    virtual void SetData(CEdTouchCurveData* curve);
    virtual void KeyDown(QKeyEvent* event);
    virtual void KeyUp(QKeyEvent* event);
    // A note-on or note-off from the instrument (status in bits 0-7).
    virtual void OnMidiNote(std::uint32_t packed);

    const QStringList& GetTexts() const { return m_texts; }
    CEdTouchCurveData* GetData() const { return m_curve; }

public slots:
    void OnDeletePoint();
    void OnUndo();
    void OnRedo();
    void OnF2();
    void OnClose();
    void OnReset();
    void OnLearn();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_texts;
    CEdTouchCurveData* m_curve = nullptr;
};
