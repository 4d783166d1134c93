#include "EdTouchCurveGraph.h"

#include "EdEditorStatic.h"

#include <QResizeEvent>

#include <algorithm>

CEdTouchCurveGraph::CEdTouchCurveGraph(QWidget* parent) : CEdGraphView(parent), m_plot(new CEdEditorStatic(this))
{
    m_plot->setObjectName(QStringLiteral("plot"));
    m_plot->show();
}

QRect CEdTouchCurveGraph::FocusRect() const
{
    // Around the plot, clear of its axes and of the points on its edges.
    return m_plot->geometry().adjusted(-7, -7, 7, 7).intersected(rect());
}

void CEdTouchCurveGraph::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    m_plot->setGeometry(kPlotLeft, kPlotTop, std::max(0, size.width() - kPlotLeft - kPlotRightMargin),
                        std::max(0, size.height() - kPlotTop - kPlotBottomMargin));
}
