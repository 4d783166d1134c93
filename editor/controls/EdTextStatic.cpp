/*
 * A painted single-line label that emits clicked(). setText repaints only when the text changes.
 * Draw paints the text at the top left of the widget in the configured point size and colour,
 * skipping empty text. CalcTextRect measures the size the text needs.
 */
#include "EdTextStatic.h"

#include "EdAccessible.h"

#include "EdUiFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CEdTextStatic::CEdTextStatic(QWidget* parent) : QWidget(parent)
{
    EdInstallAccessibility();
}

void CEdTextStatic::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QRect CEdTextStatic::CalcTextRect() const
{
    const QFontMetricsF metrics(EdUiFontPoints(m_fontSize), this);
    // Two W's are appended, so the measured box is wider than the text itself.
    const QRectF needed = metrics.boundingRect(QRectF(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                               m_text + QStringLiteral("WW"));
    // Rounding up with ceil keeps the integer rect from falling short of a fractional width or
    // height.
    return {0, 0, static_cast<int>(std::ceil(needed.width())), static_cast<int>(std::ceil(needed.height()))};
}

void CEdTextStatic::Draw(QPainter& painter)
{
    if (m_text.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(EdUiFontPoints(m_fontSize));
    painter.setPen(QColor::fromRgba(m_textColor));
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignTop, m_text);
}

void CEdTextStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
}

void CEdTextStatic::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only for the left button inside the widget, so a press dragged out before
    // release emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
