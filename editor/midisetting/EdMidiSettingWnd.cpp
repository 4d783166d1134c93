/*
 * Shows and drives the MIDI settings screen: sixteen channel buttons, three pedal controller
 * numbers with arrows and a typed editor, and the output routing switches. Clicks and forwarded
 * keys go to the CEdMidiSettingEditState member, which does the editing. Its signals come back
 * here to update buttons, values, highlights and the accessible description. The pedal editor's
 * field is created when the state reports it opened and deleted when the state reports it closed.
 * Captions and tips come from a 22-entry text table indexed through TextIndex, and SetTexts can
 * replace that table entry by entry.
 */
#include "EdMidiSettingWnd.h"

#include "3PMemDC.h"
#include "EdAccessible.h"
#include "EdAccessibleTexts.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdImgText.h"
#include "EdMidiSettingData.h"
#include "EdOutputButton.h"
#include "EdPedalEdit.h"
#include "EdScreenFocus.h"
#include "EdTextStatic.h"
#include "EdUiFont.h"
#include "EdWindowMessage.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// These are anchor positions in the text table; neighbouring entries are reached by adding an
// offset. Headers are 0-2, pedal names 3-5, pedal tips 12-14 and switch tips 17-21.
enum TextIndex : int {
    kTextHeaderChannel = 0,
    kTextLeftPedal = 3,
    kTextChannelTip = 11,
    kTextLeftPedalTip = 12,
    kTextValueUp = 15,
    kTextValueDown = 16,
    kTextFirstSwitch = 17,
};

constexpr int kEditorFontPixels = 13;
constexpr int kLabelFontPixels = 12;
constexpr QRgb kLabelColor = 0xFF555555;
constexpr QRgb kBackgroundTop = 0xFFEEEEEE;
constexpr QRgb kBackgroundBottom = 0xFFCDCDCD;

QStringList DefaultTexts()
{
    // The order must match TextIndex and kTextCount. The null entries stay null until SetTexts
    // supplies a non-null text for them.
    return {QStringLiteral("MIDI Transmit Channel"),
            QStringLiteral("Pedal CC#"),
            QStringLiteral("Output Setting"),
            QStringLiteral("Left Pedal"),
            QStringLiteral("Center Pedal"),
            QStringLiteral("Right Pedal"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("Channel"),
            QStringLiteral("Assigns a CC# to the left pedal"),
            QStringLiteral("Assigns a CC# to the center pedal"),
            QStringLiteral("Assigns a CC# to the right pedal"),
            QStringLiteral("CC# value up"),
            QStringLiteral("CC# value down"),
            QStringLiteral("Keyboard to MIDI OUT"),
            QStringLiteral("MIDI IN to MIDI OUT"),
            QStringLiteral("From PC to MIDI OUT"),
            QStringLiteral("Keyboard to USB MIDI OUT"),
            QStringLiteral("MIDI IN to USB MIDI OUT")};
}

} // namespace

// The state receives a lambda rather than a device, so it looks up the frame's device each time it
// calls it. Controls must exist before they are connected. Texts are applied after the
// connections; at this point ShowPedalValue does nothing because there is no data yet.
CEdMidiSettingWnd::CEdMidiSettingWnd(QWidget* parent)
    : QWidget(parent), m_state([this] { return EdGetFrameDevice(this); }), m_texts(DefaultTexts())
{
    setObjectName(QStringLiteral("MidiSettingWnd"));
    // Mouse moves over the background take the highlight off a switch the keyboard left lit.
    setMouseTracking(true);
    m_controls.Create(this);
    ConnectControls();
    ConnectState();
    ApplyTexts();
    Layout();
}

CEdMidiSettingWnd::~CEdMidiSettingWnd()
{
    // Closing goes through the state, so an open editor's number gets its chance to be stored and
    // sent before the window is destroyed.
    ClosePedalEditor();
}

