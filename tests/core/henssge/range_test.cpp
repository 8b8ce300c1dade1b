// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tepidex/henssge.h"

using namespace tepidex::henssge;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Box {
    const char* name;
    double rectal;
    Range ambient, weight, cf;
};

// What a dense grid over the box gives, point by point through henssge_rectal.
struct Grid {
    std::vector<Interval> points;  // every Ok point's 95 % interval
    std::vector<Interval> merged;  // their union
    double least = std::numeric_limits<double>::infinity();
    double most = -std::numeric_limits<double>::infinity();
    std::optional<double> minimum;
    std::optional<double> minimum_95;
};

// Evenly spaced values of a range, both ends exactly, plus the values just beside where a
// point's limits change without the model doing so (cf = 1, ambient 23 °C), which no even
// grid hits.
std::vector<double> values(Range r, int n, double special) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(i == 0 ? r.lo : i == n - 1 ? r.hi : r.lo + (r.hi - r.lo) * i / (n - 1));
    }
    for (const double s : {special, std::nextafter(special, -1e9), std::nextafter(special, 1e9)}) {
        if (s >= r.lo && s <= r.hi) v.push_back(s);
    }
    return v;
}

Grid brute_force(const Box& box, int n_ambient, int n_weight, int n_factor,
                 double t0 = kDefaultT0) {
    Grid g;
    for (const double ta : values(box.ambient, n_ambient, 23.0)) {
        for (const double w : values(box.weight, n_weight, -1)) {
            for (const double f : values(box.cf, n_factor, 1.0)) {
                const Result r = henssge_rectal(box.rectal, ta, w, f, t0);
                if (!computable(r.status)) continue;
                g.least = std::min(g.least, r.hours);
                g.most = std::max(g.most, r.hours);
                if (r.permissible) {
                    g.points.push_back({r.hours - *r.permissible, r.hours + *r.permissible});
                } else {
                    g.minimum = std::min(g.minimum.value_or(r.hours), r.hours);
                    g.minimum_95 =
                        std::min(g.minimum_95.value_or(*r.minimum_hours_95), *r.minimum_hours_95);
                }
            }
        }
    }
    auto sorted = g.points;
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.lo < b.lo; });
    for (const auto& p : sorted) {
        if (!g.merged.empty() && p.lo <= g.merged.back().hi) {
            g.merged.back().hi = std::max(g.merged.back().hi, p.hi);
        } else {
            g.merged.push_back(p);
        }
    }
    return g;
}

bool contained(Interval inner, const std::vector<Interval>& pieces, double slack) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const Interval& p) {
        return p.lo <= inner.lo + slack && inner.hi <= p.hi + slack;
    });
}

// The exact range against the grid: every grid point's interval inside the union, and the
// union, the least and most hours and the minimum times no further from the grid than its
// spacing allows (`slack` hours).
void expect_matches(const RangeResult& exact, const Grid& grid, double slack) {
    ASSERT_TRUE(computable(exact.status));
    for (const auto& p : grid.points) ASSERT_TRUE(contained(p, exact.union_95, 1e-9));
    ASSERT_EQ(exact.union_95.size(), grid.merged.size());
    for (std::size_t i = 0; i < grid.merged.size(); ++i) {
        EXPECT_NEAR(exact.union_95[i].lo, grid.merged[i].lo, slack) << i;
        EXPECT_NEAR(exact.union_95[i].hi, grid.merged[i].hi, slack) << i;
    }
    EXPECT_NEAR(exact.least_hours, grid.least, slack);
    EXPECT_NEAR(exact.most_hours, grid.most, slack);
    EXPECT_LE(exact.least_hours, grid.least + 1e-9);
    EXPECT_GE(exact.most_hours, grid.most - 1e-9);
    EXPECT_EQ(exact.status, grid.minimum ? Status::NotApplicable : Status::Ok);
    ASSERT_EQ(exact.minimum_hours.has_value(), grid.minimum.has_value());
    ASSERT_EQ(exact.minimum_hours_95.has_value(), grid.minimum_95.has_value());
    if (grid.minimum) {
        EXPECT_NEAR(*exact.minimum_hours, *grid.minimum, 1e-9);
        // The bound's least is approached by cf just off 1 (the grid's nextafter), not met.
        EXPECT_LE(*exact.minimum_hours_95, *grid.minimum_95 + 1e-9);
        EXPECT_NEAR(*exact.minimum_hours_95, *grid.minimum_95, 1e-6);
    }
}

