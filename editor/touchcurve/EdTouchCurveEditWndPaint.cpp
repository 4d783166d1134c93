// The curve editor window's painting: what it shows of the point editor and of learning.
#include "EdTouchCurveEditWnd.h"

#include "3PMemDC.h"
#include "EdVelocityViewPainter.h"

#include <QPaintEvent>

namespace {

// Pixels added around the plot when it is repainted, so drawing that reaches just past its edges
// is repainted too; InvalidateGraph and PaintRect use the same margin, so whatever is invalidated
// is also drawn.
constexpr int kGraphRepaintMargin = 6;
constexpr int kHistogramDepth = 48;
constexpr int kMarkerRadius = 5;
// A paint region with more rectangles than this is painted once, as its bounding rectangle.
constexpr int kMaxPaintRects = 4;

} // namespace

void CEdTouchCurveEditWnd::DrawPositionPanel(QPainter& painter)
{
    // Caption and labels are part of the backdrop; only the numbers change.
    const EdGridPoint selected = m_points.Selected();
    // A negative in means nothing is selected; both numbers then show a dash.
    const bool any = selected.in >= 0;
    CEdCurveGraphPainter::DrawPositionValues(painter, GetPositionPanelOrigin(),
                                             any ? QString::number(selected.in) : QStringLiteral("-"),
                                             any ? QString::number(selected.out) : QStringLiteral("-"));
}

void CEdTouchCurveEditWnd::DrawGraph(QPainter& painter)
{
    // Plot background and grid are part of the backdrop.
    const EdGraphRect plot = GetPlotRect();
    const CEdTouchCurveData::Table& display = m_points.DisplayTable();
    const std::int64_t now = Now();
    // The highlight is drawn before the curve, so the curve lies over it, and only while its
    // countdown is still positive.
    if (IsLearning()) {
        const int countdown = m_learn.HighlightCountdown(now);
        if (countdown > 0)
            CEdCurveGraphPainter::DrawVelocityHighlight(painter, plot, display, m_learn.LastVelocity(), countdown);
    }
    const QRect area(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom));
    // Histograms go beneath the curve; markers, statistics and the cursor go above it. While
    // learning, the overlay replaces all of them.
    if (!IsLearning())
        CEdVelocityViewPainter::DrawHistograms(painter, area, m_velocity, kHistogramDepth);
    CEdCurveGraphPainter::DrawCurve(painter, plot, display,
                                    {m_points.HoverIn(), m_points.Selected(), m_points.IsDeleteMode()});
    if (!IsLearning()) {
        CEdVelocityViewPainter::DrawMarkers(painter, area, m_velocity.LiveMarkers(now), now, kMarkerRadius);
        // The statistics sit inside the plot, inset 6 px at the sides and 4 px at the top and
        // bottom.
        CEdVelocityViewPainter::DrawStatistics(painter, area.adjusted(6, 4, -6, -4), m_velocity.Stats(),
                                               m_velocityTexts, 11);
        CEdCurveGraphPainter::DrawCursor(painter, plot, m_mousePixel, m_points.Pointer());
        return;
    }
    // The overlay gets the sample count and the countdown, so each repaint shows progress; a text
    // missing from m_texts comes through as an empty string.
    CEdCurveGraphPainter::DrawLearningOverlay(painter, plot, m_learnCard.GetImage(), m_texts.value(TextInvitation),
                                              m_texts.value(TextWarning), m_texts.value(TextLearning),
                                              static_cast<int>(m_learn.Samples().size()), m_learn.Countdown(now));
}

void CEdTouchCurveEditWnd::EnsureBackdrop()
{
    const qreal ratio = devicePixelRatioF();
    // The backdrop is rebuilt only when HasBackdrop reports that the size or the pixel ratio no
    // longer matches.
    if (m_painter.HasBackdrop(size(), ratio))
        return;
    // The pixmap is sized in device pixels and carries the ratio, so drawing uses logical
    // coordinates; for example, 800x600 at ratio 2 gives a 1600x1200 pixmap.
    QPixmap backdrop(size() * ratio);
    backdrop.setDevicePixelRatio(ratio);
    QPainter painter(&backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    CEdCurveGraphPainter::DrawBackground(painter, rect());
    CEdCurveGraphPainter::DrawPlotBackdrop(painter, GetPlotRect());
    CEdCurveGraphPainter::DrawPositionLabels(painter, GetPositionPanelOrigin(), m_texts.value(TextEditPosition),
                                             m_texts.value(TextInVelocity), m_texts.value(TextOutVelocity));
    // The painter is ended before the pixmap is moved away, so it is no longer active on it.
    painter.end();
    m_painter.SetBackdrop(std::move(backdrop));
}

void CEdTouchCurveEditWnd::paintEvent(QPaintEvent* event)
{
    EnsureBackdrop();
    // A drag repaints the plot and the read-out's numbers: painted one rectangle at a time, each
    // with a plain rectangular clip, instead of once under a clip region.
    const QRegion& region = event->region();
    // For example, a drag invalidates the read-out's numbers and the plot, two rectangles painted
    // one by one, while a region of five rectangles is painted as its bounding rectangle.
    if (region.rectCount() <= kMaxPaintRects) {
        for (const QRect& rect : region)
            PaintRect(rect);
    } else {
        PaintRect(event->rect());
    }
}

void CEdTouchCurveEditWnd::PaintRect(const QRect& rect)
{
    C3PMemDC dc(this, rect);
    QPainter& painter = dc.Painter();
    const QRect area = dc.GetRect();
    const qreal ratio = devicePixelRatioF();
    // The source rectangle is scaled by the ratio because the backdrop is in device pixels: at
    // ratio 1.5 the area at (10,20) sized 100x50 reads (15,30) sized 150x75.
    painter.drawPixmap(area, m_painter.Backdrop(),
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    // The numbers and the graph are drawn only where this rectangle touches them; the graph test
    // uses the same margin as InvalidateGraph.
    if (area.intersects(CEdCurveGraphPainter::PositionValuesRect(GetPositionPanelOrigin())))
        DrawPositionPanel(painter);
    const EdGraphRect plot = GetPlotRect();
    const QRect graph =
        QRect(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom))
            .adjusted(-kGraphRepaintMargin, -kGraphRepaintMargin, kGraphRepaintMargin, kGraphRepaintMargin);
    if (area.intersects(graph))
        DrawGraph(painter);
}

void CEdTouchCurveEditWnd::RedrawAll()
{
    // InvalidatePositionPanel also calls UpdateValueText, so every full redraw refreshes the text
    // that assistive technology reads.
    InvalidatePositionPanel();
    InvalidateGraph();
}

void CEdTouchCurveEditWnd::InvalidatePositionPanel()
{
    UpdateValueText();
    update(CEdCurveGraphPainter::PositionValuesRect(GetPositionPanelOrigin()));
}

void CEdTouchCurveEditWnd::InvalidateGraph()
{
    const EdGraphRect plot = GetPlotRect();
    update(QRect(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom))
               .adjusted(-kGraphRepaintMargin, -kGraphRepaintMargin, kGraphRepaintMargin, kGraphRepaintMargin));
}
