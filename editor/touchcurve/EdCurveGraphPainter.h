#pragma once

#include "EdCurveMaths.h"
#include "EdTouchCurveData.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class QImage;
class QPainter;

// What the curve editor shows of its state, for one paint of the curve.
struct EdCurveMarks
{
    int hoverIn = -1;        // the point under the mouse, drawn highlighted
    EdGridPoint selected;    // drawn highlighted wherever it is
    bool deleteMode = false; // highlighted centres turn grey
};

// The drawing of the touch curve editor, apart from its state. What changes only with the size
// and the texts (background, plot, grid and its labels, the read-out's captions) is drawn once
// into a backdrop pixmap; a paint copies it and draws the curve and the moving parts over it.
class CEdCurveGraphPainter
{
public:
    // The window's background: a vertical gradient FFEEEEEE to FFCDCDCD.
    static void DrawBackground(QPainter& painter, const QRect& client);
    // Plot fill with its shading, grid lines, IN numbers below and dynamics marks at the left.
    static void DrawPlotBackdrop(QPainter& painter, const EdGraphRect& plot);
    // The read-out's caption (split at its first space into two lines) and its two labels.
    static void DrawPositionLabels(QPainter& painter, QPoint panel, const QString& caption, const QString& inLabel,
                                   const QString& outLabel);
    // The selected IN and OUT ("-" when none).
    static void DrawPositionValues(QPainter& painter, QPoint panel, const QString& inText, const QString& outText);
    //! What a change of the selection repaints.
    static QRect PositionValuesRect(QPoint panel);

    // Filled area, lines and points of the display table; hovered and selected points highlighted.
    static void DrawCurve(QPainter& painter, const EdGraphRect& plot, const CEdTouchCurveData::Table& display,
                          const EdCurveMarks& marks);
    // The area under the curve from IN 0 to the played velocity, fading with the countdown.
    static void DrawVelocityHighlight(QPainter& painter, const EdGraphRect& plot,
                                      const CEdTouchCurveData::Table& display, int velocity, int countdownMs);
    // Crosshair through the mouse inside the plot; with a grid position, the value box beside it.
    static void DrawCursor(QPainter& painter, const EdGraphRect& plot, QPoint mouse, const EdGridPoint& grid);
    // The dimmed plot and the learning card: the invitation with no sample yet, else the sample
    // count, the learning text with its dots and the countdown arc.
    static void DrawLearningOverlay(QPainter& painter, const EdGraphRect& plot, const QImage& card,
                                    const QString& invitation, const QString& warning, const QString& learning,
                                    int sampleCount, int countdownMs);
    //! The 410 x 165 card, centred in the plot.
    static QRect OverlayRect(const EdGraphRect& plot);
    //! The alpha of the velocity highlight: 45 at 1000 ms, 5 less per 100 ms, 0 at 100 ms and below.
    static int HighlightAlpha(int countdownMs);
    //! "." above 2000 ms, ".." above 1000 ms, else "...".
    static QString LearningDots(int countdownMs);

    const QPixmap& Backdrop() const { return m_backdrop; }
    bool HasBackdrop(QSize size, qreal ratio) const;
    void SetBackdrop(QPixmap backdrop) { m_backdrop = std::move(backdrop); }
    void InvalidateBackdrop() { m_backdrop = QPixmap(); }

private:
    QPixmap m_backdrop;
};
