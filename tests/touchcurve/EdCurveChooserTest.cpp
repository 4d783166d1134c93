// The curve selection screen's logic without a window: pages, renaming, closing, and what the
// screen is told, with the curve folders in temporary folders.
#include "EdCurveChooser.h"
#include "CoreApplicationEnvironment.h"

#include "EdCurveExchange.h"
#include "EdCurveExchangeText.h"
#include "EdCurveFiles.h"
#include "EdDeviceAccess.h"
#include "EdMessageBox.h"
#include "EdTouchCurveMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The frame as the chooser sees it; without a frame (`framed` false) it has no device and no
// memory, as while the window closes.
class FakeHost : public IEdCurveChooserHost, public IEdDeviceAccess
{
public:
    // Without a frame there is no device at all. With one, the host itself is the device, and
    // const_cast is needed because Device() is const.
    IEdDeviceAccess* Device() const override { return framed ? const_cast<FakeHost*>(this) : nullptr; }
    std::optional<int> UserMemory() const override { return framed ? std::optional<int>(memory) : std::nullopt; }
    // Demo mode counts as ready here without touching `ready`, so IsDeviceReady can still say
    // false in demo mode.
    bool EnsureDeviceReady() override { return ready || demo; }
    bool IsDeviceReady() const override { return ready; }
    bool IsDemoMode() const override { return demo; }
    // Records every message with its reconnect flag and always reports success, so the tests see
    // exactly what went out and in what order.
    bool SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError) override
    {
        sent.push_back({std::vector<std::uint8_t>(data, data + length), reconnectOnError});
        return true;
    }

    bool framed = true;
    bool ready = true;
    bool demo = false;
    int memory = 0;
    // Compared whole against expected message lists, so its order matters.
    std::vector<CEdSysExMessage> sent;
};

class Chooser : public testing::Test
{
protected:
    // The folder overrides and the message box function are put in place before any test calls the
    // chooser, so every file it reads or writes stays in the temporary folders and every box lands
    // in `boxes`.
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        ASSERT_TRUE(factory.isValid());
        EdSetDocumentsFolderOverride(documents.path());
        EdSetFactoryCurveFolderOverride(factory.path());
        previousBox = EdSetMessageBoxFunction([this](const QString& text) { boxes.append(text); });
    }
    void TearDown() override
    {
        // Closed before the overrides are undone, so anything written on closing still goes to the
        // temporary folders.
        chooser.Close();
        EdSetMessageBoxFunction(previousBox);
        EdSetDocumentsFolderOverride({});
        EdSetFactoryCurveFolderOverride({});
    }

    // Stores a curve with one inner point, IN `in` at OUT `out`, under `name`, in the chooser's
    // own file format.
    static void Write(const QString& path, const QString& name, int in, int out)
    {
        CEdTouchCurveData curve;
        curve.SetName(name);
        curve.SetPoint(in, out);
        const auto bytes = curve.Store();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // Factory curve i is "F<i>", user curve i "U<i>", each with a point of its own.
    void WriteCurves(int factoryCount, int userCount)
    {
        // Factory curve 0 takes the file name the library expects for its first factory curve. The
        // others are numbered from two with two digits: i = 1 gives "02_F.tcv", i = 6 gives
        // "07_F.tcv".
        for (int i = 0; i < factoryCount; ++i) {
            const QString file = i == 0 ? QString::fromLatin1(kEdFactoryNormalFile)
                                        : QStringLiteral("%1_F.tcv").arg(i + 1, 2, 10, QLatin1Char('0'));
            // Factory curve i has its point at IN 10 + i and OUT 40 + i, user curve i at IN 60 + i
            // and OUT 20 + i, so no two curves share their points.
            Write(factory.filePath(file), QStringLiteral("F%1").arg(i), 10 + i, 40 + i);
        }
        for (int i = 0; i < userCount; ++i)
            Write(UserPath(i), QStringLiteral("U%1").arg(i), 60 + i, 20 + i);
    }
    // The user curve's file name comes from EdUserFileName, in whatever user folder the documents
    // override gives.
    static QString UserPath(int number) { return EdGetUserCurveFolder() + QLatin1Char('/') + EdUserFileName(number); }
    static QString NameIn(const QString& path)
    {
        CEdTouchCurveData curve;
        EdLoadCurve(path, curve);
        return curve.GetName();
    }
    // The memory's curve is the first factory curve, as the document loads it.
    void Open()
    {
        // Made equal to F0, the curve WriteCurves stores first, with the same name and point.
        curve.SetName(QStringLiteral("F0"));
        curve.SetPoint(10, 40);
        chooser.Load();
        chooser.SetCurve(&curve, CEdCurveChooser::kCreated);
        // Open settles any scroll the new curve starts, so each test begins at rest.
        FinishScrolling();
    }
    int FinishScrolling()
    {
        int ticks = 0;
        // Fires the scroll timer by hand until it stops, at most 1000 times. The count returned is
        // what the scroll test compares.
        for (; ticks < 1000 && chooser.IsTimerRunning(CEdCurveChooser::kScrollTimer); ++ticks)
            chooser.FireTimer(CEdCurveChooser::kScrollTimer);
        return ticks;
    }

    QTemporaryDir documents;
    QTemporaryDir factory;
    QStringList boxes;
    EdMessageBoxFunction previousBox;
    CEdTouchCurveData curve;
    // Another curve the frame may hand; it outlives the chooser as the document's curves do.
    CEdTouchCurveData received;
    FakeHost host;
    CEdCurveChooser chooser{host};
};

