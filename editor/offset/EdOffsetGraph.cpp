#include "EdOffsetGraph.h"

#include "EdEditorStatic.h"

#include <QResizeEvent>

CEdOffsetGraph::CEdOffsetGraph(QWidget* parent) : CEdGraphView(parent), m_plotArea(new CEdEditorStatic(this))
{
    m_plotArea->show();
}

QRect CEdOffsetGraph::FocusRect() const
{
    // Around the plot, between it and the ends of its scale labels.
    return m_plotArea->geometry().adjusted(-4, -4, 4, 4).intersected(rect());
}

void CEdOffsetGraph::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    m_plotArea->setGeometry(kPlotLeft, kPlotTop, size.width() - kPlotLeft - kPlotRightMargin,
                            size.height() - kPlotTop - kPlotBottomMargin);
}
