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

void EdHoldFocusInWindow(QWidget* screen)
{
    if (!screen)
        return;
    QWidget* window = screen->window();
    QWidget* focus = window->focusWidget();
    if (!focus || !focus->isVisible())
        window->setFocus(Qt::OtherFocusReason);
}
