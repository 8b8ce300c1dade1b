// SPDX-License-Identifier: GPL-3.0-or-later
// Properties on seeded random cases, checked against numbers computed apart: the truncated
// mass by Simpson's rule on the density (no Φ), the shortest interval by a scan over every
// left end, and the ranges' union against a grid of points that holds every jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "tepidex/probabilistic.h"

using namespace tepidex::probabilistic;
namespace henssge = tepidex::henssge;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The normal's mass between x and y (x ≤ y), by composite Simpson on its density.
struct Density {
    double mean, sd;
    double operator()(double x) const {
        const double z = (x - mean) / sd;
        return std::exp(-0.5 * z * z) / (sd * std::sqrt(2.0 * kPi));
    }
    double mass(double x, double y, int steps = 2000) const {
        if (!(y > x)) return 0.0;
        const double h = (y - x) / steps;
        double sum = (*this)(x) + (*this)(y);
        for (int i = 1; i < steps; ++i) sum += (i % 2 ? 4.0 : 2.0) * (*this)(x + i * h);
        return sum * h / 3.0;
    }
};

struct RandomCase {
    double hours, permissible;
    Bounds b;
};

std::string describe(const RandomCase& c) {
    std::ostringstream s;
    s.precision(17);
    s << c.hours << " ± " << c.permissible << " in [" << c.b.at_least << ", "
      << (c.b.at_most ? std::to_string(*c.b.at_most) : "open") << "]";
    return s.str();
}

}  // namespace

TEST(ConclusionProperties, WithinTheBoundsHoldingNinetyFivePercentAndShortest) {
    std::mt19937 rng(20110131);
    std::uniform_real_distribution<double> hours(0.5, 30.0), lower(0.0, 20.0), width(0.3, 15.0);
    const double limits[] = {2.8, 3.2, 4.5, 7.0};
    int concluded = 0;
    for (int n = 0; n < 300; ++n) {
        RandomCase c{hours(rng), limits[rng() % 4], {}};
        c.b.at_least = lower(rng);
        if (rng() % 4 != 0) c.b.at_most = c.b.at_least + width(rng);
        const Conclusion r = conclude(c.hours, c.permissible, c.b);
        const Density d{c.hours, c.permissible / 1.96};
        // An open upper bound is as good as 12 SD above the mean (mass beyond: 1e-33).
        const double top = c.b.at_most.value_or(std::max(c.b.at_least, c.hours) + 12.0 * d.sd);
        const double kept = d.mass(c.b.at_least, top, 20000);
        if (kept < kLeastKeptShare - 1e-6) {
            EXPECT_EQ(r.status, Status::LowKeptShare) << describe(c);
            continue;
        }
        if (kept < kLeastKeptShare + 1e-6) continue;  // too close to the threshold to judge
        ASSERT_EQ(r.status, Status::Ok) << describe(c);
        ++concluded;
        EXPECT_NEAR(r.least_kept_share, kept, 1e-8) << describe(c);
        ASSERT_EQ(r.intervals.size(), 1u);
        const Interval i = r.intervals[0];
        EXPECT_GE(i.lo, c.b.at_least) << describe(c);
        if (c.b.at_most) {
            EXPECT_LE(i.hi, *c.b.at_most) << describe(c);
        }
        EXPECT_NEAR(d.mass(i.lo, i.hi, 20000) / kept, kCoverage, 1e-7) << describe(c);

        // No shorter interval holds 95 %: for every left end on a fine grid, the least right
        // end that reaches 95 % of the kept mass (from cumulative Simpson cells).
        const int cells = 6000;
        const double step = (top - c.b.at_least) / cells;
        std::vector<double> cumulative(cells + 1, 0.0);
        for (int k = 0; k < cells; ++k) {
            const double x = c.b.at_least + k * step;
            cumulative[k + 1] = cumulative[k] + d.mass(x, x + step, 2);
        }
        const double need = kCoverage * cumulative[cells];
        double shortest = std::numeric_limits<double>::infinity();
        for (int lo = 0, hi = 0; lo <= cells; ++lo) {
            hi = std::max(hi, lo);
            while (hi <= cells && cumulative[hi] - cumulative[lo] < need) ++hi;
            if (hi > cells) break;
            shortest = std::min(shortest, (hi - lo) * step);
        }
        // The grid's best lies within a cell of the true shortest at each end.
        EXPECT_GE(i.hi - i.lo, shortest - 2.0 * step) << describe(c);
        EXPECT_LE(i.hi - i.lo, shortest + 2.0 * step) << describe(c);
    }
    EXPECT_GT(concluded, 150);  // the cases exercise the conclusion, not only the fall-back
}

