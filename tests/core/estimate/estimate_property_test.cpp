// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "tepidex/estimate.h"
#include "tepidex/number_text.h"

// A large random sample of the inputs the main window can produce: every number is one
// that number_text shows exactly (the computation went on with the value shown), and the
// positions stay on the scale and keep the band in order.
TEST(EstimateProperty, HoldsAcrossTheDomain) {
    std::mt19937_64 rng(20001013);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kSamples = 1'000'000;
    for (int i = 0; i < kSamples; ++i) {
        const double T0 = (i % 2) ? 377 : 367;
        const int T1 = uniform(3, static_cast<int>(T0) - 1);
        const int T2 = uniform(2, T1 - 1);
        const int Ta = uniform(1, T2 - 1);
        const int t1 = uniform(0, 2879);
        const int t2 = uniform(t1 + 1, 2880);
        const auto e =
            tepidex::cooling_estimate(T0, static_cast<std::int16_t>(Ta),
                                      static_cast<std::int16_t>(T1), static_cast<std::int16_t>(T2),
                                      static_cast<std::int16_t>(t1), static_cast<std::int16_t>(t2));
        const double dt = e.interval_hours, k = e.k, r = e.hours;
        const auto text = [](double v) { return tepidex::number_text(v, "."); };
        ASSERT_EQ(text(dt), tepidex::number_text(static_cast<float>(t2 - t1) / 60.0f, "."));
        ASSERT_GT(dt, 0.0);
        ASSERT_EQ(tepidex::parse_number_text(text(dt), "."), dt);
        ASSERT_EQ(tepidex::parse_number_text(text(k), "."), k);
        ASSERT_EQ(tepidex::parse_number_text(text(r), "."), r);
        ASSERT_LT(k, 0.0);
        ASSERT_GT(r, 0.0);
        ASSERT_GE(e.plus30, 0);
        ASSERT_LE(e.minus30, 5759);
        ASSERT_LE(e.plus30, e.central);
        ASSERT_LE(e.central, e.minus30);
    }
}
