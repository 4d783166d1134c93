#include "EdMidiSettingWnd.h"

#include "3PMemDC.h"
#include "EdAccessible.h"
#include "EdFrameServices.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdImgText.h"
#include "EdMidiSettingData.h"
#include "EdMidiSettingMessages.h"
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

using Getter = int (CEdMidiSettingData::*)() const;
using Setter = void (CEdMidiSettingData::*)(int);

enum TextIndex : int {
    kTextHeaderChannel = 0,
    kTextLeftPedal = 3,
    kTextChannelTip = 11,
    kTextLeftPedalTip = 12,
    kTextValueUp = 15,
    kTextValueDown = 16,
    kTextFirstSwitch = 17,
};

// Pedal number n (1-3) is entry n - 1.
struct PedalSlot
{
    EdPedal pedal;
    Getter get;
    Setter set;
    unsigned picture;
};

constexpr PedalSlot kPedals[] = {
    {EdPedal::Left, &CEdMidiSettingData::GetLeftPedalCC, &CEdMidiSettingData::SetLeftPedalCC, 1050},
    {EdPedal::Center, &CEdMidiSettingData::GetCenterPedalCC, &CEdMidiSettingData::SetCenterPedalCC, 1051},
    {EdPedal::Right, &CEdMidiSettingData::GetRightPedalCC, &CEdMidiSettingData::SetRightPedalCC, 1052},
};

// The routing switches in the order the Up and Down keys walk them.
struct SwitchSlot
{
    int source;
    int destination;
    int id;
    unsigned image;
    Getter get;
    Setter set;
};

constexpr SwitchSlot kSwitches[] = {
    {1, 1, CEdMidiSettingWnd::IDC_OUTPUT_KEYBOARD_MIDI, 1045, &CEdMidiSettingData::GetKeyboardToMidiOut,
     &CEdMidiSettingData::SetKeyboardToMidiOut},
    {2, 1, CEdMidiSettingWnd::IDC_OUTPUT_MIDIIN_MIDI, 1046, &CEdMidiSettingData::GetMidiInToMidiOut,
     &CEdMidiSettingData::SetMidiInToMidiOut},
    {3, 1, CEdMidiSettingWnd::IDC_OUTPUT_PC_MIDI, 1047, &CEdMidiSettingData::GetPcToMidiOut,
     &CEdMidiSettingData::SetPcToMidiOut},
    {1, 2, CEdMidiSettingWnd::IDC_OUTPUT_KEYBOARD_USB, 1045, &CEdMidiSettingData::GetKeyboardToUsbMidiOut,
     &CEdMidiSettingData::SetKeyboardToUsbMidiOut},
    {2, 2, CEdMidiSettingWnd::IDC_OUTPUT_MIDIIN_USB, 1046, &CEdMidiSettingData::GetMidiInToUsbMidiOut,
     &CEdMidiSettingData::SetMidiInToUsbMidiOut},
};

// Space looks for a highlighted switch row by row: keyboard, MIDI IN, computer.
constexpr int kSpaceSearchOrder[] = {0, 3, 1, 4, 2};

constexpr unsigned kRuleImage = 1027;
constexpr unsigned kFirstChannelImage = 1029;
constexpr unsigned kDestinationImages[] = {1048, 1049};
constexpr unsigned kValueBoxImage = 1053;
constexpr unsigned kUpImage = 1054;
constexpr unsigned kDownImage = 1055;
constexpr int kButtonFrames = 3;

constexpr float kHeaderFontSize = 13.0f;
constexpr int kEditorFontPixels = 13;
constexpr int kLabelFontPixels = 12;
constexpr QRgb kLabelColor = 0xFF555555;
constexpr QRgb kBackgroundTop = 0xFFEEEEEE;
constexpr QRgb kBackgroundBottom = 0xFFCDCDCD;
constexpr int kMaxCC = 127;

