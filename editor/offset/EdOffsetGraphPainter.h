#pragma once

#include "EdKeyValues.h"
#include "EdOffsetPlotGeometry.h"

#include <QPixmap>
#include <QPoint>
#include <QString>

class QPainter;

// The drawing of the offset window, apart from its state. The parts that only change with the
// window's size or texts (background, plot backdrop, the read-out's words) are drawn once into a
// backdrop pixmap; a paint copies it and draws the keys, bars, cursor and read-out values over it.
class CEdOffsetGraphPainter
{
public:
    // The window's background: a vertical gradient over the client rectangle grown by one pixel
    // on the top and left.
    static void DrawBackground(QPainter& painter, const QRect& client);
    // Plot fill and shading, black-key columns, octave lines, scale marks and their labels.
    static void DrawPlotBackdrop(QPainter& painter, const CEdOffsetPlotGeometry& plot);
    // The read-out's caption (split after its first space, second word above) and its labels.
    static void DrawEditPositionLabels(QPainter& painter, QPoint panel, const QString& caption, const QString& keyLabel,
                                       const QString& offsetLabel);
    // The read-out's key name and value ("-" for each when not exactly one key is selected).
    static void DrawEditPositionValues(QPainter& painter, QPoint panel, const QString& keyText,
                                       const QString& valueText);
    static void DrawHeldKeys(QPainter& painter, const CEdOffsetPlotGeometry& plot, const EdKeyValues& held);
    static void DrawBars(QPainter& painter, const CEdOffsetPlotGeometry& plot, const EdKeyValues& display,
                         const EdKeyValues& selected, const EdKeyValues& workingValue, const EdKeyValues& group);
    // Crosshair through mouse inside the plot; the value tip when tip is not empty.
    static void DrawCursor(QPainter& painter, const CEdOffsetPlotGeometry& plot, QPoint mouse, const QString& tip);
    // The rectangle the read-out's values occupy (what a selection change repaints).
    static QRect EditPositionUpdateRect(QPoint panel);

    //! The cached backdrop for this size, or a null pixmap when it must be drawn again.
    const QPixmap& Backdrop() const { return m_backdrop; }
    bool HasBackdrop(QSize size, qreal ratio) const;
    void SetBackdrop(QPixmap backdrop) { m_backdrop = std::move(backdrop); }
    void InvalidateBackdrop() { m_backdrop = QPixmap(); }

private:
    QPixmap m_backdrop;
};
