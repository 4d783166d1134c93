/*
 * Drives the touch-curve selection window inside a fake main frame. Factory and user curve files
 * are written into temporary folders, the window is opened on a memory's curve, and timers are
 * fired by hand: scroll, send and rename. Instrument replays the SysEx messages the frame received
 * so a test can compare the resulting name and table with the chosen curve. The tests cover paging
 * and tile layout, arrow keys, sending with a delay and after failures, new, duplicate, delete and
 * rename, memory switches, received dumps, demo mode, corrupt files, the context menu and
 * rendering.
 */
#include "EdTouchCurveSelectWnd.h"
#include "CurvePoints.h"
#include "EdCurveFiles.h"
#include "EdImgButton.h"
#include "EdMessageBox.h"
#include "EdNameEdit.h"
#include "EdTouchCurveMessages.h"
#include "FakeFrameServices.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

using Table = CEdTouchCurveData::Table;

// The main frame as the window sees it: ready or not, demo or not, and what reached it.
class TestFrame : public FakeFrameServices
{
public:
    // The frame is given the same 595 × 450 size as the window, so tile and page-dot positions
    // match the rectangles asserted below.
    TestFrame() : FakeFrameServices(0) { resize(595, 450); }

    bool ShowMenuButton(bool show) override
    {
        // The method returns whether the button was shown before. It records 5 when the button is
        // shown and 0 when hidden; -1 remains if the window never called it.
        const bool was = menuButton == 5;
        menuButton = show ? 5 : 0;
        return was;
    }

    int menuButton = -1;
};

// What an instrument makes of the messages the window sent: the name and the table, starting
// from what it held. Point messages and the bulk transfer are both understood.
struct Instrument
{
    QString name;
    Table table;

    // Byte 3 and byte 6 select the message kind, matching the layouts checked in the messages
    // test: the name message, the single-point message and a bulk data block. Any other message is
    // ignored.
    void Apply(const std::vector<CEdSysExMessage>& messages)
    {
        for (const CEdSysExMessage& message : messages) {
            const auto& b = message.bytes;
            ASSERT_GE(b.size(), 8u);
            if (b[3] == 0x10 && b[6] == 0x3A) {
                name.clear();
                // Byte 7 holds three bytes per character, so dividing by 3 gives the character
                // count. Each character is rebuilt from three 7-bit parts, low bits first.
                for (int i = 0; i < b[7] / 3; ++i) {
                    const std::size_t at = 8 + 3 * static_cast<std::size_t>(i);
                    name.append(QChar(static_cast<char16_t>(b[at] | (b[at + 1] << 7) | (b[at + 2] << 14))));
                }
            } else if (b[3] == 0x10 && b[6] == 0x38) {
                // Byte 8 is the point's new input entry and byte 9 the removal flag, so a removed
                // point becomes -1 again.
                table[b[8]] = b[9] ? -1 : b[10];
            } else if (b[3] == 0x22 && b[6] == 0x02) {
                // Byte 8 is the block number, and each block holds 59 entries: block 2 starts at
                // entry 118.
                const int first = b[8] * 59;
                // The pairs stop before the final F7 byte, so a 30-byte block yields ten entries.
                for (std::size_t at = 9; at + 1 < b.size() - 1; at += 2) {
                    const int in = first + static_cast<int>((at - 9) / 2);
                    table[static_cast<std::size_t>(in)] = b[at] ? -1 : b[at + 1];
                }
            }
        }
    }
};

Table TableOf(std::map<int, int> points)
{
    Table table;
    // In these tables -1 is an entry without a point. Only the two ends are pinned (0→0 and
    // 127→127) before the given points are laid over them.
    table.fill(-1);
    table[0] = 0;
    table[127] = 127;
    for (auto [in, out] : points)
        table[static_cast<std::size_t>(in)] = out;
    return table;
}

