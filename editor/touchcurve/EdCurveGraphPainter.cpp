/*
 * Paints the touch curve editor: the window gradient, the plot backdrop with its shading, grid and
 * labels, the read-out's captions and values, the curve with its filled area, segments and point
 * sprites, the fading velocity highlight, the crosshair with its value box, and the learning card.
 * Every grid position becomes a pixel through PixelOf, so grid lines, labels, curve points and
 * highlights land on the same columns and rows. Fonts and point sprites are built once in
 * function-local statics and reused on each paint. Apart from those caches, only m_backdrop holds
 * state, a pixmap that HasBackdrop checks against size and pixel ratio.
 */
#include "EdCurveGraphPainter.h"

#include "EdAliasedFills.h"
#include "EdMulDiv.h"
#include "EdUiFont.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>

namespace {

const QColor kPlotFill = QColor::fromRgba(0xFF676767);
const QColor kEdgeShade = QColor::fromRgba(0x64000000); // black at alpha 100
const QColor kDeepShade = QColor::fromRgba(0xDC000000);
const QColor kGrid = QColor::fromRgba(0xFF444444);
const QColor kAreaFill = QColor::fromRgba(0x3000AADD);
const QColor kAccent = QColor::fromRgba(0xFF00AADD);
const QColor kDeleteCentre = QColor::fromRgba(0xFF808080);
const QColor kCrosshair = QColor::fromRgba(0x6600AADD);
const QColor kTipFill = QColor::fromRgba(0xFF2A2A2A);
const QColor kTipText = QColor::fromRgba(0xFFDDDDDD);
const QColor kInk = QColor::fromRgba(0xFF222222);
const QColor kReadoutText = QColor::fromRgba(0xFF666666);
const QColor kOverlayDim = QColor::fromRgba(0x33000000); // black at alpha 51
const QColor kLearnText = QColor::fromRgba(0xFF0099FF);
const QColor kArc = QColor::fromRgba(0xFF00A0FF);

constexpr std::array<int, 6> kInLines{0, 25, 50, 75, 100, 127};
// Each OUT row also picks its dynamics mark as out / 18, which gives the indices 0 to 7 in order
// (19 → 1, 55 → 3, 127 → 7), one mark per row.
constexpr std::array<int, 8> kOutLines{0, 19, 37, 55, 73, 91, 109, 127};
const char* const kDynamics[8] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};

// Size of the value box beside the pointer and its distance from it, used by DrawCursor for both
// the normal and the flipped placement.
constexpr int kTipWidth = 60;
constexpr int kTipHeight = 20;
constexpr int kTipGap = 8;
constexpr int kCardWidth = 410;
constexpr int kCardHeight = 165;
constexpr int kArcSize = 72;
constexpr int kPointDiameter = 10;
constexpr int kCentreDiameter = 5;

// Any size not listed, 40 included, returns the 40 px font.
const QFont& Font(int pixels)
{
    // Resolved once: the read-out and the value box are drawn on every mouse move.
    static const QFont f10 = EdUiFontPixels(10);
    static const QFont f11 = EdUiFontPixels(11);
    static const QFont f12 = EdUiFontPixels(12);
    static const QFont f14 = EdUiFontPixels(14);
    static const QFont f35 = EdUiFontPixels(35);
    static const QFont f40 = EdUiFontPixels(40);
    switch (pixels) {
    case 10:
        return f10;
    case 11:
        return f11;
    case 12:
        return f12;
    case 14:
        return f14;
    case 35:
        return f35;
    default:
        return f40;
    }
}

QRect Area(const EdGraphRect& plot)
{
    // Right and bottom are exclusive edges, so a plot from left 10 to right 138 is 128 pixels
    // wide.
    return QRect(plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top);
}

// The pixel a grid position is drawn on; IN 127 and OUT 0 lie one past the plot's last pixel,
// so they are drawn on its last column and row.
QPoint PixelOf(const EdGraphRect& plot, int in, int out)
{
    const EdPixelPoint p = EdGridToPixel(plot, in, out);
    // std::max keeps the upper bound at or above the lower one when the plot is empty, as
    // std::clamp requires; for left 10 and right 10 the range becomes 10 to 10.
    return {std::clamp(p.x, plot.left, std::max(plot.left, plot.right - 1)),
            std::clamp(p.y, plot.top, std::max(plot.top, plot.bottom - 1))};
}

