#include "EdWindowPlacement.h"

#include <algorithm>
#include <limits>

namespace {
// The position closest to `at` that puts the window inside `area` (its top left corner when
// the window is larger than the area).
QPoint ClampInto(QPoint at, QSize size, const QRect& area)
{
    const int x = std::max(area.left(), std::min(at.x(), area.left() + area.width() - size.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.top() + area.height() - size.height()));
    return {x, y};
}

// In 64 bits: a saved corner may be any int, and its far edge must not overflow.
bool Overlaps(QPoint at, QSize size, const QRect& area)
{
    return qint64(at.x()) < qint64(area.left()) + area.width() && qint64(area.left()) < qint64(at.x()) + size.width() &&
           qint64(at.y()) < qint64(area.top()) + area.height() && qint64(area.top()) < qint64(at.y()) + size.height();
}

// Squared, in double: two squared int differences overflow 64 bits together.
double Distance(QPoint a, QPoint b)
{
    const double dx = double(a.x()) - b.x(), dy = double(a.y()) - b.y();
    return dx * dx + dy * dy;
}
} // namespace

QPoint EdMainWindowPosition(const std::optional<QPoint>& saved, QSize size, const QList<QRect>& screenAreas,
                            const QRect& primaryArea)
{
    if (!saved)
        return primaryArea.center() + QPoint(1, 1) - QPoint(size.width() / 2, size.height() / 2);
    QPoint best = *saved;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const QRect& area : screenAreas) {
        if (area.isEmpty())
            continue;
        if (Overlaps(*saved, size, area))
            return *saved;
        const QPoint clamped = ClampInto(*saved, size, area);
        if (Distance(clamped, *saved) < bestDistance) {
            bestDistance = Distance(clamped, *saved);
            best = clamped;
        }
    }
    return best;
}