class SelectWnd : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        ASSERT_TRUE(factory.isValid());
        EdSetDocumentsFolderOverride(documents.path());
        EdSetFactoryCurveFolderOverride(factory.path());
        // Message boxes are captured into boxes instead of shown, so a test can assert on their
        // texts or their absence. The previous function is restored in TearDown.
        previousBox = EdSetMessageBoxFunction([this](const QString& text) { boxes.append(text); });
    }
    void TearDown() override
    {
        // The window is destroyed first, while the folder overrides still point at the temporary
        // folders. Closing it writes the memory's curve to its file, as
        // ClosingTheWindowStoresTheMemorysCurve shows.
        window.reset();
        frame.reset();
        EdSetMessageBoxFunction(previousBox);
        EdSetDocumentsFolderOverride({});
        EdSetFactoryCurveFolderOverride({});
    }

    static QByteArray Record(const QString& name, const Table& table)
    {
        CEdTouchCurveData curve;
        curve.SetName(name);
        // Every one of the 128 entries is set, including -1 ones, so the stored file matches the
        // table exactly.
        for (int in = 0; in < 128; ++in)
            curve.SetPoint(in, table[static_cast<std::size_t>(in)]);
        const auto bytes = curve.Store();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Factory curve i is "F<i>" with a point at 10 + i; the first is the factory normal file.
    void WriteFactory(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The names are numbered from i + 1 in two digits: factory curve 3 is written as
            // "04_F.tcv". Curve 0 takes the normal file name, which the library lists first.
            const QString file = i == 0 ? QString::fromLatin1(kEdFactoryNormalFile)
                                        : QStringLiteral("%1_F.tcv").arg(i + 1, 2, 10, QLatin1Char('0'));
            WriteFile(factory.filePath(file), Record(FactoryName(i), FactoryTable(i)));
        }
    }
    static QString FactoryName(int i) { return QStringLiteral("F%1").arg(i); }
    static Table FactoryTable(int i) { return TableOf({{10 + i, 40 + i}}); }
    // User curve i is "U<i>", with points that differ from every other curve's.
    void WriteUser(int count)
    {
        for (int i = 0; i < count; ++i)
            WriteFile(UserPath(i), Record(UserName(i), UserTable(i)));
    }
    static QString UserName(int i) { return QStringLiteral("U%1").arg(i); }
    // User curve 0 has points 1→20 and 125→110; user curve 1 has 2→21 and 125→109.
    static Table UserTable(int i) { return TableOf({{1 + i % 120, 20 + i % 100}, {125, 110 - i % 100}}); }
    // EdUserFileName(1) produces the "User_001.tcv" name that the corrupt-file test expects in its
    // message box.
    static QString UserPath(int number) { return EdGetUserCurveFolder() + QLatin1Char('/') + EdUserFileName(number); }
    static CEdTouchCurveData ReadFile(const QString& path)
    {
        CEdTouchCurveData curve;
        EdLoadCurve(path, curve);
        return curve;
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static std::map<QString, QByteArray> Folder(const QString& folder)
    {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            files[name] = Bytes(QDir(folder).filePath(name));
        return files;
    }

    // The window in its frame, with the memory's curve set as the frame does at creation.
    void Open(int mode = CEdTouchCurveSelectWnd::kCreated)
    {
        frame = std::make_unique<TestFrame>();
        window = std::make_unique<CEdTouchCurveSelectWnd>(frame.get());
        window->setGeometry(0, 0, 595, 450);
        // The window is given the memory's curve, which is owned by the fixture, not the window.
        // Any scroll the window starts while choosing that curve's tile is then run to its end.
        window->SetCurve(&curve, mode);
        FinishScrolling();
    }
    void FinishScrolling()
    {
        // The cap of 1000 ticks turns a scroll that never stops into a failed assertion instead of
        // a hung test.
        for (int i = 0; i < 1000 && window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kScrollTimer); ++i)
            window->Chooser().FireTimer(CEdTouchCurveSelectWnd::kScrollTimer);
        ASSERT_FALSE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kScrollTimer));
    }
    QPoint TileCentre(int index) const { return window->GetTileRect(index).center(); }
    void Click(int index) { QTest::mouseClick(window.get(), Qt::LeftButton, {}, TileCentre(index)); }
    // A click on a tile of any page: its page is scrolled into view first.
    void ClickOnPage(int index)
    {
        // Tiles are laid out in pages of kTilesPerPage entries. Rectangles are only valid for
        // clicks on the page in view, so the page must be scrolled in first.
        window->Chooser().ScrollToPage(index / CEdTouchCurveSelectWnd::kTilesPerPage);
        FinishScrolling();
        Click(index);
    }
    void Key(int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        // KeyDown and KeyUp are called directly, without going through focus, so keys reach the
        // window even while it is not shown.
        window->KeyDown(&down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        window->KeyUp(&up);
    }
    void Send()
    {
        // Each choice starts a delayed send. The assertion catches a choice that did not schedule
        // one, and firing the timer sends now.
        ASSERT_TRUE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kSendTimer));
        window->Chooser().FireTimer(CEdTouchCurveSelectWnd::kSendTimer);
    }
    CEdImgButton* Button(const char* name) const { return window->findChild<CEdImgButton*>(QString::fromLatin1(name)); }

    QTemporaryDir documents;
    QTemporaryDir factory;
    QStringList boxes;
    EdMessageBoxFunction previousBox;
    // The user memories' curves; they outlive the window, as the document's do.
    CEdTouchCurveData curve;
    CEdTouchCurveData other;
    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<CEdTouchCurveSelectWnd> window;
};

// Memory 0's curve as the document loads it: the first factory curve.
void LoadFactory(CEdTouchCurveData& curve, int i)
{
    curve.SetName(QStringLiteral("F%1").arg(i));
    // This builds the same name and table as factory file i, so the library finds the memory's
    // curve among the factory entries.
    const Table table = TableOf({{10 + i, 40 + i}});
    for (int in = 0; in < 128; ++in)
        curve.SetPoint(in, table[static_cast<std::size_t>(in)]);
}

TEST_F(SelectWnd, TenEntriesMakeTwoPagesAndEntryNineOpensTheSecond)
{
    WriteFactory(7);
    WriteUser(3);
    LoadFactory(curve, 0);
    Open();
    ASSERT_EQ(window->GetCount(), 10);
    EXPECT_EQ(window->Chooser().PageCount(), 2);
    // Tiles run down columns of three, 150 × 110 each, from (45, 50). Entry 5 is in column 1, row
    // 2: (195, 270). Entry 9 starts the next page, one page width of 450 to the right.
    EXPECT_EQ(window->GetTileRect(9), QRect(45 + 450, 50, 150, 110));
    EXPECT_EQ(window->GetTileRect(5), QRect(45 + 150, 50 + 220, 150, 110));
    EXPECT_TRUE(Button("nextPage")->isVisibleTo(frame.get()));
    // 0 shows that ShowMenuButton(false) was called while the next-page button is visible.
    EXPECT_EQ(frame->menuButton, 0);

    window->OnNextPage();
    EXPECT_TRUE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kScrollTimer));
    window->Chooser().FireTimer(CEdTouchCurveSelectWnd::kScrollTimer);
    // The first scroll tick moves 50 pixels. The scroll then runs to 450, a whole page of three
    // columns.
    EXPECT_EQ(window->Chooser().ScrollOffset(), 50);
    FinishScrolling();
    EXPECT_EQ(window->Chooser().ScrollOffset(), 450);
    EXPECT_EQ(window->Chooser().CurrentPage(), 1);
    EXPECT_EQ(window->GetTileRect(9).topLeft(), QPoint(45, 50));
    // Once scrolled, entry 9 occupies the first tile slot. The next slot has no entry, so TileAt
    // reports -1.
    EXPECT_EQ(window->TileAt(QPoint(50, 55)), 9);
    EXPECT_EQ(window->TileAt(QPoint(200, 55)), -1); // past the last entry
    EXPECT_FALSE(Button("nextPage")->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->menuButton, 5);

    window->OnPreviousPage();
    FinishScrolling();
    EXPECT_EQ(window->Chooser().ScrollOffset(), 0);
    EXPECT_EQ(frame->menuButton, 0);
    EXPECT_TRUE(Button("nextPage")->isVisibleTo(frame.get()));

    // A click on the second page dot goes there; the side panel takes no clicks.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, window->GetPageDotRect(1).center() + QPoint(5, 0));
    FinishScrolling();
    EXPECT_EQ(window->Chooser().CurrentPage(), 1);
    EXPECT_EQ(window->TileAt(QPoint(496, 60)), -1);
}

