/*
 * Draws one tile of the curve library and caches its pixels. EdDrawCurveTile builds a key from
 * everything the picture depends on: the curve's points and name, the tile size, the device pixel
 * ratio, the render hints, the state flags and the marker image. Only when QPixmapCache has no
 * pixmap for that key does it run DrawTile into a fresh transparent pixmap. DrawTile paints the
 * frame, the body, the name bar, the marker and, through DrawGraph, the small graph, then the
 * hover and dimming overlays. EdCurveTileGraph returns the same graph rectangle that DrawTile
 * uses, for a given tile rectangle.
 */
#include "EdCurveTilePainter.h"

#include "EdImg.h"
#include "EdTouchCurveData.h"
#include "EdUiFont.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QTextOption>

namespace {
constexpr int kInset = 3;
constexpr int kNameBarHeight = 18;
constexpr int kGraphWidth = 112;
constexpr int kGraphHeight = 67;
constexpr int kMaxVelocity = 127;
// IN values that get a vertical grid line and a number under the graph.
const int kInLabels[] = {0, 25, 50, 75, 100, 127};
// One dynamic mark per horizontal grid line, from the bottom (step 0) to the top (step 7).
const char* const kOutLabels[] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};

QRgb Argb(quint32 value)
{
    return static_cast<QRgb>(value);
}

QColor Colour(quint32 argb)
{
    return QColor::fromRgba(Argb(argb));
}

QLinearGradient Vertical(const QRect& rect, quint32 top, quint32 bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, Colour(top));
    gradient.setColorAt(1, Colour(bottom));
    return gradient;
}

// Maps IN and OUT 0-127 linearly into the rectangle, with OUT growing upwards; the width is a
// double, so nothing is cut by integer division. With a width of 112, IN 64 lands 112 * 64 / 127 ≈
// 56.4 px from the left edge, and IN 127 lands on the right edge.
QPointF GraphPoint(const QRectF& graph, int in, int out)
{
    return {graph.left() + graph.width() * in / kMaxVelocity, graph.bottom() - graph.height() * out / kMaxVelocity};
}

void DrawGraph(QPainter& painter, const QRect& graph, const CEdTouchCurveData& curve, bool chosen)
{
    painter.fillRect(graph, Colour(0xFF404040));
    const QRectF area(graph);

    painter.setPen(QPen(Colour(0xFF4C4C4C), 1));
    for (int in : kInLabels) {
        const double x = GraphPoint(area, in, 0).x();
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    // Eight lines split the height into seven steps, so each line lines up with one of the eight
    // OUT labels.
    for (int step = 0; step < 8; ++step) {
        const double y = area.bottom() - area.height() * step / 7;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }

    QFont font = EdUiFontPixels(7);
    painter.setFont(font);
    painter.setPen(Colour(0xFFAAAAAA));
    for (int in : kInLabels) {
        const double x = GraphPoint(area, in, 0).x();
        // The last label ends at the graph's edge instead of running off the tile.
        const QRectF label =
            in == kMaxVelocity ? QRectF(x - 16, area.bottom() + 1, 20, 9) : QRectF(x - 10, area.bottom() + 1, 20, 9);
        const Qt::Alignment align = (in == kMaxVelocity ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop;
        painter.drawText(label, QString::number(in), QTextOption(align));
    }
    for (int step = 0; step < 8; ++step) {
        const double y = area.bottom() - area.height() * step / 7;
        // The 9 px label box is centred on its grid line (y - 4.5) and ends 2 px left of the
        // graph.
        painter.drawText(QRectF(area.left() - 19, y - 4.5, 17, 9), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromLatin1(kOutLabels[step]));
    }

    QList<QPointF> points;
    // Only entries in 0-127 become points, so kNoPoint entries are skipped. The polyline therefore
    // joins the control points in IN order.
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in) {
        const int out = curve.GetPoint(in);
        if (out >= 0 && out <= kMaxVelocity)
            points.append(GraphPoint(area, in, out));
    }
    // A curve with no valid entry keeps the grid and labels but gets no fill, line or dots.
    if (points.isEmpty())
        return;

    painter.save();
    // The clip keeps the fill and the line inside the graph. The restore below drops it again, so
    // the dots at the edges are drawn whole.
    painter.setClipRect(graph);
    QPainterPath fill;
    // The fill runs from the baseline under the first point, along the curve, and down to the
    // baseline under the last point, so only the area under the curve is tinted.
    fill.moveTo(points.front().x(), area.bottom());
    for (const QPointF& point : points)
        fill.lineTo(point);
    fill.lineTo(points.back().x(), area.bottom());
    fill.closeSubpath();
    painter.fillPath(fill, Colour(0x4000AADD));
    painter.setPen(QPen(Colour(0xFF00AADD), 1));
    painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
    painter.restore();

    painter.setPen(Qt::NoPen);
    for (const QPointF& point : points) {
        painter.setBrush(Colour(0xFF00AADD));
        painter.drawEllipse(point, 2.0, 2.0);
        // Only the chosen tile gets the white centre in each dot.
        if (chosen) {
            painter.setBrush(Qt::white);
            painter.drawEllipse(point, 1.0, 1.0);
        }
    }
    painter.setBrush(Qt::NoBrush);
}
} // namespace

