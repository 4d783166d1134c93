#pragma once

class QWidget;

// Where the keyboard focus rests while no control of a screen was given it: on the window
// itself. Left to Qt, a focus whose control is hidden moves on to the next control, and a window
// that becomes active without a focus hands it to its first control; that control would then
// take Space or Return meant for the screen. The window holding the focus passes every key to
// the screen through the frame, and Tab still brings the focus to the first control.

//! For a screen (or field) being hidden: a focus inside it goes back to the window.
void EdReleaseFocusWithin(QWidget* widget);
//! For a screen being shown: the window takes the focus unless a shown control has it.
void EdHoldFocusInWindow(QWidget* screen);
