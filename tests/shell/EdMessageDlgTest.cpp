// The result box: what closes it, and what it shows.
#include "EdMessageDlg.h"
#include "EdImgButton.h"
#include "EdSkinResources.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case gets a freshly opened box and acts on it once. A closing action, including Escape and
// the close button, must leave the result Accepted rather than Rejected.
TEST(MessageDlg, ClosesOnItsKeysItsButtonAndAClick)
{
    EdInitSkinResources();
    const struct
    {
        const char* name;
        std::function<void(CEdMessageDlg&)> act;
        bool closes;
    } cases[] = {
        {"Return", [](CEdMessageDlg& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"Enter", [](CEdMessageDlg& box) { QTest::keyClick(&box, Qt::Key_Enter); }, true},
        {"Escape", [](CEdMessageDlg& box) { QTest::keyClick(&box, Qt::Key_Escape); }, true},
        {"Space", [](CEdMessageDlg& box) { QTest::keyClick(&box, Qt::Key_Space); }, true},
        {"close button", [](CEdMessageDlg& box) { box.CloseButton()->click(); }, true},
        {"click on the box", [](CEdMessageDlg& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(40, 80)); },
         true},
        {"another key", [](CEdMessageDlg& box) { QTest::keyClick(&box, Qt::Key_A); }, false},
    };
    for (const auto& c : cases) {
        CEdMessageDlg box(QStringLiteral("User memories"), QStringLiteral("Memory 1 restored and checked"), nullptr);
        // open() shows the box and returns at once, unlike exec(), so the test can act on it while
        // it is showing.
        box.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box)) << c.name;
        c.act(box);
        // Any key other than those listed must leave the box open. The result is checked only for
        // the cases that close it.
        EXPECT_EQ(box.isVisible(), !c.closes) << c.name;
        if (c.closes) {
            EXPECT_EQ(box.result(), QDialog::Accepted) << c.name;
        }
    }
}

// The heading becomes the accessible name and the text the accessible description. The close text
// becomes both the button's accessible name and its tooltip.
TEST(MessageDlg, ShowsHeadingAndTextAndNamesItsButton)
{
    EdInitSkinResources();
    CEdMessageDlg box(QStringLiteral("Benutzerspeicher"), QStringLiteral("Speicher 1 geladen und geprüft"), nullptr);
    box.SetCloseText(QStringLiteral("Schließen"));
    // The size matches the constants without being set by the test, so the box fixes it itself.
    EXPECT_EQ(box.size(), QSize(CEdMessageDlg::kWidth, CEdMessageDlg::kHeight));
    EXPECT_EQ(box.accessibleName(), QStringLiteral("Benutzerspeicher"));
    EXPECT_EQ(box.accessibleDescription(), QStringLiteral("Speicher 1 geladen und geprüft"));
    EXPECT_EQ(box.CloseButton()->accessibleName(), QStringLiteral("Schließen"));
    // QRect::topRight() is (x + width - 1, y), so the button's last column is the box's last
    // column and its top is the box's first row.
    EXPECT_EQ(box.CloseButton()->toolTip(), QStringLiteral("Schließen"));
    // The button stands in the title band's right end.
    EXPECT_EQ(box.CloseButton()->geometry().topRight(), QPoint(CEdMessageDlg::kWidth - 1, 0));
}

} // namespace
