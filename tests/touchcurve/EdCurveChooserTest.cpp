// The curve selection screen's logic without a window: pages, renaming, closing, and what the
// screen is told, with the curve folders in temporary folders.
#include "EdCurveChooser.h"

#include "EdCurveFiles.h"
#include "EdDeviceAccess.h"
#include "EdMessageBox.h"
#include "EdTouchCurveMessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The timers need an event dispatcher; no test waits on one.
class CoreApplication : public testing::Environment
{
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "chooser_test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};
testing::Environment* const kCoreApplication = testing::AddGlobalTestEnvironment(new CoreApplication);

// The frame as the chooser sees it; without a frame (`framed` false) it has no device and no
// memory, as while the window closes.
class FakeHost : public IEdCurveChooserHost, public IEdDeviceAccess
{
public:
    IEdDeviceAccess* Device() const override { return framed ? const_cast<FakeHost*>(this) : nullptr; }
    std::optional<int> UserMemory() const override { return framed ? std::optional<int>(memory) : std::nullopt; }
    bool EnsureDeviceReady() override { return ready || demo; }
    bool IsDeviceReady() const override { return ready; }
    bool IsDemoMode() const override { return demo; }
    bool SendSysEx(const std::uint8_t* data, int length, bool reconnectOnError) override
    {
        sent.push_back({std::vector<std::uint8_t>(data, data + length), reconnectOnError});
        return true;
    }

    bool framed = true;
    bool ready = true;
    bool demo = false;
    int memory = 0;
    std::vector<CEdSysExMessage> sent;
};

class Chooser : public testing::Test
{
protected:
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
        chooser.Close();
        EdSetMessageBoxFunction(previousBox);
        EdSetDocumentsFolderOverride({});
        EdSetFactoryCurveFolderOverride({});
    }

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
        for (int i = 0; i < factoryCount; ++i) {
            const QString file = i == 0 ? QString::fromLatin1(kEdFactoryNormalFile)
                                        : QStringLiteral("%1_F.tcv").arg(i + 1, 2, 10, QLatin1Char('0'));
            Write(factory.filePath(file), QStringLiteral("F%1").arg(i), 10 + i, 40 + i);
        }
        for (int i = 0; i < userCount; ++i)
            Write(UserPath(i), QStringLiteral("U%1").arg(i), 60 + i, 20 + i);
    }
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
        curve.SetName(QStringLiteral("F0"));
        curve.SetPoint(10, 40);
        chooser.Load();
        chooser.SetCurve(&curve, CEdCurveChooser::kCreated);
        FinishScrolling();
    }
    int FinishScrolling()
    {
        int ticks = 0;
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
    const Case cases[] = {
        {true, false, false, 0},
        {false, true, false, 0},
        {true, false, true, 450},
        {true, true, false, 450},
    };
    for (const Case& c : cases) {
        chooser.ScrollToPage(0);
        FinishScrolling();
        host.framed = c.framed;
        host.ready = c.ready;
        host.demo = c.demo;
        chooser.NextPage();
        FinishScrolling();
        EXPECT_EQ(chooser.ScrollOffset(), c.offset) << c.framed << c.ready << c.demo;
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
        chooser.Choose(7);
        host.sent.clear();
        started.clear();
        ended = 0;
        chooser.BeginRename();
        ASSERT_EQ(started, (std::vector<std::pair<int, QString>>{{7, QStringLiteral("U0")}}));
        chooser.SetTypedName(c.typed);
        host.ready = c.readyAtEnd;
        EXPECT_TRUE(chooser.EndRename());
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(chooser.IsRenaming());
        EXPECT_EQ(curve.GetName(), c.name);
        EXPECT_EQ(chooser.Library().GetCurveAt(7)->GetName(), c.name);
        EXPECT_EQ(NameIn(UserPath(0)), c.name);
        EXPECT_EQ(host.sent, c.sent ? std::vector<CEdSysExMessage>{EdMakeCurveNameMessage(c.name)}
                                    : std::vector<CEdSysExMessage>{});
        // Back to the first name for the next row.
        host.ready = true;
        chooser.BeginRename();
        chooser.SetTypedName(QStringLiteral("U0"));
        chooser.EndRename();
    }

    // Cancelled: nothing applied, sent or written; nothing left to end.
    host.sent.clear();
    ended = 0;
    chooser.BeginRename();
    chooser.SetTypedName(QStringLiteral("Dropped"));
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
    chooser.Choose(7);
    host.demo = true;
    host.ready = false;
    chooser.RemoveUserCurves();
    const int choice = chooser.GetChoice();
    const CEdTouchCurveInfo* entry = chooser.Library().GetEntry(choice);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->kind, CEdTouchCurveInfo::Demo);
    const QString demoFile = CEdCurveLibrary::PathOf(*entry);
    curve.SetPoint(90, 12);
    host.framed = false;
    chooser.Close();
    CEdTouchCurveData saved;
    EdLoadCurve(demoFile, saved);
    EXPECT_EQ(saved.GetPoint(90), 12);
    EXPECT_EQ(NameIn(UserPath(0)), QStringLiteral("U0"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Chooser, WithoutAFrameNothingIsChosenMadeDeletedOrRenamed)
{
    WriteCurves(7, 2);
    Open();
    chooser.Choose(7);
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
    for (const auto& action : actions)
        action();
    EXPECT_EQ(chooser.GetChoice(), 7);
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
        const QString name = chooser.Library().GetCurveAt(std::max(choice, 0))->GetName();
        const bool editable = chooser.IsEditable(choice);
        const bool room = chooser.CanAddEntry();
        tiles = list = commands = 0;
        c.action();
        const int after = chooser.GetChoice();
        ASSERT_TRUE(after != choice || chooser.Library().GetCount() != count ||
                    chooser.Library().GetCurveAt(after)->GetName() != name)
            << "the action changed nothing to show";
        EXPECT_GT(tiles + list, 0);
        if (chooser.IsEditable(after) != editable || chooser.CanAddEntry() != room || after != choice) {
            EXPECT_GT(commands, 0);
        }
    }
}

} // namespace
