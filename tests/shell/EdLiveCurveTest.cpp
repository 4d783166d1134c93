// The curve screens while the player plays, through the real main frame against the simulated
// instrument on in-process ports: what the played notes show on the chosen tile and in the curve
// editor, and holding B on the library, which must leave the instrument on the chosen curve
// whatever ends it.
#include "EdConnectDlg.h"
#include "EdCurveFiles.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdInitDlg.h"
#include "EdMainFrame.h"
#include "EdMessageDlg.h"
#include "EdSkinResources.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"
#include "EdVelocityViewPainter.h"
#include "LightBoxDlg.h"
#include "MemoriesMatch.h"
#include "Qjx1VirtualInstrument.h"
#include "ScratchDocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

using Table = std::array<int, 128>;

Table Line(std::map<int, int> points)
{
    Table table;
    table.fill(-1);
    table[0] = 0;
    table[127] = 127;
    for (auto [in, out] : points)
        table[static_cast<std::size_t>(in)] = out;
    return table;
}

struct Curve
{
    std::u16string name;
    Table points;
};

// The factory folder of the test: the first is the template of new user files.
const Curve kFactory[] = {
    {u"Normal", Line({})},
    {u"Light", Line({{32, 50}, {64, 90}})},
    {u"Heavy", Line({{32, 15}, {64, 40}})},
};
constexpr int kHeavy = 2;
// The player's own curve, a file of the library.
const Curve kMine{u"Mine", Line({{20, 70}, {100, 110}})};

