#include "EdScreenFocus.h"

#include <QWidget>

void EdReleaseFocusWithin(QWidget* screen)
{
    QWidget* focus = screen ? screen->window()->focusWidget() : nullptr;
    if (focus && screen->isAncestorOf(focus))
        focus->clearFocus();
}
