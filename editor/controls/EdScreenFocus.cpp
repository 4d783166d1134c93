/*
 * Focus helpers for a screen being hidden or shown: one returns a focus held inside the widget to
 * its window, the other settles it on the rest widget.
 */
#include "EdScreenFocus.h"

#include <QWidget>

void EdReleaseFocusWithin(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    QWidget* focus = window->focusWidget();
    if (focus && focus != window && widget->isAncestorOf(focus))
        window->setFocus(Qt::OtherFocusReason);
}

void EdRestFocusOn(QWidget* rest)
{
    if (!rest)
        return;
    QWidget* window = rest->window();
    QWidget* focus = window->focusWidget();
    // A hidden focus, or one on the window itself, counts as no focus at all.
    if (!focus || !focus->isVisible() || focus == window)
        rest->setFocus(Qt::OtherFocusReason);
}
