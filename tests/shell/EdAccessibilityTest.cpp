// The main window as assistive technology and the keyboard meet it: every control of every
// screen has a name and a role, the graphs and settings tell their current value, and the focus
// walks the controls with Tab without taking the screens' keys from them.
#include "AboutDlg.h"
#include "EdAccessible.h"
#include "EdAccessibleLabel.h"
#include "EdAccessibleTexts.h"
#include "EdConnectDlg.h"
#include "EdCurveListView.h"
#include "EdDialogHosts.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdGraphView.h"
#include "EdImgButton.h"
#include "EdImgPicture.h"
#include "EdImgPower.h"
#include "EdInitDlg.h"
#include "EdMainFrame.h"
#include "EdMenuWnd.h"
#include "EdMidiSettingWnd.h"
#include "EdOffsetGraph.h"
#include "EdOffsetWnd.h"
#include "EdOutputButton.h"
#include "EdSkinResources.h"
#include "EdTextStatic.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveGraph.h"
#include "EdTouchCurveSelectWnd.h"
#include "LightBoxDlg.h"
#include "Qjx1VirtualInstrument.h"
#include "ScratchDocuments.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Before each test the fixture builds the main frame over a virtual instrument, shows it,
// synchronises with the device and reactivates the frame. It then records every accessibility
// event as an object and type pair in `events`; TearDown undoes each global setting.
class Accessibility : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skin resources are set up before the frame is built, and the virtual port layer is
        // chosen before the device link starts; the setter must return 1, or the test stops here.
        EdInitSkinResources();
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        // Replaces the wait function with one that does nothing; TearDown sets nullptr back.
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        CEdInitDlg::SetTickInterval(20);
        // Each connect dialog is answered Rejected at once, while every other dialog runs its own
        // exec loop.
        EdSetModalRunner([](QDialog& dialog) {
            return qobject_cast<CEdConnectDlg*>(&dialog) ? int(QDialog::Rejected) : dialog.exec();
        });
        // The document is emplaced before the frame because the frame is built from a reference to
        // it; TearDown resets the frame first, so the document outlives it.
        document.emplace();
        frame = std::make_unique<CMainFrame>(*document);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        // Synchronisation must leave the device ready, and WaitIdle lets the instrument finish
        // before any test acts.
        frame->DeviceLink().StartSynchronisation();
        ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
        instrument.Device().WaitIdle();
        // Active again after the synchronisation dialog, so that keys and the focus are its.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        // What would be announced, also while no assistive technology listens.
        EdSetAccessibilityObserver(
            [this](QAccessibleEvent& event) { events.emplace_back(event.object(), event.type()); });
    }
    void TearDown() override
    {
        // The observer is cleared before the frame is destroyed, so nothing raised during
        // destruction reaches the lambda that captures this fixture.
        EdSetAccessibilityObserver({});
        frame.reset();
        EdSetModalRunner({});
        CEdInitDlg::SetTickInterval(0);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    // The key goes to the frame's window handle rather than to a widget, so Qt delivers it to
    // whatever holds the focus, as a real key press would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    }

    // True when any recorded event on the object is a description, value, name or focus change; an
    // object that raised only StateChanged does not count.
    bool Announced(QObject* object) const
    {
        return std::any_of(events.begin(), events.end(), [object](const auto& e) {
            return e.first == object &&
                   (e.second == QAccessible::DescriptionChanged || e.second == QAccessible::ValueChanged ||
                    e.second == QAccessible::NameChanged || e.second == QAccessible::Focus);
        });
    }

    // The visible widgets of the window below the frame, in creation order.
    QList<QWidget*> VisibleControls() const
    {
        // findChildren searches the whole tree; the window() test drops widgets of popups or
        // dialogs parented to the frame, which are top-level windows of their own.
        QList<QWidget*> shown;
        for (QWidget* widget : frame->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->window() == frame.get())
                shown << widget;
        }
        return shown;
    }

    // Members are destroyed in reverse order, so the instrument outlives the document and frame
    // built over it.
    Qjx1VirtualInstrument instrument;
    ScratchDocuments documents;
    std::optional<CEdDocument> document;
    std::unique_ptr<CMainFrame> frame;
    // Filled by the observer set in SetUp; tests clear it just before the action they check.
    std::vector<std::pair<QObject*, QAccessible::Event>> events;
};