QPointF Centre(QPoint pixel)
{
    // Lines run through pixel centres, so a segment's end meets the centre of the sprite drawn on
    // that pixel.
    return {pixel.x() + 0.5, pixel.y() + 0.5};
}

bool IsPoint(int entry)
{
    // Table entries outside 0-127 mean no point at that IN; the curve, its area and the highlights
    // all skip them.
    return entry >= 0 && entry <= 127;
}

// The enumerator order is also the index into PointSprite's cache, so the cache has one slot per
// kind.
enum class Sprite { Point, Highlight, HighlightDelete };

// A point drawn once per kind and pixel ratio, then copied: an 11 x 11 image whose centre pixel
// is the point's pixel.
const QImage& PointSprite(Sprite kind, qreal ratio)
{
    struct Cached
    {
        qreal ratio = 0;
        QImage image;
    };
    // One image per kind, each for a single ratio; a paint at another ratio redraws that kind and
    // replaces its slot.
    static std::array<Cached, 3> cache;
    Cached& cached = cache[static_cast<std::size_t>(kind)];
    if (cached.ratio == ratio && !cached.image.isNull())
        return cached.image;
    const int side = kPointDiameter + 1;
    // The image is sized in device pixels, and setDevicePixelRatio makes it draw as 11 logical
    // pixels, so it stays sharp on high-density screens.
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The centre (5.5, 5.5) is the middle of pixel 5, which DrawSprite places on the point's
    // pixel; the ring is 10 px across and the centre disc 5 px.
    const QPointF centre(side / 2.0, side / 2.0);
    // Point: accent ring with a white centre; Highlight: white ring with an accent centre;
    // HighlightDelete: white ring with a grey centre.
    const QColor ring = kind == Sprite::Point ? kAccent : QColor(Qt::white);
    const QColor inner = kind == Sprite::Point       ? QColor(Qt::white)
                         : kind == Sprite::Highlight ? kAccent
                                                     : kDeleteCentre;
    p.setBrush(ring);
    p.drawEllipse(centre, kPointDiameter / 2.0, kPointDiameter / 2.0);
    p.setBrush(inner);
    p.drawEllipse(centre, kCentreDiameter / 2.0, kCentreDiameter / 2.0);
    p.end();
    cached = {ratio, image};
    return cached.image;
}

void DrawSprite(QPainter& painter, QPoint pixel, Sprite kind)
{
    // With no device the sprite is built at ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int half = kPointDiameter / 2;
    // Shifting by half the diameter (5) puts the sprite's pixel 5 on the point's pixel.
    painter.drawImage(QPoint(pixel.x() - half, pixel.y() - half), PointSprite(kind, ratio));
}

} // namespace

void CEdCurveGraphPainter::DrawBackground(QPainter& painter, const QRect& client)
{
    QLinearGradient gradient(QPointF(0, client.top()), QPointF(0, client.top() + client.height()));
    gradient.setColorAt(0.0, QColor::fromRgba(0xFFEEEEEE));
    gradient.setColorAt(1.0, QColor::fromRgba(0xFFCDCDCD));
    painter.fillRect(client, gradient);
}