void CEdMidiSettingWnd::ConnectControls()
{
    // Channels are 0-15 here and in the state; only the tips number them from 1.
    for (int channel = 0; channel < kChannelCount; ++channel)
        connect(m_controls.channelButtons[static_cast<std::size_t>(channel)], &QAbstractButton::clicked, this,
                [this, channel] { m_state.ChangeChannel(channel, true); });
    // The state and the Edit methods number pedals 1-3, while the control arrays are indexed from
    // 0, hence pedal - 1.
    for (int pedal = 1; pedal <= kPedalCount; ++pedal) {
        const auto i = static_cast<std::size_t>(pedal - 1);
        connect(m_controls.pedalValues[i], &CEdImgPicture::clicked, this, [this, pedal] {
            if (pedal == 1)
                EditLeftPedal();
            else if (pedal == 2)
                EditCenterPedal();
            else
                EditRightPedal();
        });
        connect(m_controls.pedalUp[i], &QAbstractButton::clicked, this,
                [this, pedal] { m_state.StepPedalCC(pedal, true); });
        connect(m_controls.pedalDown[i], &QAbstractButton::clicked, this,
                [this, pedal] { m_state.StepPedalCC(pedal, false); });
    }
    // A click only asks the state to toggle. The button's look changes when switchChanged comes
    // back.
    for (int i = 0; i < kSwitchCount; ++i)
        connect(m_controls.switches[static_cast<std::size_t>(i)], &QAbstractButton::clicked, this,
                [this, i] { m_state.ToggleSwitch(i); });
}

void CEdMidiSettingWnd::ConnectState()
{
    // Each state signal updates only the controls it concerns; dataChanged redraws everything
    // after new data arrives.
    connect(&m_state, &CEdMidiSettingEditState::dataChanged, this, [this] { ShowData(); });
    connect(&m_state, &CEdMidiSettingEditState::channelChanged, this, [this](int channel) {
        SelectChannelButton(channel);
        // The channel the arrows chose is where the user is.
        if (channel >= 0 && channel < kChannelCount)
            EdFollowChange(m_controls.channelButtons[static_cast<std::size_t>(channel)],
                           {m_controls.channelButtons.begin(), m_controls.channelButtons.end()});
    });
    connect(&m_state, &CEdMidiSettingEditState::pedalChanged, this, [this](int pedal) { ShowPedalValue(pedal); });
    // The index is used unchecked, so switchChanged must carry a value from 0 to kSwitchCount - 1.
    connect(&m_state, &CEdMidiSettingEditState::switchChanged, this, [this](int index, bool on) {
        CEdOutputButton* button = m_controls.switches[static_cast<std::size_t>(index)];
        button->SetActive(on);
        button->update();
    });
    connect(&m_state, &CEdMidiSettingEditState::switchLitChanged, this, [this](int index, bool lit) {
        CEdOutputButton* button = m_controls.switches[static_cast<std::size_t>(index)];
        button->SetHighlight(lit);
        button->update();
    });
    connect(&m_state, &CEdMidiSettingEditState::cursorChanged, this, [this](int index) {
        // Every button is repainted, because the cursor may have left one button and reached
        // another.
        InvalidateButtons();
        // Up and Down walk the switches: the one lit is where the user is.
        if (index >= 0 && index < kSwitchCount)
            EdFollowChange(m_controls.switches[static_cast<std::size_t>(index)],
                           {m_controls.switches.begin(), m_controls.switches.end()});
    });
    connect(&m_state, &CEdMidiSettingEditState::pedalEditorOpened, this,
            [this](int pedal, const QString& text) { OpenEditorField(pedal, text); });
    connect(&m_state, &CEdMidiSettingEditState::pedalEditorClosed, this, [this] { DiscardEditorField(); });
    // When the state keeps the editor open, focus returns to the field so typing continues there.
    // The QPointer check skips this if the field is already gone.
    connect(&m_state, &CEdMidiSettingEditState::pedalEditorKept, this, [this] {
        if (m_pedalEditor)
            m_pedalEditor->setFocus();
    });
}

