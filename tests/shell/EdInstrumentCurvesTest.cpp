// The instrument's own curves after a dump, through the real frame against the simulated
// instrument on in-process ports: each memory's curve is found in the curve library or kept as
// a new user curve, and the player can open the editor on it.
#include "EdConnectDlg.h"
#include "EdCurveFiles.h"
#include "EdDocument.h"
#include "EdInitDlg.h"
#include "EdMainFrame.h"
#include "EdSkinResources.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"
#include "LightBoxDlg.h"
#include "Qjx1VirtualInstrument.h"
#include "ScratchDocuments.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using Table = std::array<int, 128>;

struct Curve
{
    std::u16string name;
    Table points;
    int reserved = -1;
};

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

// Seven factory curves; the first is the template of new user files, told apart by its
// reserved value.
const Curve kFactory[] = {
    {u"Normal", Line({}), 7},
    {u"Light", Line({{32, 50}, {64, 90}}), -1},
    {u"Heavy", Line({{32, 15}, {64, 40}}), -1},
    {u"Soft", Line({{40, 60}}), -1},
    {u"Hard", Line({{40, 25}}), -1},
    {u"Even", Line({{1, 60}, {126, 90}}), -1},
    {u"Expressive", Line({{32, 10}, {96, 120}}), -1},
};
const Curve kExisting{u"Mine", Line({{20, 70}, {100, 110}}), 3};
const Curve kNew{u"Concert Grand", Line({{16, 9}, {48, 40}, {112, 118}}), -1};
const Curve kJapanese{u"\u30b9\u30bf\u30b8\u30aa\u30fb\u30d4\u30a2\u30ce", Line({{24, 30}, {80, 99}}), -1};

