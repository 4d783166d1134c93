#pragma once

class QWidget;

// The keyboard focus when a screen goes away. Left to Qt, it would move on to whatever control
// comes next, which would then take Space or Return meant for the next screen; instead nothing
// keeps it until the next screen gives it to its own control or Tab brings it somewhere.
void EdReleaseFocusWithin(QWidget* screen);