void CEdCurveGraphPainter::DrawPlotBackdrop(QPainter& painter, const EdGraphRect& plot)
{
    const QRect area = Area(plot);
    if (area.isEmpty())
        return;
    painter.fillRect(area, kPlotFill);
    // The flat fill comes first, then the left and top shades over the first tenth of width and
    // height, then a darkening towards the bottom over the whole height.
    QLinearGradient left(QPointF(area.left(), 0), QPointF(area.left() + area.width() / 10.0, 0));
    left.setColorAt(0.0, kEdgeShade);
    left.setColorAt(1.0, Qt::transparent);
    painter.fillRect(area, left);
    QLinearGradient top(QPointF(0, area.top()), QPointF(0, area.top() + area.height() / 10.0));
    top.setColorAt(0.0, kEdgeShade);
    top.setColorAt(1.0, Qt::transparent);
    painter.fillRect(area, top);
    QLinearGradient down(QPointF(0, area.top()), QPointF(0, area.top() + area.height()));
    down.setColorAt(0.0, Qt::transparent);
    down.setColorAt(1.0, kDeepShade);
    painter.fillRect(area, down);

    {
        const CEdAliasedFills aliased(painter);
        for (const int in : kInLines)
            painter.fillRect(QRect(PixelOf(plot, in, 0).x(), area.top(), 1, area.height()), kGrid);
        for (const int out : kOutLines)
            painter.fillRect(QRect(area.left(), PixelOf(plot, 0, out).y(), area.width(), 1), kGrid);
    }

    painter.setFont(Font(14));
    painter.setPen(kGrid);
    for (const int in : kInLines) {
        const int x = PixelOf(plot, in, 0).x();
        // A 61 px box from x - 30 to x + 30 centres the number on its grid line, 4 px below the
        // plot.
        painter.drawText(QRect(x - 30, plot.bottom + 4, 61, 18), Qt::AlignHCenter | Qt::AlignTop, QString::number(in));
    }
    for (const int out : kOutLines) {
        const int y = PixelOf(plot, 0, out).y();
        // A 60 px box ending 10 px left of the plot, 21 px high around the row, right-aligns the
        // mark against the grid.
        painter.drawText(QRect(plot.left - 70, y - 10, 60, 21), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromLatin1(kDynamics[out / 18]));
    }
}

void CEdCurveGraphPainter::DrawPositionLabels(QPainter& painter, QPoint panel, const QString& caption,
                                              const QString& inLabel, const QString& outLabel)
{
    // The read-out stands on the panel's line (panel.y), in the gap of the toolbar row.
    const qreal t = panel.y();
    // Only the first space splits: "A B C" gives "A" on the first line and "B C" on the second; a
    // caption without a space fills the first line and leaves the second empty.
    const qsizetype space = caption.indexOf(QLatin1Char(' '));
    const QString first = space < 0 ? caption : caption.left(space);
    const QString second = space < 0 ? QString() : caption.mid(space + 1);
    painter.setPen(kInk);
    painter.setFont(Font(12));
    // All heights scale with t; for t = 40 the first line starts at y 14 and the second at y 22,
    // each about 12 px high, while the labels take the top third.
    painter.drawText(QRectF(panel.x(), t / 2 - 6, 60, t / 4 + 2), Qt::AlignLeft | Qt::AlignTop, first);
    painter.drawText(QRectF(panel.x(), 0.75 * t - 8, 60, t / 4 + 2), Qt::AlignLeft | Qt::AlignTop, second);
    painter.setFont(Font(10));
    painter.drawText(QRectF(panel.x() + 56, 0, 78, t / 3 + 2), Qt::AlignRight | Qt::AlignVCenter, inLabel);
    painter.drawText(QRectF(panel.x() + 130, 0, 108, t / 3 + 2), Qt::AlignRight | Qt::AlignVCenter, outLabel);
}

void CEdCurveGraphPainter::DrawPositionValues(QPainter& painter, QPoint panel, const QString& inText,
                                              const QString& outText)
{
    const qreal t = panel.y();
    painter.setPen(kReadoutText);
    painter.setFont(Font(35));
    // Both values span from t / 5 down to t, under the labels' right-aligned columns.
    painter.drawText(QRectF(panel.x() + 66, t / 5, 68, 0.8 * t), Qt::AlignLeft | Qt::AlignVCenter, inText);
    painter.drawText(QRectF(panel.x() + 170, t / 5, 68, 0.8 * t), Qt::AlignLeft | Qt::AlignVCenter, outText);
}

QRect CEdCurveGraphPainter::PositionValuesRect(QPoint panel)
{
    // From panel.x + 56 to + 240 and from t / 5 to t, which covers both value boxes (+66 to +134
    // and +170 to +238).
    return QRect(QPoint(panel.x() + 56, panel.y() / 5), QPoint(panel.x() + 240, panel.y()));
}