void CEdMidiSettingWnd::ApplyTexts()
{
    // Header i takes text kTextHeaderChannel + i and is sized to fit that text.
    for (std::size_t i = 0; i < m_controls.headers.size(); ++i) {
        m_controls.headers[i]->setText(m_texts[kTextHeaderChannel + static_cast<int>(i)]);
        m_controls.headers[i]->resize(m_controls.headers[i]->CalcTextRect().size());
    }
    // Example: with the tip text "Channel", button 0 gets the tip "Channel 1".
    for (int channel = 0; channel < kChannelCount; ++channel)
        m_controls.channelButtons[static_cast<std::size_t>(channel)]->setToolTip(
            m_texts[kTextChannelTip] + QStringLiteral(" %1").arg(channel + 1));
    for (std::size_t i = 0; i < m_controls.pedalValues.size(); ++i) {
        const QString& pedal = m_texts[kTextLeftPedal + static_cast<int>(i)];
        m_controls.pedalValues[i]->setToolTip(m_texts[kTextLeftPedalTip + static_cast<int>(i)]);
        m_controls.pedalValues[i]->setAccessibleDescription(m_texts[kTextLeftPedalTip + static_cast<int>(i)]);
        m_controls.pedalPictures[i]->setAccessibleName(pedal);
        m_controls.pedalValues[i]->setAccessibleName(EdSpokenText(EdSpoken::PedalValue).arg(pedal));
        m_controls.pedalUp[i]->setToolTip(m_texts[kTextValueUp]);
        m_controls.pedalDown[i]->setToolTip(m_texts[kTextValueDown]);
        // Three pairs of arrows with the same tips: the pedal tells them apart.
        m_controls.pedalUp[i]->setAccessibleName(pedal + QStringLiteral(": ") + m_texts[kTextValueUp]);
        m_controls.pedalDown[i]->setAccessibleName(pedal + QStringLiteral(": ") + m_texts[kTextValueDown]);
    }
    for (std::size_t i = 0; i < m_controls.switches.size(); ++i)
        m_controls.switches[i]->setToolTip(m_texts[kTextFirstSwitch + static_cast<int>(i)]);
    // Refreshes each pedal's arrow values and the description so they use the new names.
    for (int pedal = 1; pedal <= kPedalCount; ++pedal)
        ShowPedalValue(pedal);
    UpdateDescription();
}

QString CEdMidiSettingWnd::GetValueText() const
{
    // Without data the description is empty rather than showing stale numbers.
    if (!m_state.GetData())
        return {};
    // The channel and the three pedals' numbers, under the screen's own headings.
    QStringList pedals;
    for (int pedal = 1; pedal <= kPedalCount; ++pedal)
        pedals << QStringLiteral("%1 %2").arg(m_texts[kTextLeftPedal + pedal - 1]).arg(m_state.GetPedalCC(pedal));
    // The two-string arg fills %3 and %4 in one call. Example: a stored channel 2 and pedals 64,
    // 67, 66 give "MIDI Transmit Channel: 3; Pedal CC#: Left Pedal 64, Center Pedal 67, Right
    // Pedal 66".
    return QStringLiteral("%1: %2; %3: %4")
        .arg(m_texts[kTextHeaderChannel])
        .arg(m_state.GetData()->GetChannel() + 1)
        .arg(m_texts[kTextHeaderChannel + 1], pedals.join(QStringLiteral(", ")));
}

void CEdMidiSettingWnd::UpdateDescription()
{
    EdSetAccessibleDescription(this, GetValueText());
}

void CEdMidiSettingWnd::Layout()
{
    m_controls.Layout(width());
    // An open field follows its pedal's value box whenever the controls are laid out again.
    if (m_pedalEditor)
        m_pedalEditor->setGeometry(m_controls.PedalEditorRect(m_state.GetEditorPedal()));
}

void CEdMidiSettingWnd::DrawBackground(QPainter& painter)
{
    // A vertical gradient runs from the top colour to the bottom colour over the whole height.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgba(kBackgroundTop));
    gradient.setColorAt(1, QColor::fromRgba(kBackgroundBottom));
    painter.fillRect(rect(), gradient);
}

void CEdMidiSettingWnd::DrawPedalLabels(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(EdUiFontPixels(kLabelFontPixels));
    painter.setPen(QColor::fromRgba(kLabelColor));
    for (std::size_t i = 0; i < m_controls.pedalPictures.size(); ++i) {
        const QRect picture = m_controls.pedalPictures[i]->geometry();
        // The label box is the picture's width plus 15 pixels on each side, 20 pixels tall,
        // directly below the picture. Example: a picture at 100,50 sized 40 by 30 gives a box at
        // 85,80 sized 70 by 20, with the text centred at its bottom.
        const QRect box(picture.x() - 15, picture.y() + picture.height(), picture.width() + 30, 20);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                         m_texts[kTextLeftPedal + static_cast<int>(i)]);
    }
}

void CEdMidiSettingWnd::InvalidateButtons()
{
    for (CEdImgButton* button : m_controls.channelButtons)
        button->update();
    for (CEdOutputButton* button : m_controls.switches)
        button->update();
}

