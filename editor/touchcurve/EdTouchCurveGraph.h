#pragma once

#include "EdGraphView.h"

class CEdEditorStatic;

// The frame of the curve plot. It lets the mouse through and paints only its focus outline:
// the editor window beneath draws the whole graph; the plot child only marks where.
class CEdTouchCurveGraph : public CEdGraphView
{
    Q_OBJECT

public:
    static constexpr int kPlotLeft = 77;
    static constexpr int kPlotTop = 18;
    static constexpr int kPlotRightMargin = 55;
    static constexpr int kPlotBottomMargin = 33;

    explicit CEdTouchCurveGraph(QWidget* parent = nullptr);

    CEdEditorStatic* Plot() const { return m_plot; }

protected:
    QRect FocusRect() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CEdEditorStatic* m_plot;
};
