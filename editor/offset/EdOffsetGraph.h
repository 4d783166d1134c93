#pragma once

#include <QWidget>

class CEdEditorStatic;

// The frame of the offset plot. It paints nothing and lets the mouse through: the offset window
// beneath draws the whole graph; the plot area child only marks where.
class CEdOffsetGraph : public QWidget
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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CEdEditorStatic* m_plotArea;
};