QString Describe(const QWidget* widget)
{
    // Gives, for example, "CEdImgButton 'channel5'": the meta-object's class name and the object
    // name, with empty quotes when none is set.
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// What a control of each kind must say of itself; none for widgets that only hold others.
struct Expectation
{
    // Any one of these roles passes, so a button may report Button, CheckBox or RadioButton.
    std::set<QAccessible::Role> roles;
    // When true, the control's Value text must not be empty; only the graphs ask for it.
    bool needsValue = false;
};

// Checks run in order and the first match wins; nullopt means the widget must be one of the
// screens or bars, which the caller checks by class name.
std::optional<Expectation> ExpectationFor(const QWidget* widget)
{
    using R = QAccessible;
    if (qobject_cast<const QAbstractButton*>(widget))
        return Expectation{{R::Button, R::CheckBox, R::RadioButton}};
    if (qobject_cast<const QLineEdit*>(widget))
        return Expectation{{R::EditableText}};
    if (qobject_cast<const CEdGraphView*>(widget))
        return Expectation{{R::Chart}, true};
    if (qobject_cast<const CEdImgPicture*>(widget) || qobject_cast<const CEdTextStatic*>(widget))
        return Expectation{{R::StaticText, R::Graphic}};
    if (qobject_cast<const CEdImgPower*>(widget))
        return Expectation{{R::ButtonMenu}};
    if (qobject_cast<const CEdCurveListView*>(widget))
        return Expectation{{R::List}};
    return std::nullopt;
}

TEST_F(Accessibility, EveryVisibleControlOfEachScreenHasANameAndARole)
{
    // Matched with inherits(), so a subclass of a listed class also counts as a container.
    const QStringList containers{"CEdMenuWnd",   "CEdFooterWnd",      "CEdTouchCurveSelectWnd",
                                 "CEdOffsetWnd", "CEdMidiSettingWnd", "CEdTouchCurveEditWnd"};
    // Each screen as shown, and the two with their edit fields open.
    const struct
    {
        int screen;
        std::function<void()> open;
    } states[] = {
        {0, {}}, {1, {}},
        {2, {}}, {2, [this] { frame->findChild<CEdMidiSettingWnd*>()->EditCenterPedal(); }},
        {3, {}}, {3, [this] { frame->findChild<CEdTouchCurveEditWnd*>()->BeginRename(); }},
    };
    // Six states: each of screens 0 to 3 as shown, plus screens 2 and 3 again with their one edit
    // field opened by `open`.
    for (const auto& state : states) {
        const int screen = state.screen;
        frame->ShowScreen(screen);
        if (state.open)
            state.open();
        int controls = 0;
        int edits = 0;
        for (QWidget* widget : VisibleControls()) {
            // Every visible widget must have an accessible interface; a null one stops the test.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr) << Describe(widget).toStdString();
            const QString what = QStringLiteral("screen %1: %2").arg(screen).arg(Describe(widget));
            // A widget whose interface reports invisible must report the Separator role and is
            // skipped before any name check.
            if (accessible->state().invisible) {
                // Rules, bands and plot markers: passed over, and so they must say nothing.
                EXPECT_EQ(accessible->role(), QAccessible::Separator) << what.toStdString();
                continue;
            }
            const std::optional<Expectation> expected = ExpectationFor(widget);
            // A widget of no known kind must be a container and must still carry a name.
            if (!expected) {
                // Only the screens and the bars around them hold other controls.
                const bool container = std::any_of(containers.begin(), containers.end(), [widget](const QString& c) {
                    return widget->inherits(c.toLatin1().constData());
                });
                EXPECT_TRUE(container) << "a control of no known kind: " << what.toStdString();
                // The screens and bars say where the user is.
                EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << what.toStdString();
                continue;
            }
            // Only classified controls are counted; containers and separators stay out of both
            // tallies.
            ++controls;
            edits += qobject_cast<QLineEdit*>(widget) ? 1 : 0;
            EXPECT_TRUE(expected->roles.count(accessible->role()))
                << what.toStdString() << " role " << accessible->role();
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << what.toStdString();
            if (expected->needsValue) {
                EXPECT_FALSE(accessible->text(QAccessible::Value).isEmpty()) << what.toStdString();
            }
            // Buttons and the power indicator must take Tab focus and offer an action interface,
            // so both the keyboard and assistive technology can press them.
            if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<CEdImgPower*>(widget)) {
                EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << what.toStdString();
                EXPECT_NE(accessible->actionInterface(), nullptr) << what.toStdString();
            }
            // A list's items are named too.
            for (int i = 0; i < accessible->childCount() && accessible->role() == QAccessible::List; ++i) {
                EXPECT_FALSE(accessible->child(i)->text(QAccessible::Name).isEmpty()) << what.toStdString() << i;
                EXPECT_EQ(accessible->child(i)->role(), QAccessible::ListItem);
            }
        }
        // Each state needs more than five classified controls, and exactly one line edit when an
        // edit field was opened, none otherwise.
        EXPECT_GT(controls, 5) << "screen " << screen;
        EXPECT_EQ(edits, state.open ? 1 : 0) << "screen " << screen;
    }
}

TEST_F(Accessibility, TheGraphsAndSettingsTellTheirValueAndAnnounceItsChanges)
{
    // The MIDI cases read the Description of the whole screen rather than the clicked button; the
    // graphs are read through Value and the library through its focused item.
    const struct
    {
        const char* name;
        int screen;
        std::function<QWidget*()> describer;
        std::function<QString(QWidget*)> read;
        std::function<void()> change;
    } cases[] = {
        {"curve editor: Tab selects the next point", 3,
         [&] { return frame->findChild<CEdTouchCurveEditWnd*>()->GetGraph(); },
         [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value); },
         [&] { Press(Qt::Key_Tab); }},
        {"curve editor: Up raises the point", 3, [&] { return frame->findChild<CEdTouchCurveEditWnd*>()->GetGraph(); },
         [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value); },
         [&] { Press(Qt::Key_Up); }},
        {"offset: Right selects the next key", 1, [&] { return frame->findChild<CEdOffsetWnd*>()->GetGraph(); },
         [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value); },
         [&] { Press(Qt::Key_Right); }},
        {"offset: Up raises the key's offset", 1, [&] { return frame->findChild<CEdOffsetWnd*>()->GetGraph(); },
         [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value); },
         [&] { Press(Qt::Key_Up); }},
        {"MIDI setting: a channel button", 2, [&] { return frame->findChild<CEdMidiSettingWnd*>(); },
         [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description); },
         [&] { frame->findChild<CEdImgButton*>(QStringLiteral("channel5"))->click(); }},
        {"MIDI setting: a pedal's up arrow", 2, [&] { return frame->findChild<CEdMidiSettingWnd*>(); },
         [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description); },
         [&] { frame->findChild<CEdImgButton*>(QStringLiteral("pedalUp2"))->click(); }},
        {"curve library: Right chooses the next curve", 0,
         [&] { return frame->findChild<CEdTouchCurveSelectWnd*>()->GetList(); },
         [](QWidget* w) {
             // The focused child stands for the chosen curve. Its name and description are joined,
             // so a change in either counts, and a missing focus child gives an empty string that
             // fails.
             QAccessibleInterface* item = QAccessible::queryAccessibleInterface(w)->focusChild();
             return item ? item->text(QAccessible::Name) + item->text(QAccessible::Description) : QString();
         },
         [&] { Press(Qt::Key_Right); }},
    };
    // Each case reads the describer, clears `events`, applies the change and reads again. Both
    // texts must be non-empty and differ, and the describer must have raised an event that
    // Announced accepts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->ShowScreen(c.screen);
        QWidget* describer = c.describer();
        ASSERT_NE(describer, nullptr);
        const QString before = c.read(describer);
        EXPECT_FALSE(before.isEmpty());
        events.clear();
        c.change();
        const QString after = c.read(describer);
        EXPECT_FALSE(after.isEmpty());
        EXPECT_NE(after, before);
        EXPECT_TRUE(Announced(describer)) << before.toStdString() << " -> " << after.toStdString();
    }
}