void CEdCurveGraphPainter::DrawCurve(QPainter& painter, const EdGraphRect& plot,
                                     const CEdTouchCurveData::Table& display, const EdCurveMarks& marks)
{
    QPolygon pixels;
    pixels.reserve(CEdTouchCurveData::kEntryCount);
    // Pixels are collected in IN order, so the polygon and the segments follow the curve from left
    // to right.
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in) {
        const int out = display[static_cast<std::size_t>(in)];
        if (IsPoint(out))
            pixels.append(PixelOf(plot, in, out));
    }
    if (!pixels.isEmpty()) {
        // The area runs from the plot's bottom-left corner through the points to the bottom-right
        // corner and closes along the bottom edge.
        QPolygon area;
        area.reserve(static_cast<int>(pixels.size()) + 2);
        area.append(QPoint(plot.left, plot.bottom));
        area += pixels;
        area.append(QPoint(plot.right, plot.bottom));
        {
            const CEdAliasedFills aliased(painter);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kAreaFill);
            painter.drawPolygon(area);
        }
        // Separate flat-capped segments take the raster engine's wide-line path, several times
        // cheaper than stroking a joined polyline; every joint is under a point's sprite anyway.
        QList<QLineF> segments;
        segments.reserve(pixels.size());
        // Segments join consecutive collected points, bridging entries without a point; a single
        // point gives no segment.
        for (qsizetype i = 1; i < pixels.size(); ++i)
            segments.append(QLineF(Centre(pixels[i - 1]), Centre(pixels[i])));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(segments);
        // Sprites come after the segments so that they cover every joint.
        for (const QPoint& p : pixels)
            DrawSprite(painter, p, Sprite::Point);
    }
    const Sprite highlight = marks.deleteMode ? Sprite::HighlightDelete : Sprite::Highlight;
    // The hovered IN must be inside the table and its entry must be a point; its pixel comes from
    // the display table.
    if (marks.hoverIn >= 0 && marks.hoverIn < CEdTouchCurveData::kEntryCount &&
        IsPoint(display[static_cast<std::size_t>(marks.hoverIn)]))
        DrawSprite(painter, PixelOf(plot, marks.hoverIn, display[static_cast<std::size_t>(marks.hoverIn)]), highlight);
    // The selection is drawn at its own OUT value, not at the display table's entry for that IN.
    if (marks.selected.in >= 0 && marks.selected.in <= 127 && IsPoint(marks.selected.out))
        DrawSprite(painter, PixelOf(plot, marks.selected.in, marks.selected.out), highlight);
}

int CEdCurveGraphPainter::HighlightAlpha(int countdownMs)
{
    // Whole 100 ms steps: 1000 ms gives 5 × 9 = 45, 550 ms gives 5 × 4 = 20, and 199 ms gives -5,
    // clamped to 0.
    return std::clamp(5 * (countdownMs / 100 - 1), 0, 45);
}

void CEdCurveGraphPainter::DrawVelocityHighlight(QPainter& painter, const EdGraphRect& plot,
                                                 const CEdTouchCurveData::Table& display, int velocity, int countdownMs)
{
    const int alpha = HighlightAlpha(countdownMs);
    const int at = EdInterpolate(display, velocity);
    // A zero alpha or a negative interpolated OUT leaves nothing drawn.
    if (alpha <= 0 || at < 0)
        return;
    QPolygon area;
    area.append(QPoint(plot.left, plot.bottom));
    // Only entries strictly below the velocity are taken; the edge at the velocity itself uses the
    // interpolated OUT, then drops to the bottom edge.
    for (int in = 0; in < velocity; ++in) {
        const int out = display[static_cast<std::size_t>(in)];
        if (IsPoint(out))
            area.append(PixelOf(plot, in, out));
    }
    const QPoint end = PixelOf(plot, velocity, at);
    area.append(end);
    area.append(QPoint(end.x(), plot.bottom));
    const CEdAliasedFills aliased(painter);
    painter.setPen(Qt::NoPen);
    // Same colour as the curve's area, with the alpha fading over the countdown.
    painter.setBrush(QColor(0x00, 0xAA, 0xDD, alpha));
    painter.drawPolygon(area);
}