QStringList DefaultTexts()
{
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

bool IsPedal(int pedal)
{
    return pedal >= 1 && pedal <= CEdMidiSettingWnd::kPedalCount;
}

const PedalSlot& Pedal(int pedal)
{
    return kPedals[pedal - 1];
}

int SwitchIndex(int source, int destination)
{
    for (int i = 0; i < CEdMidiSettingWnd::kSwitchCount; ++i)
        if (kSwitches[i].source == source && kSwitches[i].destination == destination)
            return i;
    return -1;
}

// What a pedal editor's text stores: an optional minus sign, then the digits up to the first
// other character (0 without any), limited to a controller number. Digits past the limit are
// not accumulated, so no length of input can overflow.
int PedalTextValue(const QString& text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == QLatin1Char('-');
    if (negative)
        ++i;
    int value = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            break;
        value = std::min(value * 10 + (ch - u'0'), kMaxCC + 1);
    }
    return negative ? 0 : std::min(value, kMaxCC);
}

int WrapChannel(int channel)
{
    return ((channel % CEdMidiSettingWnd::kChannelCount) + CEdMidiSettingWnd::kChannelCount) %
           CEdMidiSettingWnd::kChannelCount;
}

} // namespace

CEdMidiSettingWnd::CEdMidiSettingWnd(QWidget* parent) : QWidget(parent), m_texts(DefaultTexts())
{
    setObjectName(QStringLiteral("MidiSettingWnd"));
    // Mouse moves over the background take the highlight off a switch the keyboard left lit.
    setMouseTracking(true);
    CreateControls();
    ApplyTexts();
    Layout();
}

CEdMidiSettingWnd::~CEdMidiSettingWnd()
{
    ClosePedalEditor();
}

void CEdMidiSettingWnd::CreateControls()
{
    for (int i = 0; i < 3; ++i) {
        auto* header = new CEdTextStatic(this);
        header->setObjectName(QStringLiteral("header%1").arg(i + 1));
        header->SetFontSize(kHeaderFontSize);
        m_headers[static_cast<std::size_t>(i)] = header;
    }
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        auto* rule = new CEdImgPicture(this);
        rule->setObjectName(QStringLiteral("rule%1").arg(i + 1));
        rule->LoadImage(kRuleImage);
        rule->SetDecoration(true);
        m_rules[i] = rule;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        auto* button = new CEdImgButton(this);
        button->setObjectName(QStringLiteral("channel%1").arg(channel + 1));
        button->LoadImages(kFirstChannelImage + static_cast<unsigned>(channel), kButtonFrames);
        button->SetChoice(true);
        connect(button, &QAbstractButton::clicked, this, [this, channel] { ChangeChannel(channel, true); });
        m_channelButtons[static_cast<std::size_t>(channel)] = button;
    }
    for (int pedal = 1; pedal <= kPedalCount; ++pedal) {
        const auto i = static_cast<std::size_t>(pedal - 1);
        auto* picture = new CEdImgPicture(this);
        picture->setObjectName(QStringLiteral("pedalPicture%1").arg(pedal));
        picture->LoadImage(Pedal(pedal).picture);
        m_pedalPictures[i] = picture;

        auto* value = new CEdImgText(this);
        value->setObjectName(QStringLiteral("pedalValue%1").arg(pedal));
        value->LoadImage(kValueBoxImage);
        value->SetNotify(true);
        connect(value, &CEdImgPicture::clicked, this, [this, pedal] {
            if (pedal == 1)
                EditLeftPedal();
            else if (pedal == 2)
                EditCenterPedal();
            else
                EditRightPedal();
        });
        m_pedalValues[i] = value;

        auto* up = new CEdImgButton(this);
        up->setObjectName(QStringLiteral("pedalUp%1").arg(pedal));
        up->LoadImages(kUpImage, kButtonFrames);
        connect(up, &QAbstractButton::clicked, this, [this, pedal] { StepPedalCC(pedal, true); });
        m_pedalUp[i] = up;

        auto* down = new CEdImgButton(this);
        down->setObjectName(QStringLiteral("pedalDown%1").arg(pedal));
        down->LoadImages(kDownImage, kButtonFrames);
        connect(down, &QAbstractButton::clicked, this, [this, pedal] { StepPedalCC(pedal, false); });
        m_pedalDown[i] = down;
    }
    for (std::size_t i = 0; i < m_destinations.size(); ++i) {
        auto* picture = new CEdImgPicture(this);
        picture->setObjectName(i == 0 ? QStringLiteral("midiOutPicture") : QStringLiteral("usbMidiOutPicture"));
        picture->LoadImage(kDestinationImages[i]);
        // The words in the image, which are never translated.
        picture->setAccessibleName(i == 0 ? QStringLiteral("MIDI OUT") : QStringLiteral("USB MIDI OUT"));
        m_destinations[i] = picture;
    }
    for (int i = 0; i < kSwitchCount; ++i) {
        const SwitchSlot& slot = kSwitches[i];
        auto* button = new CEdOutputButton(this);
        button->setObjectName(QStringLiteral("switch%1%2").arg(slot.source).arg(slot.destination));
        button->LoadImages(slot.image, kButtonFrames);
        connect(button, &QAbstractButton::clicked, this, [this, i] { ToggleSwitch(i); });
        m_switches[static_cast<std::size_t>(i)] = button;
    }
}