namespace {

// Where a point's permissible variation steps along the ambient between two points of one
// limit: bisected on henssge_rectal itself, to neighbouring doubles.
void add_jumps(const Reading& r, double weight, double cf, double lo, double hi,
               std::vector<double>& out) {
    const auto limit = [&](double ta) {
        return henssge::henssge_rectal(r.rectal, ta, weight, cf, r.t0).permissible;
    };
    if (limit(lo) == limit(hi)) return;
    const double mid = lo + 0.5 * (hi - lo);
    if (mid <= lo || mid >= hi) {
        out.push_back(lo);
        out.push_back(hi);
        return;
    }
    add_jumps(r, weight, cf, lo, mid, out);
    add_jumps(r, weight, cf, mid, hi, out);
}

struct Grid {
    std::vector<Interval> union_;
    double least_share = std::numeric_limits<double>::infinity(), most_share = 0.0;
};

// Every point of an ambient × weight × factor grid that holds the ends of each range, 1 and
// its neighbouring doubles (cf = 1 has its own limits),
// 23 °C with its neighbours and every step of the limits: their conclusions, merged.
Grid brute_force(const Reading& r, const Bounds& b) {
    const auto spread = [](Range x, int n, std::vector<double> extra) {
        for (int i = 0; i <= n; ++i) extra.push_back(x.lo + (x.hi - x.lo) * i / n);
        std::sort(extra.begin(), extra.end());
        extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
        std::erase_if(extra, [&](double v) { return v < x.lo || v > x.hi; });
        return extra;
    };
    std::vector<double> factors =
        spread(r.factor, 4, {1.0, std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0)});
    std::vector<double> jumps{23.0, std::nextafter(23.0, 0.0), std::nextafter(23.0, 99.0)};
    for (const double f : factors) add_jumps(r, r.weight.lo, f, r.ambient.lo, r.ambient.hi, jumps);
    const std::vector<double> ambients = spread(r.ambient, 400, jumps);
    const std::vector<double> weights = spread(r.weight, 4, {});
    Grid g;
    std::vector<Interval> parts;
    for (const double ta : ambients) {
        for (const double w : weights) {
            for (const double f : factors) {
                const auto h = henssge::henssge_rectal(r.rectal, ta, w, f, r.t0);
                const Conclusion c = conclude(h.hours, *h.permissible, b);
                g.least_share = std::min(g.least_share, c.least_kept_share);
                g.most_share = std::max(g.most_share, c.most_kept_share);
                if (c.status == Status::Ok) parts.push_back(c.intervals[0]);
            }
        }
    }
    std::sort(parts.begin(), parts.end(), [](Interval x, Interval y) { return x.lo < y.lo; });
    for (const Interval& p : parts) {
        if (!g.union_.empty() && p.lo <= g.union_.back().hi) {
            g.union_.back().hi = std::max(g.union_.back().hi, p.hi);
        } else {
            g.union_.push_back(p);
        }
    }
    return g;
}

