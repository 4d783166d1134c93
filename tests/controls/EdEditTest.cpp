/*
 * Checks that the pedal and name edits turn Tab, Shift+Tab, Return, keypad Enter and Escape into
 * messages posted to their parent window, keep every other key for their own text, and shadow the
 * window's shortcuts while they have focus. Each test builds a Window that records posted window
 * messages, counts keys that get past the edit and counts shortcut triggers. The fixture's Open
 * places an edit holding "64" in that window, activates it and focuses the edit. A test then
 * clicks keys, flushes posted events to the window and compares what arrived with what the case
 * expects.
 */
#include "EdNameEdit.h"
#include "EdPedalEdit.h"
#include "EdWindowMessage.h"

#include <QAction>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The window an edit lives in: it records the messages posted to it and any key that leaks out
// of the edit, and carries shortcuts like the program's (memory keys, New, Undo, Delete).
class Window : public QWidget
{
public:
    // Each key gets its own action on the window, but all of them add to one counter, so a test
    // learns only whether some shortcut got past the edit, not which one.
    Window()
    {
        resize(200, 100);
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_1), QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_Z),
              QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}) {
            auto* action = new QAction(this);
            action->setShortcut(keys);
            connect(action, &QAction::triggered, this, [this] { ++shortcutsFired; });
            addAction(action);
        }
    }

    // Window messages in the order event() received them; tests compare the whole vector, so a
    // message posted twice shows up as two entries.
    std::vector<unsigned> messages;
    // Presses and releases that reached the window itself, which happens only when the edit lets a
    // key propagate; every test expects 0.
    int keysSeen = 0;
    int shortcutsFired = 0;

protected:
    bool event(QEvent* event) override
    {
        // MessageOf yields 0 for any event that is not a window message, as WindowMessage.Values
        // checks, so ordinary events fall through to QWidget.
        if (const unsigned message = CEdWindowMessage::MessageOf(event)) {
            messages.push_back(message);
            return true;
        }
        return QWidget::event(event);
    }
    void keyPressEvent(QKeyEvent*) override { ++keysSeen; }
    void keyReleaseEvent(QKeyEvent*) override { ++keysSeen; }
};

class EditFixture : public testing::Test
{
protected:
    template <typename Edit>
    Edit* Open()
    {
        // Parenting the edit to the window gives it a receiver for its messages and makes the
        // window delete it; the text "64" is what every key case expects to find unchanged
        // afterwards.
        auto* edit = new Edit(&window);
        edit->setGeometry(10, 10, 100, 24);
        edit->setText("64");
        window.show();
        QApplication::setActiveWindow(&window);
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        return edit;
    }

    Window window;
};

// One row of the key table: pedal true picks CEdPedalEdit, false CEdNameEdit; expected is the
// message the window must receive, with 0 meaning none at all.
struct KeyCase
{
    const char* name;
    bool pedal;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    unsigned expected;
};

// Lets gtest show a failing case by its name rather than by the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditKeys : public EditFixture, public testing::WithParamInterface<KeyCase>
{};

