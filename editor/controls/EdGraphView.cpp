/*
 * A mouse-transparent, Tab-focusable frame that keeps the graph's value text, value and range for
 * assistive technology and announces each change. It outlines itself only when the keyboard
 * brought the focus, and it lets the window keep Tab inside the graph.
 */
#include "EdGraphView.h"

#include "EdAccessible.h"
#include "EdFocusOutline.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QPainter>

CEdGraphView::CEdGraphView(QWidget* parent) : QWidget(parent)
{
    EdInstallAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
}

void CEdGraphView::SetValueText(const QString& text, std::optional<int> value)
{
    if (text == m_valueText && value == m_value)
        return;
    m_valueText = text;
    m_value = value;
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    EdAnnounce(described);
    // The value event carries the number when there is one; otherwise, as with several keys
    // selected, it carries the text.
    QAccessibleValueChangeEvent changed(this, value ? QVariant(*value) : QVariant(text));
    EdAnnounce(changed);
}

void CEdGraphView::SetValueRange(int minimum, int maximum)
{
    // Stored as given, with no event announced.
    m_minimum = minimum;
    m_maximum = maximum;
}

void CEdGraphView::paintEvent(QPaintEvent*)
{
    if (!IsFocusOutlined())
        return;
    QPainter painter(this);
    EdDrawFocusOutline(painter, QRectF(FocusRect()));
}

void CEdGraphView::focusInEvent(QFocusEvent* event)
{
    // Any other reason, such as a click or the window's own setFocus, leaves the outline off until
    // the next focus-in.
    m_outlined = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
}

bool CEdGraphView::focusNextPrevChild(bool next)
{
    // The keeper is asked only while this view has the focus; a missing keeper, or one that
    // returns false, falls back to the normal focus chain.
    if (hasFocus() && m_tabKeeper && m_tabKeeper(next))
        return true;
    return QWidget::focusNextPrevChild(next);
}