TEST_F(Accessibility, ValueTextsUseTheScreensLabels)
{
    frame->ShowScreen(1);
    auto* offset = frame->findChild<CEdOffsetWnd*>();
    // The value text uses the second and third labels, and the key is named by its note. The
    // offset reads 0 before one Up and +1 after it.
    offset->SetTexts({QStringLiteral("Position"), QStringLiteral("Taste"), QStringLiteral("Versatz")});
    EXPECT_EQ(offset->GetValueText(), QStringLiteral("Taste A4, Versatz 0"));
    Press(Qt::Key_Up);
    EXPECT_EQ(offset->GetValueText(), QStringLiteral("Taste A4, Versatz +1"));
    // The two graphs have names of their own, not the caption they share.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(offset->GetGraph())->text(QAccessible::Name),
              EdSpokenText(EdSpoken::OffsetGraph));

    frame->ShowScreen(3);
    auto* editor = frame->findChild<CEdTouchCurveEditWnd*>();
    // Only the in and out velocity labels are replaced; the text must end with them and the
    // selected point's numbers, for example ": EIN 64, AUS 80".
    QStringList texts = CEdTouchCurveEditWnd::DefaultTexts();
    texts[CEdTouchCurveEditWnd::TextInVelocity] = QStringLiteral("EIN");
    texts[CEdTouchCurveEditWnd::TextOutVelocity] = QStringLiteral("AUS");
    editor->SetTexts(texts);
    const EdGridPoint selected = editor->GetSelected();
    EXPECT_TRUE(editor->GetValueText().endsWith(QStringLiteral(": EIN %1, AUS %2").arg(selected.in).arg(selected.out)))
        << editor->GetValueText().toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor->GetGraph())->text(QAccessible::Name),
              EdSpokenText(EdSpoken::CurveGraph));
    // The two spoken names must differ, so a listener can tell the graphs apart.
    EXPECT_NE(EdSpokenText(EdSpoken::CurveGraph), EdSpokenText(EdSpoken::OffsetGraph));
}

TEST_F(Accessibility, TabWalksTheButtonsOfEachScreenInReadingOrderAndRunsNoCommand)
{
    // Sorts a widget by ancestry into menu, footer or screen; anything outside the menu and footer
    // windows counts as the screen.
    const auto area = [this](const QWidget* widget) {
        if (frame->GetMenuWnd()->isAncestorOf(widget))
            return QStringLiteral("menu");
        return frame->GetFooterWnd()->isAncestorOf(widget) ? QStringLiteral("footer") : QStringLiteral("screen");
    };
    // Screen 3 is left out; its graph keeps Tab for its own points, as a later test checks.
    for (int screen : {0, 1, 2}) {
        SCOPED_TRACE(screen);
        frame->ShowScreen(screen);
        std::set<QWidget*> buttons;
        for (QWidget* widget : VisibleControls()) {
            if (qobject_cast<CEdImgButton*>(widget))
                buttons.insert(widget);
        }
        std::set<QWidget*> reached;
        QStringList areas;
        // Twice round, so the order is seen whole wherever the focus began.
        for (std::size_t i = 0; i < 2 * buttons.size() + 3; ++i) {
            // The loop makes 2n+3 presses for n buttons (23 for ten), so each button can be passed
            // twice wherever the focus began.
            Press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (qobject_cast<CEdImgButton*>(focus))
                reached.insert(focus);
            // Runs of presses in one area collapse into one entry, so the list records only where
            // the focus crossed from one area to the next.
            if (areas.isEmpty() || areas.last() != area(focus))
                areas << area(focus);
        }
        for (QWidget* button : buttons)
            EXPECT_TRUE(reached.count(button)) << Describe(button).toStdString();
        // As the window reads: the menu, the screen, then the footer, and round again.
        const qsizetype menu = areas.indexOf(QStringLiteral("menu"));
        ASSERT_GE(menu, 0);
        // From the first "menu", the next two crossings must be the screen and then the footer;
        // mid() returns fewer items if the walk ended early, which also fails.
        EXPECT_EQ(areas.mid(menu, 3), (QStringList{"menu", "screen", "footer"})) << areas.join(' ').toStdString();
        // Tab ran no command: the screen is still the one shown before the walk.
        EXPECT_EQ(frame->GetScreen(), screen);
    }
}

