// The main window's children, screens, memories, commands and keys: the real frame against the
// simulated instrument on in-process ports. The screen windows are the real classes, watched
// through derived ones that the frame is made to create.
#include "ByteHelpers.h"
#include "EdConnectDlg.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdFrameCommands.h"
#include "EdImgButton.h"
#include "EdImgPower.h"
#include "EdInitDlg.h"
#include "EdMainFrame.h"
#include "EdMenuWnd.h"
#include "EdMessageBox.h"
#include "EdMessageDlg.h"
#include "EdSkinResources.h"
#include "EdTextTable.h"
#include "EdUserMemory.h"
#include "LightBoxDlg.h"
#include "MemoriesMatch.h"
#include "Qjx1Messages.h"
#include "Qjx1VirtualInstrument.h"
#include "ScratchDocuments.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What the frame asked of the screen windows, in order.
struct Calls
{
    QStringList log;
    QList<int> keysDown;
    QList<int> keysUp;
    // The data the offset and MIDI setting windows were handed, in order.
    QList<const void*> handed;
};

class WatchedSelect : public CEdTouchCurveSelectWnd
{
public:
    WatchedSelect(QWidget* parent, Calls& calls) : CEdTouchCurveSelectWnd(parent), m_calls(calls) {}
    void SetCurve(CEdTouchCurveData* curve, int mode) override
    {
        m_calls.log << QStringLiteral("select:curve %1").arg(mode);
        CEdTouchCurveSelectWnd::SetCurve(curve, mode);
    }
    void SaveCurrentCurve() override
    {
        m_calls.log << QStringLiteral("select:save");
        CEdTouchCurveSelectWnd::SaveCurrentCurve();
    }
    bool SendCurve() override
    {
        m_calls.log << QStringLiteral("select:send");
        return CEdTouchCurveSelectWnd::SendCurve();
    }
    void KeyDown(QKeyEvent* event) override
    {
        m_calls.keysDown << event->key();
        CEdTouchCurveSelectWnd::KeyDown(event);
    }

private:
    Calls& m_calls;
};

class WatchedOffset : public CEdOffsetWnd
{
public:
    WatchedOffset(QWidget* parent, Calls& calls) : CEdOffsetWnd(parent), m_calls(calls) {}
    void SetData(CEdOffsetData* offsets) override
    {
        m_calls.log << QStringLiteral("offset:data");
        m_calls.handed << offsets;
        CEdOffsetWnd::SetData(offsets);
    }
    void SendChangedKeys() override
    {
        m_calls.log << QStringLiteral("offset:send");
        CEdOffsetWnd::SendChangedKeys();
    }
    void KeyDown(QKeyEvent* event) override
    {
        m_calls.keysDown << event->key();
        CEdOffsetWnd::KeyDown(event);
    }
    void KeyUp(QKeyEvent* event) override
    {
        m_calls.keysUp << event->key();
        CEdOffsetWnd::KeyUp(event);
    }

private:
    Calls& m_calls;
};

class WatchedMidiSetting : public CEdMidiSettingWnd
{
public:
    WatchedMidiSetting(QWidget* parent, Calls& calls) : CEdMidiSettingWnd(parent), m_calls(calls) {}
    void SetData(CEdMidiSettingData* settings) override
    {
        m_calls.handed << settings;
        CEdMidiSettingWnd::SetData(settings);
    }

private:
    Calls& m_calls;
};

class MainWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        EdInitSkinResources();
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        CEdInitDlg::SetTickInterval(20);
        EdSetModalRunner([this](QDialog& dialog) {
            if (auto* connect = qobject_cast<CEdConnectDlg*>(&dialog)) {
                ++connectRuns;
                return onConnect(*connect);
            }
            if (auto* message = qobject_cast<CEdMessageDlg*>(&dialog))
                return onMessage(*message);
            return dialog.exec();
        });
        CEdFrameWindows::SetFactory({[this](QWidget* parent) { return new WatchedSelect(parent, calls); },
                                     [this](QWidget* parent) { return new WatchedOffset(parent, calls); },
                                     [this](QWidget* parent) { return new WatchedMidiSetting(parent, calls); },
                                     {}});
    }
    void TearDown() override
    {
        frame.reset();
        CEdFrameWindows::SetFactory({});
        EdSetModalRunner({});
        CEdInitDlg::SetTickInterval(0);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    // The frame, shown and synchronised with the instrument.
    void MakeSynchronisedFrame()
    {
        document.emplace();
        frame = std::make_unique<CMainFrame>(*document);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->DeviceLink().StartSynchronisation();
        ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());
        instrument.Device().WaitIdle();
        calls = {};
    }

    // A key as the platform delivers it: to the window, whichever widget then gets it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    }

    std::vector<std::uint8_t> LastReceived()
    {
        instrument.Device().WaitIdle();
        const auto log = instrument.Device().Log();
        return log.empty() ? std::vector<std::uint8_t>{} : log.back().bytes;
    }

    std::size_t ReceivedCount()
    {
        instrument.Device().WaitIdle();
        return instrument.Device().Log().size();
    }

    CEdFooterWnd& Footer() { return *frame->GetFooterWnd(); }

    Qjx1VirtualInstrument instrument;
    Calls calls;
    int connectRuns = 0;
    std::function<int(CEdConnectDlg&)> onConnect = [](CEdConnectDlg&) { return int(QDialog::Rejected); };
    // Result boxes: each one's heading and text, read while it shows.
    QStringList messages;
    std::function<int(CEdMessageDlg&)> onMessage = [this](CEdMessageDlg& box) {
        messages << box.GetHeading() + QStringLiteral(": ") + box.GetText();
        return int(QDialog::Accepted);
    };
    ScratchDocuments documents;
    std::optional<CEdDocument> document;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainWindow, ChildrenAreCreatedNamedAndPlacedByScreen)
{
    MakeSynchronisedFrame();
    const struct
    {
        const char* name;
        int id;
        QRect geometry;
    } children[] = {
        {"MenuWnd", 1001, {0, 0, 45, 450}},
        {"FooterWnd", 1000, {0, 450, 640, 30}},
        {"TouchCurveSelectWnd", 1002, {45, 0, 595, 450}},
        {"OffsetWnd", 1003, {45, 0, 595, 450}},
        {"MidiSettingWnd", 1004, {45, 0, 595, 450}},
        {"TouchCurveEditWnd", 1005, {0, 0, 640, 480}},
    };
    QStringList created;
    for (const QObject* child : frame->children()) {
        if (child->property("controlId").isValid())
            created << child->objectName();
    }
    QStringList expected;
    for (const auto& c : children)
        expected << QString::fromLatin1(c.name);
    EXPECT_EQ(created, expected); // in their order of creation

    // Which children each screen shows, in the order above.
    const bool shown[4][6] = {{true, true, true, false, false, false},
                              {true, true, false, true, false, false},
                              {true, true, false, false, true, false},
                              {false, false, false, false, false, true}};
    for (int screen : {1, 2, 0, 3, 0}) {
        frame->ShowScreen(screen);
        EXPECT_EQ(frame->GetScreen(), screen);
        for (int i = 0; i < 6; ++i) {
            auto* child = frame->findChild<QWidget*>(QString::fromLatin1(children[i].name));
            ASSERT_NE(child, nullptr) << children[i].name;
            EXPECT_EQ(child->property("controlId").toInt(), children[i].id);
            EXPECT_EQ(child->geometry(), children[i].geometry) << children[i].name;
            EXPECT_EQ(child->isVisible(), shown[screen][i]) << "screen " << screen << " " << children[i].name;
        }
    }
}

