#include "OffsetTestFrame.h"

#include "EdOffsetData.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The drawing checked at a few pixels whose colour the design fixes; OFFSET_WND_SHOT=<file.png>
// also writes the whole window for a look.
class OffsetWndDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.SetOffset(10, 60); // G1, a white key
        data.SetOffset(20, -40);
        data.SetOffset(30, 100); // selected below
        window->SetData(&data);
    }

    QImage Shot()
    {
        QImage image = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray path = qgetenv("OFFSET_WND_SHOT");
        if (!path.isEmpty())
            image.save(QString::fromLocal8Bit(path));
        return image;
    }

    QPoint Centre(int key, int value) const
    {
        const CEdOffsetPlotGeometry plot = window->GetPlotGeometry();
        const QRectF bar = plot.BarRect(key, value);
        return bar.center().toPoint();
    }

    static bool Near(QRgb pixel, QRgb expected, int tolerance = 12)
    {
        return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
               std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
               std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
    }

    OffsetTestFrame frame;
    CEdOffsetWnd* window = frame.window;
    CEdOffsetData data;
};

QRgb Over(QRgb below, QRgb above)
{
    const int a = qAlpha(above);
    auto mix = [a](int b, int f) { return (f * a + b * (255 - a)) / 255; };
    return qRgb(mix(qRed(below), qRed(above)), mix(qGreen(below), qGreen(above)), mix(qBlue(below), qBlue(above)));
}

TEST_F(OffsetWndDrawing, BarsShowValuesAndSelection)
{
    KeyPress(window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier); // selects 48-60
    const QPoint a = PointOf(*window, 30, 100);
    Press(window, a, Qt::ControlModifier);
    Release(window, a, Qt::ControlModifier);
    const QImage image = Shot();

    const QRgb sheenOnAccent = Over(0xFF00AADD, 0x20FFFFFF);
    EXPECT_TRUE(Near(image.pixel(Centre(10, 60)), sheenOnAccent)) << std::hex << image.pixel(Centre(10, 60));
    EXPECT_TRUE(Near(image.pixel(Centre(20, -40)), sheenOnAccent));
    EXPECT_TRUE(Near(image.pixel(Centre(30, 100)), 0xFFFFFFFF));
    // Above a bar the plot shows; the zero line of an unselected key at 0 is the accent, a
    // selected key at 0 shows white there.
    EXPECT_FALSE(Near(image.pixel(Centre(10, 60) - QPoint(0, 60)), sheenOnAccent, 40));
    const CEdOffsetPlotGeometry plot = window->GetPlotGeometry();
    const int zero = static_cast<int>(std::floor(plot.ZeroY() - 1.0f));
    const int x40 = static_cast<int>(plot.ColumnLeft(40) + plot.ColumnWidth() / 2);
    const int x50 = static_cast<int>(plot.ColumnLeft(50) + plot.ColumnWidth() / 2);
    EXPECT_GT(qBlue(image.pixel(x40, zero)), qRed(image.pixel(x40, zero)) + 100);
    EXPECT_GT(qRed(image.pixel(x50, zero)), 200);
}

TEST_F(OffsetWndDrawing, BackgroundPlotAndBlackKeys)
{
    const QImage image = Shot();
    EXPECT_TRUE(Near(image.pixel(2, 40), 0xFFE5E5E5, 16)); // the window's light gradient
    const CEdOffsetPlotGeometry plot = window->GetPlotGeometry();
    // Near the bottom the shading is deepest; a black key's column is darker than its neighbour.
    const int y = static_cast<int>(plot.Bottom()) - 10;
    const int black = static_cast<int>(plot.ColumnLeft(1) + plot.ColumnWidth() / 2); // A#0
    const int white = static_cast<int>(plot.ColumnLeft(2) + plot.ColumnWidth() / 2); // B0
    EXPECT_LT(qGray(image.pixel(black, y)), qGray(image.pixel(white, y)) - 5);
    // The plot's grey shows in the middle, away from the shaded edges and the lines.
    const int mx = static_cast<int>(plot.ColumnLeft(44) + plot.ColumnWidth() / 2);
    EXPECT_LT(qGray(image.pixel(mx, static_cast<int>(plot.Top()) + 60)), 0x67);
    EXPECT_GT(qGray(image.pixel(mx, static_cast<int>(plot.Top()) + 60)), 0x30);
}

TEST_F(OffsetWndDrawing, HeldKeyAndHoverTip)
{
    window->OnDeviceNote(NoteMessage(0x90, 21 + 70, 90));
    const QPoint hover = PointOf(*window, 60, 50);
    MoveTo(window, hover);
    const QImage image = Shot();
    const CEdOffsetPlotGeometry plot = window->GetPlotGeometry();
    const int y = static_cast<int>(plot.Top()) + 30;
    const int held = static_cast<int>(plot.ColumnLeft(70) + plot.ColumnWidth() / 2);
    const int other = static_cast<int>(plot.ColumnLeft(68) + plot.ColumnWidth() / 2);
    EXPECT_GT(qBlue(image.pixel(held, y)), qBlue(image.pixel(other, y)) + 15);
    // The tip box sits below right of the pointer.
    EXPECT_TRUE(Near(image.pixel(hover + QPoint(12, 22)), 0xFF2A2A2A, 4));
}

} // namespace
