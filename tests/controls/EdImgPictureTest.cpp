/*
 * Checks the image controls by painting each one through its Draw method onto a transparent canvas
 * the size of the control, then comparing the pixels with the resource images they were loaded
 * from. The picture tests cover stretching, a failed load, ignoring the mouse until notification
 * is on, and drawing from the scale-2 image on a double-density target. A fixture loads a text
 * control and a plain picture from the same resource at the same size, so any pixel where they
 * differ is the text's own ink. Further tests check that the power control picks one frame from a
 * strip, and that the editor static shows its parent's memory-DC drawing without taking the mouse.
 */
#include "EdImgPicture.h"
#include "3PMemDC.h"
#include "EdEditorStatic.h"
#include "EdImgPower.h"
#include "EdImgText.h"
#include "ImageCompare.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Paints the control directly through Draw, with no paint event and no shown widget, so the result
// depends only on the control's size and loaded image.
template <typename Control>
QImage Render(Control& control)
{
    QImage image = TransparentCanvas(control.size());
    QPainter painter(&image);
    control.Draw(painter);
    return image;
}

// Gives the expected pixels straight from the resource; a failed load is recorded as a test
// failure, but the test goes on with the loader's image.
QImage ImageOf(unsigned id)
{
    CEdImg image;
    EXPECT_TRUE(image.LoadFromResource(id));
    return image.GetImage();
}

TEST(ImgPicture, DrawsItsImageAtTheControlsSize)
{
    CEdImgPicture picture;
    ASSERT_TRUE(picture.LoadImage(1048));
    // The image rect reports the image's own 75 x 75 size before the control has been sized.
    EXPECT_EQ(picture.GetImageRect(), QRect(0, 0, 75, 75));
    picture.resize(75, 75);
    EXPECT_TRUE(SameImage(Render(picture), ImageOf(1048)));
    // A 2 x 2 rule stretched over a wide control covers all of it.
    ASSERT_TRUE(picture.LoadImage(1027));
    picture.resize(300, 2);
    const QImage stretched = Render(picture);
    // Both ends having the same colour, with nonzero alpha at the far end, shows that the 2-pixel
    // image was stretched over all 300 pixels rather than drawn once at its own width.
    EXPECT_EQ(stretched.pixelColor(0, 0), stretched.pixelColor(299, 0));
    EXPECT_NE(stretched.pixelColor(299, 0).alpha(), 0);
}

TEST(ImgPicture, MissingImageDrawsNothing)
{
    CEdImgPicture picture;
    // A failed load leaves an empty image rect, and drawing then paints no pixel at all.
    EXPECT_FALSE(picture.LoadImage(9999));
    EXPECT_TRUE(picture.GetImageRect().isEmpty());
    picture.resize(40, 20);
    EXPECT_TRUE(IsFullyTransparent(Render(picture)));
}

TEST(ImgPicture, ClicksOnlyWithNotification)
{
    QWidget window;
    window.resize(100, 100);
    auto* picture = new CEdImgPicture(&window);
    picture->LoadImage(1053);
    picture->setGeometry(10, 10, 51, 24);
    window.show();
    // Without notification the mouse goes to the window beneath.
    EXPECT_EQ(window.childAt(20, 20), nullptr);
    picture->SetNotify(true);
    // With notification on, window point (20,20) falls at (10,10) inside the picture, which now
    // takes the hit.
    EXPECT_EQ(window.childAt(20, 20), picture);
    QSignalSpy clicks(picture, &CEdImgPicture::clicked);
    // A left click at (5,5) in picture coordinates emits clicked exactly once.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

class ImgTextFixture : public testing::Test
{
protected:
    ImgTextFixture()
    {
        text.LoadImage(1053);
        text.resize(51, 24);
        picture.LoadImage(1053);
        picture.resize(51, 24);
    }

    CEdImgText text;
    CEdImgPicture picture;
};

TEST_F(ImgTextFixture, EmptyTextShowsOnlyTheImage)
{
    EXPECT_TRUE(SameImage(Render(text), Render(picture)));
}

TEST_F(ImgTextFixture, TextIsLightAndStartsSixPixelsIn)
{
    text.setText("127");
    const QImage withText = Render(text);
    const QImage plain = Render(picture);
    ASSERT_FALSE(SameImage(withText, plain));
    // Every pixel that differs from the plain picture counts as text ink: none may lie left of
    // kTextInset, and the brightest must reach a grey level of 0xC0, which is 192 of 255.
    int brightest = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 51; ++x) {
            if (withText.pixel(x, y) == plain.pixel(x, y))
                continue;
            EXPECT_GE(x, CEdImgText::kTextInset) << "ink at x " << x;
            brightest = std::max(brightest, qGray(withText.pixel(x, y)));
        }
    }
    EXPECT_GE(brightest, 0xC0);
}

