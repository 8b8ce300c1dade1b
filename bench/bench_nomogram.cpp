// SPDX-License-Identifier: GPL-3.0-or-later
// The nomogram window on the offscreen platform: one change of an input with everything it
// causes (the result rebuilt, its labels and plot replaced, the repaint), and the result
// alone. Each round alternates between two rectal temperatures, so every timed change moves
// the numbers, the interval and every series of the plot, as typing does.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLineEdit>
#include <QWindow>

#include <chrono>

#include "offscreen_main.h"
#include "scene.h"
#include "tepidex/crosswindow.h"
#include "tepidex/nomogram_case.h"
#include "tepidex/nomogram_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using tepidex::nomogram::NomogramWindow;
using namespace std::chrono;

// Two readings, a time of being found: the fullest result, with Newton's curve as well.
tepidex::nomogram::Inputs full_case() {
    tepidex::nomogram::Inputs in;
    const local_days day = local_days{2025y / March / 13};
    in.first = {day + hours(21), 30.0};
    in.second = tepidex::nomogram::Reading{day + days(1) + hours(2), 24.0};
    in.ambient = {2.2, 2.2};
    in.found_dead = day + hours(20);
    return in;
}

struct Window {
    NomogramWindow view{{}, QLocale(QLocale::Portuguese, QLocale::Brazil)};
    QLineEdit* rectal = nullptr;  // typed into, as the examiner changes a reading

    Window() {
        view.set_inputs(full_case());
        view.show();
        tepidex::bench::wait_until_exposed(view);
        rectal = view.findChild<QLineEdit*>("first_rectal");
    }
};

void BM_ChangeWithRepaint(benchmark::State& state) {
    Window w;
    if (!w.rectal || !w.view.windowHandle()->isExposed()) {
        state.SkipWithError("the window did not come up");
        return;
    }
    tepidex::bench::PaintCounter counter;
    qApp->installEventFilter(&counter);
    bool warm = false;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.rectal->setText(warm ? QStringLiteral("30") : QStringLiteral("29"));
        QCoreApplication::processEvents();
        state.SetIterationTime(duration<double>(Clock::now() - start).count());
        warm = !warm;
    }
    qApp->removeEventFilter(&counter);
    if (!w.view.result().newton || counter.paints == 0) {
        state.SkipWithError("the change did not give the full result or painted nothing");
        return;
    }
    state.counters["paint_events"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
    state.counters["pixel_ratio"] = w.view.devicePixelRatioF();
}
BENCHMARK(BM_ChangeWithRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The result alone: what the window asks of the Qt-free code at each change.
void BM_BuildResult(benchmark::State& state) {
    tepidex::nomogram::Inputs in = full_case();
    for (auto _ : state) {
        in.first.rectal = in.first.rectal == 30.0 ? 29.0 : 30.0;
        benchmark::DoNotOptimize(
            tepidex::nomogram::build_result(in, ",", {}, tepidex::crosswindow::newton_estimate));
    }
}
BENCHMARK(BM_BuildResult)->Unit(benchmark::kMicrosecond);

// The heaviest change the window meets: ranges of ambient, weight and factor, two readings,
// both moments and every sign at the scene, so that the probabilistic conclusion unites its
// intervals over the box for each reading and the compound method meets every bound.
void BM_BuildResult_EverySignAndRanges(benchmark::State& state) {
    tepidex::nomogram::Inputs in;
    const tepidex::compound::Inputs scene = tepidex::bench::every_criterion();
    in.first = {tepidex::bench::at(13, 4), 27.0};
    in.second = tepidex::nomogram::Reading{tepidex::bench::at(13, 6), 25.5};
    in.ambient = {16.0, 20.0};
    in.weight = {70.0, 80.0};
    in.factor = {0.9, 1.2};
    in.signs = scene.findings;
    in.last_seen_alive = scene.last_seen_alive;
    in.found_dead = scene.found_dead;
    for (auto _ : state) {
        in.first.rectal = in.first.rectal == 27.0 ? 27.1 : 27.0;
        benchmark::DoNotOptimize(
            tepidex::nomogram::build_result(in, ",", {}, tepidex::crosswindow::newton_estimate));
    }
}
BENCHMARK(BM_BuildResult_EverySignAndRanges)->Unit(benchmark::kMicrosecond);

}  // namespace

// QT_SCALE_FACTOR=2 in the environment measures the same at twice the pixels.
int main(int argc, char** argv) {
    return tepidex::bench::run_offscreen(argc, argv);
}