TEST_F(MainWindow, MemoryKeysSelectAMemoryExceptInTheCurveEditor)
{
    MakeSynchronisedFrame();
    frame->GetMenuWnd()->ScreenButton(1)->click();
    ASSERT_EQ(frame->GetScreen(), 1);
    const int old = frame->GetUserMemory();
    ASSERT_NE(old, 3);
    const int note = CEdOffsetEditState::kDefaultKey + 21; // selected alone when the screen opens
    const int offset = instrument.Device().GetState().memories[old].offsets[note];
    ASSERT_LT(offset, 127);

    // Up held down: the offset has changed and goes out when the key is released.
    const std::size_t sent = ReceivedCount();
    QTest::keyPress(frame->windowHandle(), Qt::Key_Up);
    ASSERT_EQ(ReceivedCount(), sent);
    Press(Qt::Key_4);
    EXPECT_EQ(frame->GetUserMemory(), 3);
    EXPECT_EQ(frame->GetCurrentUserMemory(), document->GetUserMemoryAt(3));
    EXPECT_TRUE(Footer().PresetButton(3)->IsActive());
    // The change goes to the memory it was made in, sent the instrument is told the new one.
    Qjx1Bytes keyOffset = Hex("F0 40 7F 10 06 01 31");
    const auto encoded = qjx1::EncodeOffset(offset + 1);
    keyOffset.insert(keyOffset.end(), {static_cast<std::uint8_t>(note), encoded[0], encoded[1], 0xF7});
    const auto log = instrument.Device().Log();
    ASSERT_EQ(log.size(), sent + 2);
    EXPECT_EQ(log[sent].bytes, keyOffset);
    EXPECT_EQ(log[sent + 1].bytes, Hex("F0 40 7F 10 06 01 30 03 F7"));
    // The release on the new memory sends nothing of the old memory's change.
    QTest::keyRelease(frame->windowHandle(), Qt::Key_Up);
    auto* offsetWnd = frame->findChild<CEdOffsetWnd*>();
    if (offsetWnd->State().IsTimerRunning(CEdOffsetEditState::kSendTimerId))
        offsetWnd->State().OnTimer(CEdOffsetEditState::kSendTimerId);
    EXPECT_EQ(ReceivedCount(), sent + 2);
    ExpectMemoriesMatch(*document, instrument.Device().GetState());

    // The keypad's digits are the same keys.
    Press(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(frame->GetUserMemory(), 4);
    EXPECT_EQ(LastReceived(), Hex("F0 40 7F 10 06 01 30 04 F7"));

    frame->ShowScreen(3);
    const std::size_t before = ReceivedCount();
    Press(Qt::Key_3);
    Press(Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(frame->GetUserMemory(), 4);
    EXPECT_EQ(ReceivedCount(), before);

    // With Shift, 1 is another key and no memory key.
    frame->ShowScreen(0);
    Press(Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_EQ(frame->GetUserMemory(), 4);
}

TEST_F(MainWindow, CtrlTabAndCtrlShiftTabCycleTheEditorScreens)
{
    MakeSynchronisedFrame();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QList<int> screens; // after each press, starting on screen 0
    } cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, {1, 2, 0}},
        // Shift+Tab as the keyboard gives it, and as a synthetic event may spell it.
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, {2, 1, 0}},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        frame->GetMenuWnd()->ScreenButton(0)->click();
        QList<int> screens;
        for (int i = 0; i < 3; ++i) {
            Press(c.key, c.modifiers);
            screens << frame->GetScreen();
            EXPECT_TRUE(frame->GetMenuWnd()->ScreenButton(frame->GetScreen())->IsActive());
        }
        EXPECT_EQ(screens, c.screens) << c.key;

        frame->ShowScreen(3);
        Press(c.key, c.modifiers);
        EXPECT_EQ(frame->GetScreen(), 3);
    }
}

