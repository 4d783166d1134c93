#include "EdFrameKeyFilter.h"

#include "EdFrameCommands.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

CEdFrameKeyFilter::CEdFrameKeyFilter(Target target, QObject* parent) : QObject(parent), m_target(std::move(target)) {}

bool CEdFrameKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* window = qobject_cast<QWindow*>(watched);
    if (window && qobject_cast<QLineEdit*>(window->focusObject()))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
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