TEST_F(ImgTextFixture, LongTextIsCutToTheControl)
{
    // Sixty and ninety eights both overflow the 51-pixel width, so identical renders show the
    // extra thirty characters leave no trace.
    text.setText(QString(60, QChar('8')));
    const QImage sixty = Render(text);
    text.setText(QString(90, QChar('8')));
    // Both are cut at the same place, with the same ellipsis.
    EXPECT_TRUE(SameImage(sixty, Render(text)));
}

TEST(ImgPower, ShowsOneOfFiveFramesAndNothingOutsideThem)
{
    CEdImgPower power;
    ASSERT_TRUE(power.LoadImage(1009));
    // One frame is 30 x 30, so the resource strip holds the five frames side by side.
    EXPECT_EQ(power.GetFrameRect(), QRect(0, 0, 30, 30));
    power.resize(30, 30);
    const QImage strip = ImageOf(1009);
    for (int i = 0; i < 5; ++i) {
        power.SetFrame(i);
        // Frame i is the slice starting at x = i * 30; frame 3, for example, is columns 90 to 119.
        EXPECT_TRUE(SameImage(Render(power), strip.copy(i * 30, 0, 30, 30))) << i;
    }
    for (int outside : {-1, 5, 100}) {
        power.SetFrame(outside);
        // Out-of-range frames are kept as given, not clamped, and draw nothing.
        EXPECT_EQ(power.GetFrame(), outside);
        EXPECT_TRUE(IsFullyTransparent(Render(power))) << outside;
    }
}

// A window that draws a graph under its children, as the curve and offset windows do.
class GraphWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent* event) override
    {
        C3PMemDC dc(this, event->rect());
        // The fill covers the plot's square from 10 to 50 and stops at 60, so (30,30) shows this
        // colour and (80,80) does not.
        dc->fillRect(QRect(0, 0, 60, 60), QColor(0x12, 0x34, 0x56));
    }
};

TEST(EditorStatic, ShowsTheWindowsDrawingAndPassesTheMouse)
{
    GraphWindow window;
    window.resize(100, 100);
    QPalette palette = window.palette();
    // A background colour unlike the fill, so the pixel at (80,80) shows what the DC left outside
    // the filled area.
    palette.setColor(QPalette::Window, QColor(0xAB, 0xCD, 0xEF));
    window.setPalette(palette);
    auto* plot = new CEdEditorStatic(&window);
    plot->setGeometry(10, 10, 40, 40);
    window.show();
    const QImage shot = window.grab().toImage();
    // The plot lies over (30,30), yet the grab shows the parent's fill there, so the editor static
    // paints nothing over it.
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(0x12, 0x34, 0x56));
    // The memory DC cleared the rest of the paint area to the window's background.
    EXPECT_EQ(shot.pixelColor(80, 80), QColor(0xAB, 0xCD, 0xEF));
    // childAt skipping the plot means mouse input at that point goes to the window beneath.
    EXPECT_EQ(window.childAt(30, 30), nullptr);
}

} // namespace

namespace {

// On a screen with two pixels per unit the picture is drawn from the image made at scale 2:
// every physical pixel comes from it, none is a scaled-up scale-1 pixel.
TEST(ImgPicture, SharpImageOnADoubleDensityScreen)
{
    // Sharp images are switched on only around the load and reset with nullopt, so the choice is
    // made at load time and does not carry over into other tests.
    CEdImg::SetUseSharpImages(true);
    CEdImgPicture picture;
    ASSERT_TRUE(picture.LoadImage(1048));
    CEdImg::SetUseSharpImages(std::nullopt);
    picture.resize(75, 75);
    EXPECT_EQ(picture.GetImageRect(), QRect(0, 0, 75, 75));

    // A 150 x 150 image at device pixel ratio 2 is a 75 x 75 logical surface, which stands for the
    // double-density screen.
    QImage target(150, 150, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    picture.Draw(painter);
    painter.end();

    CEdImg sharp;
    CEdImg::SetUseSharpImages(true);
    ASSERT_TRUE(sharp.LoadFromResource(1048));
    CEdImg::SetUseSharpImages(std::nullopt);
    ASSERT_EQ(sharp.GetSharpImage().size(), QSize(150, 150));
    // Both ratios are set back to 1 so that only the 150 x 150 physical pixels are compared.
    target.setDevicePixelRatio(1);
    QImage expected = sharp.GetSharpImage();
    expected.setDevicePixelRatio(1);
    EXPECT_TRUE(SameImage(target, expected));
    // And it is not merely the scale-1 image blown up.
    EXPECT_FALSE(SameImage(expected, ImageOf(1048).scaled(150, 150)));
}

} // namespace
