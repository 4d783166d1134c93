#include "EdOffsetGraph.h"

#include "EdEditorStatic.h"

#include <QResizeEvent>

CEdOffsetGraph::CEdOffsetGraph(QWidget* parent) : QWidget(parent), m_plotArea(new CEdEditorStatic(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_plotArea->show();
}

void CEdOffsetGraph::paintEvent(QPaintEvent*) {}

void CEdOffsetGraph::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    m_plotArea->setGeometry(kPlotLeft, kPlotTop, size.width() - kPlotLeft - kPlotRightMargin,
                            size.height() - kPlotTop - kPlotBottomMargin);
}