void CEdMidiSettingWnd::ApplyTexts()
{
    for (std::size_t i = 0; i < m_headers.size(); ++i) {
        m_headers[i]->setText(m_texts[kTextHeaderChannel + static_cast<int>(i)]);
        m_headers[i]->resize(m_headers[i]->CalcTextRect().size());
    }
    for (int channel = 0; channel < kChannelCount; ++channel)
        m_channelButtons[static_cast<std::size_t>(channel)]->setToolTip(m_texts[kTextChannelTip] +
                                                                        QStringLiteral(" %1").arg(channel + 1));
    for (std::size_t i = 0; i < m_pedalValues.size(); ++i) {
        const QString& pedal = m_texts[kTextLeftPedal + static_cast<int>(i)];
        m_pedalValues[i]->setToolTip(m_texts[kTextLeftPedalTip + static_cast<int>(i)]);
        m_pedalValues[i]->setAccessibleDescription(m_texts[kTextLeftPedalTip + static_cast<int>(i)]);
        m_pedalPictures[i]->setAccessibleName(pedal);
        m_pedalUp[i]->setToolTip(m_texts[kTextValueUp]);
        m_pedalDown[i]->setToolTip(m_texts[kTextValueDown]);
        // Three pairs of arrows with the same tips: the pedal tells them apart.
        m_pedalUp[i]->setAccessibleName(pedal + QStringLiteral(": ") + m_texts[kTextValueUp]);
        m_pedalDown[i]->setAccessibleName(pedal + QStringLiteral(": ") + m_texts[kTextValueDown]);
    }
    for (std::size_t i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setToolTip(m_texts[kTextFirstSwitch + static_cast<int>(i)]);
    for (int pedal = 1; pedal <= kPedalCount; ++pedal)
        ShowPedalValue(pedal);
    UpdateDescription();
}

QString CEdMidiSettingWnd::GetValueText() const
{
    if (!m_data)
        return {};
    // The channel and the three pedals' numbers, under the screen's own headings.
    QStringList pedals;
    for (int pedal = 1; pedal <= kPedalCount; ++pedal)
        pedals << QStringLiteral("%1 %2").arg(m_texts[kTextLeftPedal + pedal - 1]).arg((m_data->*Pedal(pedal).get)());
    return QStringLiteral("%1: %2; %3: %4")
        .arg(m_texts[kTextHeaderChannel])
        .arg(m_data->GetChannel() + 1)
        .arg(m_texts[kTextHeaderChannel + 1], pedals.join(QStringLiteral(", ")));
}

void CEdMidiSettingWnd::UpdateDescription()
{
    EdSetAccessibleDescription(this, GetValueText());
}

void CEdMidiSettingWnd::Layout()
{
    const int r = width();
    const int c = r / 2;

    const int headerY[] = {10, 110, 280};
    for (std::size_t i = 0; i < m_headers.size(); ++i)
        m_headers[i]->move(25, headerY[i]);
    const int ruleY[] = {100, 270};
    for (std::size_t i = 0; i < m_rules.size(); ++i)
        m_rules[i]->setGeometry(25, ruleY[i], std::max(r - 55, 0), m_rules[i]->GetImageRect().height());

    // Channels 1-8 end at the middle, 9-16 start there.
    int x = c;
    for (int channel = kChannelCount / 2 - 1; channel >= 0; --channel) {
        CEdImgButton* button = m_channelButtons[static_cast<std::size_t>(channel)];
        x -= button->GetFrameRect().width();
        button->setGeometry(QRect(QPoint(x, 50), button->GetFrameRect().size()));
    }
    x = c;
    for (int channel = kChannelCount / 2; channel < kChannelCount; ++channel) {
        CEdImgButton* button = m_channelButtons[static_cast<std::size_t>(channel)];
        button->setGeometry(QRect(QPoint(x, 50), button->GetFrameRect().size()));
        x += button->GetFrameRect().width();
    }

    CEdImgPicture* left = m_pedalPictures[0];
    CEdImgPicture* center = m_pedalPictures[1];
    CEdImgPicture* right = m_pedalPictures[2];
    center->setGeometry(QRect(QPoint(c - 40, 110), center->GetImageRect().size()));
    left->setGeometry(QRect(QPoint(center->x() - 30 - left->GetImageRect().width(), 110), left->GetImageRect().size()));
    right->setGeometry(QRect(QPoint(center->x() + center->width() + 30, 110), right->GetImageRect().size()));
    for (std::size_t i = 0; i < m_pedalPictures.size(); ++i) {
        const QRect picture = m_pedalPictures[i]->geometry();
        CEdImgText* value = m_pedalValues[i];
        value->setGeometry(
            QRect(QPoint(picture.x() + 3, picture.y() + picture.height() + 26), value->GetImageRect().size()));
        const QRect box = value->geometry();
        const int arrowX = box.x() + box.width() + 1;
        m_pedalUp[i]->setGeometry(QRect(QPoint(arrowX, box.y()), m_pedalUp[i]->GetFrameRect().size()));
        m_pedalDown[i]->setGeometry(
            QRect(QPoint(arrowX, box.y() + box.height() / 2), m_pedalDown[i]->GetFrameRect().size()));
    }
    if (m_pedalEditor && IsPedal(m_editorPedal))
        m_pedalEditor->setGeometry(
            m_pedalValues[static_cast<std::size_t>(m_editorPedal - 1)]->geometry().adjusted(1, 1, -1, -1));

    // MIDI OUT with its three sources stacked beside it from its top; USB MIDI OUT with its two
    // centred on the picture's height.
    CEdImgPicture* midiOut = m_destinations[0];
    CEdImgPicture* usbOut = m_destinations[1];
    midiOut->setGeometry(QRect(QPoint(35, 320), midiOut->GetImageRect().size()));
    usbOut->setGeometry(QRect(QPoint(c, 320), usbOut->GetImageRect().size()));
    int y = midiOut->y();
    int usbStackHeight = 0;
    for (int i = 0; i < kSwitchCount; ++i)
        if (kSwitches[i].destination == 2)
            usbStackHeight += m_switches[static_cast<std::size_t>(i)]->GetFrameRect().height();
    int usbY = usbOut->y() + (usbOut->height() - usbStackHeight) / 2;
    for (int i = 0; i < kSwitchCount; ++i) {
        CEdOutputButton* button = m_switches[static_cast<std::size_t>(i)];
        const QSize size = button->GetFrameRect().size();
        if (kSwitches[i].destination == 1) {
            button->setGeometry(QRect(QPoint(midiOut->x() + midiOut->width(), y), size));
            y += size.height();
        } else {
            button->setGeometry(QRect(QPoint(usbOut->x() + usbOut->width(), usbY), size));
            usbY += size.height();
        }
    }
}

void CEdMidiSettingWnd::DrawBackground(QPainter& painter)
{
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
    for (std::size_t i = 0; i < m_pedalPictures.size(); ++i) {
        const QRect picture = m_pedalPictures[i]->geometry();
        const QRect box(picture.x() - 15, picture.y() + picture.height(), picture.width() + 30, 20);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                         m_texts[kTextLeftPedal + static_cast<int>(i)]);
    }
}

