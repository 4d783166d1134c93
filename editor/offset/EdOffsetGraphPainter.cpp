/*
 * Draws the offset window's graph with QPainter in two layers. The first layer changes only with
 * size or texts: the window gradient, the plot fill and shading, black-key columns, octave lines,
 * scale labels and the read-out caption; the window renders it once into the pixmap this class
 * caches. The second layer is drawn over that copy on each paint: held-key columns, bars,
 * crosshair, value tip and read-out values. Every routine takes its positions from a
 * CEdOffsetPlotGeometry or from the read-out panel's top-left point, so drawing and hit testing
 * share one arithmetic. Solid fills pass through PixelRect so neighbouring columns meet on whole
 * pixels.
 */
#include "EdOffsetGraphPainter.h"

#include "EdAliasedFills.h"
#include "EdKeyOffset.h"
#include "EdOffsetData.h"
#include "EdUiFont.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

const QColor kPlotFill = QColor::fromRgba(0xFF676767);
const QColor kEdgeShade = QColor::fromRgba(0x64000000);
const QColor kDeepShade = QColor::fromRgba(0xDC000000);
const QColor kOctaveLine = QColor::fromRgba(0xFF222222);
const QColor kScaleText = QColor::fromRgba(0xFF444444);
const QColor kAccent = QColor::fromRgba(0xFF00AADD);
const QColor kHeldFill = QColor::fromRgba(0x3300AADD);
const QColor kBarChosen = QColor::fromRgba(0xFFFFFFFF);
const QColor kBarSheen = QColor::fromRgba(0x20FFFFFF);
const QColor kCrosshair = QColor::fromRgba(0x6600AADD);
const QColor kTipFill = QColor::fromRgba(0xFF2A2A2A);
const QColor kTipText = QColor::fromRgba(0xFFDDDDDD);
const QColor kInk = QColor::fromRgba(0xFF222222);
const QColor kReadoutText = QColor::fromRgba(0xFF666666);

const char* const kScaleLabels[9] = {"127", "96", "64", "32", "0", "-32", "-64", "-96", "-127"};

const QFont& Font(int pixels)
{
    // Fonts are resolved once: the read-out and the tip are drawn on every mouse move.
    static const QFont f10 = EdUiFontPixels(10);
    static const QFont f12 = EdUiFontPixels(12);
    static const QFont f15 = EdUiFontPixels(15);
    static const QFont f35 = EdUiFontPixels(35);
    switch (pixels) {
    case 10:
        return f10;
    case 12:
        return f12;
    case 15:
        return f15;
    // Any size other than 10, 12 or 15 gets the 35-pixel font, which in this file only the
    // read-out values ask for.
    default:
        return f35;
    }
}

QLinearGradient EdgeShade(QPointF from, QPointF to)
{
    QLinearGradient gradient(from, to);
    // The shade fades to nothing a tenth of the way from the gradient's start point, so only a
    // band along the starting edge darkens.
    gradient.setColorAt(0.0, kEdgeShade);
    gradient.setColorAt(0.1, Qt::transparent);
    gradient.setColorAt(1.0, Qt::transparent);
    return gradient;
}

QLinearGradient DownShade(float top, float bottom)
{
    // Transparent at the top and darkest at the bottom; it is laid over the whole plot and again
    // over each black-key column, which therefore comes out darker.
    QLinearGradient gradient(QPointF(0, top), QPointF(0, bottom));
    gradient.setColorAt(0.0, Qt::transparent);
    gradient.setColorAt(1.0, kDeepShade);
    return gradient;
}

// Position of a key's name in the octave: 11 is B, the last key before an octave line.
int NamePosition(int key)
{
    // Key 2 gives (2 + 9) % 12 = 11, so the first octave line follows key 2 and then every twelfth
    // key; key 0 gives 9.
    return (key + 9) % 12;
}

QRectF Box(float x, float y, float width, float height)
{
    return QRectF(static_cast<qreal>(x), static_cast<qreal>(y), static_cast<qreal>(width), static_cast<qreal>(height));
}