TEST_F(MainWindow, PreviousButtonFollowsTheSelectionsPageWhenCtrlTabGoesToIt)
{
    MakeSynchronisedFrame();
    CEdMenuWnd& menu = *frame->GetMenuWnd();
    frame->GetMenuWnd()->ScreenButton(2)->click();
    EXPECT_TRUE(frame->ShowMenuButton(true));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frame->GetScreen(), 0);
    // The library shows its first page: there is no page to go back to.
    EXPECT_TRUE(menu.PreviousButton()->isHidden());
    frame->ShowMenuButton(true);
    // Going to the offset screen hides it.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(menu.PreviousButton()->isHidden());
}

TEST_F(MainWindow, MemoryChosenOnTheInstrumentIsHighlightedAndEchoed)
{
    MakeSynchronisedFrame();
    frame->GetMenuWnd()->ScreenButton(1)->click();
    calls = {};
    instrument.Device().SelectMemoryOnPanel(3);
    QTRY_COMPARE(frame->GetUserMemory(), 3);
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(Footer().PresetButton(m)->IsActive(), m == 3) << m;
    EXPECT_EQ(Footer().MemoryIndicator()->GetFrame(), 3);
    QTRY_COMPARE(instrument.Device().Log().back().bytes, Hex("F0 40 7F 10 06 01 30 03 F7"));
    // Nothing of the old memory is sent over the instrument's own choice.
    EXPECT_EQ(calls.log, QStringList{"offset:data"});
}

// A dump the instrument starts while the offset or MIDI setting screen shows: the screen shows
// each memory as it arrives, and the current one at the end.
TEST_F(MainWindow, ADumpStartedOnTheInstrumentPassesEachMemoryThroughTheShownScreen)
{
    for (const int screen : {1, 2}) {
        SCOPED_TRACE(screen);
        MakeSynchronisedFrame();
        frame->GetMenuWnd()->ScreenButton(screen)->click();
        const int current = frame->GetUserMemory();
        const auto dataOf = [this, screen](int m) -> const void* {
            CEdUserMemory* memory = document->GetUserMemoryAt(m);
            return screen == 1 ? static_cast<const void*>(memory->GetOffsetData())
                               : static_cast<const void*>(memory->GetMidiSettingData());
        };
        Qjx1State changed = instrument.Device().GetState();
        changed.memories[3].channel = 4 + screen;
        instrument.Device().SetState(changed);
        calls = {};
        instrument.Device().AnnounceDataChange();
        QTRY_VERIFY(document->GetUserMemoryAt(3)->GetMidiSettingData()->GetChannel() == 4 + screen &&
                    frame->DeviceLink().IsDeviceReady());
        instrument.Device().WaitIdle();
        QTRY_COMPARE(frame->GetUserMemory(), current);
        ASSERT_GE(calls.handed.size(), 6);
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(calls.handed[m], dataOf(m)) << m;
        EXPECT_EQ(calls.handed.last(), dataOf(current));
        frame.reset();
    }
}

TEST_F(MainWindow, ChoosingAMemoryFirstSendsWhatTheShownCurveHasPending)
{
    MakeSynchronisedFrame();
    const int old = frame->GetUserMemory();
    ASSERT_NE(old, 1);
    auto* select = frame->findChild<CEdTouchCurveSelectWnd*>();
    const int choice = select->GetChoice();

    // An arrow held down: another library curve is the memory's now, sent once the key is up.
    const std::size_t before = ReceivedCount();
    QTest::keyPress(frame->windowHandle(), Qt::Key_Right);
    ASSERT_NE(select->GetChoice(), choice);
    ASSERT_EQ(ReceivedCount(), before);
    const Qjx1Memory onInstrument = instrument.Device().GetState().memories[old];
    ASSERT_NE(document->GetUserMemoryAt(old)->GetTouchCurve()->GetName(),
              QString::fromStdU16String(onInstrument.curveName));

    QTest::mouseClick(Footer().PresetButton(1), Qt::LeftButton);
    EXPECT_EQ(frame->GetUserMemory(), 1);
    EXPECT_EQ(select->GetCurve(), document->GetUserMemoryAt(1)->GetTouchCurve());
    // The curve's name and points went first, while the instrument was still on the old memory,
    // then the choice of the new one.
    const auto log = instrument.Device().Log();
    ASSERT_GT(log.size(), before + 1);
    for (std::size_t i = before; i + 1 < log.size(); ++i) {
        const auto& bytes = log[i].bytes;
        ASSERT_GT(bytes.size(), 7u);
        EXPECT_TRUE(bytes[3] == 0x10 && (bytes[6] == 0x38 || bytes[6] == 0x3A)) << i;
    }
    EXPECT_EQ(log.back().bytes, Hex("F0 40 7F 10 06 01 30 01 F7"));
    ExpectMemoriesMatch(*document, instrument.Device().GetState());

    // Released on the new memory: what it sends still leaves both sides alike.
    QTest::keyRelease(frame->windowHandle(), Qt::Key_Right);
    select->Chooser().FireTimer(CEdTouchCurveSelectWnd::kSendTimer);
    instrument.Device().WaitIdle();
    ExpectMemoriesMatch(*document, instrument.Device().GetState());
}

