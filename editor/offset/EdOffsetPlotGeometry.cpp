/*
 * Maps keys and offset values to single-precision positions in the plot and back. Each key has a
 * column, left to right, and the 255 values each have a row a step apart, from +127 at the top
 * edge to -127 at the bottom edge. Drawing reads ColumnLeft, BarRect and ScaleMarkY, while HitTest
 * inverts the same arithmetic.
 */
#include "EdOffsetPlotGeometry.h"

#include "EdOffsetData.h"

#include <cmath>

namespace {
constexpr float kColumns = static_cast<float>(CEdOffsetData::kKeyCount);
constexpr int kBands = CEdOffsetData::kMaxOffset - CEdOffsetData::kMinOffset + 1; // 255
constexpr float kSteps = static_cast<float>(kBands - 1);                          // 254
} // namespace

CEdOffsetPlotGeometry::CEdOffsetPlotGeometry(const QRect& plot)
    : m_bounds(plot),
      m_left(static_cast<float>(plot.left())),
      m_top(static_cast<float>(plot.top())),
      m_right(static_cast<float>(plot.left() + plot.width())),
      m_bottom(static_cast<float>(plot.top() + plot.height())),
      m_columnWidth((m_right - m_left) / kColumns),
      m_valueStep((m_bottom - m_top) / kSteps)
{}

float CEdOffsetPlotGeometry::ScaleMarkY(int mark) const
{
    return m_top - 1.0f + static_cast<float>(32 * mark - 1) * m_valueStep;
}

bool CEdOffsetPlotGeometry::HitTest(int x, int y, int* key, int* value) const
{
    // A default-constructed or empty plot has zero column width and step, and hits nothing.
    if (m_columnWidth <= 0 || m_valueStep <= 0)
        return false;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    int foundKey = -1;
    for (int i = 0; i < CEdOffsetData::kKeyCount; ++i) {
        if (ColumnLeft(i) <= fx && fx < ColumnLeft(i + 1)) {
            foundKey = i;
            break;
        }
    }
    if (foundKey < 0)
        return false;
    const float half = m_valueStep / 2.0f;
    // Bands are centred on each value's row and open at the top: with step 2, y = Bottom - 3 falls
    // in (Bottom - 5, Bottom - 3], band 2, value -125.
    for (int i = 0; i < kBands; ++i) {
        const float cy = m_bottom - m_valueStep * static_cast<float>(i);
        if (cy - half < fy && fy <= cy + half) {
            if (key)
                *key = foundKey;
            if (value)
                *value = i + CEdOffsetData::kMinOffset;
            return true;
        }
    }
    return false;
}

QRect CEdOffsetPlotGeometry::ColumnUpdateRect(int key) const
{
    // Floor and ceil plus one pixel on each side cover the rounding of the neighbouring edges:
    // with left 45 and width 10.5, key 1 gives x 54, 13 pixels wide.
    const int left = static_cast<int>(std::floor(ColumnLeft(key))) - 1;
    const int right = static_cast<int>(std::ceil(ColumnLeft(key + 1))) + 1;
    return QRect(left, m_bounds.top(), right - left, m_bounds.height());
}

QRectF CEdOffsetPlotGeometry::ColumnRect(int key) const
{
    return QRectF(QPointF(ColumnLeft(key), m_top), QPointF(ColumnLeft(key + 1), m_bottom));
}

QRectF CEdOffsetPlotGeometry::BarRect(int key, int value) const
{
    const float zero = ZeroY();
    const float left = ColumnLeft(key) + 1.0f;
    const float right = ColumnLeft(key + 1) - 1.0f;
    if (value > 0)
        return QRectF(QPointF(left, zero - m_valueStep * static_cast<float>(value) - 1.0f),
                      QPointF(right, zero - 1.0f));
    return QRectF(QPointF(left, zero - 1.0f),
                  QPointF(right, zero - 1.0f + m_valueStep * static_cast<float>(-value) + 1.0f));
}