void expect_matches_grid(const Reading& r, const Bounds& b, const std::string& name) {
    const Conclusion got = conclude(r, b);
    const Grid g = brute_force(r, b);
    if (g.least_share < kLeastKeptShare) {
        EXPECT_EQ(got.status, Status::LowKeptShare) << name;
        EXPECT_LE(got.least_kept_share, g.least_share + 1e-12) << name;
        return;
    }
    ASSERT_EQ(got.status, Status::Ok) << name;
    EXPECT_NEAR(got.least_kept_share, g.least_share, 1e-9) << name;
    EXPECT_GE(got.most_kept_share, g.most_share - 1e-12) << name;
    EXPECT_NEAR(got.most_kept_share, g.most_share, 1e-3) << name;
    ASSERT_EQ(got.intervals.size(), g.union_.size()) << name;
    for (std::size_t i = 0; i < g.union_.size(); ++i) {
        EXPECT_NEAR(got.intervals[i].lo, g.union_[i].lo, 1e-9) << name << " part " << i;
        EXPECT_NEAR(got.intervals[i].hi, g.union_[i].hi, 1e-9) << name << " part " << i;
    }
}

}  // namespace

// Boxes chosen for what they cross: 23 °C (the estimate jumps, so the union can split), the
// steps of the limits at Q = 0.5 and 0.3, a factor range holding 1 (narrower limits there)
// or starting at it.
TEST(RangeProperties, HandBoxesMatchTheBruteForceGrid) {
    struct Case {
        const char* name;
        Reading r;
        Bounds b;
    };
    const Case cases[] = {
        {"across 23 °C, both moments", {31.0, {21.0, 25.0}, {60, 80}, {1, 1}}, {6.0, 14.0}},
        {"across 23 °C, found dead only", {31.0, {20.0, 26.0}, {60, 80}, {0.9, 1.3}}, {4.0, {}}},
        {"across Q = 0.5 with cf = 1 inside",
         {27.0, {14.0, 18.0}, {70, 70}, {0.9, 1.1}},
         {0.0, 16.0}},
        {"across Q = 0.5 and 0.3, cf from 1",
         {20.0, {2.0, 14.0}, {70, 70}, {1.0, 1.2}},
         {5.0, 45.0}},
        {"across Q = 0.5, weight and cf ranges",
         {24.0, {8.0, 13.0}, {60, 70}, {1.0, 1.2}},
         {6.0, 24.0}},
        {"the bound cuts the tail", {30.0, {12.0, 13.0}, {70, 72}, {1.0, 1.05}}, {0.0, 9.0}},
        {"exact inputs on 23 °C", {30.0, {23.0, 23.0}, {70, 70}, {1.2, 1.2}}, {4.0, 16.0}},
    };
    for (const Case& c : cases) {
        expect_matches_grid(c.r, c.b, c.name);
        EXPECT_EQ(conclude(c.r, c.b).status, Status::Ok) << c.name;  // each box concludes
    }
}

TEST(RangeProperties, RandomBoxesMatchTheBruteForceGrid) {
    std::mt19937 rng(8286);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int concluded = 0;
    for (int n = 0; n < 40; ++n) {
        const double ta = 2.0 + 26.0 * u(rng);
        const double ta_width = 8.0 * u(rng);
        const double rectal = ta + ta_width + 2.0 + (37.0 - ta - ta_width - 2.0) * u(rng);
        const double w = 30.0 + 80.0 * u(rng);
        const double f = 0.6 + 1.2 * u(rng);
        const Reading r{rectal, {ta, ta + ta_width}, {w, w + 20.0 * u(rng)}, {f, f + 0.6 * u(rng)}};
        if (henssge::henssge_rectal_range(r.rectal, r.ambient, r.weight, r.factor).status !=
            henssge::Status::Ok) {
            continue;
        }
        const double hours = henssge::henssge_rectal(rectal, ta + ta_width / 2, w, f).hours;
        Bounds b{std::max(0.0, hours - 8.0 * u(rng)), std::nullopt};
        if (rng() % 3 != 0) b.at_most = b.at_least + 1.0 + 12.0 * u(rng);
        std::ostringstream name;
        name << "box " << n;
        expect_matches_grid(r, b, name.str());
        if (conclude(r, b).status == Status::Ok) ++concluded;
    }
    EXPECT_GT(concluded, 10);
}
