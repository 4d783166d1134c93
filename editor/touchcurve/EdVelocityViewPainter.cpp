/*
 * Draws a velocity view's state over a curve plot: histogram strips along the bottom and right
 * edges, fading markers where notes landed, and a one-line statistics caption. XOf and YOf map IN
 * and OUT 0-127 onto the plot's pixel edges for all of these. Every member is static and only
 * reads the view. DrawMarkers takes the list from LiveMarkers together with the same clock value.
 * The marker images and the laid-out caption are cached in function statics across calls.
 */
#include "EdVelocityViewPainter.h"

#include "EdAliasedFills.h"
#include "EdUiFont.h"

#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {
constexpr int kTop = 127;

int XOf(const QRect& plot, int in)
{
    // Integer scaling: IN 0 is plot.left() and IN 127 is plot.right(). With left 0 and right 254,
    // IN 64 lands at x 128.
    return plot.left() + (plot.right() - plot.left()) * in / kTop;
}

int YOf(const QRect& plot, int out)
{
    // OUT 0 is the bottom edge and OUT 127 the top; the integer division truncates as in XOf.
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
    // Nothing is drawn with no notes or no room; the image below also needs a non-empty plot.
    if (view.IsEmpty() || depth <= 0 || plot.width() <= 0 || plot.height() <= 0)
        return;
    // Both strips are written into one image per paint and blended once: 254 small
    // translucent fills cost several times as much as the pixels they cover.
    const int outMax = std::max(1, view.MaxOutCount());
    const int inMax = std::max(1, view.MaxInCount());
    // One bin's thickness, kept at least a pixel even on plots narrower than 127 pixels.
    const int rowHeight = std::max(1, (plot.bottom() - plot.top()) / kTop);
    const int columnWidth = std::max(1, (plot.right() - plot.left()) / kTop);
    // QRect's right and bottom are inclusive, so growing by one lets the image cover the plot's
    // last column and row.
    const QRect strips = plot.adjusted(0, 0, 1, 1);
    QImage image(strips.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    auto fill = [&image, &strips](QRect bar, QRgb colour) {
        // Each bar is moved into image coordinates and clipped to the image, so bars near an edge
        // never write past the scanlines.
        bar = bar.translated(-strips.topLeft()).intersected(image.rect());
        for (int y = bar.top(); y <= bar.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Pixels are replaced, not blended, so a later bar overwrites an earlier one where
            // they overlap.
            std::fill(line + bar.left(), line + bar.right() + 1, colour);
        }
    };
    // The image is premultiplied, so colours are premultiplied before being written raw into it.
    const QRgb inColour = qPremultiply(qRgba(0x00, 0x99, 0xFF, 150));
    const QRgb outColour = qPremultiply(qRgba(0xFF, 0x99, 0x00, 170));
    for (int v = 1; v < CEdVelocityView::kBins; ++v) {
        if (const int count = view.InCounts()[static_cast<std::size_t>(v)]) {
            // Bars are scaled to the tallest bin: a count of 3 with a maximum of 6 and depth 40
            // gives 20 pixels. Any non-zero count shows at least 1 pixel.
            const int length = std::max(1, count * depth / inMax);
            fill(QRect(XOf(plot, v) - columnWidth / 2, plot.bottom() - length, columnWidth, length), inColour);
        }
    }
    // Where the strips meet, the OUT bars lie over the IN bars.
    for (int v = 1; v < CEdVelocityView::kBins; ++v) {
        if (const int count = view.OutCounts()[static_cast<std::size_t>(v)]) {
            const int length = std::max(1, count * depth / outMax);
            // Horizontal bars grow leftwards from the right edge, centred on the OUT row.
            fill(QRect(plot.right() - length, YOf(plot, v) - rowHeight / 2, length, rowHeight), outColour);
        }
    }
    // The whole strip image is blended over the plot in a single draw.
    painter.drawImage(strips.topLeft(), image);
}

namespace {
constexpr int kFadeSteps = 16;

// A marker at each of kFadeSteps strengths, drawn once per size and pixel ratio: each paint
// only blends one, without changing the painter's opacity.
const QImage& MarkerSprite(int radius, qreal ratio, int alpha)
{
    struct Sprites
    {
        int radius;
        qreal ratio;
        std::array<QImage, kFadeSteps> images;
    };
    static std::vector<Sprites> cache;
    // Rounds alpha up to sixteenths. Alpha 255 gives (4080 + 254) / 255 = 16, which is step 15,
    // and alpha 1 gives step 0, so any visible alpha picks a visible sprite.
    const int step = std::clamp((alpha * kFadeSteps + 254) / 255, 1, kFadeSteps) - 1;
    // A linear search by radius and pixel ratio. Each new pair builds all sixteen images once, and
    // they stay cached for the rest of the run.
    for (const Sprites& sprites : cache) {
        if (sprites.radius == radius && sprites.ratio == ratio)
            return sprites.images[static_cast<std::size_t>(step)];
    }
    Sprites made{radius, ratio, {}};
    // Two pixels beyond the diameter leave room for the 1-pixel pen and antialiasing.
    const int side = 2 * radius + 3;
    for (int i = 0; i < kFadeSteps; ++i) {
        // The image is sized in device pixels and tagged with the ratio, so it draws at logical
        // size on high-density screens.
        QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity((i + 1) / static_cast<qreal>(kFadeSteps));
        painter.setPen(QPen(QColor(0x33, 0x22, 0x00), 1));
        painter.setBrush(QColor(0xFF, 0xEE, 0x00));
        painter.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
        painter.end();
        made.images[static_cast<std::size_t>(i)] = std::move(image);
    }
    cache.push_back(std::move(made));
    // The reference points into the cache, so callers must use it before another call can add an
    // entry and move the stored images.
    return cache.back().images[static_cast<std::size_t>(step)];
}
} // namespace

void CEdVelocityViewPainter::DrawMarkers(QPainter& painter, const QRect& plot,
                                         const std::vector<CEdVelocityView::Marker>& markers, std::int64_t now,
                                         int radius)
{
    if (markers.empty())
        return;
    // A painter without a device falls back to a ratio of 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int half = radius + 1;
    const CEdAliasedFills aliased(painter);
    for (const CEdVelocityView::Marker& marker : markers) {
        // MarkerAlpha gives 0 for markers past the fade or stamped after now, and those are
        // skipped.
        const int alpha = CEdVelocityView::MarkerAlpha(now - marker.time);
        if (alpha <= 0)
            continue;
        const int y = YOf(plot, marker.out);
        const int left = XOf(plot, marker.in.low);
        const int right = XOf(plot, marker.in.high);
        // A flat run's whole range as a bar under the dot.
        if (right > left)
            painter.fillRect(QRect(left, y - radius / 2, right - left + 1, radius), QColor(0xFF, 0xEE, 0x00, alpha));
        // The dot sits at the middle of the run's range, matching the IN bin the view counts the
        // note in.
        painter.drawImage(QPoint((left + right) / 2 - half, y - half), MarkerSprite(radius, ratio, alpha));
    }
}

QString CEdVelocityViewPainter::StatisticsText(const CEdVelocityView::Statistics& stats, const QStringList& texts)
{
    // No notes means no caption, and DrawStatistics then draws nothing.
    if (stats.count == 0)
        return {};
    const QStringList defaults = DefaultTexts();
    // A missing or empty entry falls back to the default at the same index, so callers may supply
    // only some of the texts.
    auto text = [&](int i) { return texts.value(i).isEmpty() ? defaults[i] : texts[i]; };
    // With 8 notes, 1 at 127 and 2 at the bottom, the shares read 13% and 25%.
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
    // The line is laid out once per text: repaints while markers fade show the same numbers.
    // Kept past the application's end: a font must not outlive the font database it came from.
    static QStaticText& line = *new QStaticText;
    static QFont& lineFont = *new QFont;
    const QFont font = EdUiFontPixels(pixelSize);
    // The caption is laid out again only when the text or the font differs from the last call.
    if (line.text() != text || lineFont != font) {
        line.setTextFormat(Qt::PlainText);
        line.setText(text);
        line.prepare(QTransform(), font);
        lineFont = font;
    }
    const QSize size = line.size().toSize();
    painter.save();
    painter.setFont(font);
    // A translucent dark box behind the white text, padded 3 pixels sideways and 1 vertically.
    painter.fillRect(QRect(area.topLeft(), size).adjusted(-3, -1, 3, 1), QColor(0, 0, 0, 150));
    painter.setPen(Qt::white);
    painter.drawStaticText(area.topLeft(), line);
    // save and restore leave the caller's font and pen as they were.
    painter.restore();
}