void CEdMidiSettingWnd::InvalidateButtons()
{
    for (CEdImgButton* button : m_channelButtons)
        button->update();
    for (CEdOutputButton* button : m_switches)
        button->update();
}

void CEdMidiSettingWnd::SelectChannelButton(int channel)
{
    for (int i = 0; i < kChannelCount; ++i)
        m_channelButtons[static_cast<std::size_t>(i)]->SetActive(i == channel);
    InvalidateButtons();
    UpdateDescription();
}

void CEdMidiSettingWnd::SetData(CEdMidiSettingData* settings)
{
    // A number typed for one user memory never lands in another: the instrument has moved on.
    if (settings != m_data)
        DiscardPedalEditor();
    m_data = settings;
    if (!settings)
        return;
    SelectChannelButton(settings->GetChannel());
    for (int pedal = 1; pedal <= kPedalCount; ++pedal)
        ShowPedalValue(pedal);
    for (int i = 0; i < kSwitchCount; ++i)
        m_switches[static_cast<std::size_t>(i)]->SetActive((settings->*kSwitches[i].get)() != 0);
    // The cursor's light goes with it, or Space would still find that switch.
    const int cursor = CursorIndex();
    if (cursor >= 0)
        m_switches[static_cast<std::size_t>(cursor)]->SetHighlight(false);
    m_routingSource = 0;
    m_routingDestination = 0;
}

