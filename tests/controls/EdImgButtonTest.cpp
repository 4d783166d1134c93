/*
 * Checks how skinned image buttons pick a frame of their picture strip, react to hover, clicks and
 * keys, draw a focus outline, and what they report to assistive technology. Render has a button
 * paint itself into a transparent image, and FrameOf cuts the expected frame out of the same
 * resource, so every look is compared pixel for pixel with the skin itself. The frame table shows
 * the rule: a strip shows only states it has frames for, and with four frames the disabled look
 * beats active, which beats highlight or hover, which beats normal. The later tests cover the
 * output button, accessibility and keyboard focus.
 */
#include "EdImgButton.h"
#include "EdAccessible.h"
#include "EdImgText.h"
#include "EdOutputButton.h"
#include "EdTextStatic.h"
#include "ImageCompare.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The real skin serves as fixture: 1017 has 4 frames, 1057 has 3, 1060 has 2, 1053 is a single
// picture, 1045 is a routing switch.

namespace {

// The button paints through its own Draw into an image of the test's own, so no screen is needed;
// the canvas size is what the caller says one frame measures.
QImage Render(CEdImgButton& button, QSize size)
{
    QImage image = TransparentCanvas(size);
    QPainter painter(&image);
    button.Draw(painter);
    return image;
}

// Frames sit side by side in one strip, so a frame is the strip's width divided by the count: with
// 1017's frames 30 pixels wide, a four-frame strip is 120 wide and frame 2 starts at x 60.
QImage FrameOf(unsigned id, int frames, int index)
{
    CEdImg image;
    EXPECT_TRUE(image.LoadFromResource(id));
    const int w = image.GetWidth() / frames;
    return image.GetImage().copy(index * w, 0, w, image.GetHeight());
}

// Mouse moves go through the window, as the platform's do; a move to where the pointer already
// is would be dropped, so each hover uses another point of the button.
void Hover(CEdImgButton& button)
{
    // The counter lives across calls, so successive hovers step through ten diagonal points from
    // (1,1) to (10,10) and then wrap, never repeating the previous point.
    static int step = 0;
    step = (step + 1) % 10;
    QTest::mouseMove(&button, QPoint(1 + step, 1 + step));
}

void LeaveTo(QWidget& window, CEdImgButton& button)
{
    // 20 pixels beyond the button's bottom-right corner, still inside the 300 by 100 window
    // ShowAndWait makes, so the pointer leaves the button but stays in the window.
    QTest::mouseMove(&window, QPoint(button.geometry().right() + 20, button.geometry().bottom() + 20));
}

void ShowAndWait(QWidget& window)
{
    window.resize(300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// One row of the frame table: setHighlight calls SetHighlight(true), hover moves the mouse onto
// the button instead, and expected is the index of the frame that must be drawn.
struct FrameCase
{
    const char* name;
    unsigned id;
    int frames;
    bool active;
    bool setHighlight;
    bool hover;
    bool enabledLook;
    int expected;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class ButtonFrames : public testing::TestWithParam<FrameCase>
{};

TEST_P(ButtonFrames, ShowsTheFrameOfItsState)
{
    const FrameCase& c = GetParam();
    QWidget window;
    auto* button = new CEdImgButton(&window);
    ASSERT_TRUE(button->LoadImages(c.id, c.frames));
    // Sized to one frame, so Render's canvas and FrameOf's cut-out have the same size.
    button->resize(button->GetFrameRect().size());
    ShowAndWait(window);
    // States are set once the window is exposed, so that Hover's mouse moves reach a visible
    // button.
    button->SetActive(c.active);
    button->SetEnabledLook(c.enabledLook);
    if (c.setHighlight)
        button->SetHighlight(true);
    if (c.hover)
        Hover(*button);
    EXPECT_TRUE(SameImage(Render(*button, button->GetFrameRect().size()), FrameOf(c.id, c.frames, c.expected)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ImgButton, ButtonFrames, testing::Values(
    //        name                         id  frames active setHl  hover  enabled frame
    FrameCase{"four_normal",             1017, 4,     false, false, false, true,   0},
    FrameCase{"four_active",             1017, 4,     true,  false, false, true,   1},
    FrameCase{"four_highlighted",        1017, 4,     false, true,  false, true,   2},
    FrameCase{"four_hovered",            1017, 4,     false, false, true,  true,   2},
    FrameCase{"four_active_hovered",     1017, 4,     true,  false, true,  true,   1},
    FrameCase{"four_disabled",           1017, 4,     false, false, false, false,  3},
    FrameCase{"four_disabled_hovered",   1017, 4,     false, true,  true,  false,  3},
    FrameCase{"four_disabled_active",    1017, 4,     true,  false, false, false,  3},
    FrameCase{"three_hovered",           1057, 3,     false, false, true,  true,   2},
    FrameCase{"three_ignores_disabled",  1057, 3,     false, false, false, false,  0},
    FrameCase{"three_active",            1057, 3,     true,  false, false, false,  1},
    FrameCase{"two_ignores_highlight",   1060, 2,     false, true,  false, true,   0},
    FrameCase{"two_hovered_stays_normal",1060, 2,     false, false, true,  true,   0},
    FrameCase{"two_hovered_active",      1060, 2,     true,  false, true,  true,   1},
    FrameCase{"one_ignores_active",      1053, 1,     true,  true,  true,  false,  0}),
    [](const testing::TestParamInfo<FrameCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST(ImgButton, SettersKeepOnlyStatesTheStripCanShow)
{
    // For each strip size, each setter keeps its state only if a frame shows it: active needs two
    // frames, highlight three, the disabled look four; otherwise the getter still gives the
    // default.
    struct Case
    {
        int frames;
        bool activeKept, highlightKept, enabledLookKept;
    };
    for (const Case& c : {Case{1, false, false, false}, Case{2, true, false, false}, Case{3, true, true, false},
                          Case{4, true, true, true}}) {
        CEdImgButton button;
        button.LoadImages(1017, c.frames);
        button.SetActive(true);
        button.SetHighlight(true);
        button.SetEnabledLook(false);
        EXPECT_EQ(button.IsActive(), c.activeKept) << c.frames;
        EXPECT_EQ(button.IsHighlighted(), c.highlightKept) << c.frames;
        // A refused disabled look leaves IsEnabledLook true, hence the negation.
        EXPECT_EQ(button.IsEnabledLook(), !c.enabledLookKept) << c.frames;
    }
}

TEST(ImgButton, FrameRectIsOneFrameOfTheStrip)
{
    CEdImgButton button;
    button.LoadImages(1017, 4);
    EXPECT_EQ(button.GetFrameRect(), QRect(0, 0, 30, 30));
    EXPECT_EQ(button.sizeHint(), QSize(30, 30));
    // Loading another strip replaces the frame size: 1045 split into three gives 167 by 25.
    button.LoadImages(1045, 3);
    EXPECT_EQ(button.GetFrameRect(), QRect(0, 0, 167, 25));
}

TEST(ImgButton, MissingImageDrawsNothingAndHasNoSize)
{
    CEdImgButton button;
    ASSERT_TRUE(button.LoadImages(1017, 4));
    // A failed load also drops the strip loaded before: no frame size, and a drawing that is fully
    // transparent rather than one of 1017's frames.
    EXPECT_FALSE(button.LoadImages(9999, 4));
    EXPECT_TRUE(button.GetFrameRect().isEmpty());
    EXPECT_TRUE(IsFullyTransparent(Render(button, QSize(30, 30))));
}

// The disabled look set with four frames would pick frame 3, which a one-frame strip does not
// have; the single picture must be drawn instead.
TEST(ImgButton, StateFromALargerStripNeverReachesPastASmallerOne)
{
    CEdImgButton button;
    button.LoadImages(1017, 4);
    button.SetEnabledLook(false);
    button.LoadImages(1053, 1);
    EXPECT_TRUE(SameImage(Render(button, QSize(51, 24)), FrameOf(1053, 1, 0)));
}

// A count of 0 is taken as 1, so the whole 51 by 24 picture is one frame.
TEST(ImgButton, ZeroFramesCountsAsOne)
{
    CEdImgButton button;
    button.LoadImages(1053, 0);
    EXPECT_EQ(button.GetFrameRect(), QRect(0, 0, 51, 24));
}

TEST(ImgButton, HoverHighlightsUntilTheMouseLeaves)
{
    QWidget window;
    auto* button = new CEdImgButton(&window);
    button->LoadImages(1045, 3);
    button->resize(button->GetFrameRect().size());
    ShowAndWait(window);

    Hover(*button);
    // Entering the button highlights it with no call from the test.
    EXPECT_TRUE(button->IsHighlighted());
    // A window may take the highlight away (a routing switch after a click); it comes back only
    // when the mouse has left and returned, not on the next move.
    button->SetHighlight(false);
    Hover(*button);
    EXPECT_FALSE(button->IsHighlighted());
    LeaveTo(window, *button);
    // Leaving alone does not bring the highlight back; the next entry does.
    EXPECT_FALSE(button->IsHighlighted());
    Hover(*button);
    EXPECT_TRUE(button->IsHighlighted());
}

TEST(ImgButton, DoubleClickActsAsTwoClicks)
{
    QWidget window;
    auto* button = new CEdImgButton(&window);
    button->LoadImages(1017, 4);
    button->resize(30, 30);
    ShowAndWait(window);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // Through the window, the platform's order: press, release, double click, release.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    // The double-click event counts as a second click, so one double click emits clicked twice.
    EXPECT_EQ(clicks.count(), 2);
}

// SetEnabledLook changes only the drawing: the button stays enabled and still emits clicked.
TEST(ImgButton, DisabledLookStillClicks)
{
    QWidget window;
    auto* button = new CEdImgButton(&window);
    button->LoadImages(1017, 4);
    button->resize(30, 30);
    button->SetEnabledLook(false);
    ShowAndWait(window);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(OutputButton, HighlightShowsOverEitherState)
{
    struct Case
    {
        bool active, highlighted;
        int expected;
    };
    // For the output button the highlight frame 2 wins over active: active and highlighted draw
    // frame 2, whereas the plain button active and hovered draws frame 1.
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 2}}) {
        CEdOutputButton button;
        button.LoadImages(1045, 3);
        button.SetActive(c.active);
        button.SetHighlight(c.highlighted);
        EXPECT_TRUE(SameImage(Render(button, QSize(167, 25)), FrameOf(1045, 3, c.expected)))
            << c.active << c.highlighted;
    }
}

} // namespace

namespace {

// What assistive technology is told of each kind of control.
TEST(Accessibility, SkinnedControlsHaveANameAndARole)
{
    // The name comes from the tooltip, or for text controls from their text, unless
    // setAccessibleName gives one, as the last button shows.
    QWidget window;
    auto* button = new CEdImgButton(&window);
    button->setToolTip(QStringLiteral("Undo"));
    auto* toggle = new CEdOutputButton(&window);
    toggle->setToolTip(QStringLiteral("Keyboard to MIDI OUT"));
    ASSERT_TRUE(toggle->LoadImages(1045, 3));
    toggle->SetActive(true);
    auto* caption = new CEdTextStatic(&window);
    caption->setText(QStringLiteral("MIDI Transmit Channel"));
    auto* picture = new CEdImgPicture(&window);
    picture->setToolTip(QStringLiteral("Left Pedal"));
    auto* valueBox = new CEdImgText(&window);
    valueBox->setText(QStringLiteral("64"));
    auto* named = new CEdImgButton(&window);
    named->setToolTip(QStringLiteral("Channel 1"));
    named->setAccessibleName(QStringLiteral("MIDI channel 1"));

    const struct
    {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {button, QAccessible::Button, "Undo"},
        {toggle, QAccessible::CheckBox, "Keyboard to MIDI OUT"},
        {caption, QAccessible::StaticText, "MIDI Transmit Channel"},
        {picture, QAccessible::Graphic, "Left Pedal"},
        {valueBox, QAccessible::StaticText, "64"},
        {named, QAccessible::Button, "MIDI channel 1"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(accessible, nullptr) << c.name;
        EXPECT_EQ(accessible->role(), c.role) << c.name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // Only the toggle reports checked; the plain button is not even checkable, which fits its
    // Button role.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(toggle)->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(button)->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(button)->state().checkable);

    // The press action clicks the button as the mouse does.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The action interface is queried afresh; a null one would mean the button offers no press to
    // assistive technology.
    auto* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}

// SetChoice makes the button a checkable RadioButton whose checked state follows SetActive.
TEST(Accessibility, AChoiceButtonIsARadioButtonCheckedWhileActive)
{
    QWidget window;
    auto* channel = new CEdImgButton(&window);
    ASSERT_TRUE(channel->LoadImages(1017, 4));
    channel->setToolTip(QStringLiteral("Channel 3"));
    channel->SetChoice(true);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(channel);
    EXPECT_EQ(accessible->role(), QAccessible::RadioButton);
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_FALSE(accessible->state().checked);
    channel->SetActive(true);
    EXPECT_TRUE(accessible->state().checked);
}

TEST(Accessibility, DecorationsArePassedOverAndNamedPicturesAreNot)
{
    QWidget window;
    // Window and pictures are shown, so the invisible state can come only from the decoration flag
    // and not from a hidden widget.
    window.show();
    auto* rule = new CEdImgPicture(&window);
    rule->SetDecoration(true);
    auto* named = new CEdImgPicture(&window);
    named->setToolTip(QStringLiteral("Left Pedal"));
    rule->show();
    named->show();
    QAccessibleInterface* ruleAccessible = QAccessible::queryAccessibleInterface(rule);
    // A decoration reports Separator and invisible so that readers pass over it; a picture with a
    // tooltip stays visible to them.
    EXPECT_EQ(ruleAccessible->role(), QAccessible::Separator);
    EXPECT_TRUE(ruleAccessible->state().invisible);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(named)->state().invisible);
}

// EdSetAccessibleDescription announces only a change: three calls with one repeat give two
// DescriptionChanged events, and the widget keeps the last text.
TEST(Accessibility, DescriptionsAreAnnouncedWhenTheyChange)
{
    QWidget widget;
    QList<QAccessible::Event> events;
    EdSetAccessibilityObserver([&](QAccessibleEvent& event) {
        if (event.object() == &widget)
            events << event.type();
    });
    EdSetAccessibleDescription(&widget, QStringLiteral("Channel 3"));
    EdSetAccessibleDescription(&widget, QStringLiteral("Channel 3"));
    EdSetAccessibleDescription(&widget, QStringLiteral("Channel 4"));
    // The observer is cleared before the checks, since its lambda captures locals of this test.
    EdSetAccessibilityObserver({});
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("Channel 4"));
    EXPECT_EQ(events, (QList<QAccessible::Event>{QAccessible::DescriptionChanged, QAccessible::DescriptionChanged}));
}

// Two buttons in an active window: what the keyboard and the mouse do to their focus.
class ButtonFocus : public testing::Test
{
protected:
    void SetUp() override
    {
        // Created in this order, the two buttons form the tab chain first, then second, both with
        // a four-frame strip.
        first = new CEdImgButton(&window);
        second = new CEdImgButton(&window);
        for (CEdImgButton* b : {first, second})
            ASSERT_TRUE(b->LoadImages(1017, 4));
        first->setGeometry(0, 0, 30, 30);
        second->setGeometry(40, 0, 30, 30);
        window.resize(100, 40);
        // As the editor's screens do: else Qt hands the focus to the first button on activation.
        window.setFocus();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    CEdImgButton* first = nullptr;
    CEdImgButton* second = nullptr;
};

// A mouse click leaves the focus where it was, while Tab and Shift+Tab move it between the two
// buttons.
TEST_F(ButtonFocus, TabBringsTheFocusAndAClickDoesNot)
{
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(second->hasFocus());
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(ButtonFocus, SpaceAndReturnPressItOnceAndArrowsAreLeftToTheWindow)
{
    first->setFocus(Qt::TabFocusReason);
    QSignalSpy clicked(first, &QAbstractButton::clicked);
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    } cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},     {"Return", Qt::Key_Return, Qt::NoModifier, 1},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, 1}, {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0},
        {"Right", Qt::Key_Right, Qt::NoModifier, 0},     {"Down", Qt::Key_Down, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        clicked.clear();
        QTest::keyClick(first, c.key, c.modifiers);
        EXPECT_EQ(clicked.count(), c.clicks) << c.name;
        // The arrows never walk the focus to the neighbour: they belong to the screen.
        EXPECT_TRUE(first->hasFocus()) << c.name;
    }

    // A held Return presses once, not once per repeat.
    clicked.clear();
    // The fifth argument marks an auto-repeated press; the button ignores repeats, so one press
    // and two repeats give one click.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(first, &press);
    QApplication::sendEvent(first, &repeat);
    QApplication::sendEvent(first, &repeat);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ButtonFocus, TheFocusedButtonShowsAnAccentOutlineOverItsFrame)
{
    // Both grabs are converted to ARGB32 so that pixel reads and the final image equality compare
    // the same format.
    const QImage plain = first->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    first->setFocus(Qt::TabFocusReason);
    const QImage focused = first->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(plain.size(), focused.size());
    // The edge turns to the dark accent, the middle keeps the frame.
    const QColor edge = focused.pixelColor(1, focused.height() / 2);
    EXPECT_GT(edge.blue(), 180);
    EXPECT_LT(edge.red(), 60);
    EXPECT_NE(plain.pixelColor(1, plain.height() / 2), edge);
    // The centre pixel is the same in both, so the outline covers only the edge.
    EXPECT_EQ(plain.pixelColor(plain.width() / 2, plain.height() / 2),
              focused.pixelColor(focused.width() / 2, focused.height() / 2));
    // Once the focus moves to the second button, the first draws exactly its plain picture again.
    second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(first->grab().toImage().convertToFormat(QImage::Format_ARGB32), plain);
}

} // namespace
