// SPDX-License-Identifier: GPL-3.0-or-later
// What the Henssge window recomputes after every change of an input: the corrective factor
// built from Henssge's tables with its derivation line, the estimate with its limits, the
// interval conditioned on other findings, the union over the input ranges and the 200 points
// of the cooling curve; then each of those alone, so a profile can be read against them.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tepidex/factor.h"
#include "tepidex/henssge.h"

namespace {

using namespace tepidex::henssge;
namespace factor = tepidex::factor;

struct Inputs {
    const char* label;
    double rectal;
    Range ambient, weight, cf;
    std::optional<double> at_least, at_most;
    factor::Choice choice;  // the weight is the case's
};

// A plain case, one whose ranges cross 23 °C, a step of the limits table and cf = 1, and one
// partly below Q = 0.2.
// Their factors: a condition alone; one on a ground, the factor below table 3; a range of
// factors across 1.4 adjusted over a weight range (the most table-3 reading there is).
constexpr std::array<Inputs, 3> kCases{{
    {"ranges inside one band",
     31.41,
     {19, 21},
     {65, 75},
     {1, 1.1},
     2.0,
     9.0,
     {"dry_thin_1_2_still_air", "", true, {}}},
    {"ranges across 23 °C, Q 0.5 and cf 1",
     30,
     {21, 25},
     {60, 90},
     {0.9, 1.2},
     std::nullopt,
     12.0,
     {"dry_thin_2_3", "mattress_clothed", true, {}}},
    {"partly not applicable",
     24,
     {18, 22},
     {70, 70},
     {1, 1.2},
     10.0,
     std::nullopt,
     {"dry_more_layers", "conducting_thick", true, {}}},
}};

struct Recomputation {
    factor::Derivation factor;
    std::string factor_text;
    Result point;
    std::optional<Interval> conditional;
    RangeResult range;
    std::vector<CurvePoint> curve;
};

double middle(Range r) {
    return 0.5 * (r.lo + r.hi);
}

factor::Choice choice_of(const Inputs& in) {
    factor::Choice c = in.choice;
    c.weight = in.weight;
    return c;
}

Recomputation recompute(const Inputs& in) {
    Recomputation r;
    r.factor = factor::derive(choice_of(in));
    r.factor_text = factor::derivation_text(r.factor, ",");
    const double ambient = middle(in.ambient), weight = middle(in.weight), cf = middle(in.cf);
    r.point = henssge_rectal(in.rectal, ambient, weight, cf);
    if (r.point.permissible) {
        r.conditional =
            conditional_interval(r.point.hours, *r.point.permissible, in.at_least, in.at_most);
    }
    r.range = henssge_rectal_range(in.rectal, in.ambient, in.weight, in.cf);
    r.curve = cooling_curve(ambient, weight, cf, kDefaultT0, 1.5 * r.range.most_hours + 1.0, 200);
    return r;
}

void BM_FullRecomputation(benchmark::State& state) {
    Inputs in = kCases[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        auto r = recompute(in);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(in.label);
}
BENCHMARK(BM_FullRecomputation)->DenseRange(0, kCases.size() - 1);

void BM_Piece_Estimate(benchmark::State& state) {
    double rectal = 31.41;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rectal);
        auto r = henssge_rectal(rectal, 20, 70, 1);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Piece_Estimate);

void BM_Piece_ConditionalInterval(benchmark::State& state) {
    double hours = 7.6;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hours);
        auto r = conditional_interval(hours, 2.8, 2.0, 7.0);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Piece_ConditionalInterval);

void BM_Piece_Range(benchmark::State& state) {
    Inputs in = kCases[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        auto r = henssge_rectal_range(in.rectal, in.ambient, in.weight, in.cf);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(in.label);
}
BENCHMARK(BM_Piece_Range)->DenseRange(0, kCases.size() - 1);

void BM_Piece_FactorDerivation(benchmark::State& state) {
    const factor::Choice choice = choice_of(kCases[static_cast<std::size_t>(state.range(0))]);
    for (auto _ : state) {
        auto d = factor::derive(choice);
        auto text = factor::derivation_text(d, ",");
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::string(choice.condition));
}
BENCHMARK(BM_Piece_FactorDerivation)->DenseRange(0, kCases.size() - 1);

void BM_Piece_Curve200(benchmark::State& state) {
    double ambient = 20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ambient);
        auto c = cooling_curve(ambient, 70, 1, kDefaultT0, 30, 200);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Piece_Curve200);

}  // namespace
