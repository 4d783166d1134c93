// Curve tiles are cached as pixmaps: a tile must never show the picture of an older curve or
// state, and a cached tile must look exactly like one drawn afresh.
#include "EdCurveTilePainter.h"
#include "EdImg.h"
#include "EdSkinResources.h"
#include "EdTouchCurveData.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>

#include <functional>

#include <gtest/gtest.h>

namespace {

// DrawTile paints one tile at offset 5 into an image ten pixels larger, filled dark grey
// beforehand. Images are compared whole, so any difference in the margin counts as well as one
// inside the tile.
QImage DrawTile(const CEdTouchCurveData& curve, const CEdCurveTileState& state, const CEdImg& marker)
{
    QImage image(kEdCurveTileWidth + 10, kEdCurveTileHeight + 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkGray);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    EdDrawCurveTile(painter, QRect(5, 5, kEdCurveTileWidth, kEdCurveTileHeight), curve, state, marker);
    return image;
}

struct Change
{
    const char* name;
    std::function<void(CEdTouchCurveData&, CEdCurveTileState&)> apply;
};

} // namespace

TEST(CurveTile, EveryChangeOfCurveOrStateIsDrawnAndCachedTilesMatchFreshOnes)
{
    EdInitSkinResources();
    CEdImg marker;
    // The marker is loaded once and passed to every DrawTile call, so it is the same in every
    // comparison.
    ASSERT_TRUE(marker.LoadFromResource(1056)); // the read-only marker
    const Change changes[] = {
        {"a point moves", [](CEdTouchCurveData& c, CEdCurveTileState&) { c.SetPoint(127, 100); }},
        {"a point is added", [](CEdTouchCurveData& c, CEdCurveTileState&) { c.SetPoint(64, 20); }},
        {"renamed", [](CEdTouchCurveData& c, CEdCurveTileState&) { c.SetName(QStringLiteral("Other")); }},
        {"chosen", [](CEdTouchCurveData&, CEdCurveTileState& s) { s.chosen = true; }},
        {"hovered", [](CEdTouchCurveData&, CEdCurveTileState& s) { s.hovered = true; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        CEdTouchCurveData curve;
        CEdCurveTileState state;
        // Each change starts from a new default curve and state, so `before` is the same picture
        // for every row.
        const QImage before = DrawTile(curve, state, marker);
        change.apply(curve, state);
        const QImage after = DrawTile(curve, state, marker);
        // The tile after the change must differ from the one before, or a cached picture of the
        // older curve or state was shown.
        EXPECT_NE(before, after);
        // Clearing the pixmap cache makes the next draw start afresh, and that fresh tile must
        // equal `after`.
        QPixmapCache::clear();
        EXPECT_EQ(DrawTile(curve, state, marker), after);
    }
}