void CEdMidiSettingWnd::ShowPedalValue(int pedal)
{
    if (!m_data || !IsPedal(pedal))
        return;
    const QString value = QString::number((m_data->*Pedal(pedal).get)());
    CEdImgText* box = m_pedalValues[static_cast<std::size_t>(pedal - 1)];
    box->setText(value);
    box->setAccessibleName(m_texts[kTextLeftPedal + pedal - 1] + QStringLiteral(": ") + value);
    UpdateDescription();
}

IEdFrameServices* CEdMidiSettingWnd::ReadyFrame()
{
    // Without a frame nothing could reach the instrument, and a change it never hears of would
    // leave the memory out of step with it: no frame counts as not ready.
    IEdFrameServices* frame = EdGetParentFrame(this);
    return frame && frame->EnsureDeviceReady() ? frame : nullptr;
}

void CEdMidiSettingWnd::OpenPedalEditor()
{
    if (m_pedalEditor) {
        // One editor at a time: the open one keeps its pedal and its text.
        m_pedalEditor->setFocus();
        return;
    }
    if (!m_data || !IsPedal(m_currentPedal) || !ReadyFrame())
        return;
    // Asking the frame may have run a dialog, during which an editor could have opened.
    if (m_pedalEditor || !m_data)
        return;
    const int pedal = m_currentPedal;
    auto* editor = new CEdPedalEdit(this);
    editor->setObjectName(QStringLiteral("pedalEditor"));
    editor->setAccessibleName(m_texts[kTextLeftPedalTip + pedal - 1]);
    editor->setFont(EdUiFontPixels(kEditorFontPixels));
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editor));
    editor->setText(QString::number((m_data->*Pedal(pedal).get)()));
    editor->setGeometry(m_pedalValues[static_cast<std::size_t>(pedal - 1)]->geometry().adjusted(1, 1, -1, -1));
    editor->selectAll();
    editor->show();
    editor->setFocus();
    m_pedalEditor = editor;
    m_editorPedal = pedal;
}

