#include "EdOffsetWnd.h"

#include "3PMemDC.h"

#include <QLinearGradient>
#include <QPaintEvent>

CEdOffsetWnd::CEdOffsetWnd(QWidget* parent) : QWidget(parent) {}

void CEdOffsetWnd::SetTexts(const QStringList& texts)
{
    m_texts = texts;
}

void CEdOffsetWnd::SetData(CEdOffsetData* offsets)
{
    m_data = offsets;
}

void CEdOffsetWnd::InvalidateEditArea()
{
    update();
}

void CEdOffsetWnd::SendChangedKeys() {}
void CEdOffsetWnd::KeyDown(QKeyEvent*) {}
void CEdOffsetWnd::KeyUp(QKeyEvent*) {}
void CEdOffsetWnd::OnDeviceNote(std::uint32_t) {}
void CEdOffsetWnd::OnUndo() {}
void CEdOffsetWnd::OnRedo() {}
void CEdOffsetWnd::OnReset() {}

void CEdOffsetWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0xEE, 0xEE, 0xEE));
    background.setColorAt(1, QColor(0xCD, 0xCD, 0xCD));
    dc->fillRect(rect(), background);
}
