#pragma once

#include "EdVelocityView.h"

#include <QRect>
#include <QStringList>

class QPainter;

// The live velocity view drawn over a curve's plot: IN grows to the right from `plot`'s left
// edge, OUT upwards from its bottom edge (right and bottom are IN 127 and OUT 0).
class CEdVelocityViewPainter
{
public:
    enum Text { kTextNotes, kTextRange, kTextAt127, kTextAtBottom, kTextCount };
    static QStringList DefaultTexts();

    //! The OUT counts as bars leftwards from the right edge, the IN counts upwards from the
    //! bottom edge, each at most `depth` pixels long.
    static void DrawHistograms(QPainter& painter, const QRect& plot, const CEdVelocityView& view, int depth);
    //! The fading markers: a dot where the note landed, a bar over a flat run's range.
    static void DrawMarkers(QPainter& painter, const QRect& plot, const std::vector<CEdVelocityView::Marker>& markers,
                            std::int64_t now, int radius);
    //! One line: notes, lowest and highest, the shares at 127 and at the bottom. Nothing without notes.
    static void DrawStatistics(QPainter& painter, const QRect& area, const CEdVelocityView::Statistics& stats,
                               const QStringList& texts, int pixelSize);
    static QString StatisticsText(const CEdVelocityView::Statistics& stats, const QStringList& texts);
};