TEST_F(Accessibility, SpaceAndReturnPressAFocusedButtonOnlyAndArrowsStillReachTheScreen)
{
    frame->ShowScreen(1);
    auto* offset = frame->findChild<CEdOffsetWnd*>();
    CEdImgButton* menuMidi = frame->GetMenuWnd()->ScreenButton(2);
    ASSERT_NE(menuMidi, nullptr);

    // An arrow key reaches the screen with a button focused.
    offset->GetResetButton()->setFocus(Qt::TabFocusReason);
    // With the reset button focused, Right must still move the screen's cursor key by one while
    // the button keeps the focus.
    const int cursor = offset->GetCursorKey();
    Press(Qt::Key_Right);
    EXPECT_EQ(offset->GetCursorKey(), cursor + 1);
    EXPECT_TRUE(offset->GetResetButton()->hasFocus());

    // Return on the focused menu tab changes the screen once; on the curve library Return
    // would have been its Edit command.
    frame->ShowScreen(0);
    menuMidi->setFocus(Qt::TabFocusReason);
    // Return on the focused menu tab must switch to screen 2, and Space after screen 0 is shown
    // again must do the same.
    Press(Qt::Key_Return);
    EXPECT_EQ(frame->GetScreen(), 2);
    frame->ShowScreen(0);
    Press(Qt::Key_Space);
    EXPECT_EQ(frame->GetScreen(), 2);

    // In the curve editor Return on the graph adds a point; on the focused Back button it only
    // goes back.
    frame->ShowScreen(3);
    auto* editor = frame->findChild<CEdTouchCurveEditWnd*>();
    // The table is copied before Return to show that Return on the focused graph added a point,
    // and again before Back to show that Back changed nothing.
    const CEdTouchCurveData::Table before = editor->GetData()->Points();
    Press(Qt::Key_Return);
    EXPECT_NE(editor->GetData()->Points(), before);
    const CEdTouchCurveData::Table added = editor->GetData()->Points();
    editor->GetButton(CEdTouchCurveEditWnd::IdBack)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    EXPECT_EQ(frame->GetScreen(), 0);
    EXPECT_EQ(editor->GetData()->Points(), added);
}

TEST_F(Accessibility, AWindowBecomingActiveGivesNoButtonTheFocus)
{
    QWidget other;
    other.resize(50, 50);
    // Screen 0 comes again after 3, so it is also checked after leaving the curve editor.
    for (int screen : {0, 1, 2, 3, 0}) {
        SCOPED_TRACE(screen);
        frame->ShowScreen(screen);
        other.show();
        // Another window takes activation and the frame gets it back, which is the path on which
        // Qt restores the focus inside a window.
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        // Whatever gets the focus must not be an image button, which Space or Return would press.
        EXPECT_EQ(qobject_cast<CEdImgButton*>(QApplication::focusWidget()), nullptr)
            << Describe(QApplication::focusWidget()).toStdString();
    }
}

TEST_F(Accessibility, TheCurveEditorsGraphTakesTheFocusAndTabWalksItsPointsBeforeLeaving)
{
    frame->ShowScreen(3);
    auto* editor = frame->findChild<CEdTouchCurveEditWnd*>();
    CEdGraphView* graph = editor->GetGraph();
    // The graph gets the focus just by the screen being shown; it is not outlined, since the
    // keyboard did not move the focus there.
    EXPECT_TRUE(graph->hasFocus());
    EXPECT_FALSE(graph->IsFocusOutlined()); // given by the screen, not brought by the keyboard

    // Tab steps to the last point with the focus kept, then moves on.
    int steps = 0;
    // 200 presses bound the loop; while the graph keeps the focus, each Tab must raise the
    // selected point's input value.
    while (graph->hasFocus() && steps < 200) {
        const int before = editor->GetSelected().in;
        Press(Qt::Key_Tab);
        ++steps;
        if (graph->hasFocus()) {
            EXPECT_GT(editor->GetSelected().in, before);
        }
    }
    ASSERT_FALSE(graph->hasFocus());
    // The walk must end on the point at input 127 and take more than one press.
    EXPECT_EQ(editor->GetSelected().in, 127);
    EXPECT_GT(steps, 1);
    // The point stayed where it was when the focus left.
    const int last = editor->GetSelected().in;
    // The focus lands on an image button, and a further Tab must leave the selection alone.
    EXPECT_NE(qobject_cast<CEdImgButton*>(QApplication::focusWidget()), nullptr);
    Press(Qt::Key_Tab);
    EXPECT_EQ(editor->GetSelected().in, last);

    // Leaving the screen lets the focus go, so no hidden or next control keeps Space or Return:
    // it rests on the library's list.
    frame->ShowScreen(0);
    // Showing the library puts the focus on its list, and showing the editor again gives the graph
    // the focus back.
    EXPECT_EQ(QApplication::focusWidget(), frame->findChild<CEdTouchCurveSelectWnd*>()->GetList());
    frame->ShowScreen(3);
    EXPECT_TRUE(graph->hasFocus());
}

// What an assistive technology would hear (Qt passes nothing on while no bridge is active, so
// through the project's observer): the interface an event is about and the event's type.
class Announcements : public Accessibility
{
protected:
    // Calls the base SetUp, then sets an observer that records each event's interface, rather than
    // its object, into `heard`.
    void SetUp() override
    {
        Accessibility::SetUp();
        EdSetAccessibilityObserver(
            [this](QAccessibleEvent& event) { heard.emplace_back(event.accessibleInterface(), event.type()); });
    }

