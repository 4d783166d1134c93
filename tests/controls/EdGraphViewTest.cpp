/*
 * Tests the graph view's accessible role, name and value, its announcements of value changes, how
 * it shares Tab with the window, and when it draws a focus outline. The fixture puts the graph
 * between two image buttons in an active window; because they are created in the order before,
 * graph, after, the tab chain runs in that order. An accessibility observer keeps only the events
 * about the graph, and TearDown removes it so that later tests do not call into a fixture that no
 * longer exists.
 */
#include "EdGraphView.h"
#include "EdAccessible.h"
#include "EdImgButton.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A graph between two buttons in an active window, and what is announced of the graph.
class GraphView : public testing::Test
{
protected:
    void SetUp() override
    {
        before = new CEdImgButton(&window);
        graph = new CEdGraphView(&window);
        after = new CEdImgButton(&window);
        before->setGeometry(0, 0, 30, 30);
        graph->setGeometry(0, 40, 100, 60);
        after->setGeometry(0, 110, 30, 30);
        graph->setAccessibleName(QStringLiteral("Edit Position"));
        window.resize(120, 150);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The lambda captures this, which is why TearDown must clear the observer before the
        // fixture is destroyed.
        EdSetAccessibilityObserver([this](QAccessibleEvent& event) {
            if (event.object() == graph)
                events << event.type();
        });
    }
    void TearDown() override { EdSetAccessibilityObserver({}); }

    QWidget window;
    CEdImgButton* before = nullptr;
    CEdGraphView* graph = nullptr;
    CEdImgButton* after = nullptr;
    QList<QAccessible::Event> events;
};

TEST_F(GraphView, IsAChartNamedByItsWindowWhoseValueIsTheSelection)
{
    graph->SetValueText(QStringLiteral("Key A4, Offset 0"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(graph);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Chart);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Edit Position"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("Key A4, Offset 0"));
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Key A4, Offset 0"));
}

// A new text announces DescriptionChanged and then ValueChanged; the same text again announces
// nothing; a different text announces the same pair once more.
TEST_F(GraphView, AnnouncesANewValueOnceAndTheSameValueNever)
{
    graph->SetValueText(QStringLiteral("1/3: IN 0, OUT 0"));
    const QList<QAccessible::Event> once{QAccessible::DescriptionChanged, QAccessible::ValueChanged};
    EXPECT_EQ(events, once);
    events.clear();
    graph->SetValueText(QStringLiteral("1/3: IN 0, OUT 0"));
    EXPECT_TRUE(events.isEmpty());
    graph->SetValueText(QStringLiteral("2/3: IN 64, OUT 70"));
    EXPECT_EQ(events, once);
}

TEST_F(GraphView, TabStaysWhileTheWindowUsesItAndMovesOnWhenItDoesNot)
{
    bool keep = true;
    QList<bool> asked;
    // The keeper is asked true for Tab and false for Shift+Tab; while it answers true the graph
    // keeps the focus, and once it answers false Tab moves on along the chain to after.
    graph->SetTabKeeper([&](bool forward) {
        asked << forward;
        return keep;
    });
    graph->setFocus(Qt::TabFocusReason);
    QTest::keyClick(graph, Qt::Key_Tab);
    EXPECT_TRUE(graph->hasFocus());
    QTest::keyClick(graph, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(graph->hasFocus());
    EXPECT_EQ(asked, (QList<bool>{true, false}));

    keep = false;
    QTest::keyClick(graph, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    // Tab from elsewhere onto the graph is no step inside it.
    asked.clear();
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(graph->hasFocus());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(GraphView, OutlinesOnlyTheFocusTheKeyboardBrought)
{
    // The picture before any focus is the baseline for both halves of the test.
    const QImage unfocused = graph->grab().toImage();
    // Focus given by code (OtherFocusReason) must leave the picture exactly as it was.
    graph->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(graph->hasFocus());
    EXPECT_FALSE(graph->IsFocusOutlined());
    EXPECT_EQ(graph->grab().toImage(), unfocused);

    before->setFocus(Qt::TabFocusReason);
    // Tab from before gives the focus a keyboard reason, and only then does the outline appear and
    // the grabbed image change.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(graph->hasFocus());
    EXPECT_TRUE(graph->IsFocusOutlined());
    EXPECT_NE(graph->grab().toImage(), unfocused);
}

} // namespace
