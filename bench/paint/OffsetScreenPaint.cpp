// Cost of the offset window's painting: one full repaint of the window, and one repaint of what a
// mouse move during a drag invalidates (read-out strip and plot). Only the window's own paint is
// measured, not its buttons. With --instructions the two paints run once each between callgrind's
// collection toggles:
//   valgrind --tool=callgrind --collect-atstart=no bin/bench_offset_screen_paint --instructions
// and each dump's "totals" line is the instruction count of one paint.
#include "OffsetTestFrame.h"

#include "EdOffsetData.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstring>
#include <memory>

namespace {

struct Scene
{
    Scene()
    {
        for (int k = 0; k < 88; ++k)
            data.SetOffset(static_cast<unsigned>(k), (k * 37) % 255 - 127);
        frame.window->SetData(&data);
        frame.window->OnDeviceNote(NoteMessage(0x90, 60, 80));
        frame.window->OnDeviceNote(NoteMessage(0x90, 64, 80));
        image = QImage(frame.window->size(), QImage::Format_ARGB32_Premultiplied);
    }

    // Mid-drag: the button is down and the pointer has moved across a few keys.
    void StartDrag()
    {
        CEdOffsetWnd* w = frame.window;
        frame.window->OnDeviceNote(NoteMessage(0x80, 60, 0));
        frame.window->OnDeviceNote(NoteMessage(0x80, 64, 0));
        MoveTo(w, PointOf(*w, 30, 20));
        Press(w, PointOf(*w, 30, 20));
        MoveTo(w, PointOf(*w, 36, 80), true);
    }

    QRegion DragRegion() const
    {
        return QRegion(frame.window->GetPlotGeometry().Bounds()) +
               QRegion(QRect(QPoint(frame.window->GetEditPositionOrigin().x() + 52, 10),
                             QPoint(frame.window->GetEditPositionOrigin().x() + 222, 54)));
    }

    void Paint(const QRegion& region)
    {
        // The window alone, as its paint handler draws it (no children, no background fill).
        frame.window->render(&image, QPoint(), region, QWidget::RenderFlags());
    }

    CEdOffsetData data;
    OffsetTestFrame frame;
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

int CountInstructions()
{
    Scene scene;
    const QRegion all(scene.frame.window->rect());
    // Warm up: fonts, glyph caches and the backdrop exist before anything is counted.
    scene.Paint(all);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    scene.Paint(all);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("full repaint");

    scene.StartDrag();
    const QRegion region = scene.DragRegion();
    // A drag in progress has drawn its digits and key names already: warm the glyph cache.
    const int warmValues[] = {-127, -98, 65, 43, 10, 0};
    for (int i = 0; i < 6; ++i) {
        MoveTo(scene.frame.window, PointOf(*scene.frame.window, 37 + i, warmValues[i]), true);
        scene.Paint(region);
    }
    MoveTo(scene.frame.window, PointOf(*scene.frame.window, 44, 31), true);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    scene.Paint(region);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("drag repaint");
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
