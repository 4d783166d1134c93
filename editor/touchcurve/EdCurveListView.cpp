/*
 * A transparent overlay on the tile strip that takes keyboard focus and draws the focus outline
 * only when Tab or Backtab brought that focus. It raises accessibility events whose child index is
 * the entry index, reading the current choice from the chooser.
 */
#include "EdCurveListView.h"

#include "EdAccessible.h"
#include "EdAccessibleCurveList.h"
#include "EdCurveChooser.h"
#include "EdFocusOutline.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QPainter>

CEdCurveListView::CEdCurveListView(CEdCurveChooser& chooser, std::function<QRect(int)> tileRect, QWidget* parent)
    : QWidget(parent), m_chooser(chooser), m_tileRect(std::move(tileRect))
{
    EdInstallCurveListAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
}

QRect CEdCurveListView::TileRect(int index) const
{
    // m_tileRect answers in parent pixels; subtracting this widget's position gives its own
    // coordinates. Without a callback the rectangle is empty.
    return m_tileRect ? m_tileRect(index).translated(-pos()) : QRect();
}

void CEdCurveListView::AnnounceChoice(int index)
{
    // A negative index means no choice, so nothing is announced.
    if (index < 0)
        return;
    // The same change is reported as Focus while the list has focus and as Selection otherwise,
    // never both.
    QAccessibleEvent event(this, hasFocus() ? QAccessible::Focus : QAccessible::Selection);
    event.setChild(index);
    EdAnnounce(event);
}

void CEdCurveListView::AnnounceRename(int index)
{
    if (index < 0)
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(index);
    EdAnnounce(event);
}

void CEdCurveListView::paintEvent(QPaintEvent*)
{
    if (!hasFocus() || !m_outlined)
        return;
    QPainter painter(this);
    EdDrawFocusOutline(painter, QRectF(rect()));
}

void CEdCurveListView::focusInEvent(QFocusEvent* event)
{
    // As the graphs: only focus that the keyboard brought is outlined.
    m_outlined = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
    update();
    // The list is focused; the chosen item within it is where the user is.
    AnnounceChoice(m_chooser.GetChoice());
}

void CEdCurveListView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Repaints so the outline drawn while focused disappears.
    update();
}