TEST_F(SelectWnd, OnePageHidesBothPageButtons)
{
    WriteFactory(7);
    WriteUser(2);
    LoadFactory(curve, 0);
    Open();
    // With 9 entries, exactly one page is full, so there is nothing to page to.
    ASSERT_EQ(window->GetCount(), 9);
    EXPECT_EQ(window->Chooser().PageCount(), 1);
    EXPECT_FALSE(Button("nextPage")->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->menuButton, 0);
}

TEST_F(SelectWnd, ArrowKeysMoveInColumnsAndScrollToTheChoicesPage)
{
    WriteFactory(7);
    WriteUser(3);
    LoadFactory(curve, 0);
    Open();
    // Right from 7 of 9 would be 8; here 10 entries: 7 + 3 is outside, 7 + 2 = 9 is inside.
    Key(Qt::Key_Down);  // 1
    Key(Qt::Key_Right); // 4
    Key(Qt::Key_Right); // 7
    EXPECT_EQ(window->GetChoice(), 7);
    Key(Qt::Key_Right);
    // 7 + 3 = 10 is past the end, so the move stops at the last entry. That entry is on page 1,
    // which starts a scroll.
    EXPECT_EQ(window->GetChoice(), 9);
    EXPECT_TRUE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kScrollTimer));
    // Released before the page has scrolled, the move is still sent.
    Send();
    // While the page scrolls, arrows are ignored.
    Key(Qt::Key_Up);
    EXPECT_EQ(window->GetChoice(), 9);
    FinishScrolling();
    EXPECT_EQ(window->Chooser().CurrentPage(), 1);
    Key(Qt::Key_Down); // the end
    EXPECT_EQ(window->GetChoice(), 9);
    EXPECT_FALSE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kSendTimer));
    Key(Qt::Key_Left);
    // Left from 9 moves back one column of three to 6.
    EXPECT_EQ(window->GetChoice(), 6);
}

TEST_F(SelectWnd, RightFromSevenOfNineGoesToEight)
{
    WriteFactory(7);
    WriteUser(2);
    LoadFactory(curve, 0);
    Open();
    ASSERT_EQ(window->GetCount(), 9);
    for (int i = 0; i < 7; ++i)
        Key(Qt::Key_Down);
    ASSERT_EQ(window->GetChoice(), 7);
    Key(Qt::Key_Right);
    // 7 + 3 = 10 is past the end of 9 entries, so the choice moves to the last entry, 8.
    EXPECT_EQ(window->GetChoice(), 8);
    EXPECT_TRUE(curve.IsEqual(window->GetCurveAt(8)));
}

TEST_F(SelectWnd, ChoosingATileSendsExactlyThatCurveAfterTheDelay)
{
    WriteFactory(7);
    WriteUser(2);
    LoadFactory(curve, 0);
    Open();
    Instrument instrument{curve.GetName(), curve.Points()};
    ASSERT_TRUE(frame->sent.empty());

    Click(7); // U0
    EXPECT_EQ(window->GetChoice(), 7);
    // Choosing copies the tile's curve into the memory's curve and drops its undo history. The
    // instrument is only told after the send delay.
    EXPECT_TRUE(curve.IsEqual(window->GetCurveAt(7)));
    EXPECT_FALSE(curve.CanUndo());
    EXPECT_TRUE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kSendTimer));
    EXPECT_TRUE(frame->sent.empty());

    // Another click restarts the delay: only the last choice is sent.
    Click(8);
    EXPECT_TRUE(frame->sent.empty());
    Send();
    ASSERT_FALSE(frame->sent.empty());
    // Applying the messages to what the instrument held before must give exactly the chosen curve.
    instrument.Apply(frame->sent);
    EXPECT_EQ(instrument.name, UserName(1));
    EXPECT_EQ(instrument.table, UserTable(1));
    // Few entries differ: point messages, each asking to reconnect on a failed send.
    for (const CEdSysExMessage& message : frame->sent)
        EXPECT_TRUE(message.reconnectOnError);

    // A curve that differs in many entries goes as the bulk transfer.
    Table full = TableOf({});
    for (int in = 1; in < 127; ++in)
        full[static_cast<std::size_t>(in)] = in / 2;
    WriteFile(UserPath(2), Record(QStringLiteral("Full"), full));
    window.reset();
    frame.reset();
    LoadFactory(curve, 0);
    Open();
    instrument = {curve.GetName(), curve.Points()};
    ClickOnPage(9);
    Send();
    ASSERT_EQ(frame->sent.size(), 6u);
    instrument.Apply(frame->sent);
    EXPECT_EQ(instrument.name, QStringLiteral("Full"));
    EXPECT_EQ(instrument.table, full);
    // LastSent records the table the instrument now holds, which is what the next difference check
    // compares against.
    EXPECT_EQ(window->Chooser().LastSent(), full);
}

