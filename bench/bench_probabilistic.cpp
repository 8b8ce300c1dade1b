// SPDX-License-Identifier: GPL-3.0-or-later
// What the probabilistic conclusion recomputes after every change: two readings with ranges
// of ambient, weight and factor, every sign of the compound method set, both moments. The
// whole recomputation first (the nomogram's hard limits over the box, the compound method's
// intersection, the bounds as hours, both readings' conditional unions met, the death
// moments), then its parts alone, for their share of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "scene.h"
#include "tepidex/compound.h"
#include "tepidex/henssge.h"
#include "tepidex/probabilistic.h"

namespace {

using namespace tepidex::probabilistic;
using tepidex::bench::at;
namespace compound = tepidex::compound;
namespace henssge = tepidex::henssge;

// Two readings 90 minutes apart of a body dead at about 12/03 22:00 (about 6 h at the first),
// its ambient, weight and factor known as ranges; the factor range holds 1, so both limit
// rules of the nomogram take part.
const Reading kFirst{33.5, {16.0, 19.0}, {65.0, 75.0}, {0.9, 1.1}};
const Reading kSecond{32.3, {16.0, 19.0}, {65.0, 75.0}, {0.9, 1.1}};
const tepidex::Moment kFirstAt = at(13, 4);
const tepidex::Moment kSecondAt = at(13, 5, 30);

struct Recomputed {
    compound::Result hard;
    Conclusion probable;
    std::vector<compound::Period> death;
};

Recomputed recompute(const compound::Inputs& scene) {
    Recomputed out;
    compound::Inputs in = scene;
    in.nomogram.clear();
    const henssge::RangeResult box = henssge::henssge_rectal_range(
        kFirst.rectal, kFirst.ambient, kFirst.weight, kFirst.factor, kFirst.t0);
    for (const Interval& i : box.union_95) in.nomogram.push_back(death_period(kFirstAt, i));
    out.hard = compound::combine(in);
    const DeathBounds death = death_bounds(out.hard.bounds, in.last_seen_alive, in.found_dead);
    out.probable = conclude(kFirst, kFirstAt, kSecond, kSecondAt, death);
    for (const Interval& i : out.probable.intervals) out.death.push_back(death_period(kFirstAt, i));
    return out;
}

void BM_FullRecomputation(benchmark::State& state) {
    compound::Inputs scene = tepidex::bench::every_criterion();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene);
        Recomputed r = recompute(scene);
        benchmark::DoNotOptimize(r);
    }
    const Recomputed r = recompute(scene);
    if (r.hard.status != compound::Status::Ok || r.probable.status != Status::Ok) {
        state.SkipWithError("the scene should give both conclusions");
    }
}
BENCHMARK(BM_FullRecomputation);

// One reading's conditional union over the box, the bounds already in hours.
void BM_ConcludeBox(benchmark::State& state) {
    const Bounds bounds{2.5, 10.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(bounds);
        Conclusion c = conclude(kFirst, bounds);
        benchmark::DoNotOptimize(c);
    }
    if (conclude(kFirst, bounds).status != Status::Ok) state.SkipWithError("should conclude");
}
BENCHMARK(BM_ConcludeBox);

// For scale: the nomogram's 95 % union over the same box.
void BM_HardLimitsOfTheBox(benchmark::State& state) {
    for (auto _ : state) {
        henssge::RangeResult r = henssge::henssge_rectal_range(
            kFirst.rectal, kFirst.ambient, kFirst.weight, kFirst.factor, kFirst.t0);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_HardLimitsOfTheBox);

// One estimate conditioned on its bounds: the truncated normal's shortest 95 %.
void BM_ConcludeOneEstimate(benchmark::State& state) {
    double hours = 6.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hours);
        Conclusion c = conclude(hours, 2.8, Bounds{2.5, 10.0});
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ConcludeOneEstimate);

}  // namespace
