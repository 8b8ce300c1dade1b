// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tepidex/exact_log.h"

#ifdef TEPIDEX_HAVE_QUADMATH
#include <quadmath.h>
#endif

using tepidex::exact_log;

namespace {

// Every quotient whose logarithm the estimate can take: the two readings over the
// ambient, (T1 - Ta) / (T2 - Ta), and the reference over the first reading,
// (T0 - Ta) / (T1 - Ta), for all the scale values that keep Ta < T2 < T1 < T0.
template <typename F>
void for_each_quotient(F&& f) {
    for (int p = 2; p <= 375; ++p) {
        for (int q = 1; q < p; ++q) f(static_cast<double>(p), static_cast<double>(q));
    }
    for (int T0 : {367, 377}) {
        for (int Ta = 1; Ta <= 374; ++Ta) {
            for (int T1 = Ta + 2; T1 < T0; ++T1) {
                f(T0 - static_cast<double>(Ta), static_cast<double>(T1 - Ta));
            }
        }
    }
}

TEST(ExactLog, StaysWithinAnUlpOfTheLibraryValue) {
    for_each_quotient([](double p, double q) {
        const double x = p / q;
        const double library = std::log(x);
        const double exact = exact_log(x);
        ASSERT_LE(std::fabs(exact - library), std::fabs(std::nextafter(library, 0.0) - library))
            << x;
    });
}

#ifdef TEPIDEX_HAVE_QUADMATH
// A 113-bit logarithm rounded once to double is the nearest double for these inputs.
TEST(ExactLog, MatchesAQuadPrecisionReferenceOnTheWholeDomain) {
    for_each_quotient([](double p, double q) {
        const double x = p / q;
        const double reference = static_cast<double>(logq(static_cast<__float128>(x)));
        ASSERT_EQ(exact_log(x), reference) << std::hexfloat << x;
        ASSERT_EQ(tepidex::exact_log_of_quotient(p, q), reference) << p << " / " << q;
    });
}
#endif

TEST(ExactLog, QuotientsAgreeWithTheGeneralRoutine) {
    for_each_quotient([](double p, double q) {
        ASSERT_EQ(tepidex::exact_log_of_quotient(p, q), exact_log(p / q)) << p << " / " << q;
    });
    // Outside the table (large, fractional or below one) it is the general routine.
    for (auto [p, q] : {std::pair{1000.0, 3.0}, {367.5, 2.0}, {7.0, 0.5}, {65535.0, 1.0}}) {
        EXPECT_EQ(tepidex::exact_log_of_quotient(p, q), exact_log(p / q)) << p << " / " << q;
    }
}

TEST(ExactLog, KnownValuesAndDomain) {
    EXPECT_EQ(exact_log(1.0), 0.0);
    EXPECT_EQ(exact_log(std::exp(1.0)), 1.0);
    EXPECT_EQ(exact_log(2.0), 0x1.62e42fefa39efp-1);
    EXPECT_EQ(exact_log(278.0 / 218.0), std::log(278.0 / 218.0));
    EXPECT_THROW(exact_log(0.0), std::domain_error);
    EXPECT_THROW(exact_log(-1.0), std::domain_error);
    EXPECT_THROW(exact_log(NAN), std::domain_error);
}

}  // namespace
