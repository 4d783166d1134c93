// The application icon for Windows: the drawing of data/desktop/com.zelvo.QJXEditor.svg (a touch
// curve over three piano keys) at the sizes Windows asks for, in one .ico of PNG images.
//   tovin_icon_render OUT.ico
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <vector>

namespace {

// Draws the icon at any pixel size by scaling the 128-unit drawing. For example, size 16 scales by
// 0.125.
QImage Draw(int size)
{
    // Starts fully transparent so the area outside the rounded square stays clear.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is made on a 128-unit square.
    p.scale(size / 128.0, size / 128.0);
    // The gradient runs top to bottom across the square's own span, 6 to 122.
    QLinearGradient face(0, 6, 0, 122);
    face.setColorAt(0, QColor(0x3D, 0x8B, 0xE0));
    face.setColorAt(1, QColor(0x1F, 0x5F, 0xAF));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(6, 6, 116, 116), 24, 24);
    p.setBrush(Qt::white);
    // Two white keys, with a shorter dark key drawn over the gap and the inner edges between them.
    p.drawRoundedRect(QRectF(20, 80, 40, 32), 4, 4);
    p.drawRoundedRect(QRectF(68, 80, 40, 32), 4, 4);
    p.setBrush(QColor(0x1B, 0x1B, 0x1B));
    p.drawRoundedRect(QRectF(52, 80, 24, 20), 3, 3);
    // The curve runs from (22,70) to (106,22). A gold dot is drawn at each end and at (58,46).
    QPainterPath curve(QPointF(22, 70));
    curve.cubicTo(QPointF(44, 68), QPointF(52, 36), QPointF(106, 22));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD2, 0x4A));
    for (const QPointF centre : {QPointF(22, 70), QPointF(58, 46), QPointF(106, 22)})
        p.drawEllipse(centre, 6, 6);
    return image;
}

// Writes the low byte first. For example, 0x0112 in 2 bytes becomes 12 01.
void PutLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovin_icon_render OUT.ico\n");
        return 2;
    }
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    std::vector<QByteArray> pngs;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!Draw(size).save(&buffer, "PNG"))
            return 1;
        pngs.push_back(png);
    }
    // ICONDIR, one ICONDIRENTRY per image (a width or height of 256 is written as 0), the PNGs.
    QByteArray ico;
    // The header is a reserved 0, type 1 and the image count.
    PutLittleEndian(ico, 0, 2);
    PutLittleEndian(ico, 1, 2);
    PutLittleEndian(ico, static_cast<quint32>(pngs.size()), 2);
    // The first PNG follows the 6-byte header and the 16-byte entries. With 7 sizes, that is 6 +
    // 112 = 118.
    quint32 offset = 6 + 16 * static_cast<quint32>(pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        // The size fields are single bytes, so 256 is written as 0.
        const quint32 side = sizes[i] >= 256 ? 0 : static_cast<quint32>(sizes[i]);
        PutLittleEndian(ico, side, 1);
        PutLittleEndian(ico, side, 1);
        PutLittleEndian(ico, 0, 1); // no palette
        PutLittleEndian(ico, 0, 1);
        PutLittleEndian(ico, 1, 2);  // planes
        PutLittleEndian(ico, 32, 2); // bits per pixel
        PutLittleEndian(ico, static_cast<quint32>(pngs[i].size()), 4);
        PutLittleEndian(ico, offset, 4);
        offset += static_cast<quint32>(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        ico.append(png);
    QFile out(QString::fromLocal8Bit(argv[1]));
    // A short write counts as failure.
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size())
        return 1;
    return 0;
}