void CEdCurveGraphPainter::DrawCursor(QPainter& painter, const EdGraphRect& plot, QPoint mouse, const EdGridPoint& grid)
{
    const QRect area = Area(plot);
    if (!area.contains(mouse))
        return;
    {
        const CEdAliasedFills aliased(painter);
        painter.fillRect(QRect(mouse.x(), area.top(), 1, area.height()), kCrosshair);
        painter.fillRect(QRect(area.left(), mouse.y(), area.width(), 1), kCrosshair);
    }
    // A negative IN or OUT means no grid position: the crosshair alone is drawn.
    if (grid.in < 0 || grid.out < 0)
        return;
    // Up and to the right of the pointer, flipped to the other side where the plot ends.
    int x = mouse.x() + kTipGap;
    int y = mouse.y() - kTipGap - kTipHeight;
    // For a plot ending at x 500 and the mouse at 450, 458 + 60 passes 500, so the box moves to
    // 450 - 8 - 60 = 382.
    if (x + kTipWidth > area.left() + area.width())
        x = mouse.x() - kTipGap - kTipWidth;
    // Too close to the top, the box goes 8 px below the pointer instead.
    if (y < area.top())
        y = mouse.y() + kTipGap;
    const QRect box(x, y, kTipWidth, kTipHeight);
    painter.fillRect(box, kTipFill);
    painter.setPen(kTipText);
    painter.setFont(Font(12));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("%1, %2").arg(grid.in).arg(grid.out));
}

QRect CEdCurveGraphPainter::OverlayRect(const EdGraphRect& plot)
{
    // Integer centre of the plot; the card starts 205 px left of it and 82 px above it.
    const int cx = plot.left + (plot.right - plot.left) / 2;
    const int cy = plot.top + (plot.bottom - plot.top) / 2;
    return QRect(cx - kCardWidth / 2, cy - kCardHeight / 2, kCardWidth, kCardHeight);
}

QString CEdCurveGraphPainter::LearningDots(int countdownMs)
{
    if (countdownMs > 2000)
        return QStringLiteral(".");
    if (countdownMs > 1000)
        return QStringLiteral("..");
    return QStringLiteral("...");
}

void CEdCurveGraphPainter::DrawLearningOverlay(QPainter& painter, const EdGraphRect& plot, const QImage& card,
                                               const QString& invitation, const QString& warning,
                                               const QString& learning, int sampleCount, int countdownMs)
{
    // The whole plot is dimmed even when no card image is given; a null card leaves the texts
    // directly on the dimmed plot.
    painter.fillRect(Area(plot), kOverlayDim);
    const QRect box = OverlayRect(plot);
    if (!card.isNull())
        painter.drawImage(box, card);
    // With no sample yet, the invitation and the warning share one centred box, separated by a
    // line break, and nothing else is drawn.
    if (sampleCount <= 0) {
        painter.setPen(Qt::black);
        painter.setFont(Font(11));
        painter.drawText(QRect(box.left() + 10, box.top() + 30, box.width() - 20, 80), Qt::AlignCenter,
                         invitation + QLatin1Char('\n') + warning);
        return;
    }
    // Count and word on the left, the silence countdown as a shrinking ring on the right.
    painter.setPen(kLearnText);
    painter.setFont(Font(40));
    painter.drawText(QRect(box.left() + 40, box.top() + 22, 230, 54), Qt::AlignCenter, QString::number(sampleCount));
    painter.setFont(Font(10));
    painter.drawText(QRect(box.left() + 40, box.top() + 80, 230, 18), Qt::AlignCenter,
                     learning + LearningDots(countdownMs));
    const QRect ring(box.left() + 290, box.top() + 31, kArcSize, kArcSize);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kArc, 3, Qt::SolidLine, Qt::FlatCap));
    // From 12 o'clock, counter-clockwise, a full turn at 3000 ms.
    painter.drawArc(ring, 90 * 16, MulDiv(countdownMs, 360, 3000) * 16);
}

bool CEdCurveGraphPainter::HasBackdrop(QSize size, qreal ratio) const
{
    // The pixmap's size is in device pixels, so an 800 × 600 client at ratio 1.5 needs a 1200 ×
    // 900 pixmap at exactly ratio 1.5; any mismatch means the backdrop must be drawn again.
    return !m_backdrop.isNull() && m_backdrop.devicePixelRatio() == ratio && m_backdrop.size() == size * ratio;
}