bool CEdMidiSettingWnd::ClosePedalEditor()
{
    if (!m_pedalEditor)
        return true;
    CEdPedalEdit* const editor = m_pedalEditor;
    IEdFrameServices* const frame = ReadyFrame();
    if (m_pedalEditor != editor)
        return !m_pedalEditor; // closed (or replaced) while the frame was asked
    if (!frame || !m_data || editor->text().isEmpty())
        return false;
    const int pedal = m_editorPedal;
    (m_data->*Pedal(pedal).set)(PedalTextValue(editor->text()));
    ShowPedalValue(pedal);
    DiscardPedalEditor();
    m_currentPedal = pedal;
    SendPedalCC(pedal);
    return true;
}

void CEdMidiSettingWnd::DiscardPedalEditor()
{
    if (!m_pedalEditor)
        return;
    const bool hadFocus = m_pedalEditor->hasFocus();
    // Deleted at once: the editor never closes itself from inside its own handlers, it posts.
    delete m_pedalEditor.data();
    m_pedalEditor = nullptr;
    m_editorPedal = 0;
    if (hadFocus)
        setFocus();
}

bool CEdMidiSettingWnd::IsEditingPedal() const
{
    return !m_pedalEditor.isNull();
}

void CEdMidiSettingWnd::EditPedal(int pedal)
{
    // An editor that cannot close (empty, instrument not ready) stays the only one.
    if (!ClosePedalEditor()) {
        if (m_pedalEditor)
            m_pedalEditor->setFocus();
        return;
    }
    m_currentPedal = pedal;
    OpenPedalEditor();
}

void CEdMidiSettingWnd::EditLeftPedal()
{
    EditPedal(1);
}

void CEdMidiSettingWnd::EditCenterPedal()
{
    EditPedal(2);
}

void CEdMidiSettingWnd::EditRightPedal()
{
    EditPedal(3);
}

void CEdMidiSettingWnd::ChangeChannel(int channel, bool send)
{
    if (!m_data || channel < 0 || channel >= kChannelCount || !ReadyFrame())
        return;
    ClosePedalEditor();
    if (!m_data)
        return;
    m_data->SetChannel(channel);
    SelectChannelButton(channel);
    if (send)
        SendTransmitChannel();
}

void CEdMidiSettingWnd::StepPedalCC(int pedal, bool up)
{
    if (!m_data || !IsPedal(pedal) || !ReadyFrame())
        return;
    ClosePedalEditor();
    if (!m_data)
        return;
    const PedalSlot& slot = Pedal(pedal);
    const int value = (m_data->*slot.get)();
    int stepped = up ? value + 1 : value - 1;
    if (stepped > kMaxCC)
        stepped = 0;
    else if (stepped < 0)
        stepped = kMaxCC;
    (m_data->*slot.set)(stepped);
    ShowPedalValue(pedal);
    m_currentPedal = pedal;
    SendPedalCC(pedal);
}

void CEdMidiSettingWnd::ChangeOutput(int source, int destination, int value)
{
    const int index = SwitchIndex(source, destination);
    if (!m_data || index < 0 || !ReadyFrame())
        return;
    ClosePedalEditor();
    if (!m_data)
        return;
    (m_data->*kSwitches[index].set)(value);
    CEdOutputButton* button = m_switches[static_cast<std::size_t>(index)];
    button->SetActive(value != 0);
    button->SetHighlight(false);
    button->update();
    SendOutputSetting();
}

void CEdMidiSettingWnd::ToggleSwitch(int index)
{
    if (!m_data || index < 0 || index >= kSwitchCount)
        return;
    const SwitchSlot& slot = kSwitches[index];
    ChangeOutput(slot.source, slot.destination, (m_data->*slot.get)() != 0 ? 0 : 1);
    m_routingSource = slot.source;
    m_routingDestination = slot.destination;
}

void CEdMidiSettingWnd::SendTransmitChannel()
{
    if (IEdFrameServices* frame = EdGetParentFrame(this); frame && m_data)
        frame->Send(EdMakeTransmitChannelMessage(*m_data));
}

