#include "EdTouchCurveGraph.h"

#include "EdEditorStatic.h"

#include <QResizeEvent>

#include <algorithm>

CEdTouchCurveGraph::CEdTouchCurveGraph(QWidget* parent) : QWidget(parent), m_plot(new CEdEditorStatic(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_plot->setObjectName(QStringLiteral("plot"));
    m_plot->show();
}

void CEdTouchCurveGraph::paintEvent(QPaintEvent*) {}

void CEdTouchCurveGraph::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    m_plot->setGeometry(kPlotLeft, kPlotTop, std::max(0, size.width() - kPlotLeft - kPlotRightMargin),
                        std::max(0, size.height() - kPlotTop - kPlotBottomMargin));
}
