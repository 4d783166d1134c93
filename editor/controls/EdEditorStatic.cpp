/*
 * A widget that paints nothing, lets the mouse through and installs the accessibility support when
 * it is made.
 */
#include "EdEditorStatic.h"

#include "EdAccessible.h"

CEdEditorStatic::CEdEditorStatic(QWidget* parent) : QWidget(parent)
{
    EdInstallAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CEdEditorStatic::paintEvent(QPaintEvent*) {}
