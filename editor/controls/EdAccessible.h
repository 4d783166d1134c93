#pragma once

#include <QAccessible>

#include <functional>

class QWidget;

// What assistive technology learns of the skinned controls. Each control's name is its own text
// or, for image-only controls, its tooltip (both come from the text table), unless the window
// set an accessible name; its role says what it does: a button, one choice of a set, a switch
// that stays on or off, a caption, a picture, a graph (whose value is what it has selected).
// Rules and bands marked as decoration are passed over. Installed once, by the first control
// created.
void EdInstallAccessibility();

//! Tells assistive technology of a change. The observer, when set, hears of every event first,
//! even while no assistive technology listens (tests watch what would be announced).
void EdAnnounce(QAccessibleEvent& event);
void EdSetAccessibilityObserver(std::function<void(QAccessibleEvent&)> observer);
//! Sets the widget's description, announcing it when it changed.
void EdSetAccessibleDescription(QWidget* widget, const QString& description);
