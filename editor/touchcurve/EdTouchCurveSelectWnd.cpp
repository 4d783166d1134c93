#include "EdTouchCurveSelectWnd.h"

#include "3PMemDC.h"

#include <QLinearGradient>
#include <QPaintEvent>

CEdTouchCurveSelectWnd::CEdTouchCurveSelectWnd(QWidget* parent) : QWidget(parent) {}

void CEdTouchCurveSelectWnd::SetTexts(const QStringList& texts)
{
    m_texts = texts;
}

void CEdTouchCurveSelectWnd::SetCurve(CEdTouchCurveData* curve, int mode)
{
    m_curve = curve;
    m_mode = mode;
}

void CEdTouchCurveSelectWnd::SaveCurrentCurve() {}

bool CEdTouchCurveSelectWnd::SendCurve()
{
    return true;
}

void CEdTouchCurveSelectWnd::KeyDown(QKeyEvent*) {}
void CEdTouchCurveSelectWnd::KeyUp(QKeyEvent*) {}
void CEdTouchCurveSelectWnd::OnNew() {}
void CEdTouchCurveSelectWnd::OnDuplicate() {}
void CEdTouchCurveSelectWnd::OnEdit() {}
void CEdTouchCurveSelectWnd::OnDelete() {}
void CEdTouchCurveSelectWnd::OnRename() {}

void CEdTouchCurveSelectWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0xEE, 0xEE, 0xEE));
    background.setColorAt(1, QColor(0xCD, 0xCD, 0xCD));
    dc->fillRect(rect(), background);
}
