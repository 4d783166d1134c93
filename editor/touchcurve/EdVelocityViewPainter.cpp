#include "EdVelocityViewPainter.h"

#include "EdAliasedFills.h"
#include "EdUiFont.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kTop = 127;

int XOf(const QRect& plot, int in)
{
    return plot.left() + (plot.right() - plot.left()) * in / kTop;
}

int YOf(const QRect& plot, int out)
{
    return plot.bottom() - (plot.bottom() - plot.top()) * out / kTop;
}
} // namespace

QStringList CEdVelocityViewPainter::DefaultTexts()
{
    return {QStringLiteral("%1 notes"), QStringLiteral("lowest %1, highest %2"), QStringLiteral("at 127: %1%"),
            QStringLiteral("at the bottom: %1%")};
}

void CEdVelocityViewPainter::DrawHistograms(QPainter& painter, const QRect& plot, const CEdVelocityView& view,
                                            int depth)
{
    if (view.IsEmpty() || depth <= 0)
        return;
    const CEdAliasedFills aliased(painter);
    const int outMax = std::max(1, view.MaxOutCount());
    const int inMax = std::max(1, view.MaxInCount());
    const int rowHeight = std::max(1, (plot.bottom() - plot.top()) / kTop);
    const int columnWidth = std::max(1, (plot.right() - plot.left()) / kTop);
    const QColor outColour(0xFF, 0x99, 0x00, 170);
    const QColor inColour(0x00, 0x99, 0xFF, 150);
    for (int v = 1; v < CEdVelocityView::kBins; ++v) {
        if (const int count = view.OutCounts()[static_cast<std::size_t>(v)]) {
            const int length = std::max(1, count * depth / outMax);
            painter.fillRect(QRect(plot.right() - length, YOf(plot, v) - rowHeight / 2, length, rowHeight), outColour);
        }
        if (const int count = view.InCounts()[static_cast<std::size_t>(v)]) {
            const int length = std::max(1, count * depth / inMax);
            painter.fillRect(QRect(XOf(plot, v) - columnWidth / 2, plot.bottom() - length, columnWidth, length),
                             inColour);
        }
    }
}

void CEdVelocityViewPainter::DrawMarkers(QPainter& painter, const QRect& plot,
                                         const std::vector<CEdVelocityView::Marker>& markers, std::int64_t now,
                                         int radius)
{
    if (markers.empty())
        return;
    painter.save();
    for (const CEdVelocityView::Marker& marker : markers) {
        const int alpha = CEdVelocityView::MarkerAlpha(now - marker.time);
        if (alpha <= 0)
            continue;
        const int y = YOf(plot, marker.out);
        const int left = XOf(plot, marker.in.low);
        const int right = XOf(plot, marker.in.high);
        painter.setPen(QPen(QColor(0xFF, 0xEE, 0x00, alpha), radius));
        if (right > left)
            painter.drawLine(left, y, right, y);
        painter.setPen(QPen(QColor(0x33, 0x22, 0x00, alpha), 1));
        painter.setBrush(QColor(0xFF, 0xEE, 0x00, alpha));
        painter.drawEllipse(QPoint((left + right) / 2, y), radius, radius);
    }
    painter.restore();
}

QString CEdVelocityViewPainter::StatisticsText(const CEdVelocityView::Statistics& stats, const QStringList& texts)
{
    if (stats.count == 0)
        return {};
    const QStringList defaults = DefaultTexts();
    auto text = [&](int i) { return texts.value(i).isEmpty() ? defaults[i] : texts[i]; };
    return QStringList{text(kTextNotes).arg(stats.count), text(kTextRange).arg(stats.lowest).arg(stats.highest),
                       text(kTextAt127).arg(CEdVelocityView::Percent(stats.at127, stats.count)),
                       text(kTextAtBottom).arg(CEdVelocityView::Percent(stats.atBottom, stats.count))}
        .join(QStringLiteral(" \u00b7 "));
}

void CEdVelocityViewPainter::DrawStatistics(QPainter& painter, const QRect& area,
                                            const CEdVelocityView::Statistics& stats, const QStringList& texts,
                                            int pixelSize)
{
    const QString text = StatisticsText(stats, texts);
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(EdUiFontPixels(pixelSize));
    const QRect box =
        painter.fontMetrics().boundingRect(area, Qt::AlignLeft | Qt::AlignTop, text).adjusted(-3, -1, 3, 1);
    painter.fillRect(box, QColor(0, 0, 0, 150));
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}
