/*
 * Draws the calibration mode over the offset graph from an EdCalibrationView alone, placing every
 * column and value through the plot geometry. Draw calls the four parts in a fixed order so each
 * later part paints over the earlier ones. OverlayRect is shared by DrawOverlay and by callers
 * that repaint only the overlay.
 */
#include "EdOffsetCalibrationPainter.h"

#include "EdAliasedFills.h"
#include "EdUiFont.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kReferenceFill = QColor::fromRgba(0x2EFFFFFF);
const QColor kGhost = QColor::fromRgba(0xF0FFFFFF);
const QColor kGhostJoin = QColor::fromRgba(0x8CFFFFFF);
const QColor kUntrusted = QColor::fromRgba(0xFFF29D17);
const QColor kDotEmpty = QColor::fromRgba(0x38FFFFFF);
const QColor kDotFull = QColor::fromRgba(0xFFFFFFFF);
const QColor kOverlayFill = QColor::fromRgba(0xD8262626);
const QColor kOverlayTitle = QColor::fromRgba(0xFFFFFFFF);
const QColor kOverlayAccent = QColor::fromRgba(0xFF33B1FF);
const QColor kOverlaySoft = QColor::fromRgba(0xFFBBBBBB);

constexpr int kOverlayInset = 8;
constexpr int kOverlayHeight = 58;
constexpr int kDot = 3;
constexpr int kDotPitch = 5;

int Round(float value)
{
    return static_cast<int>(std::lround(value));
}

// Value 0 lies one pixel above ZeroY and each unit moves ValueStep pixels up, so positive offsets
// are drawn above that line and negative ones below it.
float ValueY(const CEdOffsetPlotGeometry& plot, int value)
{
    return plot.ZeroY() - 1.0f - plot.ValueStep() * static_cast<float>(value);
}

// Amber for an untrusted key, the ghost colour for every other mark.
const QColor& MarkColour(int mark)
{
    return mark == EdCalibrationView::Untrusted ? kUntrusted : kGhost;
}

} // namespace

void CEdOffsetCalibrationPainter::DrawReference(QPainter& painter, const CEdOffsetPlotGeometry& plot, int key)
{
    // A reference of -1, meaning the median of all keys, or any key outside the range draws
    // nothing.
    if (key < 0 || key >= static_cast<int>(std::tuple_size_v<EdKeyValues>))
        return;
    CEdAliasedFills aliased(painter);
    const QRectF column = plot.ColumnRect(key);
    // A QRect built from two points includes both corners, so one pixel is taken off the right to
    // end on the column's last pixel; the fill spans the plot's full height.
    painter.fillRect(QRect(QPoint(Round(static_cast<float>(column.left())), plot.Bounds().top()),
                           QPoint(Round(static_cast<float>(column.right())) - 1, plot.Bounds().bottom())),
                     kReferenceFill);
}

void CEdOffsetCalibrationPainter::DrawGhostLine(QPainter& painter, const CEdOffsetPlotGeometry& plot,
                                                const EdCalibrationView& view)
{
    const int count = static_cast<int>(view.marks.size());
    // The joins first, thin and fainter, between neighbours that were both played.
    painter.save();
    // Save and restore keep the antialiasing and the thin pen to the joins; the ticks below are
    // plain rectangles.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kGhostJoin, 1.0));
    for (int key = 0; key + 1 < count; ++key) {
        const auto k = static_cast<std::size_t>(key);
        // A key that was not played has no proposal, so neither join touching it is drawn.
        if (view.marks[k] == EdCalibrationView::NotPlayed || view.marks[k + 1] == EdCalibrationView::NotPlayed)
            continue;
        const float half = plot.ColumnWidth() / 2.0f;
        painter.drawLine(QPointF(plot.ColumnLeft(key) + half, ValueY(plot, view.ghost[k])),
                         QPointF(plot.ColumnLeft(key + 1) + half, ValueY(plot, view.ghost[k + 1])));
    }
    painter.restore();
    // Then a two-pixel tick across each played key's column at its proposal.
    CEdAliasedFills aliased(painter);
    for (int key = 0; key < count; ++key) {
        const auto k = static_cast<std::size_t>(key);
        if (view.marks[k] == EdCalibrationView::NotPlayed)
            continue;
        // Both edges come from column lefts, so neighbouring ticks meet without a gap or an
        // overlap; a very narrow column still gets one pixel.
        const int left = Round(plot.ColumnLeft(key));
        const int right = Round(plot.ColumnLeft(key + 1));
        // Moved up one pixel and two high, the tick covers the rounded line's row and the row
        // above it.
        const int y = Round(ValueY(plot, view.ghost[k])) - 1;
        painter.fillRect(QRect(left, y, std::max(1, right - left), 2), MarkColour(view.marks[k]));
    }
}