QByteArray Record(const Curve& curve, int reserved)
{
    CEdTouchCurveData data;
    data.SetName(QString::fromStdU16String(curve.name));
    data.SetReserved(reserved);
    for (int in = 0; in < 128; ++in)
        data.SetPoint(in, curve.points[static_cast<std::size_t>(in)]);
    const auto bytes = data.Store();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Qjx1Memory MemoryWith(const Curve& curve)
{
    Qjx1Memory memory;
    memory.curveName = curve.name;
    memory.curve = curve.points;
    return memory;
}

// Where two memories of the instrument differ, in words; empty when they are alike.
std::string Differences(const Qjx1Memory& was, const Qjx1Memory& is)
{
    std::ostringstream out;
    if (was.curveName != is.curveName)
        out << "curve name; ";
    for (std::size_t in = 0; in < 128; ++in) {
        if (was.curve[in] != is.curve[in])
            out << "curve[" << in << "] " << was.curve[in] << " -> " << is.curve[in] << "; ";
    }
    if (!(was == is) && out.str().empty())
        out << "offsets or settings";
    return out.str();
}

// The instrument, the editor's document and its frame, with the modal dialogs answered: the
// connect dialog is refused (and counted), the synchronisation runs on its own.
struct Rig
{
    explicit Rig(const Qjx1State& state) : instrument(Qjx1VirtualInstrument::kPortName, state)
    {
        EdInitSkinResources();
        EXPECT_TRUE(factory.isValid());
        EdSetFactoryCurveFolderOverride(factory.path());
        for (std::size_t i = 0; i < std::size(kFactory); ++i) {
            const QString name = i == 0 ? QString::fromLatin1(kEdFactoryNormalFile)
                                        : QStringLiteral("%1_Factory.tcv").arg(i + 1, 2, 10, QLatin1Char('0'));
            EXPECT_TRUE(Write(factory.filePath(name), Record(kFactory[i], i == 0 ? 7 : -1)));
        }
        EXPECT_TRUE(Write(QDir(EdGetUserCurveFolder()).filePath(QStringLiteral("User_000.tcv")), Record(kMine, 7)));
        EXPECT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        CEdInitDlg::SetTickInterval(20);
        EdSetModalRunner([this](QDialog& dialog) {
            if (qobject_cast<CEdConnectDlg*>(&dialog)) {
                ++connectRuns;
                return int(QDialog::Rejected);
            }
            if (qobject_cast<CEdMessageDlg*>(&dialog))
                return int(QDialog::Accepted);
            return dialog.exec();
        });
    }
    ~Rig()
    {
        frame.reset();
        EdSetModalRunner({});
        CEdInitDlg::SetTickInterval(0);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
        EdSetFactoryCurveFolderOverride({});
    }

    // The frame, shown and synchronised, on the curve library; both curve screens on the test's
    // clock.
    void MakeFrame()
    {
        document.emplace();
        frame = std::make_unique<CMainFrame>(*document);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->DeviceLink().StartSynchronisation();
        ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
        instrument.Device().WaitIdle();
        ASSERT_EQ(frame->GetScreen(), CEdMainFrame::TouchCurveSelect);
        Select().SetClock([this] { return now; });
        Editor().SetClock([this] { return now; });
    }

    CEdTouchCurveSelectWnd& Select() const { return *frame->Windows().GetTouchCurveSelectWnd(); }
    CEdTouchCurveEditWnd& Editor() const { return *frame->Windows().GetTouchCurveEditWnd(); }

    // Keys as the platform delivers them to the window.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    }
    void Hold(Qt::Key key) { QTest::keyPress(frame->windowHandle(), key); }
    void Release(Qt::Key key) { QTest::keyRelease(frame->windowHandle(), key); }

    // Everything sent either way has arrived.
    void Settle()
    {
        QCoreApplication::processEvents();
        instrument.Device().WaitIdle();
        QCoreApplication::processEvents();
    }

    // The messages the instrument received since `from` entries of its log.
    std::vector<Qjx1Bytes> ReceivedSince(std::size_t from)
    {
        std::vector<Qjx1Bytes> received;
        const std::vector<Qjx1LogEntry> log = instrument.Device().Log();
        for (std::size_t i = from; i < log.size(); ++i)
            received.push_back(log[i].bytes);
        return received;
    }
    std::size_t LogSize() { return instrument.Device().Log().size(); }

    ScratchDocuments documents;
    QTemporaryDir factory;
    Qjx1VirtualInstrument instrument;
    std::optional<CEdDocument> document;
    std::unique_ptr<CMainFrame> frame;
    std::int64_t now = 100000;
    int connectRuns = 0;
};

// ---- The live view -----------------------------------------------------------------------

// The two places the live view shows: the library's chosen tile, and the curve editor opened on
// the memory's curve (Enter).
struct Place
{
    const char* name;
    std::function<void(Rig&)> open;
    std::function<const CEdVelocityView&(Rig&)> view;
};

const Place kPlaces[] = {
    {"the library's chosen tile", [](Rig&) {},
     [](Rig& t) -> const CEdVelocityView& { return t.Select().VelocityView(); }},
    {"the curve editor",
     [](Rig& t) {
         t.Press(Qt::Key_Return);
         ASSERT_EQ(t.frame->GetScreen(), CEdMainFrame::TouchCurveEdit);
     },
     [](Rig& t) -> const CEdVelocityView& { return t.Editor().VelocityView(); }},
};

// One memory on the straight line, as the player's own curve (so the editor opens on it), and
// no key offsets: a strike reaches the editor as the velocity it is, within 1-127.
Qjx1State StraightLineState()
{
    Qjx1State state = Qjx1State::Believable();
    state.memories[0] = MemoryWith({u"Even Hands", Line({})});
    state.currentMemory = 0;
    return state;
}

TEST(LiveView, TwoHundredPlayedNotesShowExactlyOnTheChosenTileAndInTheCurveEditor)
{
    // Strikes beyond both ends: the instrument clips them to 127 and to 1.
    std::mt19937 random(31);
    std::uniform_int_distribution<int> strength(-10, 140);
    std::vector<int> strikes(200);
    for (int& strike : strikes)
        strike = strength(random);
    std::array<int, 128> expected{};
    int at127 = 0;
    int at1 = 0;
    for (int strike : strikes) {
        const int velocity = std::clamp(strike, 1, 127);
        ++expected[static_cast<std::size_t>(velocity)];
        at127 += velocity == 127;
        at1 += velocity == 1;
    }
    ASSERT_GT(at127, 10);
    ASSERT_GT(at1, 5);
    const int lowest = std::clamp(*std::min_element(strikes.begin(), strikes.end()), 1, 127);
    const int highest = std::clamp(*std::max_element(strikes.begin(), strikes.end()), 1, 127);
    const auto share = [](int part) { return (part * 100 + 100) / 200; }; // of 200, halves up

    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        Rig t(StraightLineState());
        t.MakeFrame();
        place.open(t);
        const Table curve = t.document->GetUserMemoryAt(0)->GetTouchCurve()->Points();
        const std::size_t sentBefore = t.LogSize();
        for (std::size_t i = 0; i < strikes.size(); ++i)
            t.instrument.Device().PlayNote(36 + static_cast<int>(i % 48), strikes[i], 0);
        const CEdVelocityView& view = place.view(t);
        QTRY_COMPARE_WITH_TIMEOUT(view.Stats().count, 200, 10000);
        t.Settle();

        const CEdVelocityView::Statistics& stats = view.Stats();
        EXPECT_EQ(stats.count, 200) << "note-offs are not counted";
        EXPECT_EQ(stats.lowest, lowest);
        EXPECT_EQ(stats.highest, highest);
        EXPECT_EQ(stats.at127, at127);
        EXPECT_EQ(stats.atBottom, at1) << "the straight line's bottom is 1";
        EXPECT_EQ(view.OutCounts(), expected);
        EXPECT_EQ(view.InCounts(), expected) << "on the straight line IN is OUT";
        const QString line = CEdVelocityViewPainter::StatisticsText(stats, {});
        EXPECT_TRUE(line.contains(QStringLiteral("at 127: %1%").arg(share(at127)))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("at the bottom: %1%").arg(share(at1)))) << line.toStdString();

        // Watching sends nothing and changes no curve.
        EXPECT_TRUE(t.ReceivedSince(sentBefore).empty());
        EXPECT_EQ(t.document->GetUserMemoryAt(0)->GetTouchCurve()->Points(), curve);
        EXPECT_EQ(t.instrument.Device().GetState().memories[0].curve, curve);
        EXPECT_EQ(t.connectRuns, 0);
    }
}