TEST_F(SelectWnd, AFailedSendIsRepeatedInFullByTheNext)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    Click(7);
    frame->failSends = true;
    Send();
    // After a failed send, LastSent stays at the table from before. The next send therefore
    // compares against that table and repeats every change.
    EXPECT_EQ(window->Chooser().LastSent(), FactoryTable(0));
    frame->failSends = false;
    frame->sent.clear();
    ASSERT_TRUE(window->SendCurve());
    Instrument instrument{FactoryName(0), FactoryTable(0)};
    instrument.Apply(frame->sent);
    EXPECT_EQ(instrument.table, UserTable(0));
    EXPECT_EQ(window->Chooser().LastSent(), UserTable(0));
}

TEST_F(SelectWnd, ASwitchOfMemoryEndsTheRenameOnTheCurveItBelongsTo)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    Click(7);
    window->OnRename();
    window->GetRenameEdit()->setText(QStringLiteral("Typed"));
    LoadFactory(other, 4);
    frame->memory = 1;
    // Switching memories ends the rename. The typed name goes to the curve the rename started on
    // and to its user file; the newly handed curve is left alone.
    window->SetCurve(&other, CEdTouchCurveSelectWnd::kMemorySwitched);
    EXPECT_FALSE(window->Chooser().IsRenaming());
    EXPECT_EQ(curve.GetName(), QStringLiteral("Typed"));
    EXPECT_EQ(ReadFile(UserPath(0)).GetName(), QStringLiteral("Typed"));
    EXPECT_EQ(other.GetName(), FactoryName(4));
    // Memory 1's default entry (factory curve 3) keeps its name.
    EXPECT_EQ(window->GetCurveAt(3)->GetName(), FactoryName(3));
}

TEST_F(SelectWnd, NothingHappensWhileTheInstrumentIsNotReady)
{
    WriteFactory(7);
    WriteUser(2);
    LoadFactory(curve, 0);
    Open();
    // With the instrument not ready, the click, the key and New must all be ignored. Choice,
    // count, send timer and the memory's name stay as they were.
    frame->ready = false;
    Click(7);
    Key(Qt::Key_Down);
    window->OnNew();
    EXPECT_EQ(window->GetChoice(), 0);
    EXPECT_EQ(window->GetCount(), 9);
    EXPECT_FALSE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kSendTimer));
    EXPECT_EQ(curve.GetName(), FactoryName(0));
}

TEST_F(SelectWnd, ArrowMovesKeepEachUserFileWithItsOwnCurve)
{
    WriteFactory(7);
    WriteUser(2);
    LoadFactory(curve, 0);
    Open();
    const QByteArray a = Bytes(UserPath(0));
    const QByteArray b = Bytes(UserPath(1));
    Click(7);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    Key(Qt::Key_Down);
    EXPECT_EQ(window->GetChoice(), 8);
    // Moving the choice between user tiles copies curves into the memory's curve only. Neither
    // user file is rewritten.
    EXPECT_EQ(Bytes(UserPath(0)), a);
    EXPECT_EQ(Bytes(UserPath(1)), b);
    EXPECT_TRUE(curve.IsEqual(window->GetCurveAt(8)));
    EXPECT_EQ(window->GetCurveAt(7)->GetName(), UserName(0));
}

TEST_F(SelectWnd, DeleteChoosesTheRightNeighbour)
{
    struct Case
    {
        int users;
        int deleted;       // index in the list
        QString takesOver; // the curve chosen afterwards
        int choice;
    };
    // Seven factory curves first: list index 7 + k is user file k.
    const Case cases[] = {
        {3, 9, UserName(1), 8}, // the last: the one before it
        {3, 8, UserName(2), 8}, // a middle one: the next moves into its place
        {1, 7, FactoryName(6), 6},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty user folder and re-sets the documents override before
        // writing its files.
        QDir(EdGetUserCurveFolder()).removeRecursively();
        EdSetDocumentsFolderOverride(documents.path());
        WriteFactory(7);
        WriteUser(c.users);
        LoadFactory(curve, 0);
        Open();
        ClickOnPage(c.deleted);
        // User file k is list entry 7 + k, so the deleted entry's file is looked up before the
        // list shifts.
        const QString deletedPath = UserPath(c.deleted - 7);
        window->OnDelete();
        EXPECT_EQ(window->GetChoice(), c.choice) << c.deleted;
        EXPECT_EQ(window->GetCount(), 7 + c.users - 1);
        EXPECT_EQ(curve.GetName(), c.takesOver);
        EXPECT_FALSE(QFile::exists(deletedPath));
        EXPECT_EQ(QDir(EdGetUserCurveFolder()).entryList(QDir::Files).size(), c.users - 1);
        frame->sent.clear();
        // The curve that takes over is scheduled for sending like any other choice, and sending it
        // produces messages.
        Send();
        EXPECT_FALSE(frame->sent.empty());
        window.reset();
        frame.reset();
    }
}

TEST_F(SelectWnd, DeletingAMiddleEntryOfEightChoosesTheFormerFifth)
{
    // One factory curve and seven user curves: entry 4 is U3, and after its deletion U4 moves into
    // index 4.
    WriteFactory(1);
    WriteUser(7);
    LoadFactory(curve, 0);
    Open();
    ASSERT_EQ(window->GetCount(), 8);
    Click(4);
    window->OnDelete();
    EXPECT_EQ(window->GetChoice(), 4);
    EXPECT_EQ(curve.GetName(), UserName(4)); // was entry 5
}

TEST_F(SelectWnd, FactoryEntriesCannotBeDeletedRenamedOrEdited)
{
    WriteFactory(7);
    LoadFactory(curve, 0);
    Open();
    // Only factory entries exist, so the chosen entry is a factory one: both buttons look disabled
    // and the three handlers change nothing.
    EXPECT_FALSE(Button("delete")->IsEnabledLook());
    EXPECT_FALSE(Button("edit")->IsEnabledLook());
    window->OnDelete();
    window->OnRename();
    window->OnEdit();
    EXPECT_EQ(window->GetCount(), 7);
    EXPECT_FALSE(window->Chooser().IsRenaming());
    EXPECT_TRUE(frame->shownScreens.empty());
}

