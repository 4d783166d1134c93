#include "EdMidiSettingWnd.h"

#include "3PMemDC.h"

#include <QLinearGradient>
#include <QPaintEvent>

CEdMidiSettingWnd::CEdMidiSettingWnd(QWidget* parent) : QWidget(parent) {}

void CEdMidiSettingWnd::SetTexts(const QStringList& texts)
{
    m_texts = texts;
}

void CEdMidiSettingWnd::SetData(CEdMidiSettingData* settings)
{
    m_data = settings;
}

void CEdMidiSettingWnd::InvalidateButtons()
{
    update();
}

bool CEdMidiSettingWnd::IsEditingPedal() const
{
    return false;
}

bool CEdMidiSettingWnd::ClosePedalEditor()
{
    return false;
}

void CEdMidiSettingWnd::KeyDown(QKeyEvent*) {}
void CEdMidiSettingWnd::KeyUp(QKeyEvent*) {}

void CEdMidiSettingWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0xEE, 0xEE, 0xEE));
    background.setColorAt(1, QColor(0xCD, 0xCD, 0xCD));
    dc->fillRect(rect(), background);
}
