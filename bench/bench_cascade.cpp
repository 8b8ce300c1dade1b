// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's handlers without a window. The deepest cascade: from the loaded state
// (axillary site), the ambient thumb dragged to 374 pushes T2 up, T2 pushes T1 up, T1 is
// pulled back below the reference, which pulls T2 and then the ambient back down: six
// nested handler runs, each ending in a recalculation.
//
// The cascade leaves the ambient at 364 with its thumb still held, so the next move to 374
// runs the same six handlers and six recalculations over the same values. Repeating the
// move therefore measures the cascade itself, with no restoring work in or out of the timed
// loop; the setup checks that claim with the handler trace before timing. One thing differs
// from the first cascade after the load: the death-scale bars are already where the
// estimate puts them, so their own change handler (three captions) does not run a second
// time. BM_DeepestCascadeAndBack measures a round that does move them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tepidex/main_window_model.h"

namespace {

using tepidex::MainWindowModel;

std::unique_ptr<MainWindowModel> loaded() {
    auto f = std::make_unique<MainWindowModel>();
    f->Form_Load();
    return f;
}

std::vector<std::string> traced(MainWindowModel& f, void (*act)(MainWindowModel&)) {
    std::vector<std::string> names;
    f.set_trace([&](std::string_view n) { names.emplace_back(n); });
    act(f);
    f.set_trace(nullptr);
    return names;
}

int count(const std::vector<std::string>& names, std::string_view what) {
    int n = 0;
    for (const auto& s : names) n += s == what;
    return n;
}

void move_ambient_to_374(MainWindowModel& f) {
    f.t_ambiente.thumb_move(374);
}

void BM_DeepestCascade(benchmark::State& state) {
    auto f = loaded();
    f->t_ambiente.thumb_press();
    const auto first = traced(*f, move_ambient_to_374);
    const auto second = traced(*f, move_ambient_to_374);
    if (count(first, "Calcular_Click") != 6 || count(second, "Calcular_Click") != 6 ||
        f->t_ambiente.value() != 364) {
        state.SkipWithError("the repeated move does not run the six-level cascade");
        return;
    }
    for (auto _ : state) {
        f->t_ambiente.thumb_move(374);
    }
    benchmark::DoNotOptimize(f->morte);
    state.counters["recalculations"] = 6;
}
BENCHMARK(BM_DeepestCascade);

// The ambient dragged down to 1 (one handler, one recalculation), then up to 374 (the
// deepest cascade): every round moves the death-scale bars, as the first drag does. An
// upper bound for the cascade: seven recalculations per round.
void BM_DeepestCascadeAndBack(benchmark::State& state) {
    auto f = loaded();
    f->t_ambiente.thumb_press();
    f->t_ambiente.thumb_move(1);
    const auto deep = traced(*f, move_ambient_to_374);
    if (count(deep, "Calcular_Click") != 6 || count(deep, "horaminutomorte_Change") != 7) {
        state.SkipWithError("the move from 1 does not run the six-level cascade");
        return;
    }
    for (auto _ : state) {
        f->t_ambiente.thumb_move(1);
        f->t_ambiente.thumb_move(374);
    }
    benchmark::DoNotOptimize(f->morte);
    state.counters["recalculations"] = 7;
}
BENCHMARK(BM_DeepestCascadeAndBack);

// One handler and one recalculation: the ambient moved within its room, alternating between
// two places so that each move is a change.
void BM_ShallowNotification(benchmark::State& state) {
    auto f = loaded();
    f->t_ambiente.thumb_press();
    std::int16_t place = 100;
    for (auto _ : state) {
        f->t_ambiente.thumb_move(place);
        place = place == 100 ? 101 : 100;
    }
    benchmark::DoNotOptimize(f->morte);
}
BENCHMARK(BM_ShallowNotification);

// The recalculation on its own: the estimate, the hidden fields, the bars and their three
// captions.
void BM_Recalculation(benchmark::State& state) {
    auto f = loaded();
    for (auto _ : state) {
        f->Calcular_Click();
    }
    benchmark::DoNotOptimize(f->morte);
}
BENCHMARK(BM_Recalculation);

// A fresh window model and its load: the alternative way to restore a state, for scale.
void BM_ConstructAndLoad(benchmark::State& state) {
    for (auto _ : state) {
        MainWindowModel f;
        f.Form_Load();
        benchmark::DoNotOptimize(f.morte);
    }
}
BENCHMARK(BM_ConstructAndLoad);

}  // namespace