QRect EdCurveTileGraph(const QRect& tile)
{
    const QRect body = tile.adjusted(kInset, kInset, -kInset, -kInset);
    // nameBar.bottom() is body.top() + kNameBarHeight - 1, so this is the same rectangle DrawTile
    // builds from nameBar.bottom() + 5.
    return QRect(body.left() + 22, body.top() + kNameBarHeight - 1 + 5, kGraphWidth, kGraphHeight);
}

QRect EdCurveTileNameField(const QRect& tile)
{
    return QRect(QPoint(tile.left() + 3, tile.top() + 3), QPoint(tile.left() + 148 - 1, tile.top() + 23 - 1));
}

namespace {

void DrawTile(QPainter& painter, const QRect& tile, const CEdTouchCurveData& curve, const CEdCurveTileState& state,
              const CEdImg& readOnlyMarker)
{
    painter.save();
    // Chosen takes precedence over hovered; a tile that is neither gets no frame colour.
    if (state.chosen)
        painter.fillRect(tile, Vertical(tile, 0xFF0099FF, 0x990099FF));
    else if (state.hovered)
        painter.fillRect(tile, Vertical(tile, 0xFF00C2FF, 0x9900C2FF));

    const QRect body = tile.adjusted(kInset, kInset, -kInset, -kInset);
    painter.fillRect(body, Vertical(body, 0xFF2E2E2E, 0xFF212121));
    // A soft shadow under the name bar gives the body its depth.
    const QRect shadow(body.left(), body.top() + kNameBarHeight, body.width(), 6);
    painter.fillRect(shadow, Vertical(shadow, 0x66000000, 0x00000000));

    const QRect nameBar(body.left(), body.top(), body.width(), kNameBarHeight);
    painter.fillRect(nameBar, Vertical(nameBar, 0xFF5A5A5A, 0xFF505050));
    int nameRight = nameBar.right() - 3;
    // The marker shows only for tiles that cannot be edited and when its image is loaded. The name
    // then ends 3 px left of it instead of at the bar's right edge.
    if (!state.editable && !readOnlyMarker.IsNull()) {
        const QRect marker(nameBar.right() - 3 - readOnlyMarker.GetWidth() + 1,
                           nameBar.top() + (nameBar.height() - readOnlyMarker.GetHeight()) / 2,
                           readOnlyMarker.GetWidth(), readOnlyMarker.GetHeight());
        readOnlyMarker.Draw(painter, marker, QRect(0, 0, readOnlyMarker.GetWidth(), readOnlyMarker.GetHeight()));
        nameRight = marker.left() - 3;
    }
    const QFont font = EdUiFontPixels(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect nameRect(QPoint(nameBar.left() + 4, nameBar.top()), QPoint(nameRight, nameBar.bottom()));
    // simplified() turns line breaks and runs of spaces into single spaces, so the name fits on
    // the single line and is elided to the space that is left.
    const QString name = QFontMetrics(font).elidedText(curve.GetName().simplified(), Qt::ElideRight, nameRect.width());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);

    const QRect graph(body.left() + 22, nameBar.bottom() + 5, kGraphWidth, kGraphHeight);
    DrawGraph(painter, graph, curve, state.chosen);

    // The overlays come after everything else, so they tint the graph too. A hovered tile that is
    // not chosen gets both the tint and the dimming.
    if (state.hovered)
        painter.fillRect(tile, Colour(0x3355BBFF));
    if (!state.chosen)
        painter.fillRect(tile, QColor(0, 0, 0, 68));
    painter.restore();
}

// Everything a tile's pixels depend on.
QString TileKey(const QSize& size, qreal ratio, QPainter::RenderHints hints, const CEdTouchCurveData& curve,
                const CEdCurveTileState& state, const CEdImg& readOnlyMarker)
{
    QByteArray key("curve-tile:");
    const auto& points = curve.Points();
    // Appends the raw bytes of all 128 ints, so any change to any entry gives a different key.
    key.append(reinterpret_cast<const char*>(points.data()), static_cast<qsizetype>(sizeof(points)));
    key.append(curve.GetName().toUtf8());
    key.append(QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + '@' +
               QByteArray::number(ratio) + '/' + QByteArray::number(static_cast<int>(hints)) + '/' +
               QByteArray::number(int(state.chosen) | int(state.hovered) << 1 | int(state.editable) << 2) + '/' +
               QByteArray::number(readOnlyMarker.GetImage().cacheKey()));
    // Hex encoding turns the binary point bytes into plain Latin-1 text for the string key.
    return QString::fromLatin1(key.toHex());
}

} // namespace

void EdDrawCurveTile(QPainter& painter, const QRect& tile, const CEdTouchCurveData& curve,
                     const CEdCurveTileState& state, const CEdImg& readOnlyMarker)
{
    // A tile is a few thousand antialiased shapes and changes only with its curve or its state,
    // so it is drawn once into a pixmap and copied on every later repaint.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString key = TileKey(tile.size(), ratio, painter.renderHints(), curve, state, readOnlyMarker);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // The pixmap holds physical pixels: a 150 x 110 tile at ratio 2 gets 300 x 220.
        // setDevicePixelRatio lets DrawTile keep working in logical coordinates.
        pixmap = QPixmap(tile.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter cached(&pixmap);
        cached.setRenderHints(painter.renderHints());
        // The pixmap is tile-local, so the tile is drawn at the origin and placed at
        // tile.topLeft() below.
        DrawTile(cached, QRect(QPoint(0, 0), tile.size()), curve, state, readOnlyMarker);
        // The painter is ended before the pixmap is stored and copied.
        cached.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter.drawPixmap(tile.topLeft(), pixmap);
}
