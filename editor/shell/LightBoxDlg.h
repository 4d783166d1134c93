#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QDialog;

// The dimmed overlay laid over the main window while a modal dialog runs. It is a child of the
// window covering its client area, so it needs no compositing window manager: a translucent
// top-level window turns black on an X server without one.
class CLightBoxDlg : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAlpha = 100;

    // Covers the frame's client area; without a frame it is sized by its user (a screenshot
    // renders it over a grabbed window).
    explicit CLightBoxDlg(QWidget* frame);

    int GetAlpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The background scaled to the overlay and faded to its alpha, made once per size.
    const QPixmap& Scaled();

    int m_alpha = kAlpha;
    QPixmap m_scaled;
};

// Shows the overlay over `frame`, runs the dialog modally and removes the overlay again.
int EdRunModalOverLightBox(QWidget* frame, QDialog& dialog);

// Test seam: runs in place of QDialog::exec (it may call exec itself). Null restores exec.
using EdModalRunner = std::function<int(QDialog& dialog)>;
EdModalRunner EdSetModalRunner(EdModalRunner runner);
