// The main window on a real X server (Xvfb, no window manager): keys typed with the XTEST
// extension (xdotool), as a keyboard gives them, and the screen as the X server shows it while a
// dialog runs. Skipped where Xvfb or xdotool is not installed.
#include "EdConnectDlg.h"
#include "EdDocument.h"
#include "EdInitDlg.h"
#include "EdMainFrame.h"
#include "EdSkinResources.h"
#include "LightBoxDlg.h"
#include "NeedsTool.h"
#include "Qjx1VirtualInstrument.h"
#include "ScratchDocuments.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

QString g_xdotool;
bool g_haveServer = false;

// Notes the first paint of any widget with the given name.
struct PaintWatch : QObject
{
    explicit PaintWatch(QString watched) : name(std::move(watched)) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        seen |= event->type() == QEvent::Paint && object->objectName() == name;
        return false;
    }
    QString name;
    bool seen = false;
};

class MainWindowX11 : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!g_haveServer || g_xdotool.isEmpty())
            TOVIN_SKIP_WITHOUT_TOOL("Xvfb or xdotool is not installed");
        EdInitSkinResources();
        ASSERT_EQ(tsrSetPortLayer(TESSARINE_PORTS_VIRTUAL), 1);
        tsrSetWaitFunction([](std::uint32_t, void*) {}, nullptr);
        CEdInitDlg::SetTickInterval(20);
    }
    void TearDown() override
    {
        frame.reset();
        EdSetModalRunner({});
        CEdInitDlg::SetTickInterval(0);
        tsrSetWaitFunction(nullptr, nullptr);
        tsrSetPortLayer(TESSARINE_PORTS_NONE);
    }

    void ShowFrame()
    {
        document.emplace();
        frame = std::make_unique<CMainFrame>(*document);
        frame->setGeometry(100, 100, 640, 480);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    // Runs xdotool while the event loop keeps turning, so the keys arrive as they are typed.
    bool XdoTool(const QStringList& arguments)
    {
        QProcess tool;
        tool.start(g_xdotool, arguments);
        if (!tool.waitForStarted())
            return false;
        return QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000) && tool.exitCode() == 0;
    }

    void Type(const QString& keys)
    {
        const QString window = QString::number(frame->winId());
        ASSERT_TRUE(XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
        ASSERT_TRUE(XdoTool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys}));
    }

    Qjx1VirtualInstrument instrument;
    ScratchDocuments documents;
    std::optional<CEdDocument> document;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainWindowX11, RealKeysCycleScreensAndChooseMemories)
{
    EdSetModalRunner([](QDialog& dialog) { return dialog.exec(); });
    ShowFrame();
    frame->DeviceLink().StartSynchronisation();
    ASSERT_TRUE(frame->DeviceLink().IsDeviceReady());

    const struct
    {
        const char* keys;
        int screen;
    } steps[] = {
        {"ctrl+Tab", 1},
        {"ctrl+Tab", 2},
        {"ctrl+Tab", 0},
        // Shift turns Tab into Backtab on the way from the keyboard.
        {"ctrl+shift+Tab", 2},
        {"ctrl+shift+Tab", 1},
        {"ctrl+shift+Tab", 0},
    };
    for (const auto& step : steps) {
        Type(QString::fromLatin1(step.keys));
        QTRY_COMPARE(frame->GetScreen(), step.screen);
    }

    Type(QStringLiteral("ctrl+Tab"));
    QTRY_COMPARE(frame->GetScreen(), 1);
    Type(QStringLiteral("4"));
    QTRY_COMPARE(frame->GetUserMemory(), 3);
    Type(QStringLiteral("KP_2"));
    QTRY_COMPARE(frame->GetUserMemory(), 1);
}

TEST_F(MainWindowX11, TheScreenShowsTheWindowDimmedBehindTheConnectDialog)
{
    instrument.Unplug();
    ShowFrame();
    const QPoint inWindow(130, 150); // inside the main window, outside the dialog
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const int plain = qGray(screen->grabWindow(0).toImage().pixel(inWindow));
    int dimmed = -1;
    // The overlay is drawn into the window's backing store, which goes to the X server before
    // the event loop turns again; a grab over the same connection comes after it.
    PaintWatch overlayPainted(QStringLiteral("LightBox"));
    EdSetModalRunner([&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(QTest::qWaitFor([&] { return overlayPainted.seen; }));
        // What the X server shows, not what the window would draw.
        const QImage shown = screen->grabWindow(0).toImage();
        dimmed = qGray(shown.pixel(inWindow));
        if (const char* keep = std::getenv("TOVIN_X11_SCREENSHOT"))
            shown.save(QString::fromLocal8Bit(keep));
        return int(QDialog::Rejected);
    });
    frame->ShowConnectDialog();
    ASSERT_GE(dimmed, 0);
    EXPECT_GT(plain, 150);
    EXPECT_LT(dimmed, plain * 8 / 10);
    EXPECT_GT(dimmed, plain * 4 / 10); // dimmed, not black
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no X server.
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    g_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QProcess server;
    if (!listing && !xvfb.isEmpty()) {
        // -displayfd: the server picks a free display and writes its number once it is ready;
        // -terminate: it ends with its last client, also when this test crashes.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-terminate")});
        if (server.waitForStarted() && server.waitForReadyRead(10000)) {
            const QByteArray display = server.readLine().trimmed();
            if (!display.isEmpty()) {
                qputenv("DISPLAY", ":" + display);
                qputenv("QT_QPA_PLATFORM", "xcb");
                g_haveServer = true;
            }
        }
    }
    if (!g_haveServer)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/runtime-tovin-tests");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished(5000);
    }
    return result;
}
