#include "EdFrameKeyFilter.h"

#include "EdFrameCommands.h"
#include "EdImgButton.h"
#include "EdImgPower.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

namespace {
// A skin button (or the power indicator) with the focus is pressed by Space or Return and hands
// the focus on with Tab: those keys are the button's alone, so that one key never does two things.
bool IsFocusedButtonKey(const QObject* focus, const QKeyEvent* key)
{
    if (!qobject_cast<const CEdImgButton*>(focus) && !qobject_cast<const CEdImgPower*>(focus))
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    default:
        return false;
    }
}
} // namespace

CEdFrameKeyFilter::CEdFrameKeyFilter(Target target, QObject* parent) : QObject(parent), m_target(std::move(target)) {}

bool CEdFrameKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* window = qobject_cast<QWindow*>(watched);
    if (window && qobject_cast<QLineEdit*>(window->focusObject()))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (window && IsFocusedButtonKey(window->focusObject(), key))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        if (m_target.keyUp)
            m_target.keyUp(key);
        return false;
    }
    if (m_target.keyDown)
        m_target.keyDown(key);
    const int command = EdFrameCommandForKey(key->key(), key->modifiers());
    if (command == 0)
        return false;
    if (m_target.command)
        m_target.command(command);
    return true;
}