TEST_F(Chooser, ScrollsFiftyPixelsATickToThePageAskedAndShowsItsPageButtons)
{
    // 7 factory and 14 user curves make 21 entries.
    WriteCurves(7, 14); // 21 entries: three pages
    Open();
    ASSERT_EQ(chooser.PageCount(), 3);
    std::vector<bool> next;
    std::vector<bool> previous;
    QObject::connect(&chooser, &CEdCurveChooser::nextPageShown, [&](bool shown) { next.push_back(shown); });
    QObject::connect(&chooser, &CEdCurveChooser::previousPageShown, [&](bool shown) { previous.push_back(shown); });
    struct Case
    {
        int page;
        int ticks;
        int offset;
        bool nextShown;
        bool previousShown;
    };
    // Each row starts where the row before it ended. Page 2 is 900 pixels away at 50 a tick: 18
    // ticks. Page 99 is held to the last page, where the view already is, so 0 ticks. Page 1 is
    // 450 back: 9 ticks. Page -3 is held to page 0: 9 more ticks. Each row expects exactly one
    // signal per page button.
    const Case cases[] = {
        {2, 18, 900, false, true},
        {99, 0, 900, false, true},
        {1, 9, 450, true, true},
        {-3, 9, 0, true, false},
    };
    for (const Case& c : cases) {
        next.clear();
        previous.clear();
        chooser.ScrollToPage(c.page);
        EXPECT_EQ(FinishScrolling(), c.ticks) << c.page;
        EXPECT_EQ(chooser.ScrollOffset(), c.offset) << c.page;
        EXPECT_EQ(next, std::vector<bool>{c.nextShown}) << c.page;
        EXPECT_EQ(previous, std::vector<bool>{c.previousShown}) << c.page;
    }
}

TEST_F(Chooser, PagesMoveOnlyWithAReadyInstrumentOrInDemoMode)
{
    WriteCurves(7, 14);
    Open();
    struct Case
    {
        bool framed, ready, demo;
        int offset;
    };
    // Only a framed host that is ready or in demo mode lets NextPage move the view to 450; without
    // a frame, being ready does not help.
    const Case cases[] = {
        {true, false, false, 0},
        {false, true, false, 0},
        {true, false, true, 450},
        {true, true, false, 450},
    };
    for (const Case& c : cases) {
        // Back at page 0 before each row, so the offset shows whether that row's NextPage moved.
        chooser.ScrollToPage(0);
        FinishScrolling();
        host.framed = c.framed;
        host.ready = c.ready;
        host.demo = c.demo;
        chooser.NextPage();
        FinishScrolling();
        EXPECT_EQ(chooser.ScrollOffset(), c.offset) << c.framed << c.ready << c.demo;
        // The host is made framed and ready again, so the return to page 0 in the next row can
        // scroll.
        host.framed = host.ready = true;
        host.demo = false;
    }
}

