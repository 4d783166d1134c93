#pragma once

#include <QRect>
#include <QRectF>

// Where keys and values lie in the plot rectangle. Single precision, as the drawing and the hit
// test must agree to the pixel: column width (right - left) / 88, value step (bottom - top) / 254.
class CEdOffsetPlotGeometry
{
public:
    CEdOffsetPlotGeometry() = default;
    //! plot in the window's client coordinates; right and bottom lie just outside it.
    explicit CEdOffsetPlotGeometry(const QRect& plot);

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Right() const { return m_right; }
    float Bottom() const { return m_bottom; }
    float ColumnWidth() const { return m_columnWidth; }
    float ValueStep() const { return m_valueStep; }
    QRect Bounds() const { return m_bounds; }

    float ColumnLeft(int key) const { return m_left + m_columnWidth * static_cast<float>(key); }
    //! y of the zero line's lower edge: the bars start or end one pixel above it.
    float ZeroY() const { return m_top + 127.0f * m_valueStep; }
    //! y of scale mark m (0 = +127 ... 8 = -127).
    float ScaleMarkY(int mark) const;

    //! Key 0-87 and value -127...127 under (x, y); false off the plot (no column or no band).
    bool HitTest(int x, int y, int* key, int* value) const;
    //! The full-height column of a key, grown by one pixel on each side (what a change repaints).
    QRect ColumnUpdateRect(int key) const;
    //! The column of a key over the plot's height.
    QRectF ColumnRect(int key) const;
    //! The bar of a key showing value: from the zero line up or down, one pixel in from each side.
    QRectF BarRect(int key, int value) const;

private:
    QRect m_bounds;
    float m_left = 0;
    float m_top = 0;
    float m_right = 0;
    float m_bottom = 0;
    float m_columnWidth = 0;
    float m_valueStep = 0;
};