    // Presses a key that opens a popup menu, and answers the menu from inside its own loop:
    // its title, after `answer` has had it.
    static QString RunPopup(const std::function<void()>& press, const std::function<void(QMenu*)>& answer = {})
    {
        // The title stays empty if no popup opens.
        QString title;
        QTimer closer;
        closer.setInterval(0);
        // The zero-interval timer is started before the press. If the press opens a menu with its
        // own event loop, the timer fires inside it, reads the title, lets `answer` act and closes
        // the menu, so the press returns.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                title = menu->windowTitle();
                if (answer)
                    answer(menu);
                menu->close();
            }
        });
        // Timeouts with no popup open do nothing, so the timer can keep firing until it is
        // destroyed on return.
        closer.start();
        press();
        return title;
    }

    int Count(QAccessibleInterface* target, QAccessible::Event type) const
    {
        // Counts exact matches of interface and type; Qt keeps one interface per object, so a
        // widget's events land on the pointer Of() returns.
        return static_cast<int>(std::count(heard.begin(), heard.end(), std::pair{target, type}));
    }

    QAccessibleInterface* Of(QWidget* widget) const { return QAccessible::queryAccessibleInterface(widget); }
    // The first image button in the whole frame with that object name, or null.
    CEdImgButton* Button(const char* name) const { return frame->findChild<CEdImgButton*>(QString::fromLatin1(name)); }
    // The channel button shown active, and the routing switch the cursor lights.
    CEdImgButton* ActiveChannel() const
    {
        // The first channel button on the MIDI screen that reports active, or null.
        for (CEdImgButton* button : frame->findChild<CEdMidiSettingWnd*>()->findChildren<CEdImgButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("channel")) && button->IsActive())
                return button;
        }
        return nullptr;
    }
    CEdOutputButton* LitSwitch() const
    {
        // The first highlighted output button anywhere in the frame, or null.
        for (CEdOutputButton* button : frame->findChildren<CEdOutputButton*>()) {
            if (button->IsHighlighted())
                return button;
        }
        return nullptr;
    }
    CEdCurveChooser* Select() const { return &frame->findChild<CEdTouchCurveSelectWnd*>()->Chooser(); }
    QAccessibleInterface* CurveItem(int index) const
    {
        // The list interface's child at that index, which a later test checks is the same pointer
        // on every call.
        return Of(frame->findChild<CEdTouchCurveSelectWnd*>()->GetList())->child(index);
    }

    std::vector<std::pair<QAccessibleInterface*, QAccessible::Event>> heard;
};

