#include "EdImgButton.h"

#include "EdAccessible.h"
#include "EdFocusOutline.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CEdImgButton::CEdImgButton(QWidget* parent) : QAbstractButton(parent)
{
    EdInstallAccessibility();
    // Hover is noticed on mouse moves, as the highlight follows the pointer's first move over it.
    setMouseTracking(true);
    // Tab brings the focus here, a click never does: for a mouse user Space and Return keep
    // the meaning the screen gives them.
    setFocusPolicy(Qt::TabFocus);
}

bool CEdImgButton::LoadImages(unsigned id, int frameCount)
{
    const bool loaded = m_image.LoadFromResource(id);
    m_frameCount = std::max(frameCount, 1);
    update();
    return loaded;
}

void CEdImgButton::SetActive(bool active)
{
    if (m_frameCount == 1 || m_active == active)
        return;
    m_active = active;
    // Assistive technology reads the active look as "checked".
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    EdAnnounce(event);
}

void CEdImgButton::SetAccessibleValue(int value, int minimum, int maximum)
{
    const bool announce = m_value && m_value->value != value;
    m_value = AccessibleValue{value, minimum, maximum};
    if (!announce)
        return;
    QAccessibleValueChangeEvent event(this, value);
    EdAnnounce(event);
}

void CEdImgButton::SetEnabledLook(bool enabledLook)
{
    if (m_frameCount > 3)
        m_enabledLook = enabledLook;
}

void CEdImgButton::SetHighlight(bool highlighted)
{
    if (m_frameCount > 2)
        m_highlighted = highlighted;
}

QRect CEdImgButton::GetFrameRect() const
{
    if (m_image.IsNull())
        return {};
    return {0, 0, m_image.GetWidth() / m_frameCount, m_image.GetHeight()};
}

int CEdImgButton::CurrentFrame() const
{
    if (!m_enabledLook)
        return 3;
    if (m_active)
        return 1;
    if (m_highlighted && m_frameCount > 2)
        return 2;
    return 0;
}

void CEdImgButton::DrawFrame(QPainter& painter, int index) const
{
    // A state set before a smaller strip was loaded must not reach past the strip's end.
    index = std::min(index, m_frameCount - 1);
    const QRect frame = GetFrameRect();
    if (frame.isEmpty())
        return;
    m_image.Draw(painter, frame, frame.translated(index * frame.width(), 0));
}

void CEdImgButton::Draw(QPainter& painter)
{
    DrawFrame(painter, CurrentFrame());
}

void CEdImgButton::DrawFocusRing(QPainter& painter) const
{
    // Inside the button, so that no neighbour paints over it.
    EdDrawFocusOutline(painter, QRectF(rect()));
}

void CEdImgButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
    if (hasFocus())
        DrawFocusRing(painter);
}

void CEdImgButton::keyPressEvent(QKeyEvent* event)
{
    // Return presses a focused button as Space does; Space itself is the base class's.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    // Shift+F10 opens the context menu, as the Menu key does.
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        EdOpenContextMenuByKey(this);
        event->accept();
        return;
    }
    // The arrows are the screen's: a button must not walk the focus to its neighbours with them.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Up ||
        event->key() == Qt::Key_Down) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CEdImgButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        // The hover is a plain assignment: windows may clear it, and it stays cleared until the
        // pointer has left and come back.
        m_tracking = true;
        m_highlighted = true;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CEdImgButton::leaveEvent(QEvent* event)
{
    m_highlighted = false;
    m_tracking = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CEdImgButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Two quick clicks are two clicks, never a double click.
    mousePressEvent(event);
}