// Each memory holds one of these curves; a note struck on the instrument must be marked at the
// IN the shown curve takes to the velocity the instrument sent (a flat run: all of it).
Qjx1State MarkerCurvesState()
{
    Qjx1State state = Qjx1State::Believable();
    state.memories[0] = MemoryWith({u"Straight", Line({})});
    state.memories[1] = MemoryWith({u"Flat middle", Line({{40, 64}, {90, 64}})});
    state.memories[2] = MemoryWith({u"Steep", Line({{50, 10}, {51, 120}, {53, 127}})});
    state.memories[3] = MemoryWith({u"Flat top", Line({{100, 127}})});
    state.memories[4] = MemoryWith({u"Flat bottom", Line({{0, 30}, {20, 30}})});
    state.currentMemory = 0;
    return state;
}

TEST(LiveView, AMarkerLandsWhereTheShownCurveGivesThePlayedVelocity)
{
    const struct
    {
        const char* curve;
        int memory;
        int strike;
        int out;
        EdInRange in;
    } cases[] = {
        {"straight line", 0, 100, 100, {100, 100}},      {"flat run in the middle", 1, 60, 64, {40, 90}},
        {"below the flat run", 1, 20, 32, {20, 20}},     {"steep step, its top", 2, 51, 120, {51, 51}},
        {"above the steep step", 2, 90, 127, {53, 127}}, {"flat run at the top", 3, 110, 127, {100, 127}},
        {"flat run at the bottom", 4, 10, 30, {1, 20}},
    };
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        Rig t(MarkerCurvesState());
        t.MakeFrame();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.curve);
            t.Press(static_cast<Qt::Key>(Qt::Key_1 + c.memory));
            ASSERT_EQ(t.frame->GetUserMemory(), c.memory);
            place.open(t);
            const CEdVelocityView& view = place.view(t);
            const int before = view.Stats().count;
            t.now += 5000; // the markers of the case before have faded
            t.instrument.Device().PlayNote(60, c.strike, 0);
            QTRY_COMPARE(view.Stats().count, before + 1);
            const std::vector<CEdVelocityView::Marker> markers = view.LiveMarkers(t.now);
            ASSERT_EQ(markers.size(), 1u);
            EXPECT_EQ(markers[0].out, c.out);
            EXPECT_EQ(markers[0].in, c.in);
            if (t.frame->GetScreen() == CEdMainFrame::TouchCurveEdit)
                t.Press(Qt::Key_Backspace);
        }
    }
}