TEST_F(Announcements, EachChangeIsToldOnceOnTheObjectTheUserIsOn)
{
    using A = QAccessible;
    // Predicates on the target's state after the act: checked alone, checked and focused, or
    // selected and focused for a list item.
    const auto checked = [](QAccessibleInterface* i) { return bool(i->state().checked); };
    const auto focusedAndChecked = [](QAccessibleInterface* i) { return i->state().checked && i->state().focused; };
    const auto chosenItem = [](QAccessibleInterface* i) { return i->state().selected && i->state().focused; };
    // Set in a case's prepare and read in its checks. For the memory key, user memory 0 gives
    // choice 1 and key 2 for preset button 1, and the last memory wraps to choice 0 and key 1.
    int choice = 0;
    int cc = 0;
    CEdOutputButton* lit = nullptr;
    bool wasOn = false;
    // Both library cases start from tile 0, where Right must focus item 3 and Down item 1, so a
    // step right moves three items.
    const struct
    {
        const char* name;
        int screen;
        std::function<void()> prepare;
        std::function<void()> act;
        std::function<QAccessibleInterface*()> target;
        A::Event event;
        std::function<bool(QAccessibleInterface*)> holds;
    } cases[] = {
        {"library: Right focuses and selects the next curve's item", 0,
         [&] { choice = Select()->ChooseTile(0) ? 0 : -1; }, [&] { Press(Qt::Key_Right); },
         [&] { return CurveItem(3); }, A::Focus, chosenItem},
        {"library: Down moves within the column", 0, [&] { choice = Select()->ChooseTile(0) ? 0 : -1; },
         [&] { Press(Qt::Key_Down); }, [&] { return CurveItem(1); }, A::Focus, chosenItem},
        {"MIDI: Right chooses the next channel, heard checked where the user is",
         2,
         {},
         [&] { Press(Qt::Key_Right); },
         [&] { return Of(ActiveChannel()); },
         A::StateChanged,
         focusedAndChecked},
        {"MIDI: Right on a focused channel takes the focus along", 2,
         [&] { ActiveChannel()->setFocus(Qt::TabFocusReason); }, [&] { Press(Qt::Key_Right); },
         [&] { return Of(ActiveChannel()); }, A::StateChanged,
         [&](QAccessibleInterface* i) { return i->state().checked && ActiveChannel()->hasFocus(); }},
        {"MIDI: Right with a pedal arrow focused takes the focus to the channel", 2,
         [&] { Button("pedalUp2")->setFocus(Qt::TabFocusReason); }, [&] { Press(Qt::Key_Right); },
         [&] { return Of(ActiveChannel()); }, A::StateChanged,
         [&](QAccessibleInterface* i) { return i->state().checked && ActiveChannel()->hasFocus(); }},
        {"MIDI: Down lights a routing switch, heard focused",
         2,
         {},
         [&] { Press(Qt::Key_Down); },
         [&] { return Of(LitSwitch()); },
         A::Focus,
         [](QAccessibleInterface* i) { return bool(i->state().focused); }},
        {"MIDI: Space toggles the lit switch", 2,
         [&] {
             // A switch is lit first and its state saved, so the check can require that Space
             // flipped it; with no lit switch, wasOn stays false.
             Press(Qt::Key_Down);
             lit = LitSwitch();
             wasOn = lit && lit->IsActive();
         },
         [&] { Press(Qt::Key_Space); }, [&] { return Of(lit); }, A::StateChanged,
         [&](QAccessibleInterface* i) { return bool(i->state().checked) != wasOn; }},
        {"MIDI: a focused pedal arrow tells the new number as its value", 2,
         [&] {
             Button("pedalUp1")->setFocus(Qt::TabFocusReason);
             // The arrow's current value is saved; Space on it must raise the value by exactly
             // one.
             cc = Of(Button("pedalUp1"))->valueInterface()->currentValue().toInt();
         },
         [&] { Press(Qt::Key_Space); }, [&] { return Of(Button("pedalUp1")); }, A::ValueChanged,
         [&](QAccessibleInterface* i) { return i->valueInterface()->currentValue().toInt() == cc + 1; }},
        {"memory key: the chosen preset is checked and heard", 2,
         [&] { choice = (frame->GetUserMemory() + 1) % CEdFooterWnd::kPresetCount; },
         [&] { Press(static_cast<Qt::Key>(Qt::Key_1 + choice)); },
         [&] { return Of(frame->GetFooterWnd()->PresetButton(choice)); }, A::StateChanged, focusedAndChecked},
        {"menu strip: Ctrl+Tab checks the next screen's button",
         0,
         {},
         [&] { Press(Qt::Key_Tab, Qt::ControlModifier); },
         [&] { return Of(frame->GetMenuWnd()->ScreenButton(1)); },
         A::StateChanged,
         checked},
        {"offset: Up tells the key's new offset as the graph's value", 1,
         [&] { cc = *frame->findChild<CEdOffsetWnd*>()->GetGraphValue(); }, [&] { Press(Qt::Key_Up); },
         [&] { return Of(frame->findChild<CEdOffsetWnd*>()->GetGraph()); }, A::ValueChanged,
         [&](QAccessibleInterface* i) { return i->valueInterface()->currentValue().toInt() == cc + 1; }},
        {"offset: Ctrl+E turns the calibration switch on",
         1,
         {},
         [&] { Press(Qt::Key_E, Qt::ControlModifier); },
         [&] { return Of(frame->findChild<CEdOffsetWnd*>()->GetCalibrateButton()); },
         A::StateChanged,
         checked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the screen freshly shown, the focus resting where showing it puts it.
        frame->ShowScreen(c.screen == 0 ? 1 : 0);
        frame->ShowScreen(c.screen);
        if (c.prepare)
            c.prepare();
        // Cleared after prepare, so only events caused by act are counted.
        heard.clear();
        c.act();
        QAccessibleInterface* target = c.target();
        ASSERT_NE(target, nullptr);
        // Exactly one event of the expected type on the target; a duplicate for the same change
        // fails.
        EXPECT_EQ(Count(target, c.event), 1) << "heard " << heard.size() << " events";
        if (c.holds) {
            EXPECT_TRUE(c.holds(target)) << target->text(A::Name).toStdString();
        }
        EXPECT_FALSE(target->text(A::Name).isEmpty());
        // Runs after every case, so the calibration that Ctrl+E switches on does not carry into
        // the next case.
        frame->findChild<CEdOffsetWnd*>()->CancelCalibration();
    }
}

TEST_F(Announcements, TheLibraryReadsAsAListOfCurves)
{
    auto* select = frame->findChild<CEdTouchCurveSelectWnd*>();
    QAccessibleInterface* list = Of(select->GetList());
    // One child per curve in the library.
    ASSERT_EQ(list->childCount(), select->GetCount());
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), EdSpokenText(EdSpoken::CurveList));
    // The screen shown gives the list the focus: the chosen curve is the focused item.
    EXPECT_TRUE(select->GetList()->hasFocus());
    QAccessibleInterface* chosen = list->focusChild();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(list->indexOfChild(chosen), select->GetChoice());
    EXPECT_EQ(chosen->text(QAccessible::Name), select->GetCurve()->GetName());
    // The description ends with the one-based place: choice 2 of 7 curves gives "3 of 7".
    const QString place = QStringLiteral("%1 of %2").arg(select->GetChoice() + 1).arg(select->GetCount());
    EXPECT_TRUE(chosen->text(QAccessible::Description).endsWith(place))
        << chosen->text(QAccessible::Description).toStdString();
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        // Two calls must return the same pointer, so events and the focus child refer to one
        // interface per item.
        EXPECT_EQ(item, list->child(i)) << "one interface per item";
        EXPECT_EQ(item->parent(), list);
        // Only the chosen item is selected; items that cannot be edited are read-only, and their
        // description includes the spoken Locked text.
        EXPECT_EQ(bool(item->state().selected), i == select->GetChoice());
        // Factory curves are locked; the kind is told.
        const bool editable = select->Chooser().IsEditable(i);
        EXPECT_EQ(bool(item->state().readOnly), !editable);
        EXPECT_EQ(item->text(QAccessible::Description).contains(EdSpokenText(EdSpoken::Locked)), !editable);
    }
    // The item's press action chooses it, as a click on its tile.
    const int other = select->GetChoice() == 0 ? 1 : 0;
    // The press action on another item (1 when item 0 is chosen, else 0) must change the choice,
    // as a click on its tile would.
    list->child(other)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(select->GetChoice(), other);
    // Tab order of the toolbar as it reads, then the tiles.
    const QList<QWidget*> order{select->findChild<QWidget*>("new"), select->findChild<QWidget*>("duplicate"),
                                select->findChild<QWidget*>("delete"), select->findChild<QWidget*>("edit"),
                                select->GetList()};
    // Each widget's next in the focus chain must be the one after it: new, duplicate, delete,
    // edit, then the list.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(order[i]->nextInFocusChain(), order[i + 1]) << i;
}