TEST_P(EditKeys, PostsItsMessageAndKeepsTheKey)
{
    const KeyCase& c = GetParam();
    // Casting one branch to QLineEdit* gives the conditional operator a common type; the other
    // branch converts to it implicitly.
    QLineEdit* edit = c.pedal ? static_cast<QLineEdit*>(Open<CEdPedalEdit>()) : Open<CEdNameEdit>();
    QTest::keyClick(edit, c.key, c.modifiers);
    // Posted, not sent: the window sees it once the current event is over.
    EXPECT_TRUE(window.messages.empty());
    // Only now do the posts reach the window; for pedal_shift_tab the vector becomes
    // {WM_PEDALEDIT_PREVIOUS}, for name_tab it stays empty.
    QCoreApplication::sendPostedEvents(&window);
    if (c.expected)
        EXPECT_EQ(window.messages, std::vector<unsigned>{c.expected});
    else
        EXPECT_TRUE(window.messages.empty());
    // Whatever the key, the edit keeps its text, its focus and the key itself.
    EXPECT_EQ(edit->text(), "64") << "a control key inserted something";
    EXPECT_TRUE(edit->hasFocus()) << "Tab moved the focus";
    EXPECT_EQ(window.keysSeen, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edits, EditKeys, testing::Values(
    //     name                 pedal  key              modifiers            message
    KeyCase{"pedal_tab",        true,  Qt::Key_Tab,     Qt::NoModifier,      WM_PEDALEDIT_NEXT},
    KeyCase{"pedal_backtab",    true,  Qt::Key_Backtab, Qt::ShiftModifier,   WM_PEDALEDIT_PREVIOUS},
    KeyCase{"pedal_shift_tab",  true,  Qt::Key_Tab,     Qt::ShiftModifier,   WM_PEDALEDIT_PREVIOUS},
    KeyCase{"pedal_return",     true,  Qt::Key_Return,  Qt::NoModifier,      WM_PEDALEDIT_CLOSE},
    KeyCase{"pedal_enter",      true,  Qt::Key_Enter,   Qt::KeypadModifier,  WM_PEDALEDIT_CLOSE},
    KeyCase{"pedal_escape",     true,  Qt::Key_Escape,  Qt::NoModifier,      WM_PEDALEDIT_CLOSE},
    KeyCase{"name_return",      false, Qt::Key_Return,  Qt::NoModifier,      WM_NAMEEDIT_CLOSE},
    KeyCase{"name_escape",      false, Qt::Key_Escape,  Qt::NoModifier,      WM_NAMEEDIT_CLOSE},
    KeyCase{"name_tab",         false, Qt::Key_Tab,     Qt::NoModifier,      0u}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST(WindowMessage, Values)
{
    // Pins each message number, and checks that MessageOf yields 0 both for null and for an event
    // of another kind.
    EXPECT_EQ(WM_PEDALEDIT_CLOSE, 0x601u);
    EXPECT_EQ(WM_NAMEEDIT_CLOSE, 0x602u);
    EXPECT_EQ(WM_PEDALEDIT_NEXT, 0x603u);
    EXPECT_EQ(WM_PEDALEDIT_PREVIOUS, 0x604u);
    EXPECT_EQ(CEdWindowMessage::MessageOf(nullptr), 0u);
    QEvent other(QEvent::User);
    EXPECT_EQ(CEdWindowMessage::MessageOf(&other), 0u);
}

// Backspace, Delete, Ctrl+Z and Ctrl+N are also the window's shortcuts, yet here they act as
// editing keys: "Soft 1", then "Soft " after Backspace, then "oft " after Home and Delete, and
// Ctrl+Z undoes only that Delete.
TEST_F(EditFixture, TypedKeysActOnTheTextAndNeverReachTheProgram)
{
    CEdNameEdit* edit = Open<CEdNameEdit>();
    // Selecting all first makes the typed text replace the "64" that Open put there.
    edit->selectAll();
    QTest::keyClicks(edit, "Soft 1");
    EXPECT_EQ(edit->text(), "Soft 1");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "Soft ");
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "oft ");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "Soft ");
    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(window.shortcutsFired, 0);
    EXPECT_EQ(window.keysSeen, 0);
    EXPECT_TRUE(window.messages.empty());
}

// The edit shadows the window's "1" shortcut only while it exists; once it is deleted and the
// window has focus, the same key fires the action once.
TEST_F(EditFixture, ShortcutsWorkAgainOnceTheEditIsGone)
{
    // The unique_ptr deletes the edit before the window would; a deleted QObject leaves its
    // parent's child list, so the window does not delete it a second time.
    std::unique_ptr<CEdPedalEdit> edit(Open<CEdPedalEdit>());
    QTest::keyClick(edit.get(), Qt::Key_1);
    EXPECT_EQ(window.shortcutsFired, 0);
    edit.reset();
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_1);
    EXPECT_EQ(window.shortcutsFired, 1);
}

// Sees every window message the application delivers, wherever it goes.
class WindowMessageWatcher : public QObject
{
public:
    std::vector<unsigned> seen;
    // Installed on the application, the filter sees events for every object; it only records them
    // and returns the base result, so delivery goes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (const unsigned message = CEdWindowMessage::MessageOf(event))
            seen.push_back(message);
        return QObject::eventFilter(watched, event);
    }
};

TEST(WindowMessage, AnEditWithoutParentPostsNothing)
{
    WindowMessageWatcher watcher;
    QCoreApplication::instance()->installEventFilter(&watcher);
    // The watcher does see a message that is posted, so its silence below means something.
    QObject receiver;
    EdPostMessage(&receiver, WM_PEDALEDIT_NEXT);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(watcher.seen, std::vector<unsigned>{WM_PEDALEDIT_NEXT});

    watcher.seen.clear();
    // Without a parent the edit has no window to post to: Return, Escape and Tab, which post
    // messages in a window, must post nothing here.
    CEdPedalEdit edit;
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Escape);
    QTest::keyClick(&edit, Qt::Key_Tab);
    // With no receiver given, the events posted for every object are delivered, so a stray message
    // would reach the watcher before it is removed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::instance()->removeEventFilter(&watcher);
    EXPECT_TRUE(watcher.seen.empty());
}

} // namespace