// Bars, columns and one-pixel lines fill whole pixels: crisp edges, and the raster engine's
// aligned-rectangle path, which costs a fraction of antialiased fills with fractional edges.
QRect PixelRect(const QRectF& rect)
{
    // Each edge is rounded on its own, so two rectangles sharing a float edge round it to the same
    // pixel and neither gap nor overlap: left 10.4 and right 20.6 give 10 and 21, a width of 11.
    const int left = static_cast<int>(std::lround(rect.left()));
    const int top = static_cast<int>(std::lround(rect.top()));
    const int right = static_cast<int>(std::lround(rect.right()));
    const int bottom = static_cast<int>(std::lround(rect.bottom()));
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

void CEdOffsetGraphPainter::DrawBackground(QPainter& painter, const QRect& client)
{
    const QRect area = client.adjusted(-1, -1, 0, 0);
    // The gradient spans the grown area, so its first colour sits one pixel above the client's
    // top.
    QLinearGradient gradient(QPointF(0, area.top()), QPointF(0, area.top() + area.height()));
    gradient.setColorAt(0.0, QColor::fromRgba(0xFFEEEEEE));
    gradient.setColorAt(1.0, QColor::fromRgba(0xFFCDCDCD));
    painter.fillRect(area, gradient);
}

void CEdOffsetGraphPainter::DrawPlotBackdrop(QPainter& painter, const CEdOffsetPlotGeometry& plot)
{
    const QRectF area(QPointF(plot.Left(), plot.Top()), QPointF(plot.Right(), plot.Bottom()));
    painter.fillRect(area, kPlotFill);
    // A shaded band down the left edge, one along the top, then a darkening toward the bottom,
    // each filled over the whole plot.
    painter.fillRect(area, EdgeShade(area.topLeft(), area.topRight()));
    painter.fillRect(area, EdgeShade(area.topLeft(), area.bottomLeft()));
    painter.fillRect(area, DownShade(plot.Top(), plot.Bottom()));

    CEdAliasedFills aliased(painter);
    for (int key = 0; key < CEdOffsetData::kKeyCount; ++key) {
        if (EdIsBlackKey(key))
            painter.fillRect(PixelRect(plot.ColumnRect(key)), DownShade(plot.Top(), plot.Bottom()));
        if (NamePosition(key) == 11) {
            // The octave line is the last pixel column inside the B key's column, one pixel left
            // of the next key's left edge.
            const float x = plot.ColumnLeft(key + 1) - 1.0f;
            painter.fillRect(PixelRect(Box(x, plot.Top(), 1.0f, plot.Bottom() - plot.Top())), kOctaveLine);
        }
    }

    painter.setFont(Font(15));
    painter.setPen(kScaleText);
    const float width = plot.Right() - plot.Left();
    // Nine marks run from +127 (mark 0) to -127 (mark 8); each label is right-aligned in a box
    // from x 0 to 41 and centred on its mark's y.
    for (int mark = 0; mark <= 8; ++mark) {
        const float y = plot.ScaleMarkY(mark);
        painter.drawText(Box(0.0f, y - 7.5f, 41.0f, 15.0f), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromLatin1(kScaleLabels[mark]));
        // The two outermost marks get a label but no line.
        if (mark == 0 || mark == 8)
            continue;
        // ScaleMarkY puts mark 1 at Top - 1 + 31 steps, so its line at y + 1 falls on value 96's
        // row. The lower marks' lines are drawn at y, one pixel above their values' rows, and the
        // zero line takes the accent colour.
        if (mark < 4)
            painter.fillRect(PixelRect(Box(plot.Left(), y + 1.0f, width, 1.0f)), kOctaveLine);
        else if (mark == 4)
            painter.fillRect(PixelRect(Box(plot.Left(), y, width, 1.0f)), kAccent);
        else
            painter.fillRect(PixelRect(Box(plot.Left(), y, width, 1.0f)), kScaleText);
    }
}

void CEdOffsetGraphPainter::DrawEditPositionLabels(QPainter& painter, QPoint panel, const QString& caption,
                                                   const QString& keyLabel, const QString& offsetLabel)
{
    const float left = static_cast<float>(panel.x());
    const float top = static_cast<float>(panel.y());
    // The first part keeps its trailing space, and with no space the whole caption goes first:
    // "Edit Position" gives "Edit " and "Position".
    const qsizetype space = caption.indexOf(QLatin1Char(' '));
    const QString first = space < 0 ? caption : caption.left(space + 1);
    const QString second = space < 0 ? QString() : caption.mid(space + 1);

    painter.setFont(Font(12));
    painter.setPen(kInk);
    const int topLeft = Qt::AlignLeft | Qt::AlignTop;
    // Read top down, as in the curve editor: the caption's first word above its second.
    painter.drawText(Box(left, top / 2.0f - 3.0f, 52.0f, top / 4.0f), topLeft, first);
    // Both boxes scale with the panel's top: with the panel at y 54, the first spans y 24 to 37.5
    // and the second 35.5 to 49, above the panel.
    painter.drawText(Box(left, 0.75f * top - 5.0f, 52.0f, top / 4.0f), topLeft, second);

    painter.setFont(Font(10));
    // Each label stands over the start of its value, as the curve editor's do; right-aligned in
    // its box a short label ("Key") would stand beside a short value instead.
    const int leftCentre = Qt::AlignLeft | Qt::AlignVCenter;
    // Labels stand in the band from 0 to top / 3 + 2, which is 20 pixels for a panel at y 54.
    painter.drawText(Box(left + 56.0f, 0.0f, 78.0f, top / 3.0f + 2.0f), leftCentre, keyLabel);
    painter.drawText(Box(left + 130.0f, 0.0f, 108.0f, top / 3.0f + 2.0f), leftCentre, offsetLabel);
}

void CEdOffsetGraphPainter::DrawEditPositionValues(QPainter& painter, QPoint panel, const QString& keyText,
                                                   const QString& valueText)
{
    const float left = static_cast<float>(panel.x());
    const float top = static_cast<float>(panel.y());
    painter.setFont(Font(35));
    painter.setPen(kReadoutText);
    const int leftCentre = Qt::AlignLeft | Qt::AlignVCenter;
    // Values fill the band from top / 5 to the panel's top (10.8 to 54 for a panel at y 54), in
    // the same columns as their labels.
    painter.drawText(Box(left + 56.0f, top / 5.0f, 78.0f, 0.8f * top), leftCentre, keyText);
    painter.drawText(Box(left + 130.0f, top / 5.0f, 108.0f, 0.8f * top), leftCentre, valueText);
}

QRect CEdOffsetGraphPainter::EditPositionUpdateRect(QPoint panel)
{
    // A QRect built from two corners includes both, so this spans x + 52 to x + 222 (171 pixels)
    // and y from the integer top / 5 to the panel's top: 10 to 54 for a panel at y 54.
    return QRect(QPoint(panel.x() + 52, panel.y() / 5), QPoint(panel.x() + 222, panel.y()));
}

void CEdOffsetGraphPainter::DrawHeldKeys(QPainter& painter, const CEdOffsetPlotGeometry& plot, const EdKeyValues& held)
{
    CEdAliasedFills aliased(painter);
    for (int key = 0; key < CEdOffsetData::kKeyCount; ++key) {
        // A held key gets a translucent accent tint over the full height of its column.
        if (held[static_cast<std::size_t>(key)])
            painter.fillRect(PixelRect(plot.ColumnRect(key)), kHeldFill);
    }
}

void CEdOffsetGraphPainter::DrawBars(QPainter& painter, const CEdOffsetPlotGeometry& plot, const EdKeyValues& display,
                                     const EdKeyValues& selected, const EdKeyValues& workingValue,
                                     const EdKeyValues& group)
{
    CEdAliasedFills aliased(painter);
    for (int key = 0; key < CEdOffsetData::kKeyCount; ++key) {
        const auto k = static_cast<std::size_t>(key);
        // A key in a dragged group is drawn as chosen even when it is not selected. The bar's
        // height comes from display, not from the working value.
        const bool chosen = selected[k] || group[k];
        const QRect bar = PixelRect(plot.BarRect(key, display[k]));
        painter.fillRect(bar, chosen ? kBarChosen : kAccent);
        // A selected key whose working value is 0 also gets BarRect(key, 0), a one-pixel white bar
        // from ZeroY - 1 to ZeroY, even while display shows another value.
        if (selected[k] && workingValue[k] == 0)
            painter.fillRect(PixelRect(plot.BarRect(key, 0)), kBarChosen);
        const QRect sheen = bar.adjusted(1, 1, -1, -1);
        // Thin bars skip the sheen: a zero-valued bar is one pixel high, so the inset leaves a
        // height of -1.
        if (sheen.width() > 0 && sheen.height() > 0)
            painter.fillRect(sheen, kBarSheen);
    }
}

void CEdOffsetGraphPainter::DrawCursor(QPainter& painter, const CEdOffsetPlotGeometry& plot, QPoint mouse,
                                       const QString& tip)
{
    const float x = static_cast<float>(mouse.x());
    const float y = static_cast<float>(mouse.y());
    {
        // One-pixel lines on the pointer's pixel row and column.
        CEdAliasedFills aliased(painter);
        const QRect area = plot.Bounds();
        // The comparisons are strict, so a pointer on the plot's outer edge or beyond draws no
        // line; the lines themselves span the plot's integer bounds.
        if (plot.Left() < x && x < plot.Right())
            painter.fillRect(QRect(mouse.x(), area.top(), 1, area.height()), kCrosshair);
        if (plot.Top() < y && y < plot.Bottom())
            painter.fillRect(QRect(area.left(), mouse.y(), area.width(), 1), kCrosshair);
    }
    if (tip.isEmpty())
        return;

    float boxX = x + 10.0f;
    float boxY = y + 20.0f;
    // The 60 by 20 tip sits 10 right of and 20 below the pointer. It flips to x - 70 or y - 30
    // when the box would pass the plot's right or bottom edge: pointer x 750 against right 800
    // gives 820 > 800, so the box spans 680 to 740.
    if (x + 70.0f > plot.Right())
        boxX = x - 70.0f;
    if (y + 40.0f > plot.Bottom())
        boxY = y - 30.0f;
    const QRectF box = Box(boxX, boxY, 60.0f, 20.0f);
    {
        CEdAliasedFills aliased(painter);
        painter.fillRect(PixelRect(box), kTipFill);
    }
    painter.setFont(Font(12));
    painter.setPen(kTipText);
    painter.drawText(box, Qt::AlignCenter, tip);
}

bool CEdOffsetGraphPainter::HasBackdrop(QSize size, qreal ratio) const
{
    // The pixel ratio is compared exactly, and the logical size after toSize rounding; any resize
    // or change of screen ratio makes the caller draw the backdrop again.
    return !m_backdrop.isNull() && m_backdrop.devicePixelRatio() == ratio &&
           m_backdrop.deviceIndependentSize().toSize() == size;
}