TEST_F(MainWindow, PresetClickWithTheInstrumentUnpluggedOnlyAsksForIt)
{
    MakeSynchronisedFrame();
    const int memory = frame->GetUserMemory();
    instrument.Unplug();
    QTest::mouseClick(Footer().PresetButton((memory + 1) % 5), Qt::LeftButton);
    EXPECT_EQ(connectRuns, 1);
    EXPECT_EQ(frame->GetUserMemory(), memory);
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(Footer().PresetButton(m)->IsActive(), m == memory) << m;
    EXPECT_TRUE(calls.log.isEmpty());
}

TEST_F(MainWindow, AutoPowerOffMenuChecksTheCurrentValueAndSendsTheChoice)
{
    MakeSynchronisedFrame();
    const int current = instrument.Device().GetState().autoPowerOff;
    ASSERT_EQ(frame->DeviceLink().GetAutoPowerOff(), current);
    {
        std::unique_ptr<QMenu> menu(Footer().MakeAutoPowerOffMenu(frame.get()));
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 4);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("Auto power-off : Off"));
        EXPECT_EQ(actions[3]->text(), QStringLiteral("Auto power-off : 120 minutes"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(actions[i]->isChecked(), i == current) << i;
    }

    // The real popup, opened by a click on the indicator; the choice goes through the frame.
    const int choice = (current + 2) % 4;
    QStringList seen;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        answer.stop();
        for (QAction* action : popup->actions())
            seen << action->text();
        popup->actions()[choice]->trigger();
        popup->close();
    });
    answer.start();
    QTest::mouseClick(Footer().MemoryIndicator(), Qt::LeftButton);
    answer.stop();
    EXPECT_EQ(seen.size(), 4);
    EXPECT_EQ(frame->DeviceLink().GetAutoPowerOff(), choice);
    std::vector<std::uint8_t> expected = Hex("F0 40 7F 10 06 01 37 00 F7");
    expected[7] = static_cast<std::uint8_t>(choice);
    EXPECT_EQ(LastReceived(), expected);
    EXPECT_EQ(instrument.Device().GetState().autoPowerOff, choice);
}

TEST_F(MainWindow, LeavingTheCurveEditorSavesTheCurveOnce)
{
    MakeSynchronisedFrame();
    const auto saves = [this] { return calls.log.count(QStringLiteral("select:save")); };
    frame->ShowScreen(1);
    frame->ShowScreen(0);
    EXPECT_EQ(saves(), 0);
    frame->ShowScreen(3);
    EXPECT_EQ(saves(), 0);
    frame->ShowScreen(0);
    EXPECT_EQ(saves(), 1);
    frame->ShowScreen(1);
    EXPECT_EQ(saves(), 1);
}