void CEdMidiSettingWnd::SelectChannelButton(int channel)
{
    // Exactly one button is active for channels 0-15; any other value clears them all.
    for (int i = 0; i < kChannelCount; ++i)
        m_controls.channelButtons[static_cast<std::size_t>(i)]->SetActive(i == channel);
    InvalidateButtons();
    UpdateDescription();
}

void CEdMidiSettingWnd::SetData(CEdMidiSettingData* settings)
{
    m_state.SetData(settings);
}

void CEdMidiSettingWnd::ShowData()
{
    const CEdMidiSettingData* settings = m_state.GetData();
    // Null data leaves the controls as they were.
    if (!settings)
        return;
    SelectChannelButton(settings->GetChannel());
    for (int pedal = 1; pedal <= kPedalCount; ++pedal)
        ShowPedalValue(pedal);
    // The switches need no update call of their own here. SelectChannelButton above already queued
    // a repaint of every switch, and that repaint draws after this loop.
    for (int i = 0; i < kSwitchCount; ++i)
        m_controls.switches[static_cast<std::size_t>(i)]->SetActive(m_state.IsSwitchOn(i));
}

void CEdMidiSettingWnd::ShowPedalValue(int pedal)
{
    // This check keeps pedal - 1 inside the three-entry arrays.
    if (!m_state.GetData() || !CEdMidiSettingEditState::IsPedal(pedal))
        return;
    const QString value = QString::number(m_state.GetPedalCC(pedal));
    CEdImgText* box = m_controls.pedalValues[static_cast<std::size_t>(pedal - 1)];
    box->setText(value);
    // The arrows change the number: they carry it as their value, so that a focused arrow
    // announces what it did; the box keeps its name and reads the number as its value.
    const auto i = static_cast<std::size_t>(pedal - 1);
    // Both arrows report the same number, within the range 0 to kMaxCC.
    for (CEdImgButton* arrow : {m_controls.pedalUp[i], m_controls.pedalDown[i]})
        arrow->SetAccessibleValue(m_state.GetPedalCC(pedal), 0, CEdMidiSettingEditState::kMaxCC);
    UpdateDescription();
}

// ---- The pedal editor's field ---------------------------------------------------------------

void CEdMidiSettingWnd::OpenPedalEditor()
{
    m_state.OpenPedalEditor();
}

bool CEdMidiSettingWnd::ClosePedalEditor()
{
    return m_state.ClosePedalEditor();
}

bool CEdMidiSettingWnd::IsEditingPedal() const
{
    return m_state.IsEditingPedal();
}

void CEdMidiSettingWnd::EditLeftPedal()
{
    // For the state, pedals are 1 left, 2 centre and 3 right.
    m_state.EditPedal(1);
}

void CEdMidiSettingWnd::EditCenterPedal()
{
    m_state.EditPedal(2);
}

void CEdMidiSettingWnd::EditRightPedal()
{
    m_state.EditPedal(3);
}

void CEdMidiSettingWnd::OpenEditorField(int pedal, const QString& text)
{
    if (!CEdMidiSettingEditState::IsPedal(pedal))
        return;
    // The field is parented to the window, so it dies with the window; the validator is parented
    // to the field and goes with it.
    auto* editor = new CEdPedalEdit(this);
    editor->setObjectName(QStringLiteral("pedalEditor"));
    editor->setAccessibleName(m_texts[kTextLeftPedalTip + pedal - 1]);
    editor->setFont(EdUiFontPixels(kEditorFontPixels));
    // The validator accepts digits only. An empty field also passes, and ClosePedalEditor then
    // returns false.
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editor));
    editor->setText(text);
    editor->setGeometry(m_controls.PedalEditorRect(pedal));
    // The whole number is selected so the first digit typed replaces it.
    editor->selectAll();
    // Each change is passed to the state at once, so the state sees the typed text without reading
    // the field.
    connect(editor, &QLineEdit::textChanged, &m_state, &CEdMidiSettingEditState::SetPedalEditorText);
    m_pedalEditor = editor;
    editor->show();
    editor->setFocus();
}

void CEdMidiSettingWnd::DiscardEditorField()
{
    if (!m_pedalEditor)
        return;
    // Focus is taken back only if the field had it, so the window keeps key input without taking
    // focus from elsewhere.
    const bool hadFocus = m_pedalEditor->hasFocus();
    // Deleted at once: the editor never closes itself from inside its own handlers, it posts.
    delete m_pedalEditor.data();
    m_pedalEditor = nullptr;
    if (hadFocus)
        setFocus();
}