// ---- Holding B on the library ------------------------------------------------------------

// Memory 2 holds the player's own curve; the player chooses Heavy instead, so holding B plays
// Mine again.
constexpr int kMemory = 1;

struct Compare : Rig
{
    Compare() : Rig(State()) {}

    static Qjx1State State()
    {
        Qjx1State state = Qjx1State::Believable();
        state.memories[kMemory] = MemoryWith(kMine);
        state.currentMemory = kMemory;
        return state;
    }

    // Heavy chosen with the mouse and sent; `chosen` is the instrument as it then is.
    void ChooseHeavy()
    {
        MakeFrame();
        const int heavy = kHeavy;
        ASSERT_EQ(Select().GetCurveAt(heavy)->GetName(), QStringLiteral("Heavy"));
        QTest::mouseClick(&Select(), Qt::LeftButton, {}, Select().GetTileRect(heavy).center());
        ASSERT_EQ(Select().GetChoice(), heavy);
        Select().Chooser().FireTimer(CEdCurveChooser::kSendTimer);
        Settle();
        chosen = instrument.Device().GetState();
        ASSERT_EQ(chosen.memories[kMemory].curve, kFactory[kHeavy].points);
        ASSERT_EQ(chosen.memories[kMemory].curveName, u"Heavy");
        entries = Select().GetCount();
    }

    // B held, and the instrument playing Mine under the chosen name.
    void HoldB()
    {
        Hold(Qt::Key_B);
        Settle();
        ASSERT_TRUE(Select().Chooser().IsComparing());
        ASSERT_EQ(instrument.Device().GetState().memories[kMemory].curve, kMine.points);
    }

    Qjx1State chosen;
    int entries = 0;
};

// Each message is one curve point of the current memory set to `to`'s OUT, and together they
// are the INs where `from` and `to` differ, each once.
void ExpectExactlyTheDifferences(const std::vector<Qjx1Bytes>& messages, const Table& from, const Table& to)
{
    std::set<int> differing;
    for (int in = 0; in < 128; ++in) {
        if (from[static_cast<std::size_t>(in)] != to[static_cast<std::size_t>(in)])
            differing.insert(in);
    }
    std::set<int> sent;
    for (const Qjx1Bytes& m : messages) {
        ASSERT_EQ(m.size(), 12u);
        EXPECT_EQ(m[3], 0x10);
        EXPECT_EQ(m[6], 0x38) << "a curve point";
        const int in = m[8];
        EXPECT_EQ(m[7], in) << "the point stays at its IN";
        const int out = to[static_cast<std::size_t>(in)];
        EXPECT_EQ(m[9], out < 0 ? 1 : 0) << "IN " << in;
        if (out >= 0) {
            EXPECT_EQ(m[10], out) << "IN " << in;
        }
        EXPECT_TRUE(sent.insert(in).second) << "IN " << in << " twice";
    }
    EXPECT_EQ(sent, differing);
}

