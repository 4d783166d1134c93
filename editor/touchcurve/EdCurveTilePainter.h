#pragma once

#include <QRect>

class CEdImg;
class CEdTouchCurveData;
class QPainter;

// One tile of the curve library: a frame when chosen or hovered, the curve's name on a bar, a
// small graph of the curve, the read-only marker on entries that cannot be edited, and the
// dimming of every tile that is not the chosen one.
struct CEdCurveTileState
{
    bool chosen = false;
    bool hovered = false;
    bool editable = false;
};

inline constexpr int kEdCurveTileWidth = 150;
inline constexpr int kEdCurveTileHeight = 110;

void EdDrawCurveTile(QPainter& painter, const QRect& tile, const CEdTouchCurveData& curve,
                     const CEdCurveTileState& state, const CEdImg& readOnlyMarker);

// The small graph of a tile: IN 0-127 across, OUT 0-127 upwards.
QRect EdCurveTileGraph(const QRect& tile);

// Where the rename field covers the name bar of a tile.
QRect EdCurveTileNameField(const QRect& tile);
