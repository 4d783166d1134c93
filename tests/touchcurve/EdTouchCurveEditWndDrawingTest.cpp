// What the curve editor draws, read back from QWidget::grab(). Each scene is also written as
// curve-editor-<scene>.png into the test's working folder (the build tree) for review.
#include "CurveEditTestFrame.h"

#include "EdCurveGraphPainter.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QColor Pixel(const QImage& image, QPoint p)
{
    return image.pixelColor(p);
}

bool Near(const QColor& a, QRgb b, int tolerance = 12)
{
    const QColor c = QColor::fromRgba(b);
    return std::abs(a.red() - c.red()) <= tolerance && std::abs(a.green() - c.green()) <= tolerance &&
           std::abs(a.blue() - c.blue()) <= tolerance;
}

bool Bluish(const QColor& c)
{
    return c.blue() > c.red() + 30;
}

class CurveEditDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        // A factory-like curve: a point every 8 steps on a gentle bow.
        curve.Reset();
        curve.SetName(QStringLiteral("Expressive"));
        for (int in = 8; in < 127; in += 8)
            curve.SetPoint(in, static_cast<int>(std::lround(127.0 * std::pow(in / 127.0, 0.8))));
        frame.window->SetData(&curve);
    }

    QImage Grab(const char* scene)
    {
        const QImage image = frame.window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        image.save(QStringLiteral("curve-editor-%1.png").arg(QString::fromLatin1(scene)));
        return image;
    }
    QPoint At(int in, int out) const { return frame.window->PixelOf(in, out); }

    CEdTouchCurveData curve;
    CurveEditTestFrame frame;
    CEdTouchCurveEditWnd* w = frame.window;
};

TEST_F(CurveEditDrawing, AFactoryCurveShowsItsPointsLinesAndArea)
{
    const QImage image = Grab("factory");
    ASSERT_EQ(image.size(), QSize(640, 480));
    // Window background above the graph, plot fill inside it.
    EXPECT_TRUE(Near(Pixel(image, QPoint(170, 40)), 0xFFEBEBEB, 8));
    const QPoint p = At(72, curve.GetPoint(72));
    EXPECT_TRUE(Near(Pixel(image, p), 0xFFFFFFFF, 40)) << "white centre";
    EXPECT_TRUE(Bluish(Pixel(image, p + QPoint(4, 0)))) << "accent ring";
    // Under the curve the area is tinted; well above it the plot is grey.
    const QColor under = Pixel(image, At(72, 20));
    const QColor above = Pixel(image, At(20, 120));
    EXPECT_GT(under.blue() - under.red(), above.blue() - above.red());
    // The grid line at IN 50, in the grid's grey, where the curve is not.
    EXPECT_TRUE(Near(Pixel(image, QPoint(At(50, 120).x(), At(50, 120).y())), 0xFF444444, 20));
}

TEST_F(CurveEditDrawing, ADraggedPointFollowsTheMouseWithTheCrosshairAndItsValueBox)
{
    MoveTo(w, At(64, curve.GetPoint(64)));
    Press(w, At(64, curve.GetPoint(64)));
    const QPoint mouse = At(70, 40);
    MoveTo(w, mouse, true);
    const QImage image = Grab("drag");
    // The highlighted point at the mouse: a white ring around an accent centre (read beside the
    // crosshair, which runs through it).
    EXPECT_TRUE(Bluish(Pixel(image, mouse + QPoint(1, 1))));
    EXPECT_TRUE(Near(Pixel(image, mouse + QPoint(3, -3)), 0xFFFFFFFF, 40));
    // The value box up and to the right of the pointer.
    EXPECT_TRUE(Near(Pixel(image, mouse + QPoint(8 + 2, -8 - 18)), 0xFF2A2A2A, 6));
    // The crosshair runs through the whole plot.
    const QColor line = Pixel(image, QPoint(mouse.x(), At(0, 120).y()));
    const QColor beside = Pixel(image, QPoint(mouse.x() + 3, At(0, 120).y()));
    EXPECT_GT(line.blue() - line.red(), beside.blue() - beside.red());
    // The read-out shows the dragged position.
    EXPECT_EQ(w->GetSelected(), (EdGridPoint{70, 40}));
    Release(w, mouse);
}

TEST_F(CurveEditDrawing, DeleteModeGreysTheHoveredPointsCentre)
{
    w->OnDeletePoint();
    const QPoint p = At(40, curve.GetPoint(40));
    MoveTo(w, p);
    ASSERT_EQ(w->PointEditor().HoverIn(), 40);
    const QImage image = Grab("delete-mode");
    // Read beside the crosshair through the pointer.
    EXPECT_TRUE(Near(Pixel(image, p + QPoint(1, 1)), 0xFF808080, 16));
    EXPECT_TRUE(Near(Pixel(image, p + QPoint(3, -3)), 0xFFFFFFFF, 40));
}

TEST_F(CurveEditDrawing, LearningDimsThePlotAndShowsTheCard)
{
    const QImage before = Grab("before-learning");
    w->OnLearn();
    const QImage invite = Grab("learning-invitation");
    const QRect card = CEdCurveGraphPainter::OverlayRect(w->GetPlotRect());
    // The card's accent edge along its top, and a dimmed plot around the card.
    EXPECT_TRUE(Bluish(Pixel(invite, QPoint(card.center().x(), card.top() + 1))));
    const QPoint outside(card.left() - 20, card.top() - 20);
    EXPECT_LT(Pixel(invite, outside).lightness(), Pixel(before, outside).lightness());

    for (int v : {20, 35, 50, 70, 90}) {
        frame.now += 200;
        w->OnMidiNote(NoteMessage(0x90, 60, v));
    }
    frame.now += 400;
    const QImage learning = Grab("learning-samples");
    // The countdown ring: 2600 ms left, the arc from 12 o'clock round to the left.
    const QPoint ringTop(card.left() + 290 + 36, card.top() + 31);
    EXPECT_TRUE(Bluish(Pixel(learning, ringTop + QPoint(-6, 1))));
    // The played velocity is highlighted under the curve (a straight line while learning).
    const QColor highlighted = Pixel(learning, At(10, 2));
    const QColor plain = Pixel(learning, At(110, 2));
    EXPECT_GT(highlighted.blue() - highlighted.red(), plain.blue() - plain.red());
}

TEST_F(CurveEditDrawing, HighlightAndDotsFollowTheirCountdowns)
{
    const std::pair<int, int> alphas[] = {{1000, 45}, {900, 40}, {250, 5}, {200, 5}, {199, 0}, {100, 0}, {0, 0}};
    for (const auto& [ms, alpha] : alphas)
        EXPECT_EQ(CEdCurveGraphPainter::HighlightAlpha(ms), alpha) << ms;
    EXPECT_EQ(CEdCurveGraphPainter::LearningDots(3000), QStringLiteral("."));
    EXPECT_EQ(CEdCurveGraphPainter::LearningDots(2001), QStringLiteral("."));
    EXPECT_EQ(CEdCurveGraphPainter::LearningDots(2000), QStringLiteral(".."));
    EXPECT_EQ(CEdCurveGraphPainter::LearningDots(1000), QStringLiteral("..."));
}

} // namespace