TEST_F(Announcements, ScreensAreNamedAndTheFocusRestsOnTheOneShown)
{
    const struct
    {
        int screen;
        EdSpoken name;
    } cases[] = {{0, EdSpoken::ScreenCurveLibrary},
                 {1, EdSpoken::ScreenOffset},
                 {2, EdSpoken::ScreenMidiSetting},
                 {3, EdSpoken::ScreenCurveEditor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        frame->ShowScreen(c.screen);
        // The focus after showing each screen must exist and sit on or under the widget whose
        // accessible name is the screen's name; the walk up ends at null if no ancestor has that
        // name.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The focus is on the screen or inside it: reading up from it names the screen.
        QWidget* screen = focus;
        while (screen && screen->accessibleName() != EdSpokenText(c.name))
            screen = screen->parentWidget();
        EXPECT_NE(screen, nullptr) << Describe(focus).toStdString();
    }
    EXPECT_EQ(Of(frame->GetMenuWnd())->text(QAccessible::Name), EdSpokenText(EdSpoken::MenuStrip));
    EXPECT_EQ(Of(frame->GetFooterWnd())->text(QAccessible::Name), EdSpokenText(EdSpoken::Footer));
    // Escape in the pedal field leaves the focus on the named screen.
    frame->ShowScreen(2);
    auto* midi = frame->findChild<CEdMidiSettingWnd*>();
    // Opening the pedal field moves the focus into a line edit; Escape must hand the focus back to
    // the MIDI screen itself.
    midi->EditLeftPedal();
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    Press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), midi);
    EXPECT_EQ(Of(midi)->text(QAccessible::Name), EdSpokenText(EdSpoken::ScreenMidiSetting));
}

