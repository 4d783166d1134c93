/*
 * Builds the left strip of image buttons and routes their clicks to the parent frame found by
 * EdGetParentFrame. The three screen buttons call ShowScreen and highlight themselves, and
 * Previous calls SelectPreviousCurve. The frame's GetScreen is the shared state: resizing,
 * NextScreen and PreviousScreen read it to keep the highlight in step. Tooltips come from m_texts,
 * which SetTexts refills and ApplyTooltips pushes to the four buttons.
 */
#include "EdMenuWnd.h"

#include "3PMemDC.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"

#include <QLinearGradient>
#include <QPaintEvent>

namespace {

// The control number is stored as text in the object name, for example "2000". The button is then
// sized to the frame rectangle of its loaded images.
CEdImgButton* MakeButton(QWidget* parent, int control, unsigned image)
{
    auto* button = new CEdImgButton(parent);
    button->setObjectName(QString::number(control));
    button->LoadImages(image, 3);
    button->resize(button->GetFrameRect().size());
    return button;
}
} // namespace

CEdMenuWnd::CEdMenuWnd(QWidget* parent)
    : QWidget(parent),
      m_touchCurve(MakeButton(this, kTouchCurveButton, 1000)),
      m_offset(MakeButton(this, kOffsetButton, 1001)),
      m_setting(MakeButton(this, kSettingButton, 1002)),
      m_previous(MakeButton(this, kPreviousButton, 1014)),
      m_texts(DefaultTexts())
{
    // Previous starts hidden until ShowMenuButton shows it.
    m_previous->hide();
    // One screen of three: radio buttons to assistive technology.
    for (CEdImgButton* screen : {m_touchCurve, m_offset, m_setting})
        screen->SetChoice(true);
    ApplyTooltips();
    // The button indexes 0 to 2 are passed to the frame as screen numbers, the same numbers
    // ScreenButton and HighlightScreen take.
    connect(m_touchCurve, &CEdImgButton::clicked, this, [this] { OnScreenButton(0); });
    connect(m_offset, &CEdImgButton::clicked, this, [this] { OnScreenButton(1); });
    connect(m_setting, &CEdImgButton::clicked, this, [this] { OnScreenButton(2); });
    connect(m_previous, &CEdImgButton::clicked, this, [this] {
        if (IEdFrameServices* frame = EdGetParentFrame(this))
            frame->SelectPreviousCurve();
    });
}

QStringList CEdMenuWnd::DefaultTexts()
{
    return {QStringLiteral("Touch Curve"), QStringLiteral("Offset"), QStringLiteral("Setting"),
            QStringLiteral("Previous")};
}

CEdImgButton* CEdMenuWnd::ScreenButton(int screen) const
{
    switch (screen) {
    case 0:
        return m_touchCurve;
    case 1:
        return m_offset;
    case 2:
        return m_setting;
    default:
        return nullptr;
    }
}

void CEdMenuWnd::SetTexts(const QStringList& texts)
{
    const QStringList defaults = DefaultTexts();
    // Loops over m_texts' four entries, so a longer list is cut short. A short list or a null
    // entry falls back to the default.
    for (qsizetype i = 0; i < m_texts.size(); ++i)
        m_texts[i] = i < texts.size() && !texts[i].isNull() ? texts[i] : defaults[i];
    ApplyTooltips();
}

void CEdMenuWnd::ApplyTooltips()
{
    m_touchCurve->setToolTip(m_texts[0]);
    m_offset->setToolTip(m_texts[1]);
    m_setting->setToolTip(m_texts[2]);
    m_previous->setToolTip(m_texts[3]);
}

void CEdMenuWnd::ShowMenuButton(bool show)
{
    m_previous->setVisible(show);
}

void CEdMenuWnd::HighlightScreen(int screen)
{
    // ScreenButton returns null only past index 2, so this loop stays on the three real buttons. A
    // screen outside 0 to 2 leaves all three inactive.
    for (int s = 0; s < 3; ++s) {
        ScreenButton(s)->SetActive(s == screen);
        ScreenButton(s)->update();
    }
}

void CEdMenuWnd::OnScreenButton(int screen)
{
    if (IEdFrameServices* frame = EdGetParentFrame(this))
        frame->ShowScreen(screen);
    // The highlight changes even when no frame is found, so the strip still shows the click.
    HighlightScreen(screen);
    // The page of curve tiles belongs to the selection screen only.
    if (screen != 0)
        m_previous->hide();
}

void CEdMenuWnd::NextScreen()
{
    IEdFrameServices* frame = EdGetParentFrame(this);
    // On the curve editor screen the strip does not cycle.
    if (!frame || frame->GetScreen() == EdScreen::TouchCurveEdit)
        return;
    const int screen = frame->GetScreen();
    HighlightScreen(screen);
    // Steps forward with wraparound: from screen 2 the next is (2 + 1) % 3 = 0.
    OnScreenButton((screen + 1) % 3);
}

void CEdMenuWnd::PreviousScreen()
{
    IEdFrameServices* frame = EdGetParentFrame(this);
    if (!frame || frame->GetScreen() == EdScreen::TouchCurveEdit)
        return;
    const int screen = frame->GetScreen();
    HighlightScreen(screen);
    // Adding 2 modulo 3 steps back without going negative: from 0 it gives 2, and from 1 it gives
    // 0.
    OnScreenButton((screen + 2) % 3);
}

void CEdMenuWnd::DrawBackground(QPainter& painter, const QRect& area)
{
    // QRect::bottom() is one short of the bottom edge, so adding 1 stretches the gradient over the
    // last pixel row.
    QLinearGradient gradient(0, area.top(), 0, area.bottom() + 1);
    gradient.setColorAt(0, QColor(0xEE, 0xEE, 0xEE));
    gradient.setColorAt(1, QColor(0xCD, 0xCD, 0xCD));
    painter.fillRect(area, gradient);
}

void CEdMenuWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    // The whole client rect is passed, so the gradient keeps its full height even when only part
    // of the strip is repainted.
    DrawBackground(dc.Painter(), rect());
}

void CEdMenuWnd::resizeEvent(QResizeEvent*)
{
    const QRect client = rect();
    m_touchCurve->move(client.topLeft());
    m_offset->move(client.left(), m_touchCurve->geometry().bottom() + 1);
    m_setting->move(client.left(), m_offset->geometry().bottom() + 1);
    // Previous is centred vertically: in a strip 300 high with a button 40 high, it sits 130 below
    // the top.
    m_previous->move(client.left(), client.top() + (client.height() - m_previous->height()) / 2);
    // Re-applies the frame's current screen, because the buttons may have been created or moved
    // before any screen was highlighted.
    if (IEdFrameServices* frame = EdGetParentFrame(this))
        HighlightScreen(frame->GetScreen());
}