TEST_F(SelectWnd, ReceivedCurveEqualToAFactoryCurveChoosesItWithoutAFile)
{
    WriteFactory(7);
    LoadFactory(curve, 0);
    Open();
    LoadFactory(curve, 5);
    // A dump equal to a factory curve only moves the choice. LastSent takes that table because the
    // instrument already holds it.
    window->SetCurve(&curve, CEdTouchCurveSelectWnd::kReceived);
    EXPECT_EQ(window->GetChoice(), 5);
    EXPECT_EQ(window->GetCount(), 7);
    EXPECT_TRUE(QDir(EdGetUserCurveFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(window->Chooser().LastSent(), FactoryTable(5));
}

TEST_F(SelectWnd, ReceivedCurveNotInTheLibraryGetsAUserFile)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    curve.SetName(QStringLiteral("From the keyboard"));
    curve.SetPoint(33, 44);
    window->SetCurve(&curve, CEdTouchCurveSelectWnd::kReceived);
    // The unknown curve is stored as the next user file, after U0, and chosen as entry 8.
    EXPECT_EQ(window->GetChoice(), 8);
    EXPECT_TRUE(window->GetCurveAt(8)->IsEqual(&curve));
    EXPECT_TRUE(ReadFile(UserPath(1)).IsEqual(&curve));
    EXPECT_EQ(window->Library().GetEntry(8)->kind, CEdTouchCurveInfo::User);
    // Receiving it again finds it.
    window->SetCurve(&curve, CEdTouchCurveSelectWnd::kReceived);
    // Receiving the same curve again finds the existing entry instead of adding a second one.
    EXPECT_EQ(window->GetCount(), 9);
}

TEST_F(SelectWnd, ReturningFromTheEditorUpdatesTheUserTile)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    Click(7);
    curve.SetPoint(50, 77);
    // SaveCurrentCurve writes the edited memory curve to the chosen entry's file. The handover in
    // kShown mode then refreshes the tile without adding an entry.
    window->SaveCurrentCurve();
    EXPECT_EQ(ReadFile(UserPath(0)).GetPoint(50), 77);
    window->SetCurve(&curve, CEdTouchCurveSelectWnd::kShown);
    EXPECT_EQ(window->GetCurveAt(7)->GetPoint(50), 77);
    EXPECT_EQ(window->GetCount(), 8);
}

// Memory 1 chose factory curve 3, and holds it changed (the instrument was never read since):
// the factory tile keeps its curve and the memory's curve becomes a user entry, whichever way
// the window is handed it.
TEST_F(SelectWnd, AFixedEntryNeverTakesAnotherCurve)
{
    for (const int mode : {CEdTouchCurveSelectWnd::kMemorySwitched, CEdTouchCurveSelectWnd::kShown}) {
        SCOPED_TRACE(mode);
        QTemporaryDir fresh;
        EdSetDocumentsFolderOverride(fresh.path());
        WriteFactory(7);
        LoadFactory(curve, 0);
        Open();
        const QByteArray factoryFile = Bytes(factory.filePath(QStringLiteral("04_F.tcv")));
        LoadFactory(other, 3);
        other.SetPoint(20, 30);
        frame->memory = 1;
        window->SetCurve(&other, mode);
        // The factory tile still has no point at 20, and the factory file is byte for byte
        // unchanged.
        EXPECT_EQ(window->GetCurveAt(3)->GetPoint(20), -1);
        EXPECT_EQ(Bytes(factory.filePath(QStringLiteral("04_F.tcv"))), factoryFile);
        EXPECT_EQ(window->GetChoice(), 7);
        EXPECT_TRUE(window->GetCurveAt(7)->IsEqual(&other));
        EXPECT_TRUE(ReadFile(CEdCurveLibrary::PathOf(*window->Library().GetEntry(7))).IsEqual(&other));
        // Memory 0's choice stays on factory curve 0.
        EXPECT_EQ(window->GetChoice(0), 0);
        window.reset();
    }
}

TEST_F(SelectWnd, ClickOnTheChosenUserTileRenamesAfterTheDelay)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    Click(7);
    Send();
    frame->sent.clear();
    // A second click on the already-chosen user tile does not rename at once. It only starts the
    // rename timer.
    Click(7);
    EXPECT_FALSE(window->Chooser().IsRenaming());
    ASSERT_TRUE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kRenameTimer));
    window->Chooser().FireTimer(CEdTouchCurveSelectWnd::kRenameTimer);
    ASSERT_TRUE(window->Chooser().IsRenaming());
    CEdNameEdit* edit = window->GetRenameEdit();
    EXPECT_EQ(edit->text(), UserName(0));
    EXPECT_EQ(edit->selectedText(), UserName(0));
    // The edit's limit of 40 characters matches the 40-character name message.
    EXPECT_EQ(edit->maxLength(), 40);
    const QRect tile = window->GetTileRect(7);
    // The edit is inset 3 pixels into the tile's top-left corner, at a fixed 145 × 20.
    EXPECT_EQ(edit->geometry(), QRect(tile.left() + 3, tile.top() + 3, 145, 20));

    QTest::keyClicks(edit, QStringLiteral("Bright"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The rename's effects are checked only after the window's posted events have been delivered.
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_FALSE(window->Chooser().IsRenaming());
    EXPECT_EQ(curve.GetName(), QStringLiteral("Bright"));
    EXPECT_EQ(window->GetCurveAt(7)->GetName(), QStringLiteral("Bright"));
    EXPECT_EQ(ReadFile(UserPath(0)).GetName(), QStringLiteral("Bright"));
    ASSERT_EQ(frame->sent.size(), 1u);
    // A rename sends only the name message, not the curve's points.
    EXPECT_EQ(frame->sent[0], EdMakeCurveNameMessage(QStringLiteral("Bright")));

    // The click that closes a rename does not start another.
    window->OnRename();
    ASSERT_TRUE(window->Chooser().IsRenaming());
    Click(7);
    EXPECT_FALSE(window->Chooser().IsRenaming());
    EXPECT_FALSE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kRenameTimer));
}