TEST_F(Chooser, RenameAppliesANewNonEmptyNameOnlyWithAReadyInstrument)
{
    struct Case
    {
        QString typed;
        bool readyAtEnd;
        QString name;
        bool sent;
    };
    // Rows: a new name applies and is sent. An all-blank name leaves "U0". Typing the same name
    // changes nothing, so nothing is sent. A name typed while the instrument is lost before the
    // end is dropped.
    const Case cases[] = {
        {QStringLiteral("Bright"), true, QStringLiteral("Bright"), true},
        {QStringLiteral("   "), true, QStringLiteral("U0"), false},
        {QStringLiteral("U0"), true, QStringLiteral("U0"), false},
        {QStringLiteral("Typed"), false, QStringLiteral("U0"), false},
    };
    WriteCurves(7, 1);
    Open();
    std::vector<std::pair<int, QString>> started;
    int ended = 0;
    QObject::connect(&chooser, &CEdCurveChooser::renameStarted,
                     [&](int index, const QString& name) { started.emplace_back(index, name); });
    QObject::connect(&chooser, &CEdCurveChooser::renameEnded, [&] { ++ended; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Entry 7 comes right after the seven factory curves and is user curve U0.
        chooser.Choose(7);
        host.sent.clear();
        started.clear();
        ended = 0;
        chooser.BeginRename();
        ASSERT_EQ(started, (std::vector<std::pair<int, QString>>{{7, QStringLiteral("U0")}}));
        chooser.SetTypedName(c.typed);
        host.ready = c.readyAtEnd;
        // EndRename reports true because a rename was going on, whether or not the name was
        // applied.
        EXPECT_TRUE(chooser.EndRename());
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(chooser.IsRenaming());
        EXPECT_EQ(curve.GetName(), c.name);
        EXPECT_EQ(chooser.Library().GetCurveAt(7)->GetName(), c.name);
        // The name is checked in three places: the memory's curve, the library entry and the file
        // on disk.
        EXPECT_EQ(NameIn(UserPath(0)), c.name);
        EXPECT_EQ(host.sent, c.sent ? std::vector<CEdSysExMessage>{EdMakeCurveNameMessage(c.name)}
                                    : std::vector<CEdSysExMessage>{});
        // Back to the first name for the next row.
        host.ready = true;
        // Renames back to "U0" with a ready instrument, so every row starts from the same name.
        chooser.BeginRename();
        chooser.SetTypedName(QStringLiteral("U0"));
        chooser.EndRename();
    }

    // Cancelled: nothing applied, sent or written; nothing left to end.
    host.sent.clear();
    ended = 0;
    chooser.BeginRename();
    chooser.SetTypedName(QStringLiteral("Dropped"));
    // A cancel also signals the end of the rename, once, so the screen can close its editor; the
    // EndRename after it then has nothing to end and returns false.
    chooser.CancelRename();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(chooser.EndRename());
    EXPECT_EQ(curve.GetName(), QStringLiteral("U0"));
    EXPECT_EQ(NameIn(UserPath(0)), QStringLiteral("U0"));
    EXPECT_TRUE(host.sent.empty());
}

// The window closes after its frame: the chooser no longer can ask whether demo mode is on,
// and still writes the memory's demo curve into its demo file.
TEST_F(Chooser, ClosingAfterTheFrameHasGoneStillSavesTheDemoCurve)
{
    WriteCurves(7, 1);
    Open();
    // A user curve is chosen so that something changes when the user curves are removed.
    chooser.Choose(7);
    host.demo = true;
    host.ready = false;
    // In demo mode, removing the user curves leaves the choice on a demo entry; the assertions
    // below make sure of that before going on.
    chooser.RemoveUserCurves();
    const int choice = chooser.GetChoice();
    const CEdTouchCurveInfo* entry = chooser.Library().GetEntry(choice);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->kind, CEdTouchCurveInfo::Demo);
    // The demo file's path is taken while the entry still exists, to read it back after closing.
    const QString demoFile = CEdCurveLibrary::PathOf(*entry);
    curve.SetPoint(90, 12);
    // From here Device() and UserMemory() give nothing, as while the window closes after its
    // frame.
    host.framed = false;
    chooser.Close();
    CEdTouchCurveData saved;
    EdLoadCurve(demoFile, saved);
    EXPECT_EQ(saved.GetPoint(90), 12);
    // The user file keeps its name: the close writes only the demo curve.
    EXPECT_EQ(NameIn(UserPath(0)), QStringLiteral("U0"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Chooser, WithoutAFrameNothingIsChosenMadeDeletedOrRenamed)
{
    WriteCurves(7, 2);
    Open();
    chooser.Choose(7);
    // The send the choice started is fired and its messages cleared, so only later sends could
    // show up in `sent`.
    chooser.FireTimer(CEdCurveChooser::kSendTimer);
    host.sent.clear();
    host.framed = false;
    const std::vector<std::function<void()>> actions = {
        [&] { chooser.Choose(8); },
        [&] { chooser.MoveKey(CEdCurveLibrary::Move::Down); },
        [&] { chooser.New(); },
        [&] { chooser.Duplicate(); },
        [&] { chooser.Delete(); },
        [&] { chooser.Rename(); },
        [&] { chooser.ClickTile(7, false); },
    };
    // Every one of these actions has to do nothing without a frame.
    for (const auto& action : actions)
        action();
    EXPECT_EQ(chooser.GetChoice(), 7);
    // 7 + 2 = 9 entries: New and Duplicate added none, and Delete removed none.
    EXPECT_EQ(chooser.Library().GetCount(), 9);
    EXPECT_FALSE(chooser.IsRenaming());
    EXPECT_FALSE(chooser.IsTimerRunning(CEdCurveChooser::kSendTimer));
    // The click on the chosen tile waits for a double click; then the rename asks in vain.
    chooser.FireTimer(CEdCurveChooser::kRenameTimer);
    EXPECT_FALSE(chooser.IsRenaming());
    EXPECT_FALSE(chooser.SendCurve());
    EXPECT_TRUE(host.sent.empty());
}

// What the screen shows follows every change: a changed choice or list is repainted, and the
// command buttons are told whenever what they can do changed.
TEST_F(Chooser, EveryChangeOfChoiceListOrCommandsReachesTheScreen)
{
    WriteCurves(7, 2);
    Open();
    int tiles = 0;
    int list = 0;
    int commands = 0;
    QObject::connect(&chooser, &CEdCurveChooser::tilesChanged, [&] { ++tiles; });
    QObject::connect(&chooser, &CEdCurveChooser::listChanged, [&] { ++list; });
    QObject::connect(&chooser, &CEdCurveChooser::commandsChanged, [&] { ++commands; });
    received.SetName(QStringLiteral("From the keyboard"));
    received.SetPoint(33, 44);
    struct Case
    {
        const char* name;
        std::function<void()> action;
    };
    // The rows run in order and each changes the state the previous one left, so reordering them
    // changes what every later row starts from.
    const Case cases[] = {
        {"choose a user curve", [&] { chooser.Choose(7); }},
        {"arrow down", [&] { chooser.MoveKey(CEdCurveLibrary::Move::Down); }},
        {"arrow to a factory curve", [&] { chooser.MoveKey(CEdCurveLibrary::Move::Left); }},
        {"new", [&] { chooser.New(); }},
        {"duplicate", [&] { chooser.Duplicate(); }},
        {"delete", [&] { chooser.Delete(); }},
        {"rename",
         [&] {
             chooser.Rename();
             chooser.SetTypedName(QStringLiteral("Renamed"));
             chooser.EndRename();
         }},
        {"a curve from the instrument", [&] { chooser.SetCurve(&received, CEdCurveChooser::kReceived); }},
        {"demo mode",
         [&] {
             host.demo = true;
             chooser.RemoveUserCurves();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinishScrolling();
        const int choice = chooser.GetChoice();
        const int count = chooser.Library().GetCount();
        // Held at 0 or more, for a state where nothing is chosen, with GetChoice below 0.
        const QString name = chooser.Library().GetCurveAt(std::max(choice, 0))->GetName();
        const bool editable = chooser.IsEditable(choice);
        const bool room = chooser.CanAddEntry();
        tiles = list = commands = 0;
        c.action();
        const int after = chooser.GetChoice();
        // Each action must change the choice, the count or the chosen name; otherwise the signal
        // counts below would prove nothing.
        ASSERT_TRUE(after != choice || chooser.Library().GetCount() != count ||
                    chooser.Library().GetCurveAt(after)->GetName() != name)
            << "the action changed nothing to show";
        EXPECT_GT(tiles + list, 0);
        // The command buttons only have to be told when the choice moved or what they can do
        // changed.
        if (chooser.IsEditable(after) != editable || chooser.CanAddEntry() != room || after != choice) {
            EXPECT_GT(commands, 0);
        }
    }
}

// Holding the compare plays the curve chosen before and only the points that differ go, there
// and back; the memory's curve and the library stay as they are.
TEST_F(Chooser, ACompareSendsTheOtherCurvesDifferencesAndBringsTheChosenOneBack)
{
    WriteCurves(7, 2);
    Open();
    // Right after Open nothing was chosen before, so there is no other curve to compare with.
    EXPECT_FALSE(chooser.BeginCompare()) << "nothing was chosen before";
    // U0 has its point at IN 60 and F0 its point at IN 10, so going from either to the other takes
    // two point messages.
    chooser.Choose(7); // U0: its own point at 60; F0's at 10
    EXPECT_TRUE(chooser.CanCompare());
    EXPECT_EQ(chooser.CompareOtherName(), QStringLiteral("F0"));
    host.sent.clear();
    // The choice's own send is still waiting: it goes first.
    ASSERT_TRUE(chooser.BeginCompare());
    const auto chosen = curve.Points();
    const CEdTouchCurveData* f0 = chooser.Library().GetCurveAt(0);
    const std::vector<CEdSysExMessage> toChosen = EdCurveDifferenceMessages(curve, f0->Points());
    std::vector<CEdSysExMessage> expected{EdMakeCurveNameMessage(QStringLiteral("U0"))};
    expected.insert(expected.end(), toChosen.begin(), toChosen.end());
    const std::vector<CEdSysExMessage> toOther = EdCurveDifferenceMessages(*f0, chosen);
    expected.insert(expected.end(), toOther.begin(), toOther.end());
    EXPECT_EQ(host.sent, expected);
    EXPECT_EQ(toOther.size(), 2u) << "IN 10 set, IN 60 removed";
    EXPECT_TRUE(chooser.IsComparing());
    // The compare only plays F0 on the instrument; the memory's curve still holds U0's points.
    EXPECT_EQ(curve.Points(), chosen) << "the memory's curve stays";
    EXPECT_FALSE(chooser.BeginCompare()) << "held already";

    host.sent.clear();
    chooser.EndCompare();
    // Ending the compare sends only the differences that bring the instrument back to the chosen
    // curve.
    EXPECT_EQ(host.sent, EdCurveDifferenceMessages(curve, f0->Points()));
    EXPECT_EQ(chooser.LastSent(), chosen);
    EXPECT_FALSE(chooser.IsComparing());
    host.sent.clear();
    // A second EndCompare sends nothing.
    chooser.EndCompare();
    EXPECT_TRUE(host.sent.empty()) << "ended once";
}

// Whatever ends a compare, what the instrument is last sent is the chosen curve.
TEST_F(Chooser, EveryWayOutOfACompareLeavesTheChosenCurve)
{
    struct Case
    {
        const char* name;
        std::function<void()> wayOut;
    };
    const Case cases[] = {
        {"screen shown again", [this] { chooser.SetCurve(&curve, CEdCurveChooser::kShown); }},
        {"memory switched", [this] { chooser.SetCurve(&received, CEdCurveChooser::kMemorySwitched); }},
        {"pending send", [this] { chooser.SendCurve(); }},
        {"another choice", [this] { chooser.Choose(2); }},
        {"closing", [this] { chooser.Close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts afresh: closed, an empty memory curve, the curve files rewritten, and U0
        // chosen with its send fired, so the compare begins with no send waiting.
        chooser.Close();
        curve = CEdTouchCurveData();
        WriteCurves(7, 2);
        Open();
        chooser.Choose(7);
        chooser.FireTimer(CEdCurveChooser::kSendTimer);
        const auto chosen = curve.Points();
        ASSERT_TRUE(chooser.BeginCompare());
        // The instrument as it receives: its table after every point message.
        CEdTouchCurveData instrument;
        // While the compare holds, the instrument is playing F0, so the model starts from F0's
        // table.
        for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
            instrument.SetPoint(in, chooser.Library().GetCurveAt(0)->GetPoint(in));
        host.sent.clear();
        c.wayOut();
        for (const CEdSysExMessage& m : host.sent) {
            // Only messages of twelve bytes with that value at index 6 are applied. Index 8 is
            // taken as the IN, a nonzero byte at index 9 removes the point, and otherwise index 10
            // is its OUT.
            if (m.bytes.size() == 12 && m.bytes[6] == 0x38)
                instrument.SetPoint(m.bytes[8], m.bytes[9] ? CEdTouchCurveData::kNoPoint : m.bytes[10]);
        }
        EXPECT_FALSE(chooser.IsComparing());
        // A new choice is only sent when its timer fires, so for that row the instrument's table
        // is not checked.
        if (std::string(c.name) == "another choice")
            continue; // the new choice is sent after its delay
        EXPECT_EQ(instrument.Points(), chosen);
    }
}

TEST_F(Chooser, AnInstrumentLostWhileComparingGetsTheChosenCurveAfterItsNextDump)
{
    WriteCurves(7, 2);
    Open();
    chooser.Choose(7);
    chooser.FireTimer(CEdCurveChooser::kSendTimer);
    const CEdTouchCurveData chosen = curve;
    ASSERT_TRUE(chooser.BeginCompare());
    // The instrument was lost while F0 was playing, so nothing can be sent back now.
    chooser.LoseCompare();
    EXPECT_FALSE(chooser.IsComparing());
    // The dump shows the memory as the compare left it: the chosen name over F0's points.
    for (int in = 0; in < CEdTouchCurveData::kEntryCount; ++in)
        curve.SetPoint(in, chooser.Library().GetCurveAt(0)->GetPoint(in));
    const int count = chooser.Library().GetCount();
    // The received dump is put right again: the memory's curve goes back to the chosen points, and
    // the library gets no entry for F0's points under U0's name.
    chooser.SetCurve(&curve, CEdCurveChooser::kReceived);
    EXPECT_TRUE(curve.IsEqual(&chosen));
    EXPECT_EQ(chooser.GetChoice(), 7) << "no new entry for the compare's points";
    EXPECT_EQ(chooser.Library().GetCount(), count);
    const auto back = chooser.TakeCompareReturn();
    ASSERT_TRUE(back.has_value());
    // The return is aimed at entry 0, F0, whose points the instrument still holds; its messages
    // lead from there to the chosen curve. TakeCompareReturn hands it out once.
    EXPECT_EQ(back->first, 0);
    EXPECT_EQ(back->second, EdCurveDifferenceMessages(chosen, chooser.Library().GetCurveAt(0)->Points()));
    EXPECT_FALSE(chooser.TakeCompareReturn()) << "once";
}

TEST_F(Chooser, ImportAddsEveryFileAsANewEntryOrNoneAtAll)
{
    WriteCurves(7, 2);
    Open();
    QTemporaryDir outside;
    CEdTouchCurveData a;
    a.SetName(QStringLiteral("Imported A"));
    a.SetPoint(30, 90);
    // Named like a file the library holds: it gets the next number.
    const QString tcv = outside.filePath(QStringLiteral("User_001.tcv"));
    const QString csv = outside.filePath(QStringLiteral("b.csv"));
    {
        const auto bytes = a.Store();
        QFile file(tcv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        QFile text(csv);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // Only the end points IN 0 and IN 127 are given, which is enough for a curve.
        text.write("name,Imported B\nin,out\n0,0\n127,100\n");
    }
    const QString bad = outside.filePath(QStringLiteral("bad.csv"));
    {
        QFile text(bad);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // The bad file lacks the point at IN 127.
        text.write("name,Bad\nin,out\n0,0\n");
    }
    const QStringList before = QDir(EdGetUserCurveFolder()).entryList(QDir::Files);
    const int choice = chooser.GetChoice();
    host.sent.clear();
    // One bad file among three means none is imported: a single message box, still 7 + 2 = 9
    // entries, and the user folder's files as before.
    EXPECT_FALSE(chooser.Import({tcv, bad, csv}));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("bad.csv: the curve needs points at IN 0 and IN 127")));
    EXPECT_EQ(chooser.Library().GetCount(), 9);
    EXPECT_EQ(QDir(EdGetUserCurveFolder()).entryList(QDir::Files), before);

    // Without the bad file both are imported: 9 + 2 = 11 entries.
    EXPECT_TRUE(chooser.Import({tcv, csv}));
    ASSERT_EQ(chooser.Library().GetCount(), 11);
    EXPECT_TRUE(chooser.Library().GetCurveAt(9)->IsEqual(&a));
    EXPECT_EQ(chooser.Library().GetCurveAt(10)->GetName(), QStringLiteral("Imported B"));
    // The imported .tcv keeps its contents but gets the next free file name, so the library's own
    // file of that name is not replaced.
    EXPECT_EQ(chooser.Library().GetEntry(9)->fileName, QStringLiteral("User_002.tcv"));
    EXPECT_EQ(NameIn(UserPath(1)), QStringLiteral("U1")) << "the library's own file stays";
    EXPECT_EQ(NameIn(UserPath(3)), QStringLiteral("Imported B"));
    EXPECT_EQ(chooser.GetChoice(), choice) << "importing chooses nothing";
    EXPECT_TRUE(host.sent.empty()) << "and sends nothing";
}

// The messages come from the texts the frame hands (the text table), with the file put in as it
// is named: a "%2" in a file name is no place for the reason.
TEST_F(Chooser, ImportAndExportMessagesAreTheGivenTexts)
{
    WriteCurves(2, 1);
    Open();
    // The list has one slot per text. Slots left empty keep their default text, as the "big.csv"
    // line below shows.
    QStringList texts(EdCurveExchangeText::kCount);
    texts[EdCurveExchangeText::kNothingImported] = QStringLiteral("Nichts importiert.");
    texts[EdCurveExchangeText::kNoEndPoints] = QStringLiteral("%1: Endpunkte fehlen");
    texts[EdCurveExchangeText::kFilesExist] = QStringLiteral("In %1 schon: %2");
    chooser.SetExchangeMessageTexts(texts);
    QTemporaryDir outside;
    // The "%2" in this file name must come out as it stands, not be filled with the reason.
    const QString bad = outside.filePath(QStringLiteral("50%2 off.csv"));
    const QString big = outside.filePath(QStringLiteral("big.csv"));
    {
        QFile text(bad);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("name,Bad\nin,out\n0,0\n");
        QFile large(big);
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        // One byte over the import limit.
        large.write(QByteArray(kEdMaxCurveImportBytes + 1, '\n'));
    }
    EXPECT_FALSE(chooser.Import({bad, big}));
    ASSERT_EQ(boxes.size(), 1);
    // A text the frame did not hand keeps its default.
    EXPECT_EQ(boxes[0], QStringLiteral("Nichts importiert.\n50%2 off.csv: Endpunkte fehlen\n"
                                       "big.csv: too large for a touch curve (more than %1 bytes)")
                            .arg(kEdMaxCurveImportBytes));

    // A file named like user curve 0 is put in the export folder beforehand, so ExportAll finds it
    // taken and refuses.
    ASSERT_TRUE(QFile::copy(UserPath(0), outside.filePath(EdUserFileName(0))));
    EXPECT_FALSE(chooser.ExportAll(outside.path()));
    ASSERT_EQ(boxes.size(), 2);
    // The message names the folder by its last part only, then the file that is already there.
    EXPECT_EQ(boxes[1], QStringLiteral("In %1 schon: %2").arg(QFileInfo(outside.path()).fileName(), EdUserFileName(0)));
}

} // namespace
