/*
 * An indicator drawn as one frame of a horizontal strip of kFrameCount frames. Tab can focus it
 * but a click cannot, and it is outlined while focused. Space, Return, Enter, Menu or Shift+F10,
 * and a keyboard context-menu request, call Activate(). A left-button release inside it sends
 * clicked() while notification is on.
 */
#include "EdImgPower.h"

#include "EdAccessible.h"
#include "EdFocusOutline.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CEdImgPower::CEdImgPower(QWidget* parent) : QWidget(parent)
{
    EdInstallAccessibility();
    // It starts transparent to the mouse, so clicks reach the window beneath until
    // SetNotify(true).
    SetNotify(false);
    // As the skin buttons: Tab brings the focus, a click never does.
    setFocusPolicy(Qt::TabFocus);
}

void CEdImgPower::SetNotify(bool notify)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

bool CEdImgPower::LoadImage(unsigned id)
{
    const bool loaded = m_image.LoadFromResource(id);
    update();
    return loaded;
}

QRect CEdImgPower::GetFrameRect() const
{
    if (m_image.IsNull())
        return {};
    // Integer division: pixels left over when the width does not split evenly lie beyond the last
    // frame and are never drawn.
    return {0, 0, m_image.GetWidth() / kFrameCount, m_image.GetHeight()};
}

void CEdImgPower::Draw(QPainter& painter)
{
    // A frame index outside the strip draws nothing instead of reading past its end.
    if (m_frame < 0 || m_frame >= kFrameCount)
        return;
    const QRect frame = GetFrameRect();
    m_image.Draw(painter, frame, frame.translated(m_frame * frame.width(), 0));
}

void CEdImgPower::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
    if (hasFocus())
        EdDrawFocusOutline(painter, QRectF(rect()));
}

void CEdImgPower::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked off so that Enter on the numeric keypad counts as a plain key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool opens = (plain && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                                  event->key() == Qt::Key_Enter || event->key() == Qt::Key_Menu)) ||
                       (modifiers == Qt::ShiftModifier && event->key() == Qt::Key_F10);
    // Auto-repeats of an opening key fall through to the base class, so holding the key calls
    // Activate() once.
    if (opens && !event->isAutoRepeat()) {
        event->accept();
        Activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CEdImgPower::contextMenuEvent(QContextMenuEvent* event)
{
    // The Menu key arrives as a context menu request: the indicator's only menu is its own.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Accepting keeps the request from reaching the parent's context menu.
        event->accept();
        Activate();
        return;
    }
    // Requests from the mouse or other sources get the base class handling.
    QWidget::contextMenuEvent(event);
}

void CEdImgPower::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the rect, as after dragging off the indicator, sends nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
