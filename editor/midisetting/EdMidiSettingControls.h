#pragma once

#include <QRect>

#include <array>

class CEdImgButton;
class CEdImgPicture;
class CEdImgText;
class CEdOutputButton;
class CEdTextStatic;
class QWidget;

// The MIDI setting screen's controls: made with their names and images, and placed for the
// window's width. The window connects them, gives them their texts and shows its state on them.
// Switches are in the editing state's order (CEdMidiSettingEditState), pedals left to right.
struct CEdMidiSettingControls
{
    //! Children of parent, which owns them.
    void Create(QWidget* parent);
    //! Headers, rules, channels in one row split at the middle, the pedals with their value boxes
    //! and arrows, and the two destinations with their switches.
    void Layout(int width);
    //! Where the editor field of pedal 1-3 lies: inside its value box.
    QRect PedalEditorRect(int pedal) const;

    std::array<CEdTextStatic*, 3> headers{};
    std::array<CEdImgPicture*, 2> rules{};
    std::array<CEdImgButton*, 16> channelButtons{};
    std::array<CEdImgPicture*, 3> pedalPictures{};
    std::array<CEdImgText*, 3> pedalValues{};
    std::array<CEdImgButton*, 3> pedalUp{};
    std::array<CEdImgButton*, 3> pedalDown{};
    std::array<CEdImgPicture*, 2> destinations{};
    std::array<CEdOutputButton*, 5> switches{};
};