// ---- Keys, messages and the mouse ----------------------------------------------------------

CEdMidiSettingEditState::SwitchFlags CEdMidiSettingWnd::LitSwitches() const
{
    // Takes a snapshot of which switches are drawn highlighted; the state uses it for Space and
    // for pointer moves.
    CEdMidiSettingEditState::SwitchFlags lit{};
    for (std::size_t i = 0; i < lit.size(); ++i)
        lit[i] = m_controls.switches[i]->IsHighlighted();
    return lit;
}

void CEdMidiSettingWnd::KeyDown(QKeyEvent* event)
{
    // While the pedal editor is open, keys are the editor's.
    if (!event || IsEditingPedal())
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter open the editor of the pedal the state reports as current.
        m_state.EditPedal(m_state.GetCurrentPedal());
        break;
    case Qt::Key_Left:
        // Left and Right step on every press, repeats included; the channel is sent only on
        // release, in KeyUp.
        m_state.StepChannel(-1);
        break;
    case Qt::Key_Right:
        m_state.StepChannel(1);
        break;
    case Qt::Key_Up:
        m_state.MoveCursor(-1);
        break;
    case Qt::Key_Down:
        m_state.MoveCursor(1);
        break;
    default:
        break;
    }
}

void CEdMidiSettingWnd::KeyUp(QKeyEvent* event)
{
    // A held key repeats its presses; only the real release sends or toggles.
    if (!event || event->isAutoRepeat() || IsEditingPedal())
        return;
    switch (event->key()) {
    case Qt::Key_Space:
        m_state.ToggleLitOrCursor(LitSwitches());
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_state.SendChannel();
        break;
    default:
        break;
    }
}

void CEdMidiSettingWnd::SetTexts(const QStringList& texts)
{
    // Entries beyond kTextCount are ignored, and a shorter list leaves the later entries as they
    // were.
    const auto count = std::min<qsizetype>(texts.size(), kTextCount);
    // A null entry is one the text table has no line for: the default stays.
    for (qsizetype i = 0; i < count; ++i) {
        if (!texts[i].isNull())
            m_texts[i] = texts[i];
    }
    // The window exists from construction, so texts that arrive later reach captions and tips too.
    ApplyTexts();
    update();
}

void CEdMidiSettingWnd::showEvent(QShowEvent* event)
{
    EdRestFocusOn(this);
    QWidget::showEvent(event);
}

void CEdMidiSettingWnd::hideEvent(QHideEvent* event)
{
    EdReleaseFocusWithin(this);
    QWidget::hideEvent(event);
}

bool CEdMidiSettingWnd::event(QEvent* event)
{
    switch (CEdWindowMessage::MessageOf(event)) {
    case WM_PEDALEDIT_CLOSE:
        // A close request arriving with no editor open is still consumed.
        if (IsEditingPedal())
            ClosePedalEditor();
        // These three messages are always handled here and never passed on to QWidget.
        return true;
    case WM_PEDALEDIT_NEXT:
        m_state.EditNextPedal();
        return true;
    case WM_PEDALEDIT_PREVIOUS:
        m_state.EditPreviousPedal();
        return true;
    default:
        return QWidget::event(event);
    }
}

void CEdMidiSettingWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    // The background is drawn first so the pedal labels land on top of it.
    DrawBackground(dc.Painter());
    DrawPedalLabels(dc.Painter());
}

void CEdMidiSettingWnd::resizeEvent(QResizeEvent* event)
{
    // The field's position depends on the layout, so an edit in progress is closed first. If the
    // close is refused, the field stays open and Layout moves it to its new place.
    ClosePedalEditor();
    Layout();
    QWidget::resizeEvent(event);
}

void CEdMidiSettingWnd::mousePressEvent(QMouseEvent* event)
{
    // Presses a child ignored travel up here too; only the window's own background counts.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        ClosePedalEditor();
    QWidget::mousePressEvent(event);
}

void CEdMidiSettingWnd::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over a button that it did not take travel up here too: only the background counts.
    if (!childAt(event->position().toPoint())) {
        // The state decides from the highlight snapshot what to clear, and then every button is
        // repainted.
        m_state.PointerOverBackground(LitSwitches());
        InvalidateButtons();
    }
    QWidget::mouseMoveEvent(event);
}
