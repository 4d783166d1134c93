/*
 * Draws a fixed-size skinned message box: the background image stretched over the whole dialog,
 * the heading in the top band, and word-wrapped text below. The close button sits at the band's
 * top right corner. Every way of closing (the button, a left click, Return, Enter, Space or
 * Escape) ends in accept.
 */
#include "EdMessageDlg.h"

#include "3PMemDC.h"
#include "EdImgButton.h"
#include "EdUiFont.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr unsigned kBackground = 1096;
constexpr unsigned kCloseImage = 1023;
constexpr int kBandHeight = 30;
constexpr int kTextMargin = 14;
} // namespace

CEdMessageDlg::CEdMessageDlg(const QString& heading, const QString& text, QWidget* parent)
    : QDialog(parent), m_heading(heading), m_text(text), m_close(new CEdImgButton(this))
{
    setWindowTitle(QStringLiteral("QJX Editor"));
    setFixedSize(kWidth, kHeight);
    setAccessibleName(heading);
    setAccessibleDescription(text);
    m_background.LoadFromResource(kBackground);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->LoadImages(kCloseImage, 4);
    m_close->resize(m_close->sizeHint());
    // The button sits flush with the right edge at the top, so the heading's drawing width is
    // reduced by the button's width.
    m_close->move(kWidth - m_close->width(), 0);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::accept);
    // OK is only the starting name; callers such as the memory menu replace it with their own
    // text.
    SetCloseText(QStringLiteral("OK"));
}

void CEdMessageDlg::SetCloseText(const QString& text)
{
    m_close->setToolTip(text);
    m_close->setAccessibleName(text);
}

void CEdMessageDlg::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QPainter& p = dc.Painter();
    // The full image is stretched over the dialog; if no image loaded, only the texts are drawn.
    if (!m_background.IsNull())
        m_background.Draw(p, rect(), QRect(0, 0, m_background.GetWidth(), m_background.GetHeight()));
    p.setFont(EdUiFontPixels(14));
    p.setPen(QColor::fromRgba(0xFFBBBBBB));
    // The heading starts 120 px in and ends at the close button. A longer heading is elided with
    // an ellipsis to that width, which is 326 - 120 minus the button's width at the fixed size.
    p.drawText(QRect(120, 0, width() - 120 - m_close->width(), kBandHeight), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_heading, Qt::ElideRight, width() - 120 - m_close->width()));
    // The text wraps at words within the body.
    p.setFont(EdUiFontPixels(13));
    p.setPen(Qt::black);
    // The body starts 12 px below the band, with 14 px side margins and 8 px at the bottom: at 326
    // by 120 this gives 298 by 70.
    const QRect body(kTextMargin, kBandHeight + 12, width() - 2 * kTextMargin, height() - kBandHeight - 12 - 8);
    p.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}

void CEdMessageDlg::mousePressEvent(QMouseEvent* event)
{
    // As the other skinned dialogs: a click on the box itself closes it.
    if (event->button() == Qt::LeftButton) {
        // Only the left button closes the box; other buttons go to QDialog's own handling.
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CEdMessageDlg::showEvent(QShowEvent* event)
{
    // The box holds the focus itself, as the about dialog does; Tab reaches the close button.
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void CEdMessageDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        // Escape also accepts here, whereas QDialog's default would reject.
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