TEST_F(Announcements, KeysOpenTheFootersMenusAndTheMenusAreNamed)
{
    CEdFooterWnd* footer = frame->GetFooterWnd();
    CEdImgPower* power = footer->MemoryIndicator();
    QAccessibleInterface* indicator = Of(power);
    // The memory indicator is a menu button and offers the show-menu action.
    EXPECT_EQ(indicator->role(), QAccessible::ButtonMenu);
    EXPECT_FALSE(indicator->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(indicator->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    const struct
    {
        const char* name;
        QWidget* control;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString title;
    } cases[] = {
        {"power indicator, Space", power, Qt::Key_Space, Qt::NoModifier, EdSpokenText(EdSpoken::AutoPowerOffMenu)},
        {"power indicator, Return", power, Qt::Key_Return, Qt::NoModifier, EdSpokenText(EdSpoken::AutoPowerOffMenu)},
        {"power indicator, Shift+F10", power, Qt::Key_F10, Qt::ShiftModifier, EdSpokenText(EdSpoken::AutoPowerOffMenu)},
        {"memory 2, Shift+F10", footer->PresetButton(1), Qt::Key_F10, Qt::ShiftModifier,
         EdSpokenText(EdSpoken::MemoryMenu) + QStringLiteral(" 2")},
    };
    // Each case focuses its control in the active frame and presses the key inside RunPopup; the
    // menu title must match and the screen must not change. The second preset, index 1, has its
    // menu titled with " 2".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int screen = frame->GetScreen();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        c.control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.control->hasFocus());
        EXPECT_EQ(RunPopup([&] { Press(c.key, c.modifiers); }), c.title);
        EXPECT_EQ(frame->GetScreen(), screen);
    }
    // The menu's choice reaches the instrument as a click does.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    power->setFocus(Qt::TabFocusReason);
    // The answer triggers the menu's third action; once the instrument is idle, the device's auto
    // power off must read 2.
    RunPopup([&] { Press(Qt::Key_Space); }, [](QMenu* menu) { menu->actions().at(2)->trigger(); });
    instrument.Device().WaitIdle();
    EXPECT_EQ(frame->Device()->GetAutoPowerOff(), 2);
}

TEST_F(Announcements, TheAboutDialogNamesItsControlsAndReadsItsTexts)
{
    bool inspected = false;
    // For this test only, the about dialog is inspected from inside the runner instead of being
    // run. Every dialog is answered Rejected, and `inspected` proves the about dialog was reached.
    EdSetModalRunner([&](QDialog& dialog) {
        auto* about = qobject_cast<CAboutDlg*>(&dialog);
        if (!about)
            return int(QDialog::Rejected);
        inspected = true;
        QAccessibleInterface* window = Of(about);
        EXPECT_EQ(window->text(QAccessible::Name), EdSpokenText(EdSpoken::AboutTitle));
        const struct
        {
            int id;
            QAccessible::Role role;
        } buttons[] = {{CAboutDlg::kEditorButtonId, QAccessible::Button},
                       {CAboutDlg::kFirmwareButtonId, QAccessible::Button},
                       {CAboutDlg::kDriverButtonId, QAccessible::Button},
                       {CAboutDlg::kManualButtonId, QAccessible::Button},
                       {CAboutDlg::kCheckBoxId, QAccessible::CheckBox}};
        QStringList names;
        for (const auto& b : buttons) {
            QAccessibleInterface* button = Of(about->Button(b.id));
            EXPECT_EQ(button->role(), b.role) << b.id;
            EXPECT_FALSE(button->text(QAccessible::Name).isEmpty()) << b.id;
            names << button->text(QAccessible::Name);
        }
        // Duplicates are dropped, so the size check needs five distinct names.
        names.removeDuplicates();
        EXPECT_EQ(names.size(), static_cast<qsizetype>(std::size(buttons)));
        // The check box is named by the question it answers and tells its state when toggled.
        CEdImgButton* check = about->Button(CAboutDlg::kCheckBoxId);
        EXPECT_EQ(Of(check)->text(QAccessible::Name), CAboutDlg::DefaultTexts()[CAboutDlg::CheckBoxLabel]);
        const bool before = Of(check)->state().checked;
        // Cleared just before the click, so the count covers only the click's StateChanged.
        heard.clear();
        check->click();
        EXPECT_EQ(Count(Of(check), QAccessible::StateChanged), 1);
        EXPECT_NE(bool(Of(check)->state().checked), before);
        // The painted rows read as texts; the separators are passed over.
        for (int row = 0; row < 3; ++row) {
            // Rows 0 to 2 read as static texts equal to their painted row text, and each contains
            // "version".
            QAccessibleInterface* label = Of(about->RowLabel(row));
            EXPECT_EQ(label->role(), QAccessible::StaticText);
            EXPECT_EQ(label->text(QAccessible::Name), about->GetRowText(row));
            EXPECT_TRUE(label->text(QAccessible::Name).contains(QStringLiteral("version"))) << row;
        }
        EXPECT_TRUE(
            Of(about->RowLabel(CAboutDlg::EditorRow))->text(QAccessible::Name).contains(about->GetEditorVersion()));
        // The three pictures at and around the firmware separator id report invisible, so they are
        // passed over.
        for (int id = CAboutDlg::kFirmwareSeparatorId - 1; id <= CAboutDlg::kFirmwareSeparatorId + 1; ++id) {
            EXPECT_TRUE(Of(about->Picture(id))->state().invisible) << id;
        }
        return int(QDialog::Rejected);
    });
    frame->ShowAboutDialog();
    EXPECT_TRUE(inspected);
}

// A dump that the test hands out block by block.
struct SteppedSync : IEdSyncHost
{
    // A stub host: the request always succeeds, the connection always holds, and the test sets
    // state and synchronised directly before each tick.
    bool SendSyncRequest() override { return true; }
    int GetSyncState() const override { return state; }
    bool IsSynchronised() const override { return synchronised; }
    bool IsConnected() const override { return true; }
    void ResetSyncState() override { state = 0; }
    int state = 0;
    bool synchronised = false;
};

TEST_F(Announcements, TheSynchronisationDialogReadsItsStatusAndProgress)
{
    SteppedSync host;
    // The dialog is built on the stub and advanced here by explicit Tick calls.
    CEdInitDlg dialog(host, frame.get());
    EXPECT_EQ(Of(&dialog)->text(QAccessible::Name), EdSpokenText(EdSpoken::SyncTitle));
    QAccessibleInterface* bar = Of(dialog.ProgressLabel());
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 100);
    EXPECT_EQ(Of(dialog.NoticeLabel())->text(QAccessible::Name), CEdInitDlg::DefaultTexts()[3]);
    const struct
    {
        int state;
        bool synchronised;
        int percentage;
        QString status;
    } ticks[] = {
        {1, false, 0, CEdInitDlg::DefaultTexts()[0]},
        {10, false, 25, CEdInitDlg::DefaultTexts()[0]},
        {19, false, 50, CEdInitDlg::DefaultTexts()[0]},
        {37, true, 100, CEdInitDlg::DefaultTexts()[1]},
    };
    // Each tick sets the host, clears `heard` and ticks once. The bar must read the listed
    // percentage and raise one ValueChanged, except at 0%, where it stays silent.
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.state);
        host.state = t.state;
        host.synchronised = t.synchronised;
        heard.clear();
        dialog.Tick();
        EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), t.percentage);
        EXPECT_EQ(Count(bar, QAccessible::ValueChanged), t.percentage > 0 ? 1 : 0);
        // The status keeps text 0 until the host reports synchronised, then shows text 1; since
        // `heard` is cleared each tick, the NameChanged count after the loop covers only the last
        // tick.
        EXPECT_EQ(Of(dialog.StatusLabel())->text(QAccessible::Name), t.status);
    }
    // The result is announced as the status's new text, once.
    EXPECT_EQ(Count(Of(dialog.StatusLabel()), QAccessible::NameChanged), 1);
}

TEST_F(Announcements, TheGraphsOfferTheirNumberAsAValue)
{
    const struct
    {
        const char* name;
        int screen;
        std::function<CEdGraphView*()> graph;
        int minimum, maximum;
    } cases[] = {
        {"curve editor", 3, [&] { return frame->findChild<CEdTouchCurveEditWnd*>()->GetGraph(); }, 0, 127},
        {"offset", 1, [&] { return frame->findChild<CEdOffsetWnd*>()->GetGraph(); }, -127, 127},
    };
    // Each graph's range is checked: 0 to 127 for the curve editor, -127 to 127 for the offset.
    // One Up must then raise the value by exactly one with exactly one ValueChanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->ShowScreen(c.screen);
        QAccessibleInterface* graph = Of(c.graph());
        QAccessibleValueInterface* value = graph->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->minimumValue().toInt(), c.minimum);
        EXPECT_EQ(value->maximumValue().toInt(), c.maximum);
        const int before = value->currentValue().toInt();
        heard.clear();
        Press(Qt::Key_Up);
        EXPECT_EQ(value->currentValue().toInt(), before + 1);
        EXPECT_EQ(Count(graph, QAccessible::ValueChanged), 1);
        EXPECT_FALSE(graph->text(QAccessible::Value).isEmpty());
    }
}

} // namespace
