// One full repaint of every screen and dialog at scale 1, each run once to warm the caches and
// then once between callgrind's collection toggles. Run under
//   valgrind --tool=callgrind --collect-atstart=no bin/bench_screen_paint_cost
// and each dump's "totals" line is one repaint (bench/paint/run prints the table). Without
// valgrind it prints the median time of 50 repaints of each.
#include "AboutDlg.h"
#include "EdConnectDlg.h"
#include "EdDialogHosts.h"
#include "EdDocument.h"
#include "EdFooterWnd.h"
#include "EdFrameWindows.h"
#include "EdInitDlg.h"
#include "EdMainFrame.h"
#include "EdMenuWnd.h"
#include "EdMidiSettingWnd.h"
#include "EdOffsetWnd.h"
#include "EdTouchCurveEditWnd.h"
#include "EdTouchCurveSelectWnd.h"
#include "LightBoxDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
// With no callgrind header this is 0, so Measure always takes the timing path.
#define RUNNING_ON_VALGRIND 0
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Gives fixed answers (a request is accepted, the device is connected, not synchronised, state 0)
// and resets nothing, so the synchronisation dialog can be built and painted on its own.
class CQuietSyncHost : public IEdSyncHost
{
public:
    bool SendSyncRequest() override { return true; }
    bool IsSynchronised() const override { return false; }
    int GetSyncState() const override { return 0; }
    bool IsConnected() const override { return true; }
    void ResetSyncState() override {}
};

// Entering demo mode does nothing here.
class CQuietConnectHost : public IEdConnectHost
{
public:
    void EnterDemoMode() override {}
};

// Renders once to warm the caches. Under valgrind it counts one more render between the collection
// toggles and dumps the stats under name; otherwise it times 50 renders and prints the median.
void Measure(const char* name, QWidget& widget)
{
    // One pixmap of the widget's size is reused for every render, so its allocation falls outside
    // what is measured.
    QPixmap target(widget.size());
    widget.render(&target); // warms fonts, glyphs and images
    if (RUNNING_ON_VALGRIND) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        widget.render(&target);
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(name);
        return;
    }
    std::vector<qint64> ns;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        widget.render(&target);
        ns.push_back(timer.nsecsElapsed());
    }
    // With 50 samples, nth_element puts the 26th smallest at index 25; for example, 1234567 ns
    // prints as 1.235 ms.
    std::nth_element(ns.begin(), ns.begin() + 25, ns.end());
    std::printf("%s\t%.3f ms\n", name, static_cast<double>(ns[25]) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CEdDocument document;
    CMainFrame frame(document);
    frame.show();
    // Handles the events queued by show before anything is rendered.
    QApplication::processEvents();

    const CEdFrameWindows& windows = frame.Windows();
    Measure("main window", frame);
    Measure("menu", *windows.GetMenuWnd());
    Measure("footer", *windows.GetFooterWnd());
    const struct
    {
        int screen;
        const char* name;
        QWidget* widget;
    } screens[] = {
        {CEdMainFrame::TouchCurveSelect, "touch curve selection", windows.GetTouchCurveSelectWnd()},
        {CEdMainFrame::TouchCurveEdit, "touch curve editor", windows.GetTouchCurveEditWnd()},
        {CEdMainFrame::Offset, "key offsets", windows.GetOffsetWnd()},
        {CEdMainFrame::MidiSetting, "MIDI settings", windows.GetMidiSettingWnd()},
    };
    for (const auto& screen : screens) {
        // Each screen is made current, and its queued events handled, before its widget is
        // rendered.
        frame.ShowScreen(screen.screen);
        QApplication::processEvents();
        Measure(screen.name, *screen.widget);
    }

    // Both curve screens again with the live view: 200 played notes, the last ten fading.
    std::int64_t now = 0;
    // Generic, so it serves both window types. The clock reads now by reference, and now lives
    // until main returns. The notes go out 10 ticks apart at 0..1990; for example, i = 1 gives
    // velocity 38 and the message 0x263C90 (status, key 60, velocity).
    auto play = [&now](auto& window) {
        window.SetClock([&now] { return now; });
        for (int i = 0; i < 200; ++i) {
            now = 10 * i;
            const auto velocity = static_cast<std::uint32_t>(1 + (i * 37) % 127);
            window.OnMidiNote(0x90u | (60u << 8) | (velocity << 16));
        }
        // 1900 is the time of note 190, so the ten notes 190..199 are stamped at or after the
        // clock's reading.
        now = 1900;
    };
    const struct
    {
        int screen;
        const char* name;
    } live[] = {
        {CEdMainFrame::TouchCurveSelect, "touch curve selection, live view"},
        {CEdMainFrame::TouchCurveEdit, "touch curve editor, live view"},
    };
    play(*windows.GetTouchCurveSelectWnd());
    play(*windows.GetTouchCurveEditWnd());
    for (const auto& screen : live) {
        frame.ShowScreen(screen.screen);
        QApplication::processEvents();
        // The live table holds no widget, so the widget is chosen from the screen id.
        QWidget* widget = screen.screen == CEdMainFrame::TouchCurveEdit
                              ? static_cast<QWidget*>(windows.GetTouchCurveEditWnd())
                              : static_cast<QWidget*>(windows.GetTouchCurveSelectWnd());
        Measure(screen.name, *widget);
    }

    // Each dialog is shown before it is measured and hidden afterwards.
    CLightBoxDlg lightBox(&frame);
    lightBox.show();
    Measure("light box", lightBox);
    lightBox.hide();

    CQuietConnectHost connectHost;
    CEdConnectDlg connect(connectHost, &frame);
    connect.show();
    Measure("connect dialog", connect);
    connect.hide();

    CQuietSyncHost syncHost;
    CEdInitDlg sync(syncHost, &frame);
    sync.show();
    Measure("synchronisation dialog", sync);
    sync.hide();

    CAboutDlg about(frame, &frame);
    about.show();
    Measure("about dialog", about);
    about.hide();
    return 0;
}
