/*
 * Builds every control of the MIDI setting screen as a child of one parent and places them by hand
 * for a given width. Create must run before Layout or PedalEditorRect, as both read the arrays it
 * fills. Each control gets a fixed object name and its image resources. Layout positions many
 * controls relative to widgets it has already moved, so the order of its steps matters.
 */
#include "EdMidiSettingControls.h"

#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdImgText.h"
#include "EdMidiSettingEditState.h"
#include "EdOutputButton.h"
#include "EdTextStatic.h"

#include <algorithm>

namespace {

// Left, centre, right.
constexpr unsigned kPedalPictures[] = {1050, 1051, 1052};
// Per switch index (the editing state's order).
constexpr unsigned kSwitchImages[] = {1045, 1046, 1047, 1045, 1046};

constexpr unsigned kRuleImage = 1027;
constexpr unsigned kFirstChannelImage = 1029;
constexpr unsigned kDestinationImages[] = {1048, 1049};
constexpr unsigned kValueBoxImage = 1053;
constexpr unsigned kUpImage = 1054;
constexpr unsigned kDownImage = 1055;
// Frame count handed to every LoadImages call below.
constexpr int kButtonFrames = 3;
constexpr float kHeaderFontSize = 13.0f;

} // namespace

void CEdMidiSettingControls::Create(QWidget* parent)
{
    // Object names count from 1: header1, header2, header3.
    for (std::size_t i = 0; i < headers.size(); ++i) {
        auto* header = new CEdTextStatic(parent);
        header->setObjectName(QStringLiteral("header%1").arg(i + 1));
        header->SetFontSize(kHeaderFontSize);
        headers[i] = header;
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        auto* rule = new CEdImgPicture(parent);
        rule->setObjectName(QStringLiteral("rule%1").arg(i + 1));
        rule->LoadImage(kRuleImage);
        // The rules take SetDecoration(true), which none of the other controls here get.
        rule->SetDecoration(true);
        rules[i] = rule;
    }
    for (std::size_t channel = 0; channel < channelButtons.size(); ++channel) {
        auto* button = new CEdImgButton(parent);
        button->setObjectName(QStringLiteral("channel%1").arg(channel + 1));
        // Channel images are consecutive from kFirstChannelImage, so channel 0 uses 1029 and
        // channel 15 uses 1044.
        button->LoadImages(kFirstChannelImage + static_cast<unsigned>(channel), kButtonFrames);
        button->SetChoice(true);
        channelButtons[channel] = button;
    }
    for (std::size_t i = 0; i < pedalPictures.size(); ++i) {
        auto* picture = new CEdImgPicture(parent);
        picture->setObjectName(QStringLiteral("pedalPicture%1").arg(i + 1));
        // kPedalPictures holds three entries, one per pedal from left to right, matching
        // pedalPictures.
        picture->LoadImage(kPedalPictures[i]);
        pedalPictures[i] = picture;

        auto* value = new CEdImgText(parent);
        value->setObjectName(QStringLiteral("pedalValue%1").arg(i + 1));
        value->LoadImage(kValueBoxImage);
        // Each value box gets SetNotify(true); the arrow buttons do not.
        value->SetNotify(true);
        pedalValues[i] = value;

        auto* up = new CEdImgButton(parent);
        up->setObjectName(QStringLiteral("pedalUp%1").arg(i + 1));
        up->LoadImages(kUpImage, kButtonFrames);
        pedalUp[i] = up;

        auto* down = new CEdImgButton(parent);
        down->setObjectName(QStringLiteral("pedalDown%1").arg(i + 1));
        down->LoadImages(kDownImage, kButtonFrames);
        pedalDown[i] = down;
    }
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        auto* picture = new CEdImgPicture(parent);
        // Destination 0 is MIDI OUT and destination 1 is USB MIDI OUT, as in Layout and in the
        // switches' destination numbers 1 and 2.
        picture->setObjectName(i == 0 ? QStringLiteral("midiOutPicture") : QStringLiteral("usbMidiOutPicture"));
        picture->LoadImage(kDestinationImages[i]);
        // The words in the image, which are never translated.
        picture->setAccessibleName(i == 0 ? QStringLiteral("MIDI OUT") : QStringLiteral("USB MIDI OUT"));
        destinations[i] = picture;
    }
    for (int i = 0; i < CEdMidiSettingEditState::kSwitchCount; ++i) {
        auto* button = new CEdOutputButton(parent);
        // Named from the switch's source and destination, so index 3, which is (1, 2), becomes
        // "switch12".
        button->setObjectName(QStringLiteral("switch%1%2")
                                  .arg(CEdMidiSettingEditState::SwitchSource(i))
                                  .arg(CEdMidiSettingEditState::SwitchDestination(i)));
        // kSwitchImages has one entry per switch index, so its five entries must stay in step with
        // kSwitchCount.
        button->LoadImages(kSwitchImages[i], kButtonFrames);
        switches[static_cast<std::size_t>(i)] = button;
    }
}