TEST_F(SelectWnd, DoubleClickOpensTheEditorInsteadOfRenaming)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, TileCentre(7));
    EXPECT_EQ(window->GetChoice(), 7);
    EXPECT_FALSE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kRenameTimer));
    EXPECT_FALSE(window->Chooser().IsRenaming());
    // A double-click on a user tile asks the frame to show screen 3 instead of starting the rename
    // timer.
    EXPECT_EQ(frame->shownScreens, std::vector<int>{3});

    // On a factory tile a double-click only chooses.
    frame->shownScreens.clear();
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, TileCentre(2));
    EXPECT_EQ(window->GetChoice(), 2);
    EXPECT_TRUE(frame->shownScreens.empty());
}

TEST_F(SelectWnd, NewAndDuplicateMakeUserFilesOnTheLastPage)
{
    WriteFactory(7);
    WriteUser(2);
    LoadFactory(curve, 0);
    Open();
    window->OnNew();
    ASSERT_EQ(window->GetCount(), 10);
    EXPECT_EQ(window->GetChoice(), 9);
    EXPECT_EQ(curve.GetName(), QStringLiteral("New Curve"));
    // A new curve has only the two pinned end points.
    EXPECT_EQ(CurvePoints(curve), (std::map<int, int>{{0, 0}, {127, 127}}));
    EXPECT_TRUE(ReadFile(UserPath(2)).IsEqual(&curve));
    FinishScrolling();
    EXPECT_EQ(window->Chooser().CurrentPage(), 1);
    EXPECT_TRUE(window->Chooser().IsTimerRunning(CEdTouchCurveSelectWnd::kSendTimer));

    window->OnRename();
    window->GetRenameEdit()->setText(QString(38, QLatin1Char('x')));
    window->Chooser().EndRename();
    window->OnDuplicate();
    ASSERT_EQ(window->GetCount(), 11);
    // The duplicate's name is 38 + 2 = 40 characters, the name limit, whereas the factory curve's
    // shorter name below gets "_copy".
    const QString expected = QString(38, QLatin1Char('x')) + QStringLiteral("_c");
    EXPECT_EQ(curve.GetName(), expected);
    EXPECT_EQ(ReadFile(UserPath(3)).GetName(), expected);
    EXPECT_EQ(window->Library().GetEntry(10)->kind, CEdTouchCurveInfo::User);

    // A factory curve duplicates into a user file with its points.
    ClickOnPage(4);
    window->OnDuplicate();
    EXPECT_EQ(curve.GetName(), FactoryName(4) + QStringLiteral("_copy"));
    // A duplicated factory curve becomes a user file with the factory curve's points.
    EXPECT_EQ(ReadFile(UserPath(4)).Points(), FactoryTable(4));
}

TEST_F(SelectWnd, NewAndDuplicateStopAtTwoHundredEntries)
{
    WriteFactory(7);
    WriteUser(192);
    LoadFactory(curve, 0);
    Open();
    // 7 factory + 192 user entries make 199, one below the limit of 200.
    ASSERT_EQ(window->GetCount(), 199);
    EXPECT_TRUE(Button("new")->IsEnabledLook());
    window->OnNew();
    EXPECT_EQ(window->GetCount(), 200);
    EXPECT_FALSE(Button("new")->IsEnabledLook());
    EXPECT_FALSE(Button("duplicate")->IsEnabledLook());
    window->OnNew();
    window->OnDuplicate();
    EXPECT_EQ(window->GetCount(), 200);
    // Only the one New that fit added a file: 192 + 1 = 193.
    EXPECT_EQ(QDir(EdGetUserCurveFolder()).entryList(QDir::Files).size(), 193);
}