// The points said to reach the least and the most hours lie in the box and, run through
// the method one by one, give those hours: the curves drawn from them are the box's fastest
// and slowest.
void expect_extremes_reached(const RangeResult& exact, const Box& box, double t0) {
    const auto in = [](double v, Range r) {
        r = ordered(r);
        return r.lo <= v && v <= r.hi;
    };
    for (const auto& [point, hours] : {std::pair{exact.fastest, exact.least_hours},
                                       std::pair{exact.slowest, exact.most_hours}}) {
        EXPECT_TRUE(in(point.ambient, box.ambient) && in(point.weight, box.weight) &&
                    in(point.cf, box.cf))
            << point.ambient << " " << point.weight << " " << point.cf;
        const Result r = henssge_rectal(box.rectal, point.ambient, point.weight, point.cf, t0);
        ASSERT_TRUE(computable(r.status));
        EXPECT_NEAR(r.hours, hours, 1e-6);
    }
}

}  // namespace

// One point: the range is the point's own interval.
TEST(HenssgeRange, APointIsThePointsInterval) {
    const RangeResult r = henssge_rectal_range(31.41, {20, 20}, {70, 70}, {1, 1});
    const Result p = henssge_rectal(31.41, 20, 70, 1);
    ASSERT_EQ(r.status, Status::Ok);
    ASSERT_EQ(r.union_95.size(), 1u);
    EXPECT_NEAR(r.union_95[0].lo, p.hours - 2.8, 1e-9);
    EXPECT_NEAR(r.union_95[0].hi, p.hours + 2.8, 1e-9);
    EXPECT_NEAR(r.least_hours, p.hours, 1e-9);
    EXPECT_NEAR(r.most_hours, p.hours, 1e-9);
    EXPECT_FALSE(r.minimum_hours.has_value());

    // Exactly on a step of the limits table (Q = 10 / 20 = 0.5) the point's own limit holds.
    const RangeResult step = henssge_rectal_range(30, {20, 20}, {70, 70}, {1.2, 1.2}, 40);
    const Result s = henssge_rectal(30, 20, 70, 1.2, 40);
    ASSERT_EQ(step.union_95.size(), 1u);
    EXPECT_NEAR(step.union_95[0].hi - step.union_95[0].lo, 2 * 4.5, 1e-9);
    EXPECT_NEAR(step.least_hours, s.hours, 1e-9);
}

// Exact ends against a dense grid of points, each through henssge_rectal.
TEST(HenssgeRange, MatchesABruteForceGrid) {
    const Box boxes[] = {
        {"crosses_q_0_5", 27, {15, 22}, {60, 80}, {1, 1}},
        {"crosses_23_and_cf_1", 32, {20, 26}, {70, 90}, {0.9, 1.1}},
        {"gap_at_23", 30.38, {22.95, 23.05}, {250, 250}, {1, 1}},
        {"partly_not_applicable", 24, {18, 22}, {70, 70}, {1, 1.2}},
        {"heavy_covering", 30, {10, 12}, {50, 100}, {1.4, 2.4}},
        {"warm_side_only", 33, {24, 28}, {70, 70}, {0.7, 0.7}},
        {"weight_range_only", 28, {18, 18}, {40, 120}, {1, 1}},
        {"factor_from_one", 29, {16, 19}, {65, 75}, {1, 1.3}},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        const RangeResult exact = henssge_rectal_range(box.rectal, box.ambient, box.weight, box.cf);
        expect_matches(exact, brute_force(box, 2001, 11, 11), 0.02);
        expect_extremes_reached(exact, box, kDefaultT0);
    }
}

// Ranges whose ends fall exactly on 23 °C or on a step of the limits table: such an end has
// its own curve or limit, not that of the open range beside it. With T0 = 37 the quotients
// named are exact: (28 - 19) / (37 - 19) = 0.5, (23 - 17) / 20 = 0.3, (21 - 17) / 20 = 0.2.
// The grid holds both ends exactly.
struct EndCase {
    const char* name;
    Box box;
    double t0;
};

class HenssgeRangeEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(HenssgeRangeEnds, MatchDenseEvaluationWithTheEndsThemselves) {
    const EndCase& c = GetParam();
    const RangeResult exact =
        henssge_rectal_range(c.box.rectal, c.box.ambient, c.box.weight, c.box.cf, c.t0);
    expect_matches(exact, brute_force(c.box, 2001, 5, 5, c.t0), 0.02);
    expect_extremes_reached(exact, c.box, c.t0);
}