TEST_F(MainWindow, KeysReachTheScreenWhateverHasTheFocusButAnEdit)
{
    MakeSynchronisedFrame();
    frame->GetMenuWnd()->ScreenButton(1)->click();
    auto* offset = frame->findChild<CEdOffsetWnd*>();
    auto* button = new QPushButton(QStringLiteral("focus"), offset);
    auto* edit = new QLineEdit(offset);
    button->show();
    edit->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    int buttonClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++buttonClicks; });
    Press(Qt::Key_A);
    Press(Qt::Key_Space); // a key without a command: the screen sees it, then the button
    EXPECT_EQ(calls.keysDown, (QList<int>{Qt::Key_A, Qt::Key_Space}));
    EXPECT_EQ(calls.keysUp, (QList<int>{Qt::Key_A, Qt::Key_Space}));
    EXPECT_EQ(buttonClicks, 0); // Space is the curve editor's Learn command, taken by the frame

    // A command key reaches the screen too, then runs.
    Press(Qt::Key_2);
    EXPECT_EQ(calls.keysDown.last(), int(Qt::Key_2));
    EXPECT_EQ(frame->GetUserMemory(), 1);

    // An edit keeps its keys: neither the screen nor the commands see them.
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    calls = {};
    Press(Qt::Key_4);
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    EXPECT_TRUE(calls.keysDown.isEmpty());
    EXPECT_EQ(frame->GetUserMemory(), 1);
}

TEST_F(MainWindow, ConnectDialogDimsTheWindowWithAChildOverlay)
{
    MakeSynchronisedFrame();
    const QImage plain = frame->grab().toImage();
    QImage dimmed;
    const CLightBoxDlg* overlay = nullptr;
    onConnect = [&](CEdConnectDlg&) {
        overlay = frame->findChild<CLightBoxDlg*>();
        dimmed = frame->grab().toImage();
        return int(QDialog::Rejected);
    };
    frame->ShowConnectDialog();
    ASSERT_NE(overlay, nullptr);
    ASSERT_FALSE(dimmed.isNull());
    EXPECT_EQ(frame->findChild<CLightBoxDlg*>(), nullptr); // gone with the dialog
    // The window as a whole is darker, but far from black.
    const auto meanGray = [](const QImage& image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                sum += qGray(image.pixel(x, y));
        return sum / ((image.height() / 4) * (image.width() / 4));
    };
    const qint64 before = meanGray(plain), after = meanGray(dimmed);
    EXPECT_LT(after, before * 8 / 10);
    EXPECT_GT(after, before * 4 / 10);
}

TEST_F(MainWindow, TheWindowKeepsItsFixedSize)
{
    MakeSynchronisedFrame();
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    frame->resize(800, 600);
    EXPECT_EQ(frame->size(), QSize(640, 480));
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(frame->size(), QSize(640, 480));
}

