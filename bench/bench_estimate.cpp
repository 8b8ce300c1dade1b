// SPDX-License-Identifier: GPL-3.0-or-later
// One cooling estimate (three number-text round trips and two correctly rounded logarithms) and the
// clock captions, plus the pieces they are made of, so a profile can be read against them.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "tepidex/estimate.h"
#include "tepidex/exact_log.h"
#include "tepidex/number_text.h"
#include "tepidex/readouts.h"

namespace {

struct Inputs {
    const char* label;
    double T0;
    std::int16_t Ta, T1, T2, t1, t2;
};

// The state the window starts in, then a spread of others: rectal sites, the state the
// deepest cascade ends in, a one-minute interval, and an estimate whose band runs off the
// scale.
constexpr std::array<Inputs, 6> kCases{{
    {"startup, axillary", 367, 22, 300, 240, 1260, 1560},
    {"rectal, three hours", 377, 180, 340, 320, 600, 780},
    {"rectal, two days", 377, 250, 330, 300, 0, 2880},
    {"after deepest cascade", 367, 364, 366, 365, 1260, 1560},
    {"one-minute interval", 367, 22, 300, 299, 1260, 1261},
    {"band off the scale", 377, 10, 40, 30, 0, 2880},
}};

tepidex::Estimate run(Inputs in) {
    // Opaque inputs: the compiler must not see through them across iterations.
    benchmark::DoNotOptimize(in);
    return tepidex::cooling_estimate(in.T0, in.Ta, in.T1, in.T2, in.t1, in.t2);
}

void BM_Estimate_Startup(benchmark::State& state) {
    for (auto _ : state) {
        auto e = run(kCases[0]);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_Estimate_Startup);

void BM_Estimate_Table(benchmark::State& state) {
    const Inputs& in = kCases[static_cast<std::size_t>(state.range(0))];
    // A case that throws would measure the exception path, not an estimate.
    try {
        run(in);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        auto e = run(in);
        benchmark::DoNotOptimize(e);
    }
    state.SetLabel(in.label);
}
BENCHMARK(BM_Estimate_Table)->DenseRange(0, kCases.size() - 1);

// Every minute of each scale in turn, so the day steps and digit counts all take part.
void BM_DeathClockCaption(benchmark::State& state) {
    std::int16_t minute = 0;
    for (auto _ : state) {
        auto s = tepidex::death_clock_caption(minute);
        benchmark::DoNotOptimize(s);
        minute = minute == tepidex::kDeathScaleMax ? 0 : static_cast<std::int16_t>(minute + 1);
    }
}
BENCHMARK(BM_DeathClockCaption);

void BM_ReadingClockCaption(benchmark::State& state) {
    std::int16_t minute = 0;
    for (auto _ : state) {
        auto s = tepidex::reading_clock_caption(minute);
        benchmark::DoNotOptimize(s);
        minute = minute == 2880 ? 0 : static_cast<std::int16_t>(minute + 1);
    }
}
BENCHMARK(BM_ReadingClockCaption);

// The parts of one estimate, each with the values the startup estimate gives them.
void BM_Piece_NumberTextFloat(benchmark::State& state) {
    float hours = 5.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hours);
        auto s = tepidex::number_text(hours, ".");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Piece_NumberTextFloat);

void BM_Piece_NumberTextDouble(benchmark::State& state) {
    double k = -0.0569035522280276;
    for (auto _ : state) {
        benchmark::DoNotOptimize(k);
        auto s = tepidex::number_text(k, ".");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Piece_NumberTextDouble);

void BM_Piece_ParseNumberText(benchmark::State& state) {
    const std::string text = tepidex::number_text(-0.0569035522280276, ".");
    for (auto _ : state) {
        double v = tepidex::parse_number_text(text, ".");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Piece_ParseNumberText);

// The estimate's two logarithms, correctly rounded, and the library's own for scale.
void BM_Piece_TwoExactLogs(benchmark::State& state) {
    double x = 278.0 / 218.0, y = 345.0 / 278.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        double a = tepidex::exact_log(x) + tepidex::exact_log(y);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Piece_TwoExactLogs);

void BM_Piece_TwoLibraryLogs(benchmark::State& state) {
    double x = 278.0 / 218.0, y = 345.0 / 278.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        double a = std::log(x) + std::log(y);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Piece_TwoLibraryLogs);

}  // namespace
