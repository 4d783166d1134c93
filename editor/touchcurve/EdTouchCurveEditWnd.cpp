#include "EdTouchCurveEditWnd.h"

#include "3PMemDC.h"

#include <QLinearGradient>
#include <QPaintEvent>

CEdTouchCurveEditWnd::CEdTouchCurveEditWnd(QWidget* parent) : QWidget(parent) {}

void CEdTouchCurveEditWnd::SetTexts(const QStringList& texts)
{
    m_texts = texts;
}

void CEdTouchCurveEditWnd::SetData(CEdTouchCurveData* curve)
{
    m_curve = curve;
}

void CEdTouchCurveEditWnd::KeyDown(QKeyEvent*) {}
void CEdTouchCurveEditWnd::KeyUp(QKeyEvent*) {}
void CEdTouchCurveEditWnd::OnMidiNote(std::uint32_t) {}
void CEdTouchCurveEditWnd::OnDeletePoint() {}
void CEdTouchCurveEditWnd::OnUndo() {}
void CEdTouchCurveEditWnd::OnRedo() {}
void CEdTouchCurveEditWnd::OnF2() {}
void CEdTouchCurveEditWnd::OnClose() {}
void CEdTouchCurveEditWnd::OnReset() {}
void CEdTouchCurveEditWnd::OnLearn() {}

void CEdTouchCurveEditWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0xEE, 0xEE, 0xEE));
    background.setColorAt(1, QColor(0xCD, 0xCD, 0xCD));
    dc->fillRect(rect(), background);
}
