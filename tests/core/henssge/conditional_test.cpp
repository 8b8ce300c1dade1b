// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "tepidex/henssge.h"

using namespace tepidex::henssge;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double cdf(double x, double mean, double sd) {
    return 0.5 * std::erfc(-(x - mean) / (sd * std::sqrt(2.0)));
}
double density(double x, double mean, double sd) {
    const double z = (x - mean) / sd;
    return std::exp(-0.5 * z * z);  // up to a constant factor, enough to compare
}

}  // namespace

// Expected ends computed independently: the shortest interval found by golden-section search
// over where the 95 % starts (Python's statistics.NormalDist), not by solving for the density.
TEST(ConditionalInterval, Examples) {
    struct Case {
        double hours, permissible;
        std::optional<double> at_least, at_most;
        double lo, hi;
    };
    const Case cases[] = {
        {7.6, 2.8, std::nullopt, 7.0, 4.566638403413438, 7.0},  // the estimate above the bound
        {7.6, 2.8, std::nullopt, std::nullopt, 4.800051474049354, 10.399948572735223},
        {10, 2.8, 8, std::nullopt, 8.0, 12.407618632291225},  // clipped at the lower bound
        {10, 3.2, 9.5, 10.2, 9.536130649426845, 10.2},        // inside, against the nearer
        {10, 4.5, std::nullopt, 11, 5.792190810310725, 11.0},
        {5, 7, 0, std::nullopt, 0.0, 11.019046580728064},  // no time before death
        {12, 2.8, 13, 20, 13.0, 15.219995058485726},       // the estimate below the window
        {1, 2.8, 0, std::nullopt, 0.0, 3.536530161454221},
        {20, 4.5, 3, 12, 10.316028675444391, 12.0},  // far above, 2.5e-4 of the mass inside
    };
    for (const auto& c : cases) {
        const auto got = conditional_interval(c.hours, c.permissible, c.at_least, c.at_most);
        ASSERT_TRUE(got.has_value()) << c.hours << " ± " << c.permissible;
        EXPECT_NEAR(got->lo, c.lo, 1e-6) << c.hours << " ± " << c.permissible;
        EXPECT_NEAR(got->hi, c.hi, 1e-6) << c.hours << " ± " << c.permissible;
    }
    // The worked example as quoted, to two decimals: 7.6 h ± 2.8 h, at most 7 h.
    const auto example = conditional_interval(7.6, 2.8, std::nullopt, 7.0);
    EXPECT_NEAR(example->lo, 4.57, 0.005);
    EXPECT_EQ(example->hi, 7.0);
}

TEST(ConditionalInterval, NoneWhenTheBoundsLeaveNoRoom) {
    struct Case {
        const char* name;
        double hours, permissible;
        std::optional<double> at_least, at_most;
    };
    const Case cases[] = {
        {"crossed", 10, 2.8, 9, 8},
        {"equal", 10, 2.8, 9, 9},
        {"far_above_the_estimate", 10, 2.8, 20, std::nullopt},  // 7 SD: 1e-12 of the mass
        {"far_below_the_estimate", 30, 2.8, std::nullopt, 20},
        {"nan_bound", 10, 2.8, kNaN, std::nullopt},
        {"nan_hours", kNaN, 2.8, std::nullopt, std::nullopt},
        {"zero_permissible", 10, 0, std::nullopt, std::nullopt},
        {"negative_permissible", 10, -2.8, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(conditional_interval(c.hours, c.permissible, c.at_least, c.at_most), std::nullopt)
            << c.name;
    }
    // Just inside the threshold there is still an interval, hard against the bound.
    const auto edge = conditional_interval(10, 2.8, 10 + 4.7 * 2.8 / 1.96, std::nullopt);
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(edge->lo, 10 + 4.7 * 2.8 / 1.96);
}

// Over random estimates and bounds: the interval holds 95 % of the truncated mass and is the
// shortest one that does (equal density at both ends, or the higher density at a bound).
TEST(ConditionalInterval, HoldsTheMassAndIsShortest) {
    std::mt19937_64 rng(7031);
    std::uniform_real_distribution<double> hours_dist(0, 40), bound_dist(-10, 50), coin(0, 1);
    const double permissibles[] = {2.8, 3.2, 4.5, 7.0};
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const double hours = hours_dist(rng);
        const double permissible = permissibles[i % 4];
        const double sd = permissible / 1.96;
        std::optional<double> a, b;
        if (coin(rng) < 0.7) a = bound_dist(rng);
        if (coin(rng) < 0.7) b = bound_dist(rng);
        const auto got = conditional_interval(hours, permissible, a, b);
        const double lo_b = a.value_or(-1e300), hi_b = b.value_or(1e300);
        const double mass = cdf(hi_b, hours, sd) - cdf(lo_b, hours, sd);
        if (!(lo_b < hi_b) || mass < 1e-5) continue;  // near the threshold, mass loses digits
        ASSERT_TRUE(got.has_value()) << hours << " " << lo_b << " " << hi_b;
        ++checked;
        ASSERT_LE(got->lo, got->hi);
        ASSERT_GE(got->lo, lo_b);
        ASSERT_LE(got->hi, hi_b);
        const double inside = cdf(got->hi, hours, sd) - cdf(got->lo, hours, sd);
        ASSERT_NEAR(inside / mass, 0.95, 1e-8 / mass) << hours << " " << lo_b << " " << hi_b;
        const double f_lo = density(got->lo, hours, sd), f_hi = density(got->hi, hours, sd);
        if (got->lo > lo_b && got->hi < hi_b) {
            ASSERT_NEAR(f_lo, f_hi, 1e-9);
        } else if (got->lo == lo_b && got->hi < hi_b) {
            ASSERT_GE(f_lo, f_hi - 1e-9);
        } else if (got->hi == hi_b && got->lo > lo_b) {
            ASSERT_GE(f_hi, f_lo - 1e-9);
        }
    }
    EXPECT_GT(checked, 5000);
}
