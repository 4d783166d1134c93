#pragma once

#include "EdGraphView.h"

class CEdEditorStatic;

// The frame of the offset plot. It lets the mouse through and paints only its focus outline:
// the offset window beneath draws the whole graph; the plot area child only marks where.
class CEdOffsetGraph : public CEdGraphView
{
    Q_OBJECT

public:
    static constexpr int kPlotLeft = 45;
    static constexpr int kPlotTop = 26;
    static constexpr int kPlotRightMargin = 20;
    static constexpr int kPlotBottomMargin = 52;

    explicit CEdOffsetGraph(QWidget* parent = nullptr);

    CEdEditorStatic* PlotArea() const { return m_plotArea; }

protected:
    QRect FocusRect() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CEdEditorStatic* m_plotArea;
};
