/*
 * A picture that stretches its skin image over the whole widget; when notification is on, it sends
 * clicked() on a left-button release inside it.
 */
#include "EdImgPicture.h"

#include "EdAccessible.h"

#include <QMouseEvent>
#include <QPainter>

CEdImgPicture::CEdImgPicture(QWidget* parent) : QWidget(parent)
{
    EdInstallAccessibility();
    // It starts transparent to the mouse, so clicks reach the window beneath until
    // SetNotify(true).
    SetNotify(false);
}

void CEdImgPicture::SetNotify(bool notify)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

void CEdImgPicture::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The text is only stored for text(); Draw never paints it.
    update();
}

bool CEdImgPicture::LoadImage(unsigned id)
{
    const bool loaded = m_image.LoadFromResource(id);
    update();
    return loaded;
}

QRect CEdImgPicture::GetImageRect() const
{
    if (m_image.IsNull())
        return {};
    return {0, 0, m_image.GetWidth(), m_image.GetHeight()};
}

void CEdImgPicture::Draw(QPainter& painter)
{
    // Thin rules and panels are stretched from 2-pixel images: smooth scaling keeps them even.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source is the whole image in scale-1 pixels and the destination the whole widget, so a
    // 2×2 image fills a 300×2 widget.
    m_image.Draw(painter, rect(), GetImageRect());
}

void CEdImgPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
}

void CEdImgPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the rect, as after dragging off the picture, sends nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