TEST_F(SelectWnd, DemoModeWritesOnlyTheDemoFolder)
{
    WriteFactory(7);
    WriteUser(2);
    LoadFactory(curve, 0);
    Open();
    Click(8); // a user curve is the memory's when the demo starts
    const auto userFiles = Folder(EdGetUserCurveFolder());

    frame->demo = true;
    frame->ready = false;
    // In demo mode the user entries leave the list. The memory's user curve comes back as a demo
    // entry, so 7 factory + 1 = 8 entries.
    window->RemoveUserCurves();
    FinishScrolling();
    // The memory's user curve comes back as a demo curve.
    ASSERT_EQ(window->GetCount(), 8);
    EXPECT_EQ(window->GetChoice(), 7);
    EXPECT_EQ(window->Library().GetEntry(7)->kind, CEdTouchCurveInfo::Demo);
    EXPECT_TRUE(window->GetCurveAt(7)->IsEqual(&curve));
    EXPECT_TRUE(window->Chooser().IsEditable(7));

    window->OnNew();
    window->OnRename();
    window->GetRenameEdit()->setText(QStringLiteral("Demo name"));
    window->Chooser().EndRename();
    window->OnDuplicate();
    ClickOnPage(0);
    Key(Qt::Key_Down);
    ClickOnPage(8);
    EXPECT_EQ(curve.GetName(), QStringLiteral("Demo name"));
    window->OnDelete();
    window->SetCurve(&curve, CEdTouchCurveSelectWnd::kShown);

    // None of the demo edits above touched the user folder. New and Duplicate left exactly two
    // files in the demo folder.
    EXPECT_EQ(Folder(EdGetUserCurveFolder()), userFiles);
    const auto demoFiles = Folder(EdGetDemoFolder());
    EXPECT_EQ(demoFiles.size(), 2u);
    for (int i = 0; i < window->GetCount(); ++i)
        EXPECT_NE(window->Library().GetEntry(i)->kind, CEdTouchCurveInfo::User);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SelectWnd, CorruptUserFileNextToGoodOnesLosesNothing)
{
    WriteFactory(7);
    WriteUser(3);
    // The file is filler of 300 identical bytes that EdLoadCurve cannot read.
    const QByteArray corrupt = QByteArray(300, '\x07');
    WriteFile(UserPath(1), corrupt);
    const QByteArray good0 = Bytes(UserPath(0));
    LoadFactory(curve, 0);
    Open();
    // The unreadable file is left out of the list: 7 factory + 2 readable user curves make 9
    // entries. A single message box names the file.
    ASSERT_EQ(window->GetCount(), 9);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).contains(QStringLiteral("User_001.tcv")));

    Click(7);
    Click(8);
    window->OnNew();
    window->OnDuplicate();
    ClickOnPage(8);
    window->OnDelete();
    window.reset();

    std::vector<QByteArray> contents;
    for (const auto& [name, bytes] : Folder(EdGetUserCurveFolder()))
        contents.push_back(bytes);
    EXPECT_NE(std::find(contents.begin(), contents.end(), corrupt), contents.end());
    EXPECT_NE(std::find(contents.begin(), contents.end(), good0), contents.end());
    // The later New, Duplicate and Delete never wrote over or removed the corrupt file, and the
    // good file's contents survive.
    EXPECT_EQ(Bytes(UserPath(1)), corrupt);
}

TEST_F(SelectWnd, FewerThanSevenFactoryCurvesNeverTakeAUserFileForAMemorysCurve)
{
    WriteFactory(3);
    WriteUser(4);
    const QByteArray user0 = Bytes(UserPath(0));
    CEdTouchCurveData& memory1 = other; // a curve the library does not hold
    memory1.SetName(QStringLiteral("Memory 1"));
    Open();
    frame->memory = 1;
    // With three factory entries, memory 1 has no factory entry. Its unknown curve becomes a fifth
    // user file, and U0 is left as it was.
    window->SetCurve(&memory1, CEdTouchCurveSelectWnd::kMemorySwitched);
    EXPECT_EQ(window->GetCount(), 8);
    EXPECT_EQ(window->GetChoice(), 7);
    EXPECT_EQ(Bytes(UserPath(0)), user0);
    EXPECT_TRUE(ReadFile(UserPath(4)).IsEqual(&memory1));
}

TEST_F(SelectWnd, AnEmptyListGetsAFirstUserFileForTheMemorysCurve)
{
    // With no factory folder and no user files, the list starts empty.
    QDir(factory.path()).removeRecursively();
    curve.SetName(QStringLiteral("Alone"));
    Open();
    EXPECT_EQ(window->GetCount(), 1);
    EXPECT_EQ(window->GetChoice(), 0);
    // The memory's curve becomes the first user file and the only entry.
    EXPECT_TRUE(ReadFile(UserPath(0)).IsEqual(&curve));
    // The only entry stays: the memory's curve keeps a tile.
    window->OnDelete();
    EXPECT_EQ(window->GetCount(), 1);
    EXPECT_TRUE(QFile::exists(UserPath(0)));
}

TEST_F(SelectWnd, ContextMenuGreysWhatCannotBeDone)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    auto texts = [](QMenu& menu) {
        std::vector<std::pair<QString, bool>> items;
        for (QAction* action : menu.actions())
            items.emplace_back(action->isSeparator() ? QStringLiteral("-") : action->text(), action->isEnabled());
        return items;
    };
    using Items = std::vector<std::pair<QString, bool>>;
    // The menu on a factory tile greys out the three actions that need a user entry: delete,
    // rename and edit.
    auto onFactory = window->MakeContextMenu(0);
    EXPECT_EQ(texts(*onFactory), (Items{{QStringLiteral("New\tCtrl+N"), true},
                                        {QStringLiteral("Duplicate\tCtrl+D"), true},
                                        {QStringLiteral("Delete Touch Curve\tDelete"), false},
                                        {QStringLiteral("-"), true},
                                        {QStringLiteral("Rename\tF2"), false},
                                        {QStringLiteral("-"), true},
                                        {QStringLiteral("Edit Touch Curve\tEnter"), false},
                                        {QStringLiteral("-"), true},
                                        {QStringLiteral("Import Touch Curves..."), true},
                                        {QStringLiteral("Export Touch Curve..."), true},
                                        {QStringLiteral("Export All User Curves..."), true}}));
    Click(7);
    auto onUser = window->MakeContextMenu(7);
    EXPECT_TRUE(texts(*onUser)[2].second);
    EXPECT_TRUE(texts(*onUser)[4].second);
    EXPECT_TRUE(texts(*onUser)[6].second);
    auto onSpace = window->MakeContextMenu(-1);
    // Without a tile under the pointer the menu has one action fewer, and its fifth action is
    // disabled.
    EXPECT_EQ(onSpace->actions().size(), 10);
    EXPECT_FALSE(onSpace->actions()[4]->isEnabled());
}

TEST_F(SelectWnd, ClosingTheWindowStoresTheMemorysCurve)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    Click(7);
    curve.SetPoint(90, 12);
    window.reset();
    // Closing the window writes the memory's changed curve to the chosen user file.
    EXPECT_EQ(ReadFile(UserPath(0)).GetPoint(90), 12);
}