QByteArray Record(const Curve& curve)
{
    CEdTouchCurveData data;
    data.SetName(QString::fromStdU16String(curve.name));
    data.SetReserved(curve.reserved);
    for (int in = 0; in < 128; ++in)
        data.SetPoint(in, curve.points[static_cast<std::size_t>(in)]);
    const auto bytes = data.Store();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::map<QString, QByteArray> Files(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

Qjx1Memory MemoryWith(const Curve& curve)
{
    Qjx1Memory memory;
    memory.curveName = curve.name;
    memory.curve = curve.points;
    return memory;
}

class InstrumentCurves : public testing::Test
{
protected:
    void SetUp() override
    {
        EdInitSkinResources();
        ASSERT_TRUE(factory.isValid());
        EdSetFactoryCurveFolderOverride(factory.path());
        for (int i = 0; i < 7; ++i) {
            const QString name = i == 0 ? QString::fromLatin1(kEdFactoryNormalFile)
                                        : QStringLiteral("%1_Factory.tcv").arg(i + 1, 2, 10, QLatin1Char('0'));
            Write(factory.filePath(name), Record(kFactory[i]));
        }
        userFolder = EdGetUserCurveFolder();
        ASSERT_FALSE(userFolder.isEmpty());
        Write(QDir(userFolder).filePath(QStringLiteral("User_000.tcv")), Record(kExisting));
        // Far back, so that any write would show.
        QFile existing(QDir(userFolder).filePath(QStringLiteral("User_000.tcv")));
        ASSERT_TRUE(existing.open(QIODevice::ReadWrite));
        ASSERT_TRUE(existing.setFileTime(kLongAgo, QFileDevice::FileModificationTime));

        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        CEdInitDlg::SetTickInterval(20);
        EdSetModalRunner([](QDialog& dialog) {
            return qobject_cast<CEdConnectDlg*>(&dialog) ? int(QDialog::Rejected) : dialog.exec();
        });
    }
    void TearDown() override
    {
        frame.reset();
        EdSetModalRunner({});
        CEdInitDlg::SetTickInterval(0);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
        EdSetFactoryCurveFolderOverride({});
    }

    // Two memories hold factory curves (one not its default), one the user's own file, two
    // curves the library has never seen.
    static Qjx1State FiveCurves()
    {
        Qjx1State state = Qjx1State::Believable();
        state.memories[0] = MemoryWith(kFactory[0]);
        state.memories[1] = MemoryWith(kFactory[6]);
        state.memories[2] = MemoryWith(kExisting);
        state.memories[3] = MemoryWith(kNew);
        state.memories[4] = MemoryWith(kJapanese);
        state.currentMemory = 2;
        return state;
    }

    void MakeSynchronisedFrame()
    {
        document.emplace();
        frame = std::make_unique<CMainFrame>(*document);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->DeviceLink().StartSynchronisation();
        ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
        instrument->Device().WaitIdle();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    CEdTouchCurveSelectWnd& Select() const { return *frame->Windows().GetTouchCurveSelectWnd(); }
    CEdTouchCurveData& MemoryCurve(int memory) const { return *document->GetUserMemoryAt(memory)->GetTouchCurve(); }
    void Press(Qt::Key key) { QTest::keyClick(frame->windowHandle(), key); }

    // Every memory's choice is an entry holding exactly that memory's curve.
    void ExpectEachChoiceOnItsCurve(const std::array<int, 5>& choices)
    {
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(m);
            EXPECT_EQ(Select().GetChoice(m), choices[static_cast<std::size_t>(m)]);
            const CEdTouchCurveData* chosen = Select().GetCurveAt(Select().GetChoice(m));
            ASSERT_NE(chosen, nullptr);
            EXPECT_TRUE(chosen->IsEqual(&MemoryCurve(m)));
        }
    }

    void ExpectFactoryUntouched(const std::map<QString, QByteArray>& factoryFiles)
    {
        EXPECT_EQ(Files(factory.path()), factoryFiles);
        for (int i = 0; i < 7; ++i) {
            const CEdTouchCurveData* entry = Select().GetCurveAt(i);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetName(), QString::fromStdU16String(kFactory[i].name)) << i;
            EXPECT_EQ(entry->Points(), kFactory[i].points) << i;
            EXPECT_EQ(Select().Library().GetEntry(i)->kind, CEdTouchCurveInfo::Factory);
        }
    }

    static inline const QDateTime kLongAgo = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

    ScratchDocuments documents;
    QTemporaryDir factory;
    QString userFolder;
    std::optional<Qjx1VirtualInstrument> instrument{std::in_place, Qjx1VirtualInstrument::kPortName, FiveCurves()};
    std::optional<CEdDocument> document;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(InstrumentCurves, EachMemorysCurveIsFoundOrKeptAsANewUserCurve)
{
    const auto factoryFiles = Files(factory.path());
    const QByteArray existing = Record(kExisting);
    MakeSynchronisedFrame();

    // Exactly two new files, the factory normal file's copies holding the new curves; the
    // user's own file neither rewritten nor touched.
    const auto files = Files(userFolder);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at(QStringLiteral("User_000.tcv")), existing);
    EXPECT_EQ(QFileInfo(QDir(userFolder).filePath(QStringLiteral("User_000.tcv"))).lastModified().toUTC(), kLongAgo);
    Curve keptNew = kNew, keptJapanese = kJapanese;
    keptNew.reserved = keptJapanese.reserved = kFactory[0].reserved;
    EXPECT_EQ(files.at(QStringLiteral("User_001.tcv")), Record(keptNew));
    EXPECT_EQ(files.at(QStringLiteral("User_002.tcv")), Record(keptJapanese));

    ASSERT_EQ(Select().GetCount(), 10);
    ExpectEachChoiceOnItsCurve({0, 6, 7, 8, 9});
    ExpectFactoryUntouched(factoryFiles);
    EXPECT_EQ(frame->GetUserMemory(), 2);
    EXPECT_EQ(Select().GetValueText(), QStringLiteral("Mine (8/10)"));

    // Enter edits a memory's curve where it is the user's: the instrument's own curve.
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        Press(static_cast<Qt::Key>(Qt::Key_1 + m));
        ASSERT_EQ(frame->GetUserMemory(), m);
        Press(Qt::Key_Return);
        const bool user = m >= 2;
        EXPECT_EQ(frame->GetScreen(), user ? 3 : 0);
        if (user) {
            EXPECT_EQ(frame->Windows().GetTouchCurveEditWnd()->GetData(), &MemoryCurve(m));
            Press(Qt::Key_Backspace);
            EXPECT_EQ(frame->GetScreen(), 0);
        }
    }
    // Back on screen 0 each time, nothing was copied where it does not belong, and the curves
    // nobody changed were not written again.
    ExpectEachChoiceOnItsCurve({0, 6, 7, 8, 9});
    ExpectFactoryUntouched(factoryFiles);
    EXPECT_EQ(Files(userFolder), files);
    frame.reset();
    EXPECT_EQ(Files(userFolder), files);
    EXPECT_EQ(QFileInfo(QDir(userFolder).filePath(QStringLiteral("User_000.tcv"))).lastModified().toUTC(), kLongAgo);
}

// The instrument's data changes while the offset screen shows: the hidden library still learns
// the changed curve, and going back to it shows the curve as a user curve, its tile chosen.
TEST_F(InstrumentCurves, ACurveChangedOnTheInstrumentBecomesAUserCurve)
{
    const auto factoryFiles = Files(factory.path());
    MakeSynchronisedFrame();
    frame->ShowScreen(1);
    Qjx1State changed = instrument->Device().GetState();
    changed.memories[1].curve[50] = 77; // factory "Expressive", edited on the instrument
    instrument->Device().SetState(changed);
    instrument->Device().AnnounceDataChange();
    QTRY_VERIFY(MemoryCurve(1).GetPoint(50) == 77 && frame->DeviceLink().IsDeviceReady());
    instrument->Device().WaitIdle();

    ExpectEachChoiceOnItsCurve({0, 10, 7, 8, 9});
    ExpectFactoryUntouched(factoryFiles);
    EXPECT_EQ(Files(userFolder).size(), 4u);
    frame->ShowScreen(0);
    ExpectEachChoiceOnItsCurve({0, 10, 7, 8, 9});
    ExpectFactoryUntouched(factoryFiles);
}

} // namespace
