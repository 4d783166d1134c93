/*
 * A fixed-size dialog for an instrument that is not connected. It paints a stretched background
 * picture, a title and six lines of text, and it carries two picture buttons. Sync accepts the
 * dialog. Demo has the host enter demo mode, then accepts. A left click anywhere else rejects the
 * dialog. The buttons are anchored to the bottom-right corner and placed again on every paint.
 */
#include "EdConnectDlg.h"

#include "3PMemDC.h"
#include "EdDialogHosts.h"
#include "EdImg.h"
#include "EdImgButton.h"
#include "EdUiFont.h"

#include <QMouseEvent>

namespace {
constexpr unsigned kBackground = 1097;
constexpr unsigned kSyncImage = 1057;
constexpr unsigned kDemoImage = 1062;
} // namespace

CEdConnectDlg::CEdConnectDlg(IEdConnectHost& host, QWidget* parent)
    : QDialog(parent),
      m_host(host),
      m_texts(DefaultTexts()),
      m_sync(new CEdImgButton(this)),
      m_demo(new CEdImgButton(this))
{
    setWindowTitle(QStringLiteral("QJX Editor"));
    setFixedSize(kWidth, kHeight);
    m_background.LoadFromResource(kBackground);
    m_sync->LoadImages(kSyncImage, 3);
    m_demo->LoadImages(kDemoImage, 3);
    m_sync->setObjectName(QStringLiteral("SyncButton"));
    m_demo->setObjectName(QStringLiteral("DemoButton"));
    m_sync->resize(m_sync->sizeHint());
    m_demo->resize(m_demo->sizeHint());
    connect(m_sync, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_demo, &QAbstractButton::clicked, this, &CEdConnectDlg::OnDemo);
    PlaceButtons();
}

QStringList CEdConnectDlg::DefaultTexts()
{
    return {QStringLiteral("NOT CONNECTED"),
            QStringLiteral("Your QJX1 is not connected."),
            QStringLiteral("Please connect your QJX1 to your computer,"),
            QStringLiteral("then click the Sync button to start synchronizing."),
            QStringLiteral("Click the Demo button to use the editor without"),
            QStringLiteral("connecting the QJX1."),
            QStringLiteral("Any settings made in demo mode will not be saved.")};
}

void CEdConnectDlg::SetTexts(const QStringList& texts)
{
    m_texts = texts;
    // A shorter list is padded to the seven lines the dialog paints. Extra entries in a longer
    // list are kept but never drawn.
    while (m_texts.size() < 7)
        m_texts.append(QString());
    update();
}

void CEdConnectDlg::OnDemo()
{
    // The frame hears of demo mode from the host and shows it in its title.
    m_host.EnterDemoMode();
    accept();
}

void CEdConnectDlg::PlaceButtons()
{
    const QRect client = rect();
    // QRect's right and bottom are inclusive, so right()+1 and bottom()+1 are the client width and
    // height. This puts Sync flush in the bottom-right corner.
    m_sync->move(client.right() + 1 - m_sync->width(), client.bottom() + 1 - m_sync->height());
    // Demo sits directly above Sync with its right edge aligned to Sync's. For example, Sync 80
    // wide at (x, y) and Demo 60 wide put Demo at x+20, y minus Demo's height.
    m_demo->move(m_sync->x() + m_sync->width() - m_demo->width(), m_sync->y() - m_demo->height());
}

void CEdConnectDlg::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    QPainter& p = dc.Painter();
    if (!m_background.IsNull())
        m_background.Draw(p, rect(), QRect(0, 0, m_background.GetWidth(), m_background.GetHeight()));
    const int w = width();
    p.setFont(EdUiFontPixels(14));
    p.setPen(QColor::fromRgba(0xFFBBBBBB));
    p.drawText(QRect(120, 0, w - 120, 30), Qt::AlignLeft | Qt::AlignVCenter, m_texts.value(0));
    p.setFont(EdUiFontPixels(12));
    p.setPen(Qt::black);
    for (int line = 1; line < 7; ++line)
        p.drawText(QRect(10, 40 + 20 * (line - 1), w - 20, 20), Qt::AlignLeft | Qt::AlignTop, m_texts.value(line));
    PlaceButtons();
}

void CEdConnectDlg::mousePressEvent(QMouseEvent* event)
{
    // A click on the dialog's own surface (not on a button) cancels it.
    if (event->button() == Qt::LeftButton) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}