INSTANTIATE_TEST_SUITE_P(
    OnTheSwitchAndTheSteps, HenssgeRangeEnds,
    ::testing::Values(
        // 23 °C itself takes the cool curve, the rest of the range the warm one.
        EndCase{"lo_on_23", {"", 34.78, {23.0, 26.1}, {83, 85}, {1.1, 1.2}}, kDefaultT0},
        EndCase{"lo_on_23_cf_1", {"", 31, {23.0, 25}, {70, 90}, {1, 1}}, kDefaultT0},
        EndCase{"hi_on_23", {"", 31, {20, 23.0}, {70, 90}, {0.9, 1.1}}, kDefaultT0},
        EndCase{"only_23", {"", 31, {23.0, 23.0}, {70, 90}, {1, 1.2}}, kDefaultT0},
        // Q = 0.5 at the warmer end, so the open range has Q > 0.5.
        EndCase{"hi_on_q_0_5_cf_1", {"", 28, {15, 19}, {60, 80}, {1, 1}}, 37.0},
        EndCase{"hi_on_q_0_5_cf_not_1", {"", 28, {15, 19}, {60, 80}, {1.1, 1.3}}, 37.0},
        EndCase{"lo_on_q_0_5", {"", 28, {19, 21}, {60, 80}, {0.9, 1.1}}, 37.0},
        // Q = 0.3 at the warmer end.
        EndCase{"hi_on_q_0_3_cf_1", {"", 23, {14, 17}, {60, 80}, {1, 1}}, 37.0},
        EndCase{"hi_on_q_0_3_cf_not_1", {"", 23, {14, 17}, {60, 80}, {0.8, 0.9}}, 37.0},
        EndCase{"lo_on_q_0_3", {"", 23, {17, 17.5}, {60, 80}, {1, 1.2}}, 37.0},
        // Q = 0.2 at the warmer end: that end alone is not applicable.
        EndCase{"hi_on_q_0_2_cf_1", {"", 21, {12, 17}, {60, 80}, {1, 1}}, 37.0},
        EndCase{"hi_on_q_0_2_cf_not_1", {"", 21, {12, 17}, {60, 80}, {1, 1.4}}, 37.0},
        EndCase{"lo_on_q_0_2", {"", 21, {17, 19}, {60, 80}, {1, 1}}, 37.0}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The example that showed the fault: 23 °C, 85 kg and cf 1.2 alone reach 8.46 + 2.8 h, past
// the 10.9 h that the warm curve gives at 26.1 °C.
TEST(HenssgeRange, TheLowEndOn23KeepsTheCoolCurve) {
    const RangeResult r = henssge_rectal_range(34.78, {23.0, 26.1}, {83, 85}, {1.1, 1.2});
    const Result at_23 = henssge_rectal(34.78, 23.0, 85, 1.2);
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_NEAR(at_23.hours, 8.46, 0.005);
    ASSERT_FALSE(r.union_95.empty());
    EXPECT_NEAR(r.union_95.back().hi, at_23.hours + 2.8, 1e-9);
    EXPECT_NEAR(r.most_hours, at_23.hours, 1e-9);
}

TEST(HenssgeRange, TheSwitchAt23CanLeaveAGap) {
    // A heavy body, Q about 0.52 at 23 °C: the warm model's estimates lie hours below the
    // cool model's, further apart than twice the limits.
    const RangeResult r = henssge_rectal_range(30.38, {22.95, 23.05}, {250, 250}, {1, 1});
    ASSERT_EQ(r.union_95.size(), 2u);
    EXPECT_LT(r.union_95[0].hi, r.union_95[1].lo);
    // Cool side: from 22.95 °C to 23 °C itself; warm side: from just above 23 °C to 23.05 °C.
    const Result cool_first = henssge_rectal(30.38, 22.95, 250, 1);
    const Result cool_last = henssge_rectal(30.38, 23, 250, 1);
    const Result warm_first = henssge_rectal(30.38, std::nextafter(23.0, 99.0), 250, 1);
    const Result warm_last = henssge_rectal(30.38, 23.05, 250, 1);
    EXPECT_NEAR(r.union_95[1].lo, cool_first.hours - 2.8, 1e-9);
    EXPECT_NEAR(r.union_95[1].hi, cool_last.hours + 2.8, 1e-9);
    EXPECT_NEAR(r.union_95[0].lo, warm_first.hours - 2.8, 1e-9);
    EXPECT_NEAR(r.union_95[0].hi, warm_last.hours + 2.8, 1e-9);
    EXPECT_NEAR(r.least_hours, warm_first.hours, 1e-9);
    EXPECT_NEAR(r.most_hours, cool_last.hours, 1e-9);
}

// The least minimum time and the least bound are at the lightest, least covered point; the
// bound takes 7 h off there as soon as the box holds a cf other than 1, since points with
// cf just off 1 come as close to that point as one likes.
TEST(HenssgeRange, NotApplicableEverywhere) {
    const double at_corner = *henssge_rectal(21, 19, 60, 1).minimum_hours;
    struct Case {
        Range cf;
        double least, least_95;
    };
    const Case cases[] = {
        {{1, 1}, at_corner, at_corner - 4.5},
        {{1, 1.2}, at_corner, at_corner - 7.0},
        {{1.2, 1}, at_corner, at_corner - 7.0},
        {{0.9, 0.9},
         *henssge_rectal(21, 19, 60, 0.9).minimum_hours,
         *henssge_rectal(21, 19, 60, 0.9).minimum_hours - 7.0},
    };
    for (const auto& c : cases) {
        const RangeResult r = henssge_rectal_range(21, {19, 20}, {60, 80}, c.cf);
        EXPECT_EQ(r.status, Status::NotApplicable);
        EXPECT_TRUE(r.union_95.empty());
        ASSERT_TRUE(r.minimum_hours.has_value());
        ASSERT_TRUE(r.minimum_hours_95.has_value());
        EXPECT_NEAR(*r.minimum_hours, c.least, 1e-9) << c.cf.lo << "–" << c.cf.hi;
        EXPECT_NEAR(*r.minimum_hours_95, c.least_95, 1e-9) << c.cf.lo << "–" << c.cf.hi;
    }
}

TEST(HenssgeRange, ErrorsFoundAtTheCorners) {
    struct Case {
        const char* name;
        double rectal;
        Range ambient, weight, cf;
        double t0;
        Status expected;
    };
    const Case cases[] = {
        {"ambient_reaches_rectal", 25, {20, 25}, {70, 70}, {1, 1}, 37.2, Status::NotAboveAmbient},
        {"weight_range_too_wide", 30, {20, 20}, {0.5, 70}, {1, 1}, 37.2, Status::WeightOutOfRange},
        {"factor_range_too_wide", 30, {20, 20}, {70, 70}, {1, 13}, 37.2, Status::FactorOutOfRange},
        {"never_cools_at_the_top",
         30,
         {20, 20},
         {150, 250},
         {1, 2},
         37.2,
         Status::FactorTimesWeightTooLarge},
        {"no_cooling", 38, {20, 22}, {70, 70}, {1, 1}, 37.2, Status::NoCooling},
        {"t0", 30, {20, 22}, {70, 70}, {1, 1}, 46, Status::T0OutOfRange},
        {"nan_range", 30, {20, kNaN}, {70, 70}, {1, 1}, 37.2, Status::NotFinite},
        {"ambient_range_too_low",
         30,
         {-1e300, 20},
         {70, 70},
         {1, 1},
         37.2,
         Status::AmbientOutOfRange},
        {"nan_rectal", kNaN, {20, 21}, {70, 70}, {1, 1}, 37.2, Status::NotFinite},
    };
    for (const auto& c : cases) {
        const RangeResult r = henssge_rectal_range(c.rectal, c.ambient, c.weight, c.cf, c.t0);
        EXPECT_EQ(r.status, c.expected) << c.name;
        EXPECT_TRUE(r.union_95.empty()) << c.name;
        EXPECT_FALSE(r.minimum_hours.has_value()) << c.name;
        EXPECT_FALSE(r.minimum_hours_95.has_value()) << c.name;
    }
}

TEST(HenssgeRange, ReversedRangesAreRead) {
    const RangeResult forward = henssge_rectal_range(30, {18, 21}, {60, 80}, {1, 1.2});
    const RangeResult reversed = henssge_rectal_range(30, {21, 18}, {80, 60}, {1.2, 1});
    EXPECT_EQ(forward.union_95, reversed.union_95);
    EXPECT_EQ(forward.least_hours, reversed.least_hours);
}
