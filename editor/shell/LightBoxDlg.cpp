/*
 * Dims the main window while a modal dialog runs, with a child widget that paints one cached
 * pixmap, faded to its alpha at the screen's pixel density and rebuilt only when the size or
 * density changes. EdRunModalOverLightBox shows the overlay, centres the dialog, runs it through
 * the replaceable runner or exec, then hides the overlay.
 */
#include "LightBoxDlg.h"

#include "EdImg.h"

#include <QDialog>
#include <QPainter>

namespace {
constexpr unsigned kOverlayImage = 1099;

EdModalRunner& Runner()
{
    // One runner for the program, made on first use and shared by EdRunModalOverLightBox and
    // EdSetModalRunner.
    static EdModalRunner runner;
    return runner;
}
} // namespace

CLightBoxDlg::CLightBoxDlg(QWidget* frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("LightBox"));
    if (frame)
        setGeometry(frame->rect());
}

const QPixmap& CLightBoxDlg::Scaled()
{
    // Made at the screen's pixel density, so a scaled screen gets no stretched bitmap.
    const qreal ratio = devicePixelRatioF();
    // A 400x300 overlay at ratio 2 needs an 800x600 pixmap; any other size or ratio rebuilds it.
    if (m_scaled.size() == size() * ratio && m_scaled.devicePixelRatio() == ratio)
        return m_scaled;
    QImage faded(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    faded.setDevicePixelRatio(ratio);
    faded.fill(Qt::transparent);
    QPainter p(&faded);
    p.setOpacity(m_alpha / 255.0);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area(QPoint(0, 0), size());
    CEdImg overlay;
    if (overlay.LoadFromResource(kOverlayImage))
        overlay.Draw(p, area, QRect(0, 0, overlay.GetWidth(), overlay.GetHeight()));
    else
        p.fillRect(area, Qt::black);
    p.end();
    m_scaled = QPixmap::fromImage(faded);
    return m_scaled;
}

void CLightBoxDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, Scaled());
}

int EdRunModalOverLightBox(QWidget* frame, QDialog& dialog)
{
    CLightBoxDlg lightBox(frame);
    lightBox.raise();
    lightBox.show();
    // The dialog keeps its own size and sits in the middle of the window it dims.
    if (frame)
        dialog.move(frame->geometry().center() - dialog.rect().center());
    // An empty runner falls back to exec.
    const int result = Runner() ? Runner()(dialog) : dialog.exec();
    lightBox.hide();
    return result;
}

EdModalRunner EdSetModalRunner(EdModalRunner runner)
{
    // Returns the previous runner, so a test can put it back.
    return std::exchange(Runner(), std::move(runner));
}