void CEdMidiSettingControls::Layout(int width)
{
    const int r = width;
    // c is the horizontal middle that the channel row, the pedals and USB MIDI OUT are placed
    // from.
    const int c = r / 2;

    const int headerY[] = {10, 110, 280};
    for (std::size_t i = 0; i < headers.size(); ++i)
        headers[i]->move(25, headerY[i]);
    const int ruleY[] = {100, 270};
    for (std::size_t i = 0; i < rules.size(); ++i)
        rules[i]->setGeometry(25, ruleY[i], std::max(r - 55, 0), rules[i]->GetImageRect().height());

    // Channels 1-8 end at the middle, 9-16 start there.
    int x = c;
    // Walks channels 7 down to 0 so each button's right edge meets the previous one's left. With
    // width 600 and 30 px buttons, channel 7 starts at 270 and channel 0 at 60.
    for (int channel = CEdMidiSettingEditState::kChannelCount / 2 - 1; channel >= 0; --channel) {
        CEdImgButton* button = channelButtons[static_cast<std::size_t>(channel)];
        x -= button->GetFrameRect().width();
        button->setGeometry(QRect(QPoint(x, 50), button->GetFrameRect().size()));
    }
    x = c;
    // Channels 8 to 15 run rightwards from the middle, so channel 8 starts at c.
    for (int channel = CEdMidiSettingEditState::kChannelCount / 2; channel < CEdMidiSettingEditState::kChannelCount;
         ++channel) {
        CEdImgButton* button = channelButtons[static_cast<std::size_t>(channel)];
        button->setGeometry(QRect(QPoint(x, 50), button->GetFrameRect().size()));
        x += button->GetFrameRect().width();
    }

    CEdImgPicture* left = pedalPictures[0];
    CEdImgPicture* center = pedalPictures[1];
    CEdImgPicture* right = pedalPictures[2];
    // The centre pedal goes first because the left and right pictures are placed from its new x()
    // and width(), 30 px away on each side.
    center->setGeometry(QRect(QPoint(c - 40, 110), center->GetImageRect().size()));
    left->setGeometry(QRect(QPoint(center->x() - 30 - left->GetImageRect().width(), 110), left->GetImageRect().size()));
    right->setGeometry(QRect(QPoint(center->x() + center->width() + 30, 110), right->GetImageRect().size()));
    for (std::size_t i = 0; i < pedalPictures.size(); ++i) {
        const QRect picture = pedalPictures[i]->geometry();
        CEdImgText* value = pedalValues[i];
        value->setGeometry(
            QRect(QPoint(picture.x() + 3, picture.y() + picture.height() + 26), value->GetImageRect().size()));
        const QRect box = value->geometry();
        // Both arrows sit 1 px right of the box. Up starts at the box's top and down at its
        // vertical middle.
        const int arrowX = box.x() + box.width() + 1;
        pedalUp[i]->setGeometry(QRect(QPoint(arrowX, box.y()), pedalUp[i]->GetFrameRect().size()));
        pedalDown[i]->setGeometry(
            QRect(QPoint(arrowX, box.y() + box.height() / 2), pedalDown[i]->GetFrameRect().size()));
    }

    // MIDI OUT with its three sources stacked beside it from its top; USB MIDI OUT with its two
    // centred on the picture's height.
    CEdImgPicture* midiOut = destinations[0];
    CEdImgPicture* usbOut = destinations[1];
    midiOut->setGeometry(QRect(QPoint(35, 320), midiOut->GetImageRect().size()));
    usbOut->setGeometry(QRect(QPoint(c, 320), usbOut->GetImageRect().size()));
    int y = midiOut->y();
    // Adds up the heights of the switches going to destination 2, so that stack can be centred on
    // the USB MIDI OUT picture.
    int usbStackHeight = 0;
    for (int i = 0; i < CEdMidiSettingEditState::kSwitchCount; ++i)
        if (CEdMidiSettingEditState::SwitchDestination(i) == 2)
            usbStackHeight += switches[static_cast<std::size_t>(i)]->GetFrameRect().height();
    // For example, a 60 px picture with two 20 px switches starts the stack 10 px below the
    // picture's top.
    int usbY = usbOut->y() + (usbOut->height() - usbStackHeight) / 2;
    for (int i = 0; i < CEdMidiSettingEditState::kSwitchCount; ++i) {
        CEdOutputButton* button = switches[static_cast<std::size_t>(i)];
        const QSize size = button->GetFrameRect().size();
        // Destination 1 switches stack downwards from MIDI OUT's top. Every other destination goes
        // into the centred stack beside USB MIDI OUT.
        if (CEdMidiSettingEditState::SwitchDestination(i) == 1) {
            button->setGeometry(QRect(QPoint(midiOut->x() + midiOut->width(), y), size));
            y += size.height();
        } else {
            button->setGeometry(QRect(QPoint(usbOut->x() + usbOut->width(), usbY), size));
            usbY += size.height();
        }
    }
}

QRect CEdMidiSettingControls::PedalEditorRect(int pedal) const
{
    // Any number outside 1-3 gives an empty rectangle.
    if (!CEdMidiSettingEditState::IsPedal(pedal))
        return {};
    // Pedal n uses value box n - 1, shrunk by 1 px on every side.
    return pedalValues[static_cast<std::size_t>(pedal - 1)]->geometry().adjusted(1, 1, -1, -1);
}
