// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tepidex/estimate.h"
#include "tepidex/number_text.h"

using tepidex::cooling_estimate;
using tepidex::death_scale_position;
using tepidex::DomainError;

namespace {

// The temperatures are on the integer scale that cooling_estimate takes, so 367 and 377 stand
// beside readings such as 300 and 240. t1 and t2 are minutes on the same scale, with t2 up to
// 2880.
struct Inputs {
    double T0;
    std::int16_t Ta, T1, T2, t1, t2;
};

// central, plus30 and minus30 are death-scale positions, and plus30 ≤ central ≤ minus30 in every
// case. A null resultado skips that check, as k does. In band_partly_outside, central and plus30
// are both 0 because death_scale_position sends raw values below one half to 0.
struct Expected {
    const char* name;
    Inputs in;
    const char* interval;
    const char* k;  // nullptr where only the value to 10 digits is checked
    const char* resultado;
    std::int16_t central, plus30, minus30;
};

// Worked cases, from everyday readings to the edges of the domain.
const Expected kCases[] = {
    {"startup",
     {367, 22, 300, 240, 1260, 1560},
     "5",
     "-0.0486252101803096",
     "4.44056287962657",
     3874,
     3794,
     3953},
    {"one_minute_interval",
     {377, 22, 300, 240, 1260, 1261},
     "0.01666667",
     nullptr,
     nullptr,
     4139,
     4139,
     4139},
    {"band_partly_outside",
     {377, 22, 300, 299, 0, 60},
     "1",
     "-0.00360360750329862",
     "67.8477541077864",
     0,
     0,
     30},
    {"slow_cooling_longest_interval",
     {367, 1, 366, 365, 0, 2880},
     "48",
     nullptr,
     "47.8686728865495",
     8,
     0,
     870},
    {"latest_moment",
     {367, 1, 366, 2, 2879, 2880},
     "0.01666667",
     "-353.993770416195",
     nullptr,
     5759,
     5759,
     5759},
};

// The numbers as shown ("general" format, "." before the fraction): each is exactly what
// the computation went on with.
TEST(Estimate, NumbersAndPositions) {
    // Comparing text rather than doubles pins every digit that number_text writes with "." as the
    // separator.
    const auto shown = [](double v) { return tepidex::number_text(v, "."); };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto e = cooling_estimate(c.in.T0, c.in.Ta, c.in.T1, c.in.T2, c.in.t1, c.in.t2);
        EXPECT_EQ(shown(e.interval_hours), c.interval);
        // With a null k, only the interval and the positions of that case are checked.
        if (c.k) {
            EXPECT_EQ(shown(e.k), c.k);
        }
        if (c.resultado) {
            EXPECT_EQ(shown(e.hours), c.resultado);
        }
        EXPECT_EQ(e.central, c.central);
        EXPECT_EQ(e.plus30, c.plus30);
        EXPECT_EQ(e.minus30, c.minus30);
    }
}

TEST(Estimate, UsesTheSevenDigitIntervalNotOneSixtieth) {
    // This uses the same inputs as one_minute_interval, whose interval is shown as "0.01666667". k
    // is divided by that seven-digit value, not by the exact 1/60, and the difference shows in the
    // eighth significant digit.
    const auto e = cooling_estimate(377, 22, 300, 240, 1260, 1261);
    // The exact 1/60 would give -14.58756305.
    EXPECT_NEAR(e.k, -14.58756014, 5e-9);
    EXPECT_NEAR(e.hours, 0.01676062847, 5e-12);
}

TEST(Estimate, SmallValuesKeepFifteenDigits) {
    // EXPECT_EQ on exact doubles: magnitudes near 1e-5 and 1e-6 still carry fifteen significant
    // digits, not a fixed number of decimals.
    const auto slow = cooling_estimate(367, 1, 366, 365, 0, 2880);
    EXPECT_EQ(slow.k, -5.71559572031424e-5);
    const auto late = cooling_estimate(367, 1, 366, 2, 2879, 2880);
    EXPECT_EQ(late.hours, 7.72889256118298e-6);
}

TEST(Estimate, SameInputsSameResults) {
    // This requires Estimate to compare equal field by field, and repeated calls to give identical
    // results.
    EXPECT_EQ(cooling_estimate(367, 22, 300, 240, 1260, 1560),
              cooling_estimate(367, 22, 300, 240, 1260, 1560));
}

TEST(DeathScalePosition, RoundsTiesToEvenAndDropsRawBelowHalf) {
    struct Case {
        double raw;
        std::int16_t position;
    };
    // Ties go to the even neighbour: 2872.5→2872, 2873.5→2874, 0.5→0, 1.5→2. Negative raw values
    // and NaN become 0. 32767.4 rounds to 32767, the largest int16_t.
    const Case cases[] = {
        {2872.5, 2872},
        {2873.5, 2874},
        {0.5, 0},
        {0.0, 0},
        {0.49, 0},
        {0.51, 1},
        {1.5, 2},
        {-0.4, 0},
        {-1190.8, 0},
        {std::nan(""), 0},
        {5758.999536, 5759},
        {3873.566227, 3874},
        {3953.496359, 3953},
        {32767.4, 32767},
    };
    for (const auto& c : cases) EXPECT_EQ(death_scale_position(c.raw), c.position) << c.raw;
}

TEST(DeathScalePosition, BeyondSixteenBitsIsAnError) {
    // 32767.5 ties to the even 32768, which is one past the int16_t range, so it throws where
    // 32767.4 did not.
    EXPECT_THROW(death_scale_position(32767.5), DomainError);
    EXPECT_THROW(death_scale_position(1e9), DomainError);
    EXPECT_THROW(death_scale_position(INFINITY), DomainError);
}

TEST(Estimate, OutsideTheDomainIsAnError) {
    const Inputs bad[] = {
        {367, 22, 300, 240, 1560, 1560},  // t1 = t2
        {367, 22, 300, 240, 1561, 1560},  // t1 > t2
        {367, 240, 300, 240, 0, 60},      // Ta = T2
        {367, 250, 300, 240, 0, 60},      // Ta > T2
        {367, 22, 300, 300, 0, 60},       // T2 = T1
        {367, 22, 300, 310, 0, 60},       // T2 > T1
        {300, 22, 300, 240, 0, 60},       // T1 = T0
        {200, 22, 300, 240, 0, 60},       // T1 > T0, as a dragged site selector would give
        {NAN, 22, 300, 240, 0, 60},
        {INFINITY, 22, 300, 240, 0, 60},
        // Ordered, but the raw position lands far beyond the 16-bit range.
        {367, 22, 300, 240, 32000, 32700},
    };
    // Each row breaks exactly one ordering or finiteness rule, except the last. Streaming all six
    // inputs names the row that did not throw.
    for (const auto& in : bad) {
        EXPECT_THROW(cooling_estimate(in.T0, in.Ta, in.T1, in.T2, in.t1, in.t2), DomainError)
            << in.T0 << " " << in.Ta << " " << in.T1 << " " << in.T2 << " " << in.t1 << " "
            << in.t2;
    }
}

}  // namespace
