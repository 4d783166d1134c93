#pragma once

#include <QAccessible>

#include <QList>

#include <functional>

class QWidget;

// What assistive technology learns of the skinned controls. Each control's name is its own text
// or, for image-only controls, its tooltip (both come from the text table), unless the window
// set an accessible name; its role says what it does: a button, one choice of a set, a switch
// that stays on or off, a caption, a picture, a graph (whose value is what it has selected).
// Rules and bands marked as decoration are passed over. Installed once, by the first control
// created.
void EdInstallAccessibility();
//! A widget with this property set true (the main window's screens and bars) reads as a panel.
inline constexpr char kEdPanelProperty[] = "edPanel";

//! Tells assistive technology of a change. The observer, when set, hears of every event first,
//! even while no assistive technology listens (tests watch what would be announced).
void EdAnnounce(QAccessibleEvent& event);
void EdSetAccessibilityObserver(std::function<void(QAccessibleEvent&)> observer);
//! Sets the widget's description, announcing it when it changed.
void EdSetAccessibleDescription(QWidget* widget, const QString& description);

//! The control that the user's attention moved to while the keyboard focus rests on the screen
//! that routes the keys to it (a channel chosen with the arrows, a memory chosen with 1-5):
//! assistive technology hears it focused until the keyboard focus moves.
void EdAnnounceAttention(QWidget* control);
bool EdHasAttention(const QWidget* control);
//! A change of `changed`, one of `group`, that the screen's keys made: the keyboard focus
//! follows it when it was on one of the group or on another control of the same screen; while
//! it rests on no control the attention moves there.
void EdFollowChange(QWidget* changed, const QList<QWidget*>& group);
//! Shift+F10 on a control: its context menu, as the Menu key opens it.
void EdOpenContextMenuByKey(QWidget* control);
