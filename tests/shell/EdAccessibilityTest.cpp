// The main window as assistive technology and the keyboard meet it: every control of every
// screen has a name and a role, the graphs and settings tell their current value, and the focus
// walks the controls with Tab without taking the screens' keys from them.
#include "EdAccessible.h"
#include "EdConnectDlg.h"
#include "EdDocument.h"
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
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class Accessibility : public testing::Test
{
protected:
    void SetUp() override
    {
        EdInitSkinResources();
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        CEdInitDlg::SetTickInterval(20);
        EdSetModalRunner([](QDialog& dialog) {
            return qobject_cast<CEdConnectDlg*>(&dialog) ? int(QDialog::Rejected) : dialog.exec();
        });
        document.emplace();
        frame = std::make_unique<CMainFrame>(*document);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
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
        EdSetAccessibilityObserver({});
        frame.reset();
        EdSetModalRunner({});
        CEdInitDlg::SetTickInterval(0);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    }

    bool Announced(QObject* object) const
    {
        return std::any_of(events.begin(), events.end(), [object](const auto& e) {
            return e.first == object && (e.second == QAccessible::DescriptionChanged ||
                                         e.second == QAccessible::ValueChanged || e.second == QAccessible::NameChanged);
        });
    }

    // The visible widgets of the window below the frame, in creation order.
    QList<QWidget*> VisibleControls() const
    {
        QList<QWidget*> shown;
        for (QWidget* widget : frame->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->window() == frame.get())
                shown << widget;
        }
        return shown;
    }

    Qjx1VirtualInstrument instrument;
    ScratchDocuments documents;
    std::optional<CEdDocument> document;
    std::unique_ptr<CMainFrame> frame;
    std::vector<std::pair<QObject*, QAccessible::Event>> events;
};

QString Describe(const QWidget* widget)
{
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// What a control of each kind must say of itself; none for widgets that only hold others.
struct Expectation
{
    std::set<QAccessible::Role> roles;
    bool needsValue = false;
};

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
        return Expectation{{R::Indicator}};
    return std::nullopt;
}

TEST_F(Accessibility, EveryVisibleControlOfEachScreenHasANameAndARole)
{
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
    for (const auto& state : states) {
        const int screen = state.screen;
        frame->ShowScreen(screen);
        if (state.open)
            state.open();
        int controls = 0;
        int edits = 0;
        for (QWidget* widget : VisibleControls()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr) << Describe(widget).toStdString();
            const QString what = QStringLiteral("screen %1: %2").arg(screen).arg(Describe(widget));
            if (accessible->state().invisible) {
                // Rules, bands and plot markers: passed over, and so they must say nothing.
                EXPECT_EQ(accessible->role(), QAccessible::Separator) << what.toStdString();
                continue;
            }
            const std::optional<Expectation> expected = ExpectationFor(widget);
            if (!expected) {
                // Only the screens and the bars around them hold other controls.
                const bool container = std::any_of(containers.begin(), containers.end(), [widget](const QString& c) {
                    return widget->inherits(c.toLatin1().constData());
                });
                EXPECT_TRUE(container) << "a control of no known kind: " << what.toStdString();
                continue;
            }
            ++controls;
            edits += qobject_cast<QLineEdit*>(widget) ? 1 : 0;
            EXPECT_TRUE(expected->roles.count(accessible->role()))
                << what.toStdString() << " role " << accessible->role();
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << what.toStdString();
            if (expected->needsValue) {
                EXPECT_FALSE(accessible->text(QAccessible::Value).isEmpty()) << what.toStdString();
            }
            if (qobject_cast<QAbstractButton*>(widget)) {
                EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << what.toStdString();
                EXPECT_NE(accessible->actionInterface(), nullptr) << what.toStdString();
            }
        }
        EXPECT_GT(controls, 5) << "screen " << screen;
        EXPECT_EQ(edits, state.open ? 1 : 0) << "screen " << screen;
    }
}

