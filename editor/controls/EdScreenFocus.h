#pragma once

class QWidget;

// Where the keyboard focus rests while no control of a screen was given it: on the screen itself
// (or the control that stands for it, the curve library's list), which assistive technology
// reads by its name; on the window while no screen is shown. Left to Qt, a focus whose control is hidden moves on to the next control, and a window
// that becomes active without a focus hands it to its first control; that control would then
// take Space or Return meant for the screen. The window holding the focus passes every key to
// the screen through the frame, and Tab still brings the focus to the first control.
// A screen holds keys like the window: only Tab moves the focus on from it.

//! For a screen (or field) being hidden: a focus inside it goes back to the window.
void EdReleaseFocusWithin(QWidget* widget);
//! For a screen being shown: `rest` (the screen, or its list) takes the focus unless a shown
//! control has it.
void EdRestFocusOn(QWidget* rest);
