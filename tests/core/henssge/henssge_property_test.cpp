// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tepidex/henssge.h"

using namespace tepidex::henssge;

namespace {

struct Sampler {
    std::mt19937_64 rng{19810529};
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }
    // Weights and factors spread evenly on a log scale, as bodies and coverings are.
    double log_uniform(double lo, double hi) {
        return std::exp(uniform(std::log(lo), std::log(hi)));
    }
};

}  // namespace

// Random valid readings: the estimate is a non-negative time at which the model gives back
// the reading's Q, and a larger cf·W never gives fewer hours.
TEST(HenssgeProperty, EstimatesOverTheDomain) {
    Sampler s;
    int ok = 0, not_applicable = 0, too_large = 0;
    for (int i = 0; i < 200000; ++i) {
        const double t0 = (i % 4 == 0) ? s.uniform(kMinT0, kMaxT0) : kDefaultT0;
        const double ambient = s.uniform(-20, t0 - 0.05);
        const double rectal = s.uniform(ambient, t0);
        const double weight = s.log_uniform(kMinWeight, kMaxWeight);
        const double cf = s.log_uniform(kMinFactor, kMaxFactor);
        const Result r = henssge_rectal(rectal, ambient, weight, cf, t0);
        if (r.status == Status::FactorTimesWeightTooLarge) {
            ++too_large;
            ASSERT_GE(cf * weight, 443.0);
            continue;
        }
        ASSERT_TRUE(computable(r.status))
            << rectal << " " << ambient << " " << static_cast<int>(r.status);
        ASSERT_TRUE(std::isfinite(r.hours));
        ASSERT_GE(r.hours, 0.0);
        ASSERT_LT(r.b, 0.0);
        if (r.status == Status::Ok) {
            ++ok;
            ASSERT_GT(r.q, kLowestQ);
            ASSERT_NEAR(model_q(r.hours, r.b, ambient), r.q, 1e-12)
                << rectal << " " << ambient << " " << weight << " " << cf << " " << t0;
            ASSERT_TRUE(r.permissible.has_value());
        } else {
            ++not_applicable;
            ASSERT_LE(r.q, kLowestQ);
            ASSERT_NEAR(model_q(*r.minimum_hours, r.b, ambient), kLowestQ, 1e-12);
        }
        // More insulation or more weight: never fewer hours.
        const double heavier = std::min(kMaxWeight, weight * s.uniform(1.0, 1.5));
        const double warmer = std::min(kMaxFactor, cf * s.uniform(1.0, 1.5));
        const Result more = henssge_rectal(rectal, ambient, heavier, warmer, t0);
        if (!computable(more.status)) continue;
        ASSERT_GE(more.hours, r.hours * (1 - 1e-12))
            << rectal << " " << ambient << " " << weight << "->" << heavier << " " << cf << "->"
            << warmer;
    }
    // The sample reaches every outcome.
    EXPECT_GT(ok, 1000);
    EXPECT_GT(not_applicable, 1000);
    EXPECT_GT(too_large, 100);
}

// Random boxes: every point drawn inside holds its 95 % interval within the box's union,
// its estimate within the box's least and most hours, and a point with Q <= 0.2 makes the
// box not applicable with no larger minimum time.
TEST(HenssgeProperty, RangeUnionHoldsEveryPoint) {
    Sampler s;
    int not_applicable = 0, across_switch = 0;
    for (int box = 0; box < 2000; ++box) {
        const double rectal = s.uniform(12, 37);
        // Every seventh box starts exactly at 23 °C, where the curve switches.
        const double ambient_lo =
            (box % 7 == 0 && rectal > 23.5) ? kAmbientSwitch : s.uniform(rectal - 25, rectal - 0.5);
        const Range ambient{ambient_lo, std::min(rectal - 0.1, ambient_lo + s.uniform(0, 6))};
        const double w = s.log_uniform(5, 150);
        const Range weight{w, std::min(kMaxWeight, w * s.uniform(1, 1.4))};
        const double f = (box % 3 == 0) ? 1.0 : s.log_uniform(0.35, 2.4);
        const Range cf{f, f * ((box % 5 == 0) ? 1.0 : s.uniform(1, 1.5))};
        const RangeResult r = henssge_rectal_range(rectal, ambient, weight, cf);
        if (r.status == Status::FactorTimesWeightTooLarge) {
            ASSERT_GE(cf.hi * weight.hi, 443.0);
            continue;
        }
        ASSERT_TRUE(computable(r.status)) << box << " " << static_cast<int>(r.status);
        not_applicable += r.status == Status::NotApplicable;
        across_switch += ambient.lo <= kAmbientSwitch && kAmbientSwitch < ambient.hi;
        for (int point = 0; point < 50; ++point) {
            // The box's own ends too: they have their own curve and limits.
            const double ta = point == 1   ? ambient.lo
                              : point == 2 ? ambient.hi
                                           : s.uniform(ambient.lo, ambient.hi);
            const double pw = s.uniform(weight.lo, weight.hi);
            const double pf =
                (point % 10 == 0 && cf.lo <= 1 && 1 <= cf.hi) ? 1.0 : s.uniform(cf.lo, cf.hi);
            const Result p = henssge_rectal(rectal, ta, pw, pf);
            ASSERT_TRUE(computable(p.status));
            ASSERT_GE(p.hours, r.least_hours - 1e-9) << box;
            ASSERT_LE(p.hours, r.most_hours + 1e-9) << box;
            if (p.permissible) {
                const double lo = p.hours - *p.permissible, hi = p.hours + *p.permissible;
                const bool held = std::any_of(
                    r.union_95.begin(), r.union_95.end(),
                    [&](const Interval& u) { return u.lo <= lo + 1e-9 && hi <= u.hi + 1e-9; });
                ASSERT_TRUE(held) << "box " << box << " point " << ta << " " << pw << " " << pf;
            } else {
                ASSERT_EQ(r.status, Status::NotApplicable) << box;
                ASSERT_LE(*r.minimum_hours, *p.minimum_hours + 1e-9) << box;
                ASSERT_LE(*r.minimum_hours_95, *p.minimum_hours_95 + 1e-9) << box;
            }
        }
    }
    EXPECT_GT(not_applicable, 100);
    EXPECT_GT(across_switch, 100);
}