TEST(CompareOnTheInstrument, HoldingBSendsOnlyTheDifferencesThereAndBack)
{
    Compare t;
    t.ChooseHeavy();
    EXPECT_TRUE(t.frame->GetFooterWnd()->GetSoundingText().contains(QStringLiteral("Heavy")));

    std::size_t mark = t.LogSize();
    t.HoldB();
    ExpectExactlyTheDifferences(t.ReceivedSince(mark), kFactory[kHeavy].points, kMine.points);
    EXPECT_TRUE(t.frame->GetFooterWnd()->GetSoundingText().contains(QStringLiteral("Mine")));
    // The key repeats while held: the platform sends release and press pairs, marked as such or
    // (some X servers) not.
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked repeat" : "unmarked repeat");
        mark = t.LogSize();
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QString(), marked);
        QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QString(), marked);
        QCoreApplication::sendEvent(t.frame->windowHandle(), &repeatUp);
        QCoreApplication::sendEvent(t.frame->windowHandle(), &repeatDown);
        t.Settle();
        EXPECT_TRUE(t.ReceivedSince(mark).empty()) << "a repeat neither ends nor starts it";
        EXPECT_TRUE(t.Select().Chooser().IsComparing());
        EXPECT_FALSE(t.Select().IsCompareReleasePending());
    }

    mark = t.LogSize();
    t.Release(Qt::Key_B);
    QTRY_VERIFY(!t.Select().Chooser().IsComparing());
    t.Settle();
    ExpectExactlyTheDifferences(t.ReceivedSince(mark), kMine.points, kFactory[kHeavy].points);
    const Qjx1State after = t.instrument.Device().GetState();
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(Differences(t.chosen.memories[m], after.memories[m]), "") << "memory " << m + 1;
    EXPECT_TRUE(t.frame->GetFooterWnd()->GetSoundingText().contains(QStringLiteral("Heavy")));
    ExpectMemoriesMatch(*t.document, after);
    EXPECT_EQ(t.connectRuns, 0);
}

TEST(CompareOnTheInstrument, EveryWayOutLeavesTheInstrumentOnTheChosenCurve)
{
    const struct
    {
        const char* way;
        std::function<void(Compare&)> out;
        int memoryAfter; // the instrument's current memory afterwards
    } ways[] = {
        {"B released",
         [](Compare& t) {
             t.Release(Qt::Key_B);
             QTRY_VERIFY(!t.Select().Chooser().IsComparing());
         },
         kMemory},
        {"another screen", [](Compare& t) { t.Press(Qt::Key_Tab, Qt::ControlModifier); }, kMemory},
        {"another memory in the editor", [](Compare& t) { t.Press(Qt::Key_4); }, 3},
        {"another memory on the instrument",
         [](Compare& t) {
             t.instrument.Device().SelectMemoryOnPanel(3);
             QTRY_COMPARE(t.frame->GetUserMemory(), 3);
         },
         3},
        {"the cable pulled and plugged in again",
         [](Compare& t) {
             t.instrument.Unplug();
             t.frame->DeviceLink().Watch();
             EXPECT_FALSE(t.Select().Chooser().IsComparing());
             t.instrument.Plug();
             // The next look finds the instrument, connects and synchronises.
             t.frame->DeviceLink().Watch();
             QTRY_VERIFY(t.frame->DeviceLink().IsDeviceReady());
             t.Settle();
         },
         kMemory},
        {"the instrument's own dump",
         [](Compare& t) {
             t.instrument.Device().AnnounceDataChange();
             QTRY_VERIFY(!t.Select().Chooser().IsComparing() && t.frame->DeviceLink().IsDeviceReady());
             t.Settle();
         },
         kMemory},
        {"the window closed", [](Compare& t) { t.frame->close(); }, kMemory},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Compare t;
        t.ChooseHeavy();
        t.HoldB();
        way.out(t);
        t.Settle();
        // The player lets go of B at last, wherever the editor is now.
        if (t.frame->isVisible()) {
            t.Release(Qt::Key_B);
            QTRY_VERIFY(!t.Select().IsCompareReleasePending());
        }
        t.Settle();
        const Qjx1State after = t.instrument.Device().GetState();
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(Differences(t.chosen.memories[m], after.memories[m]), "") << "memory " << m + 1;
        EXPECT_EQ(after.currentMemory, way.memoryAfter);
        // The editor holds what the instrument holds, and the library found no new curve in
        // what the compare left behind (a closed window has no library any more).
        ExpectMemoriesMatch(*t.document, after);
        if (const CEdTouchCurveSelectWnd* select = t.frame->Windows().GetTouchCurveSelectWnd()) {
            EXPECT_FALSE(t.Select().Chooser().IsComparing());
            EXPECT_EQ(select->GetChoice(kMemory), kHeavy);
            EXPECT_EQ(select->GetCount(), t.entries);
        }
        EXPECT_EQ(t.connectRuns, 0);
    }
}

} // namespace