// The window is handed only the shown memory's curve: a memory chosen while it is hidden
// must not get the curve it still holds, neither when closing nor when leaving the editor.
TEST_F(SelectWnd, EachCurveGoesIntoItsOwnMemorysEntry)
{
    WriteFactory(7);
    WriteUser(2);
    LoadFactory(curve, 0);
    Open();
    Click(7); // memory 0: U0
    LoadFactory(other, 3);
    frame->memory = 1;
    window->SetCurve(&other, CEdTouchCurveSelectWnd::kMemorySwitched);
    Click(8); // memory 1: U1
    frame->memory = 0;
    window->SetCurve(&curve, CEdTouchCurveSelectWnd::kMemorySwitched);
    // Memory 1 is chosen on another screen: the window keeps memory 0's curve.
    frame->memory = 1;
    curve.SetPoint(90, 12);
    window->SaveCurrentCurve();
    // At close, the window writes memory 0's curve to memory 0's entry (U0). Memory 1's entry
    // keeps its own file and name.
    window.reset();
    EXPECT_EQ(ReadFile(UserPath(0)).GetPoint(90), 12);
    EXPECT_TRUE(ReadFile(UserPath(1)).IsEqual(&other));
    EXPECT_EQ(ReadFile(UserPath(1)).GetName(), UserName(1));
}

// A dump reaching the window while a name is typed: the instrument's curve wins, the typed
// name is neither applied nor sent, and nothing asks for the instrument meanwhile.
TEST_F(SelectWnd, AReceivedCurveDropsAnOpenRename)
{
    WriteFactory(7);
    WriteUser(1);
    LoadFactory(curve, 0);
    Open();
    Click(7);
    Send();
    frame->sent.clear();
    window->OnRename();
    window->GetRenameEdit()->setText(QStringLiteral("Typed"));
    frame->ready = false;
    frame->readyChecks = 0;
    LoadFactory(curve, 2);
    window->SetCurve(&curve, CEdTouchCurveSelectWnd::kReceived);
    // readyChecks stays 0, so the received dump was handled without asking the frame whether the
    // instrument was ready.
    EXPECT_EQ(frame->readyChecks, 0);
    EXPECT_FALSE(window->Chooser().IsRenaming());
    EXPECT_EQ(window->GetChoice(), 2);
    EXPECT_EQ(ReadFile(UserPath(0)).GetName(), UserName(0));
    // The typed name reached neither the user file nor the tile.
    EXPECT_EQ(window->GetCurveAt(7)->GetName(), UserName(0));
    EXPECT_TRUE(frame->sent.empty());
}

TEST_F(SelectWnd, SetTextsReplacesTooltipsAndMenuTexts)
{
    WriteFactory(7);
    LoadFactory(curve, 0);
    Open();
    window->SetTexts({QStringLiteral("Neu"), QStringLiteral("Kopie"), QStringLiteral("Bearbeiten"),
                      QStringLiteral("Löschen"), QStringLiteral("Weiter"), QStringLiteral("Umbenennen")});
    EXPECT_EQ(Button("new")->toolTip(), QStringLiteral("Neu"));
    EXPECT_EQ(Button("nextPage")->toolTip(), QStringLiteral("Weiter"));
    // Menu texts keep their shortcut suffix after a tab; only the label before it is replaced.
    EXPECT_EQ(window->MakeContextMenu(0)->actions()[4]->text(), QStringLiteral("Umbenennen\tF2"));
}

// The rendered window: the chosen tile framed in blue, the others dimmed grey, page dots. With
// TOVIN_RENDER_DIR set, the pictures are kept there for a look.
TEST_F(SelectWnd, RendersPagesRenamingAndDemoMode)
{
    WriteFactory(7);
    WriteUser(5);
    LoadFactory(curve, 0);
    Open();
    frame->show();
    Click(7);
    const QString folder = qEnvironmentVariable("TOVIN_RENDER_DIR");
    auto grab = [&](const char* name) {
        const QImage image = window->grab().toImage();
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QString::fromLatin1(name)));
        return image;
    };
    // Blue is a pixel with strong blue and little red. Grey has more red and about as much blue as
    // red.
    auto isBlue = [](QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 90; };
    auto isGrey = [](QRgb pixel) { return qRed(pixel) > 90 && std::abs(qRed(pixel) - qBlue(pixel)) < 20; };

    const QImage first = grab("select-page1.png");
    const QRect chosen = window->GetTileRect(7);
    const QRect dimmed = window->GetTileRect(4);
    EXPECT_TRUE(isBlue(first.pixel(chosen.left() + 1, chosen.center().y())));
    EXPECT_TRUE(isGrey(first.pixel(dimmed.left() + 1, dimmed.center().y())));
    // The same body colour, dimmed on the tile that is not chosen.
    const QPoint body(20, 100);
    EXPECT_LT(qGray(first.pixel(dimmed.topLeft() + body)), qGray(first.pixel(chosen.topLeft() + body)));
    EXPECT_TRUE(isBlue(first.pixel(window->GetPageDotRect(0).center())));
    EXPECT_FALSE(isBlue(first.pixel(window->GetPageDotRect(1).center())));

    window->OnNextPage();
    FinishScrolling();
    const QImage second = grab("select-page2.png");
    EXPECT_TRUE(isBlue(second.pixel(window->GetPageDotRect(1).center())));
    EXPECT_TRUE(isGrey(second.pixel(window->GetTileRect(9).left() + 1, window->GetTileRect(9).center().y())));

    Click(10);
    window->OnRename();
    ASSERT_TRUE(window->Chooser().IsRenaming());
    grab("select-rename.png");
    window->Chooser().EndRename();

    frame->demo = true;
    window->RemoveUserCurves();
    FinishScrolling();
    const QImage demo = grab("select-demo.png");
    const QRect demoTile = window->GetTileRect(window->GetChoice());
    // After the switch to demo mode, the chosen entry is still framed in blue.
    EXPECT_TRUE(isBlue(demo.pixel(demoTile.left() + 1, demoTile.center().y())));
}

} // namespace
