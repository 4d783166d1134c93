// Cost of the curve editor's painting at scale 1: one full repaint of the window, and one repaint
// of what a mouse move during a drag invalidates (the plot grown by 6 px and the read-out's
// numbers), and one repaint of the live velocity view (the plot, after 200 played notes with ten
// markers still fading). Only the window's own paint is measured, not its buttons. With --instructions the two
// paints run once each between callgrind's collection toggles:
//   valgrind --tool=callgrind --collect-atstart=no bin/bench_curve_editor_paint --instructions
// and each dump's "totals" line is the instruction count of one paint (scripts/curve-editor-paint-cost).
#include "CurveEditTestFrame.h"

#include "EdCurveGraphPainter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct Scene
{
    Scene()
    {
        // A factory-like curve: a point every 8 steps.
        for (int in = 8; in < 127; in += 8)
            curve.SetPoint(in, static_cast<int>(std::lround(127.0 * std::pow(in / 127.0, 0.8))));
        frame.window->SetData(&curve);
        image = QImage(frame.window->size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(1.0);
    }

    // Mid-drag: the button is down on the point at 64 and the pointer has moved.
    void StartDrag()
    {
        CEdTouchCurveEditWnd* w = frame.window;
        const QPoint from = w->PixelOf(64, curve.GetPoint(64));
        MoveTo(w, from);
        Press(w, from);
        MoveTo(w, w->PixelOf(68, 50), true);
    }

    // 200 notes played over the last seconds, the last ten still fading.
    void PlayNotes()
    {
        frame.window->SetClock([this] { return now; });
        for (int i = 0; i < 200; ++i) {
            now = 10 * i;
            const int velocity = 1 + (i * 37) % 127;
            frame.window->OnMidiNote(0x90u | (60u << 8) | (static_cast<std::uint32_t>(velocity) << 16));
        }
        now = 1900;
    }

    QRegion PlotRegion() const
    {
        const EdGraphRect plot = frame.window->GetPlotRect();
        return QRegion(QRect(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom)).adjusted(-6, -6, 6, 6));
    }

    QRegion DragRegion() const
    {
        const EdGraphRect plot = frame.window->GetPlotRect();
        return QRegion(QRect(QPoint(plot.left, plot.top), QPoint(plot.right, plot.bottom)).adjusted(-6, -6, 6, 6)) +
               QRegion(CEdCurveGraphPainter::PositionValuesRect(frame.window->GetPositionPanelOrigin()));
    }

    void Paint(const QRegion& region)
    {
        // The window alone, as its paint handler draws it (no children, no background fill).
        frame.window->render(&image, QPoint(), region, QWidget::RenderFlags());
    }

    CEdTouchCurveData curve;
    std::int64_t now = 0;
    CurveEditTestFrame frame;
    QImage image;
};

void FullRepaint(benchmark::State& state)
{
    Scene scene;
    const QRegion all(scene.frame.window->rect());
    scene.Paint(all);
    for (auto _ : state)
        scene.Paint(all);
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

void DragRepaint(benchmark::State& state)
{
    Scene scene;
    scene.StartDrag();
    const QRegion region = scene.DragRegion();
    scene.Paint(region);
    for (auto _ : state)
        scene.Paint(region);
}
BENCHMARK(DragRepaint)->Unit(benchmark::kMicrosecond);

void LiveViewRepaint(benchmark::State& state)
{
    Scene scene;
    scene.PlayNotes();
    const QRegion region = scene.PlotRegion();
    scene.Paint(region);
    for (auto _ : state)
        scene.Paint(region);
}
BENCHMARK(LiveViewRepaint)->Unit(benchmark::kMicrosecond);

int CountInstructions()
{
    Scene scene;
    const QRegion all(scene.frame.window->rect());
    // Warm up: fonts, glyph caches, point sprites and the backdrop exist before anything is counted.
    scene.Paint(all);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    scene.Paint(all);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("full repaint");

    scene.StartDrag();
    const QRegion region = scene.DragRegion();
    // A drag in progress has drawn its digits already: warm the glyph cache along a short path.
    for (int i = 0; i < 10; ++i) {
        MoveTo(scene.frame.window, scene.frame.window->PixelOf(60 + i, 40 + 3 * i), true);
        scene.Paint(region);
    }
    MoveTo(scene.frame.window, scene.frame.window->PixelOf(71, 58), true);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    scene.Paint(region);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("drag repaint");

    Scene live;
    live.PlayNotes();
    const QRegion plot = live.PlotRegion();
    live.Paint(QRegion(live.frame.window->rect()));
    live.Paint(plot);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    live.Paint(plot);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("live view repaint");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--instructions") == 0)
            return CountInstructions();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
