// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "tepidex/estimate.h"
#include "tepidex/number_text.h"

// A large random sample of the inputs the main window can produce: every text must read
// back to the value the computation went on with, and the positions must stay on the
// scale and keep the band in order.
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
        const char* sep = (i % 3) ? "." : ",";
        const auto e = tepidex::cooling_estimate(
            T0, static_cast<std::int16_t>(Ta), static_cast<std::int16_t>(T1),
            static_cast<std::int16_t>(T2), static_cast<std::int16_t>(t1),
            static_cast<std::int16_t>(t2), sep);
        const double dt = tepidex::parse_number_text(e.interval_text, sep);
        const double k = tepidex::parse_number_text(e.k_text, sep);
        const double r = tepidex::parse_number_text(e.resultado_text, sep);
        ASSERT_EQ(e.interval_text, tepidex::number_text(static_cast<float>(t2 - t1) / 60.0f, sep));
        ASSERT_GT(dt, 0.0);
        ASSERT_EQ(tepidex::number_text(dt, sep), e.interval_text);
        ASSERT_EQ(tepidex::number_text(k, sep), e.k_text);
        ASSERT_EQ(tepidex::number_text(r, sep), e.resultado_text);
        ASSERT_LT(k, 0.0);
        ASSERT_GT(r, 0.0);
        ASSERT_GE(e.plus30, 0);
        ASSERT_LE(e.minus30, 5759);
        ASSERT_LE(e.plus30, e.central);
        ASSERT_LE(e.central, e.minus30);
    }
}
