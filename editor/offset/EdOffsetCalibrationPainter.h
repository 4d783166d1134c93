#pragma once

#include "EdKeyValues.h"
#include "EdOffsetPlotGeometry.h"

#include <QString>

class QPainter;

// What the calibration mode shows over the offset graph, gathered from the measurement so the
// drawing needs nothing else.
struct EdCalibrationView
{
    enum Mark { NotPlayed = 0, Applied, Untrusted };

    EdKeyValues samples{}; // per key, how many samples it has
    EdKeyValues ghost{};   // per played key, the offset Apply would write (or would, if included)
    EdKeyValues marks{};   // Mark per key
    int referenceKey = -1;
    int samplesAsked = 3;
    QString prompt;   // what to play
    QString progress; // "52 of 88 keys"
    QString details;  // odd strikes and untrusted keys; empty when there are none
    QString hint;     // how to choose the reference, apply and cancel
};

// The calibration mode's drawing: the reference key's column, the proposal as a ghost line over
// the bars, each key's samples as dots at the foot of its column (amber where the key cannot be
// trusted), and the overlay with the prompt and the progress at the top of the plot.
class CEdOffsetCalibrationPainter
{
public:
    static void DrawReference(QPainter& painter, const CEdOffsetPlotGeometry& plot, int key);
    static void DrawGhostLine(QPainter& painter, const CEdOffsetPlotGeometry& plot, const EdCalibrationView& view);
    static void DrawSampleDots(QPainter& painter, const CEdOffsetPlotGeometry& plot, const EdCalibrationView& view);
    static void DrawOverlay(QPainter& painter, const CEdOffsetPlotGeometry& plot, const EdCalibrationView& view);
    //! The overlay's rectangle (what a new sample repaints besides the key's column).
    static QRect OverlayRect(const CEdOffsetPlotGeometry& plot);
    //! Everything above, in that order.
    static void Draw(QPainter& painter, const CEdOffsetPlotGeometry& plot, const EdCalibrationView& view);
};
