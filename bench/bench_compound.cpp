// SPDX-License-Identifier: GPL-3.0-or-later
// What the compound method recomputes after every change at the scene: every criterion of
// the table set, with the nomogram's interval split in two by ranges and both moments; then
// the same with the texts the window shows (each finding's bound and the result line), and
// a case whose findings contradict each other.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "tepidex/compound.h"

namespace {

using namespace tepidex::compound;
using std::chrono::hours;
using std::chrono::minutes;

Moment at(int day, int hour, int minute = 0) {
    using namespace std::chrono;
    return local_days{year{2025} / March / day} + hours(hour) + minutes(minute);
}

// A body dead at about 12/03 22:00, examined from 13/03 02:00 to 04:00: one finding for each
// criterion, each what such a body shows.
Inputs every_criterion() {
    const Moment exam = at(13, 4);
    Inputs in;
    in.findings = {
        {"lividity_beginning", "positive", exam - hours(2)},
        {"lividity_confluence", "positive", exam - hours(2)},
        {"lividity_thumb_pressure", "positive", exam},
        {"lividity_complete_shifting", "negative", exam},
        {"lividity_maximum", "negative", exam},
        {"lividity_incomplete_shifting", "positive", exam},
        {"rigor_beginning", "positive", exam - hours(1)},
        {"rigor_reestablishment", "positive", exam},
        {"rigor_maximum", "negative", exam},
        {"mechanical_tendon_reaction", "negative", exam},
        {"mechanical_idiomuscular", "positive", exam},
        {"electrical_mouth", "positive", exam - minutes(30)},
        {"electrical_eyebrow", "grade_iv", exam - minutes(30)},
        {"iris_atropine", "positive", exam},
        {"iris_tropicamide", "positive", exam},
        {"iris_acetylcholine", "positive", exam},
    };
    in.nomogram = {{at(12, 16), at(12, 19)}, {at(12, 20, 30), at(13, 3)}};
    in.last_seen_alive = at(12, 18);
    in.found_dead = at(13, 1, 30);
    return in;
}

void BM_CombineEveryCriterion(benchmark::State& state) {
    Inputs in = every_criterion();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        Result r = combine(in);
        benchmark::DoNotOptimize(r);
    }
    if (combine(in).status != Status::Ok) state.SkipWithError("the case should give an interval");
}
BENCHMARK(BM_CombineEveryCriterion);

void BM_CombineEveryCriterionWithTexts(benchmark::State& state) {
    Inputs in = every_criterion();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        Result r = combine(in);
        std::vector<std::string> lines;
        lines.reserve(r.bounds.size() + 1);
        for (const FindingBound& b : r.bounds) lines.push_back(bound_text(b, ","));
        lines.push_back(interval_text(r, in.findings, ","));
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_CombineEveryCriterionWithTexts);

void BM_CombineContradiction(benchmark::State& state) {
    Inputs in = every_criterion();
    in.findings.push_back({"lividity_maximum", "positive", at(12, 23)});  // dead by 20:00
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        Result r = combine(in);
        std::string line = interval_text(r, in.findings, ",");
        benchmark::DoNotOptimize(line);
    }
    if (combine(in).status != Status::Contradiction) state.SkipWithError("should contradict");
}
BENCHMARK(BM_CombineContradiction);

}  // namespace
