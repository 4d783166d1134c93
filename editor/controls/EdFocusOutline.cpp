/*
 * Draws the two-pen keyboard focus outline inside a given rectangle.
 */
#include "EdFocusOutline.h"

#include <QPainter>

void EdDrawFocusOutline(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen band(QColor(0x00, 0x7A, 0xD6));
    band.setWidthF(2.0);
    painter.setPen(band);
    // Pens are centred on their path: the 2 px band inset by 1 covers the outer two pixels, and
    // the 1 px line inset by 2.5 covers the third.
    painter.drawRoundedRect(rect.adjusted(1.0, 1.0, -1.0, -1.0), 5.0, 5.0);
    QPen line(QColor(255, 255, 255, 230));
    line.setWidthF(1.0);
    painter.setPen(line);
    painter.drawRoundedRect(rect.adjusted(2.5, 2.5, -2.5, -2.5), 3.5, 3.5);
    painter.restore();
}
