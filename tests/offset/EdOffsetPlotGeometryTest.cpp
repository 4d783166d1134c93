#include "EdOffsetPlotGeometry.h"

#include <gtest/gtest.h>

namespace {

// 880 x 254 pixels: ten pixels per column and one per value step, so every edge is exact.
const CEdOffsetPlotGeometry kUnitPlot(QRect(10, 20, 880, 254));

struct HitCase
{
    int x, y;
    bool hit;
    int key, value;
};

class PlotHitTest : public ::testing::TestWithParam<HitCase>
{};

TEST_P(PlotHitTest, FindsKeyAndValueOrNothing)
{
    const HitCase c = GetParam();
    int key = -5;
    int value = -5;
    ASSERT_EQ(kUnitPlot.HitTest(c.x, c.y, &key, &value), c.hit) << c.x << "," << c.y;
    if (c.hit) {
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, PlotHitTest,
                         ::testing::Values(
                             //        x    y    hit    key value
                             HitCase{10, 147, true, 0, 0}, // middle of the first column is 0
                             HitCase{19, 147, true, 0, 0},
                             HitCase{20, 147, true, 1, 0},      // a column starts at its left edge
                             HitCase{889, 147, true, 87, 0},    // last column
                             HitCase{9, 147, false, 0, 0},      // left of the plot
                             HitCase{890, 147, false, 0, 0},    // the right edge is outside
                             HitCase{415, 274, true, 40, -127}, // bottom edge
                             HitCase{415, 275, false, 0, 0},    // more than half a band below
                             HitCase{415, 20, true, 40, 127},   // top edge
                             HitCase{415, 19, false, 0, 0},     // more than half a band above
                             HitCase{415, 146, true, 40, 1}));

TEST(PlotGeometry, BarsGrowFromTheZeroLine)
{
    // Zero line at 20 + 127 = 147: positive bars end one pixel above it, others start there.
    // Column 3 spans x 40-50; its bars leave one pixel free on each side.
    EXPECT_EQ(kUnitPlot.BarRect(3, 10), QRectF(QPointF(41, 136), QPointF(49, 146)));
    EXPECT_EQ(kUnitPlot.BarRect(3, 0), QRectF(QPointF(41, 146), QPointF(49, 147)));
    EXPECT_EQ(kUnitPlot.BarRect(3, -5), QRectF(QPointF(41, 146), QPointF(49, 152)));
}

TEST(PlotGeometry, ScaleMarksSitOnTheirValues)
{
    EXPECT_FLOAT_EQ(kUnitPlot.ScaleMarkY(4), 146.0f); // the zero line
    EXPECT_FLOAT_EQ(kUnitPlot.ScaleMarkY(0), 18.0f);
}

TEST(PlotGeometry, EmptyPlotHitsNothing)
{
    int key = 0;
    int value = 0;
    EXPECT_FALSE(CEdOffsetPlotGeometry(QRect()).HitTest(0, 0, &key, &value));
}

} // namespace