void CEdOffsetCalibrationPainter::DrawSampleDots(QPainter& painter, const CEdOffsetPlotGeometry& plot,
                                                 const EdCalibrationView& view)
{
    CEdAliasedFills aliased(painter);
    // The first dot sits 4 pixels above the plot's bottom and the rest stack upward 5 apart: with
    // top 0 and height 200, the dots are at y 193, 188 and 183.
    const int bottom = plot.Bounds().top() + plot.Bounds().height() - 4;
    for (int key = 0; key < static_cast<int>(view.samples.size()); ++key) {
        const auto k = static_cast<std::size_t>(key);
        const int x = Round(plot.ColumnLeft(key) + plot.ColumnWidth() / 2.0f) - kDot / 2;
        const QColor& full = view.marks[k] == EdCalibrationView::Untrusted ? kUntrusted : kDotFull;
        // Only samplesAsked dots are drawn, so a key with more samples than that shows all of them
        // filled.
        for (int i = 0; i < view.samplesAsked; ++i) {
            const QRect dot(x, bottom - kDot - i * kDotPitch, kDot, kDot);
            painter.fillRect(dot, i < view.samples[k] ? full : kDotEmpty);
        }
    }
}

QRect CEdOffsetCalibrationPainter::OverlayRect(const CEdOffsetPlotGeometry& plot)
{
    const QRect bounds = plot.Bounds();
    // Inset 8 pixels from the plot's left, top and right, and a fixed 58 pixels high.
    return QRect(bounds.left() + kOverlayInset, bounds.top() + kOverlayInset, bounds.width() - 2 * kOverlayInset,
                 kOverlayHeight);
}

void CEdOffsetCalibrationPainter::DrawOverlay(QPainter& painter, const CEdOffsetPlotGeometry& plot,
                                              const EdCalibrationView& view)
{
    const QRect box = OverlayRect(plot);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOverlayFill);
    painter.drawRoundedRect(QRectF(box), 5, 5);

    // Three rows fill the padded 46-pixel inner height: the title 16 high, the progress 17 down
    // and 15 high, and the hint 32 down and 14 high.
    const QRect text = box.adjusted(10, 6, -10, -6);
    QFont title = EdUiFontPixels(13);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(kOverlayTitle);
    painter.drawText(QRect(text.left(), text.top(), text.width(), 16), Qt::AlignLeft | Qt::AlignVCenter, view.prompt);

    painter.setFont(EdUiFontPixels(12));
    painter.setPen(kOverlayAccent);
    const QRect progress(text.left(), text.top() + 17, text.width(), 15);
    painter.drawText(progress, Qt::AlignLeft | Qt::AlignVCenter, view.progress);
    if (!view.details.isEmpty()) {
        // Measured with the 12-pixel font already set, so the details start 12 pixels after the
        // end of the progress text.
        const int used = painter.fontMetrics().horizontalAdvance(view.progress) + 12;
        painter.setPen(kUntrusted);
        painter.drawText(progress.adjusted(used, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, view.details);
    }
    painter.setFont(EdUiFontPixels(11));
    painter.setPen(kOverlaySoft);
    painter.drawText(QRect(text.left(), text.top() + 32, text.width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
                     view.hint);
    painter.restore();
}

void CEdOffsetCalibrationPainter::Draw(QPainter& painter, const CEdOffsetPlotGeometry& plot,
                                       const EdCalibrationView& view)
{
    DrawReference(painter, plot, view.referenceKey);
    DrawGhostLine(painter, plot, view);
    DrawSampleDots(painter, plot, view);
    DrawOverlay(painter, plot, view);
}