void CEdMidiSettingWnd::SendPedalCC(int pedal)
{
    if (IEdFrameServices* frame = EdGetParentFrame(this); frame && m_data && IsPedal(pedal))
        frame->Send(EdMakePedalCCMessage(*m_data, Pedal(pedal).pedal));
}

void CEdMidiSettingWnd::SendOutputSetting()
{
    if (IEdFrameServices* frame = EdGetParentFrame(this); frame && m_data)
        frame->Send(EdMakeOutputSettingMessage(*m_data));
}

void CEdMidiSettingWnd::SetTexts(const QStringList& texts)
{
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

int CEdMidiSettingWnd::CursorIndex() const
{
    return SwitchIndex(m_routingSource, m_routingDestination);
}

void CEdMidiSettingWnd::MoveCursor(int step)
{
    const int from = CursorIndex();
    int to = 0;
    if (from < 0)
        to = step > 0 ? 0 : kSwitchCount - 1;
    else
        to = (from + step + kSwitchCount) % kSwitchCount;
    if (from >= 0)
        m_switches[static_cast<std::size_t>(from)]->SetHighlight(false);
    m_switches[static_cast<std::size_t>(to)]->SetHighlight(true);
    m_routingSource = kSwitches[to].source;
    m_routingDestination = kSwitches[to].destination;
    InvalidateButtons();
}

void CEdMidiSettingWnd::KeyDown(QKeyEvent* event)
{
    // While the pedal editor is open, keys are the editor's.
    if (!event || IsEditingPedal())
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditPedal(m_currentPedal);
        break;
    case Qt::Key_Left:
        if (m_data)
            ChangeChannel(WrapChannel(m_data->GetChannel() - 1), false);
        break;
    case Qt::Key_Right:
        if (m_data)
            ChangeChannel(WrapChannel(m_data->GetChannel() + 1), false);
        break;
    case Qt::Key_Up:
        MoveCursor(-1);
        break;
    case Qt::Key_Down:
        MoveCursor(1);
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
    case Qt::Key_Space: {
        for (int index : kSpaceSearchOrder) {
            if (m_switches[static_cast<std::size_t>(index)]->IsHighlighted()) {
                ToggleSwitch(index);
                return;
            }
        }
        ToggleSwitch(CursorIndex());
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_data)
            ChangeChannel(m_data->GetChannel(), true);
        break;
    default:
        break;
    }
}

void CEdMidiSettingWnd::showEvent(QShowEvent* event)
{
    EdHoldFocusInWindow(this);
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
        if (IsEditingPedal())
            ClosePedalEditor();
        return true;
    case WM_PEDALEDIT_NEXT:
        if (IsEditingPedal())
            EditPedal(m_editorPedal % kPedalCount + 1);
        return true;
    case WM_PEDALEDIT_PREVIOUS:
        if (IsEditingPedal())
            EditPedal((m_editorPedal + 1) % kPedalCount + 1);
        return true;
    default:
        return QWidget::event(event);
    }
}

void CEdMidiSettingWnd::paintEvent(QPaintEvent* event)
{
    C3PMemDC dc(this, event->rect());
    DrawBackground(dc.Painter());
    DrawPedalLabels(dc.Painter());
}

void CEdMidiSettingWnd::resizeEvent(QResizeEvent* event)
{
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
    if (childAt(event->position().toPoint())) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    int lit = -1;
    for (int i = 0; i < kSwitchCount; ++i) {
        CEdOutputButton* button = m_switches[static_cast<std::size_t>(i)];
        if (button->IsHighlighted()) {
            button->SetHighlight(false);
            if (lit < 0)
                lit = i;
        }
    }
    m_routingSource = lit < 0 ? 0 : kSwitches[lit].source;
    m_routingDestination = lit < 0 ? 0 : kSwitches[lit].destination;
    InvalidateButtons();
    QWidget::mouseMoveEvent(event);
}
