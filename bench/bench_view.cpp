// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform: one drag notification of the ambient scale,
// forwarded the way a mouse drag forwards it, together with the repaint it causes.
//
// The notification is the deepest cascade (six nested handler runs, six recalculations).
// Repeating the same move would leave every caption unchanged after the first round, so no
// label would repaint; instead each round first puts the ambient back to 1 (untimed) and
// then times the move to 374, so every timed move changes the ambient, its caption, the
// estimate and the three death captions and bars, as a real drag does.
#include <benchmark/benchmark.h>
#include <QAbstractSlider>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "offscreen_main.h"
#include "tepidex/main_background.h"
#include "tepidex/main_window_view.h"
#include "tepidex/scale_bar.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of the whole process, the raster engine's pooled painting threads included: on a
// shared machine it moves less than the wall clock when other work takes the cores.
double process_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
using tepidex::MainWindowView;
using tepidex::ScaleBar;

enum class Repaint { Dirty, Window };

// What the user's drag leads to after the handlers ran: either the regions the changed
// widgets marked dirty, painted when the event loop gets to them (what happens on screen),
// or a synchronous repaint of the whole window (an upper bound).
void paint(MainWindowView& view, Repaint how) {
    if (how == Repaint::Window) view.repaint();
    QCoreApplication::processEvents();
}

struct Window {
    MainWindowView view{"."};
    ScaleBar* ambient = nullptr;

    Window() {
        view.load();
        view.showMaximized();
        tepidex::bench::wait_until_exposed(view);
        ambient = view.findChild<ScaleBar*>("t_ambiente");
        ambient->setSliderDown(true);  // the press: the model's thumb is held from here on
    }
    ~Window() { ambient->setSliderDown(false); }

    void move_to(std::int16_t value) { ambient->setSliderPosition(ambient->position_of(value)); }
};

void BM_DragNotificationWithRepaint(benchmark::State& state, Repaint how) {
    Window w;
    if (!w.ambient || !w.view.windowHandle()->isExposed()) {
        state.SkipWithError("the window did not come up");
        return;
    }
    // One checked round: the timed move must run the whole cascade and paint something.
    int recalculations = 0;
    tepidex::bench::PaintCounter counter;
    w.move_to(1);
    paint(w.view, how);
    w.view.form().set_trace([&](std::string_view n) { recalculations += n == "Calcular_Click"; });
    qApp->installEventFilter(&counter);
    w.move_to(374);
    paint(w.view, how);
    qApp->removeEventFilter(&counter);
    w.view.form().set_trace(nullptr);
    if (recalculations != 6 || counter.paints == 0 || w.view.form().t_ambiente.value() != 364) {
        state.SkipWithError("the timed move does not run the cascade or paints nothing");
        return;
    }

    double cpu = 0;
    for (auto _ : state) {
        w.move_to(1);
        paint(w.view, how);
        const double cpu_start = process_cpu_seconds();
        const auto start = Clock::now();
        w.move_to(374);
        paint(w.view, how);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpu += process_cpu_seconds() - cpu_start;
    }
    state.counters["paint_events"] = counter.paints;
    state.counters["cpu_us"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_DragNotificationWithRepaint, dirty_regions, Repaint::Dirty)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragNotificationWithRepaint, whole_window, Repaint::Window)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same notification without painting: the handlers plus the window's update of its
// scroll bars and labels.
void BM_DragNotificationNoPaint(benchmark::State& state) {
    Window w;
    double cpu = 0;
    for (auto _ : state) {
        w.move_to(1);
        const double cpu_start = process_cpu_seconds();
        const auto start = Clock::now();
        w.move_to(374);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpu += process_cpu_seconds() - cpu_start;
        QCoreApplication::processEvents();  // untimed: keeps dirty regions from piling up
    }
    state.counters["cpu_us"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragNotificationNoPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The background picture, which the window draws once, before its first paint: a large
// share of the start-up cost over a bare window.
void BM_PaintMainBackground(benchmark::State& state) {
    QPixmap picture(tepidex::resources::kMainBackgroundSize);
    for (auto _ : state) {
        QPainter p(&picture);
        tepidex::resources::paint_main_background(p);
    }
}
BENCHMARK(BM_PaintMainBackground)->Unit(benchmark::kMillisecond);

// What the window does instead at start: load the picture drawn at build time, at device
// pixel ratio 1 or 2 (the argument).
void BM_LoadMainBackground(benchmark::State& state) {
    const qreal dpr = static_cast<qreal>(state.range(0));
    for (auto _ : state) {
        tepidex::resources::TiledPicture picture = tepidex::resources::main_background(dpr);
        benchmark::DoNotOptimize(picture.atlas.constBits());
    }
}
BENCHMARK(BM_LoadMainBackground)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A repaint of the whole picture at device pixel ratio 1 or 2 (the first argument): from its
// tiles, as the window does (second argument 1), or, for comparison, from the whole image
// that the window would otherwise have to keep (0).
void BM_DrawMainBackground(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool tiled = state.range(1) != 0;
    const tepidex::resources::TiledPicture tiles = tepidex::resources::main_background(scale);
    const QImage whole = tiles.toImage();
    QImage target(whole.size(), QImage::Format_RGB32);
    target.setDevicePixelRatio(scale);
    const QRect all(QPoint(0, 0), tepidex::resources::kMainBackgroundSize);
    for (auto _ : state) {
        QPainter p(&target);
        if (tiled)
            tiles.draw(p, all);
        else
            p.drawImage(0, 0, whole);
    }
    state.counters["kept_KiB"] =
        static_cast<double>(tiled ? tiles.atlas.sizeInBytes() + qsizetype(tiles.index.size()) * 2
                                  : whole.sizeInBytes()) /
        1024.0;
}
BENCHMARK(BM_DrawMainBackground)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tepidex::bench::run_offscreen(argc, argv);
}
