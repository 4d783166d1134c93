#include "EdWindowPlacement.h"
#include "EdDocument.h"
#include "EdMainFrame.h"
#include "EdProfile.h"
#include "EdSkinResources.h"
#include "ScopedProfile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(WindowPlacement, SavedCornerIsKeptWhileTheWindowShowsOnAScreen)
{
    const QSize size(640, 480);
    // Two monitors side by side, the right one lower and smaller.
    const QList<QRect> areas{{0, 0, 1920, 1040}, {1920, 200, 1280, 984}};
    const QRect primary = areas[0];
    const struct
    {
        std::optional<QPoint> saved;
        QPoint expected;
    } cases[] = {
        {QPoint(100, 50), {100, 50}},
        {QPoint(-600, 10), {-600, 10}},     // mostly off the left edge, still showing
        {QPoint(3100, 1100), {3100, 1100}}, // a corner of it on the right monitor
        {QPoint(-2000, 300), {0, 300}},     // left of every screen: onto the nearest edge
        {QPoint(2500, 5000), {2500, 704}},  // below the right monitor: up onto it
        {QPoint(1000, -900), {1000, 0}},    // above the left monitor
        {QPoint(5000, 0), {2560, 200}},     // far right and above the right monitor
        {QPoint(INT_MAX, INT_MAX), {2560, 704}},
        {QPoint(INT_MIN, INT_MIN), {0, 0}},
        {std::nullopt, {640, 280}}, // never saved: centred on the primary screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EdMainWindowPosition(c.saved, size, areas, primary), c.expected)
            << (c.saved ? c.saved->x() : -1) << "," << (c.saved ? c.saved->y() : -1);
    }
}

TEST(WindowPlacement, AScreenSmallerThanTheWindowTakesItAtItsCorner)
{
    const QList<QRect> areas{{100, 100, 400, 300}};
    EXPECT_EQ(EdMainWindowPosition(QPoint(900, 900), QSize(640, 480), areas, areas[0]), QPoint(100, 100));
    // No screen known at all: the saved corner as it is.
    EXPECT_EQ(EdMainWindowPosition(QPoint(-5000, 7), QSize(640, 480), {}, QRect()), QPoint(-5000, 7));
}

// The frame with a profile of its own.
class FramePlacement : public testing::Test
{
protected:
    void SetUp() override
    {
        EdInitSkinResources();
        ASSERT_TRUE(profile.IsValid());
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }
    ScopedProfile profile;
};

TEST_F(FramePlacement, PlacementRoundTripKeepsTheCornerOnAScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint corner = area.topLeft() + QPoint(37, 21);
    {
        CEdDocument document;
        CMainFrame frame(document);
        frame.RestoreWindowPlacement();
        // Never saved: centred.
        EXPECT_EQ(frame.geometry().center(), area.center());
        // The saved text holds the client area: the window is placed by it.
        frame.setGeometry(QRect(corner, QSize(640, 480)));
        frame.show();
    }
    const auto saved = CEdProfile::ReadPlacement();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->topLeft(), corner);
    EXPECT_EQ(saved->size(), QSize(640, 480));
    {
        CEdDocument document;
        CMainFrame frame(document);
        frame.RestoreWindowPlacement();
        EXPECT_EQ(frame.geometry(), QRect(corner, QSize(640, 480)));
    }

    // Saved on a monitor that is gone: back onto the screen, at the edge nearest to it.
    CEdProfile::WritePlacement(QRect(area.right() + 3000, area.top() + 10, 640, 480), false);
    {
        CEdDocument document;
        CMainFrame frame(document);
        frame.RestoreWindowPlacement();
        EXPECT_EQ(frame.geometry(), QRect(QPoint(area.left() + area.width() - 640, area.top() + 10), QSize(640, 480)));
    }
}

} // namespace
