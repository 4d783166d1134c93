/*
 * Provides the shared drawing helpers for the skin images. A process-wide scale, set by SetScale
 * and read by NewImage, makes every later image that many times larger. The device pixel ratio
 * lets painters keep drawing in scale-1 coordinates. Strip and Single build on NewImage and
 * Prepare, then hand an antialiased painter to a callback.
 */
#include "SkinCanvas.h"

#include "EdUiFont.h"

#include <array>

namespace skin {
QColor MemoryColour(int memory)
{
    // Indexed by memory number 0 to 4. at() throws std::out_of_range for anything else, and
    // negatives wrap to huge size_t values first.
    static const std::array<QColor, 5> colours{
        QColor(0x00, 0x99, 0xFF), // blue, the accent
        QColor(0x1F, 0xB5, 0x6E), // green
        QColor(0xF2, 0x9D, 0x17), // amber
        QColor(0xE5, 0x48, 0x5F), // coral red
        QColor(0x8B, 0x6A, 0xEE), // violet
    };
    return colours.at(static_cast<std::size_t>(memory));
}

namespace {
int g_scale = 1;
}

void SetScale(int scale)
{
    // Values below 2, including zero and negatives, fall back to 1. Larger values are kept as
    // given, so 3 stays 3.
    g_scale = scale > 1 ? scale : 1;
}

int Scale()
{
    return g_scale;
}

QImage NewImage(int width, int height)
{
    QImage image(width * g_scale, height * g_scale, QImage::Format_ARGB32_Premultiplied);
    // A painter on the image then works in scale-1 pixels.
    image.setDevicePixelRatio(g_scale);
    // The pixel data of a freshly constructed QImage is uninitialised, so it is cleared to
    // transparent before any drawing.
    image.fill(Qt::transparent);
    return image;
}

void Prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QImage Strip(QSize frameSize, int frameCount, const FramePainter& paint)
{
    QImage image = NewImage(frameSize.width() * frameCount, frameSize.height());
    QPainter painter(&image);
    Prepare(painter);
    const QRectF frame(0, 0, frameSize.width(), frameSize.height());
    // Each frame is painted in its own coordinates: in a 30-wide strip, frame 2 starts at x 60.
    // The clip stops a callback from bleeding into its neighbours, and save/restore drops the
    // translation before the next pass.
    for (int i = 0; i < frameCount; ++i) {
        painter.save();
        painter.translate(i * frameSize.width(), 0);
        painter.setClipRect(frame);
        paint(painter, frame, i);
        painter.restore();
    }
    return image;
}

QImage Single(QSize size, const std::function<void(QPainter&, const QRectF&)>& paint)
{
    QImage image = NewImage(size.width(), size.height());
    QPainter painter(&image);
    Prepare(painter);
    paint(painter, QRectF(0, 0, size.width(), size.height()));
    return image;
}

QFont Font(qreal pixels, QFont::Weight weight)
{
    QFont font(EdUiFontFamily());
    // Fractional sizes are truncated, so 11.8 becomes 11 pixels.
    font.setPixelSize(static_cast<int>(pixels));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QLinearGradient Vertical(const QRectF& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QColor WithAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}
} // namespace skin
