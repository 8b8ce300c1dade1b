// SPDX-License-Identifier: GPL-3.0-or-later
// What the compound method recomputes after every change at the scene: every criterion of
// the table set, with the nomogram's interval split in two by ranges and both moments; then
// the same with the texts the window shows (each finding's bound and the result line), and
// a case whose findings contradict each other.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "scene.h"
#include "tepidex/compound.h"

namespace {

using namespace tepidex::compound;
using tepidex::bench::at;
using tepidex::bench::every_criterion;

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