TEST(FrameWindowTexts, EachChildTakesItsBlockAndKeepsItsDefaultsWhereTheFileHasNoLine)
{
    EdInitSkinResources();
    // File lines 0-19 fill entries 0-7 and 11-22; entry 23, the menu's "Previous", has no line.
    QString file;
    for (int line = 0; line < 20; ++line)
        file += QStringLiteral("text %1\n").arg(line);
    const QByteArray utf8 = "\xEF\xBB\xBF" + file.toUtf8();
    CEdTextTable table;
    table.LoadFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(utf8.constData()), std::size_t(utf8.size())));

    QWidget frame;
    CEdFrameWindows windows;
    windows.Create(&frame, &table, nullptr);
    // Menu: entries 11, 12, 13 (lines 8-10) and 23 (line 20, missing).
    EXPECT_EQ(windows.GetMenuWnd()->GetTexts(), (QStringList{"text 8", "text 9", "text 10", "Previous"}));
    EXPECT_EQ(windows.GetMenuWnd()->PreviousButton()->toolTip(), QStringLiteral("Previous"));
    // Footer: entries 21, 18, 19, 20 (lines 18, 15, 16, 17).
    EXPECT_EQ(windows.GetFooterWnd()->GetTexts(), (QStringList{"text 18", "text 15", "text 16", "text 17"}));
    EXPECT_EQ(windows.GetFooterWnd()->PresetButton(2)->toolTip(), QStringLiteral("text 16 3"));
    // A screen window gets its entries, and keeps its default where the file has none.
    const QStringList offset = windows.GetOffsetWnd()->GetTexts();
    ASSERT_EQ(offset.size(), 12);
    EXPECT_EQ(offset[0], QStringLiteral("Edit Position"));
    EXPECT_EQ(offset[CEdOffsetWnd::TextCalibrationPrompt],
              QStringLiteral("Play every key three times, evenly, at the same strength"));
    // The curve editor's entries 24-36 have no line either: its tooltips, read-out caption and
    // learning texts keep their defaults.
    const QStringList editor = windows.GetTouchCurveEditWnd()->GetTexts();
    ASSERT_EQ(editor.size(), 13);
    EXPECT_EQ(editor[0], QStringLiteral("Edit Position"));
    EXPECT_EQ(editor[10], QStringLiteral("Please play the QJX1 dynamically, from soft to loud."));
    EXPECT_EQ(editor[12], QStringLiteral("Learning"));
    const QStringList select = windows.GetTouchCurveSelectWnd()->GetTexts();
    ASSERT_EQ(select.size(), 6);
    EXPECT_EQ(select[0], QStringLiteral("text 11")); // entry 14
    EXPECT_FALSE(select[5].isEmpty());               // entry 31: the default stays
    windows.Destroy();
    EXPECT_EQ(windows.GetMenuWnd(), nullptr);
    EXPECT_TRUE(frame.children().isEmpty());
}

} // namespace

namespace {

// The preset button's menu copies one memory onto another in the instrument: only the target
// changes, and the result shows in the skin's box over the dimmed window.
TEST_F(MainWindow, PresetMenuCopiesOneMemoryOntoAnother)
{
    MakeSynchronisedFrame();
    const Qjx1State before = instrument.Device().GetState();
    ASSERT_NE(before.memories[0].curveName, before.memories[3].curveName);
    QStringList boxes;
    const EdMessageBoxFunction previous = EdSetMessageBoxFunction([&](const QString& text) { boxes << text; });
    bool dimmed = false;
    onMessage = [&](CEdMessageDlg& box) {
        messages << box.GetText();
        dimmed = frame->findChild<CLightBoxDlg*>() != nullptr;
        return int(QDialog::Accepted);
    };

    std::unique_ptr<QMenu> menu(frame->GetFooterWnd()->CreateMemoryMenu(0));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    QAction* copyTo4 = nullptr;
    for (QAction* action : menu->actions()) {
        entries << action->text();
        if (QMenu* sub = action->menu())
            for (QAction* target : sub->actions())
                if (target->text() == QStringLiteral("Memory 4"))
                    copyTo4 = target;
    }
    EXPECT_EQ(entries, (QStringList{"Save memory 1...", "Load into memory 1...", "Copy memory 1 to", "",
                                    "Back up all memories...", "Restore all memories..."}));
    ASSERT_NE(copyTo4, nullptr);
    copyTo4->trigger();
    EdSetMessageBoxFunction(previous);

    instrument.Device().WaitIdle();
    const Qjx1State after = instrument.Device().GetState();
    EXPECT_EQ(after.memories[3].curveName, before.memories[0].curveName);
    EXPECT_EQ(after.memories[3].curve, before.memories[0].curve);
    EXPECT_EQ(after.memories[3].offsets, before.memories[0].offsets);
    for (int m : {0, 1, 2, 4}) {
        EXPECT_EQ(after.memories[static_cast<std::size_t>(m)].curveName,
                  before.memories[static_cast<std::size_t>(m)].curveName)
            << m;
        EXPECT_EQ(after.memories[static_cast<std::size_t>(m)].offsets,
                  before.memories[static_cast<std::size_t>(m)].offsets)
            << m;
    }
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(messages, QStringList{"Memory 4 restored and checked"});
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(frame->GetUserMemory(), before.currentMemory);
}

} // namespace