TEST_F(Accessibility, TheGraphsAndSettingsTellTheirValueAndAnnounceItsChanges)
{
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
        {"curve library: Right chooses the next curve", 0, [&] { return frame->findChild<CEdTouchCurveSelectWnd*>(); },
         [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description); },
         [&] { Press(Qt::Key_Right); }},
    };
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
    offset->SetTexts({QStringLiteral("Position"), QStringLiteral("Taste"), QStringLiteral("Versatz")});
    EXPECT_EQ(offset->GetValueText(), QStringLiteral("Taste A4, Versatz 0"));
    Press(Qt::Key_Up);
    EXPECT_EQ(offset->GetValueText(), QStringLiteral("Taste A4, Versatz +1"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(offset->GetGraph())->text(QAccessible::Name),
              QStringLiteral("Position"));

    frame->ShowScreen(3);
    auto* editor = frame->findChild<CEdTouchCurveEditWnd*>();
    QStringList texts = CEdTouchCurveEditWnd::DefaultTexts();
    texts[CEdTouchCurveEditWnd::TextInVelocity] = QStringLiteral("EIN");
    texts[CEdTouchCurveEditWnd::TextOutVelocity] = QStringLiteral("AUS");
    editor->SetTexts(texts);
    const EdGridPoint selected = editor->GetSelected();
    EXPECT_TRUE(editor->GetValueText().endsWith(QStringLiteral(": EIN %1, AUS %2").arg(selected.in).arg(selected.out)))
        << editor->GetValueText().toStdString();
}

TEST_F(Accessibility, TabWalksTheButtonsOfEachScreenInReadingOrderAndRunsNoCommand)
{
    const auto area = [this](const QWidget* widget) {
        if (frame->GetMenuWnd()->isAncestorOf(widget))
            return QStringLiteral("menu");
        return frame->GetFooterWnd()->isAncestorOf(widget) ? QStringLiteral("footer") : QStringLiteral("screen");
    };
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
            Press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (qobject_cast<CEdImgButton*>(focus))
                reached.insert(focus);
            if (areas.isEmpty() || areas.last() != area(focus))
                areas << area(focus);
        }
        for (QWidget* button : buttons)
            EXPECT_TRUE(reached.count(button)) << Describe(button).toStdString();
        // As the window reads: the menu, the screen, then the footer, and round again.
        const qsizetype menu = areas.indexOf(QStringLiteral("menu"));
        ASSERT_GE(menu, 0);
        EXPECT_EQ(areas.mid(menu, 3), (QStringList{"menu", "screen", "footer"})) << areas.join(' ').toStdString();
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
    const int cursor = offset->GetCursorKey();
    Press(Qt::Key_Right);
    EXPECT_EQ(offset->GetCursorKey(), cursor + 1);
    EXPECT_TRUE(offset->GetResetButton()->hasFocus());

    // Return on the focused menu tab changes the screen once; on the curve library Return
    // would have been its Edit command.
    frame->ShowScreen(0);
    menuMidi->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    EXPECT_EQ(frame->GetScreen(), 2);
    frame->ShowScreen(0);
    Press(Qt::Key_Space);
    EXPECT_EQ(frame->GetScreen(), 2);

    // In the curve editor Return on the graph adds a point; on the focused Back button it only
    // goes back.
    frame->ShowScreen(3);
    auto* editor = frame->findChild<CEdTouchCurveEditWnd*>();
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
    for (int screen : {0, 1, 2, 3, 0}) {
        SCOPED_TRACE(screen);
        frame->ShowScreen(screen);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        EXPECT_EQ(qobject_cast<CEdImgButton*>(QApplication::focusWidget()), nullptr)
            << Describe(QApplication::focusWidget()).toStdString();
    }
}

TEST_F(Accessibility, TheCurveEditorsGraphTakesTheFocusAndTabWalksItsPointsBeforeLeaving)
{
    frame->ShowScreen(3);
    auto* editor = frame->findChild<CEdTouchCurveEditWnd*>();
    CEdGraphView* graph = editor->GetGraph();
    EXPECT_TRUE(graph->hasFocus());
    EXPECT_FALSE(graph->IsFocusOutlined()); // given by the screen, not brought by the keyboard

    // Tab steps to the last point with the focus kept, then moves on.
    int steps = 0;
    while (graph->hasFocus() && steps < 200) {
        const int before = editor->GetSelected().in;
        Press(Qt::Key_Tab);
        ++steps;
        if (graph->hasFocus()) {
            EXPECT_GT(editor->GetSelected().in, before);
        }
    }
    ASSERT_FALSE(graph->hasFocus());
    EXPECT_EQ(editor->GetSelected().in, 127);
    EXPECT_GT(steps, 1);
    // The point stayed where it was when the focus left.
    const int last = editor->GetSelected().in;
    EXPECT_NE(qobject_cast<CEdImgButton*>(QApplication::focusWidget()), nullptr);
    Press(Qt::Key_Tab);
    EXPECT_EQ(editor->GetSelected().in, last);

    // Leaving the screen gives the focus back to the window, so no hidden or next control
    // keeps Space or Return.
    frame->ShowScreen(0);
    EXPECT_EQ(QApplication::focusWidget(), frame.get());
    frame->ShowScreen(3);
    EXPECT_TRUE(graph->hasFocus());
}

} // namespace
