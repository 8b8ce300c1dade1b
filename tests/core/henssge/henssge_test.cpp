// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tepidex/henssge.h"

using namespace tepidex::henssge;

namespace {

// Quiet NaN is fed as each input in turn to get NotFinite, as the end hour to get an empty curve,
// and as a quotient that permissible_variation must turn down.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Only its negative is used as an ambient, and the positive as a cover factor; both must give
// NotFinite rather than pass the range checks.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Worked cases. `hours` is the figure as quoted (three decimals); `exact` was computed
// independently (bisection to 1e-12 h in Python on the same formulas) and is held to 1e-7 h.
struct Check {
    // The name goes to SCOPED_TRACE, so a failing assertion inside the loop says which worked case
    // it came from.
    const char* name;
    double rectal, ambient, weight, cf;
    // q is held to the fourth decimal (±0.00005); permissible is compared exactly, since it is a
    // table value and not a computed one.
    double hours, exact, q, permissible;
};
const Check kChecks[] = {
    {"cool_model_upper_band", 31.41, 20, 70, 1, 9.997, 9.997182029584048, 0.6634, 2.8},
    {"warm_model", 34.72, 25, 80, 1, 5.994, 5.993537415307504, 0.7967, 2.8},
    {"cool_model_middle_band", 20, 10, 70, 1, 19.823, 19.822689013189986, 0.3676, 3.2},
    {"lowest_band", 25, 20, 70, 1, 23.646, 23.646230127229977, 0.2907, 4.5},
    {"factor_not_one", 30, 24, 90, 1.2, 22.165, 22.164613097255334, 0.4545, 4.5},
    {"just_after_death", 36.9, 15, 70, 1, 1.289, 1.2886332373295177, 0.9865, 2.8},
};

}  // namespace

// Each worked case must be Ok with no minimum time. Beyond the quoted figures, it checks that B
// comes from cf·W alone and that running the model forward from the estimate gives back both the
// reading and Q.
TEST(Henssge, WorkedChecks) {
    for (const auto& c : kChecks) {
        SCOPED_TRACE(c.name);
        const Result r = henssge_rectal(c.rectal, c.ambient, c.weight, c.cf);
        ASSERT_EQ(r.status, Status::Ok);
        EXPECT_NEAR(r.hours, c.hours, 0.0005);
        EXPECT_NEAR(r.hours, c.exact, 1e-7);
        EXPECT_NEAR(r.q, c.q, 0.00005);
        ASSERT_TRUE(r.permissible.has_value());
        EXPECT_EQ(*r.permissible, c.permissible);
        EXPECT_FALSE(r.minimum_hours.has_value());
        // B depends on the product only: for example, cf 1.2 at 90 kg uses cooling_constant(108).
        EXPECT_DOUBLE_EQ(r.b, cooling_constant(c.cf * c.weight));
        // The model run forward reproduces the reading.
        EXPECT_NEAR(model_temperature(r.hours, c.ambient, c.weight, c.cf), c.rectal, 1e-10);
        EXPECT_NEAR(model_q(r.hours, r.b, c.ambient), r.q, 1e-12);
    }
}

TEST(Henssge, FirstCheckInDetail) {
    // With the default T0 of 37.2, Q = (31.41 − 20) / (37.2 − 20) = 11.41 / 17.2 ≈ 0.6634, the
    // first worked case's quotient.
    const Result r = henssge_rectal(31.41, 20, 70, 1);
    EXPECT_NEAR(r.q, 11.41 / 17.2, 1e-15);
    // B for 70 kg from −1.2815·W^−0.625 + 0.0284, then pinned to a literal, so any change to the
    // formula's constants shows here.
    EXPECT_NEAR(r.b, -1.2815 * std::pow(70.0, -0.625) + 0.0284, 1e-15);
    EXPECT_NEAR(r.b, -0.0616600814728, 1e-12);
}

TEST(Henssge, CoolingConstantAndModel) {
    EXPECT_NEAR(cooling_constant(70), -0.061660081472802435, 1e-15);
    // The ambients take the cool model (10, 23) and the warm one (23.5, 30); each must start at Q
    // = 1 and fall strictly while staying above 0 out to 100 h.
    for (double ambient : {10.0, 23.0, 23.5, 30.0}) {
        const double b = cooling_constant(70);
        EXPECT_DOUBLE_EQ(model_q(0, b, ambient), 1.0);
        double previous = 1.0;
        for (double h = 0.25; h < 100; h += 0.25) {
            const double q = model_q(h, b, ambient);
            ASSERT_LT(q, previous) << ambient << " " << h;
            ASSERT_GT(q, 0.0);
            previous = q;
        }
    }
    // The switch: 23 °C itself belongs to the cool model.
    const double b = cooling_constant(70);
    // At t = 10 the exponents 10b and 50b show the cool curve 1.25·e^(Bt) − 0.25·e^(5Bt). The next
    // double above 23 already takes the warm curve 1.11·e^(Bt) − 0.11·e^(10Bt).
    EXPECT_DOUBLE_EQ(model_q(10, b, 23.0), 1.25 * std::exp(10 * b) - 0.25 * std::exp(50 * b));
    EXPECT_DOUBLE_EQ(model_q(10, b, std::nextafter(23.0, 99.0)),
                     1.11 * std::exp(10 * b) - 0.11 * std::exp(100 * b));
    // At t = 0 the model gives T0, the default when none is passed, otherwise the one given.
    EXPECT_DOUBLE_EQ(model_temperature(0, 20, 70, 1), kDefaultT0);
    EXPECT_DOUBLE_EQ(model_temperature(0, 20, 70, 1, 38.0), 38.0);
}

TEST(Henssge, PermissibleVariationAtItsBoundaries) {
    struct Case {
        double q, cf;
        std::optional<double> expected;
    };
    // Adding epsilon to 0.5, 0.3 or 0.2 gives a value just above the step. Each band is closed
    // above, so the step value itself belongs to the band below.
    const double above = std::numeric_limits<double>::epsilon();
    // Q > 0.5 gives 2.8 h whatever cf is. In 0.3 < Q ≤ 0.5 it is 3.2 h at cf = 1, else 4.5 h. In
    // 0.2 < Q ≤ 0.3 it is 4.5 h at cf = 1, else 7 h. Q ≤ 0.2 or NaN gives none.
    const Case cases[] = {
        {0.99, 1, 2.8},          {0.99, 1.5, 2.8},        {0.5 + above, 1, 2.8},
        {0.5 + above, 0.7, 2.8}, {0.5, 1, 3.2},           {0.5, 1.1, 4.5},
        {0.5, 0.9, 4.5},         {0.3 + above, 1, 3.2},   {0.3 + above, 2, 4.5},
        {0.3, 1, 4.5},           {0.3, 2, 7.0},           {0.2 + above, 1, 4.5},
        {0.2 + above, 0.5, 7.0}, {0.2, 1, std::nullopt},  {0.2, 1.5, std::nullopt},
        {0.1, 1, std::nullopt},  {kNaN, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(permissible_variation(c.q, c.cf), c.expected) << c.q << " cf " << c.cf;
    }
}

TEST(Henssge, LimitsTableThroughTheMethod) {
    // With T0 = 40 and ambient 20 the quotients below are exactly 0.5, 0.3 and 0.2.
    struct Case {
        double rectal, cf;
        Status status;
        std::optional<double> permissible;
    };
    // With T0 40 and ambient 20, rectal 30, 26 and 24 give Q = 0.5, 0.3 and 0.2. The nextafter
    // readings lift Q just into the band above, so the limit steps to that band's value.
    const Case cases[] = {
        {30, 1, Status::Ok, 3.2},
        {30, 1.2, Status::Ok, 4.5},
        {26, 1, Status::Ok, 4.5},
        {26, 0.8, Status::Ok, 7.0},
        {24, 1, Status::NotApplicable, std::nullopt},
        {24, 2, Status::NotApplicable, std::nullopt},
        {std::nextafter(30.0, 99.0), 1.2, Status::Ok, 2.8},
        {std::nextafter(26.0, 99.0), 1, Status::Ok, 3.2},
        {std::nextafter(24.0, 99.0), 1, Status::Ok, 4.5},
    };
    for (const auto& c : cases) {
        const Result r = henssge_rectal(c.rectal, 20, 70, c.cf, 40);
        EXPECT_EQ(r.status, c.status) << c.rectal << " cf " << c.cf;
        EXPECT_EQ(r.permissible, c.permissible) << c.rectal << " cf " << c.cf;
    }
}

// Q <= 0.2: the estimate at Q = 0.2 (a point value) and the lower 95 % bound, that value
// less the limit of the band just above 0.2 (4.5 h at cf = 1, 7 h otherwise).
TEST(Henssge, NotApplicableGivesTheMinimumTime) {
    struct Case {
        double rectal, ambient, t0, weight, cf;
        double minimum;  // t at which the model reaches Q = 0.2 (Python, bisection)
        double limit;    // of the band 0.2 < Q <= 0.3
    };
    // cf·W is 70 in each case, so the cool cases share one minimum time.
    const Case cases[] = {
        {22, 20, kDefaultT0, 70, 1, 29.718584059587975, 4.5},  // cool model, Q 0.116
        {24, 20, 40, 70, 1, 29.718584059587975, 4.5},  // Q = 4 / 20, exactly 0.2: not applicable
        {26, 25, kDefaultT0, 70, 1, 27.79428549213394, 4.5},  // warm model
        {22, 20, kDefaultT0, 56, 1.25, 29.718584059587975, 7.0},
        {24, 20, 40, 87.5, 0.8, 29.718584059587975, 7.0},
        {26, 25, kDefaultT0, 35, 2, 27.79428549213394, 7.0},
    };
    // The cool cases share one minimum because cf·W and so B are equal; the warm case (ambient 25)
    // reaches Q = 0.2 sooner on its own curve.
    for (const auto& c : cases) {
        const Result r = henssge_rectal(c.rectal, c.ambient, c.weight, c.cf, c.t0);
        ASSERT_EQ(r.status, Status::NotApplicable) << c.rectal;
        EXPECT_TRUE(computable(r.status));
        ASSERT_TRUE(r.minimum_hours.has_value());
        EXPECT_NEAR(*r.minimum_hours, c.minimum, 1e-7);
        ASSERT_TRUE(r.minimum_hours_95.has_value());
        EXPECT_NEAR(*r.minimum_hours_95, c.minimum - c.limit, 1e-7) << c.rectal << " cf " << c.cf;
        // hours is set to the minimum itself, so a caller reading only hours still gets the point
        // value.
        EXPECT_EQ(r.hours, *r.minimum_hours);
        EXPECT_FALSE(r.permissible.has_value());
        EXPECT_NEAR(model_q(*r.minimum_hours, r.b, c.ambient), kLowestQ, 1e-12);
    }
}

TEST(Henssge, NotComputable) {
    struct Case {
        const char* name;
        double rectal, ambient, weight, cf, t0;
        Status expected;
    };
    // Where two faults meet, the status shows which is reported. For rectal 38, ambient 40 and T0
    // 37.2, rectal ≤ ambient and rectal ≥ T0 both hold, but NoCooling wins. An out-of-range T0 is
    // reported even with a valid reading.
    const Case cases[] = {
        {"rectal_at_t0", 37.2, 20, 70, 1, 37.2, Status::NoCooling},
        {"rectal_above_t0", 38, 20, 70, 1, 37.2, Status::NoCooling},
        {"rectal_at_ambient", 20, 20, 70, 1, 37.2, Status::NotAboveAmbient},
        {"rectal_below_ambient", 18, 20, 70, 1, 37.2, Status::NotAboveAmbient},
        {"ambient_above_t0", 38, 40, 70, 1, 37.2, Status::NoCooling},
        {"nan_rectal", kNaN, 20, 70, 1, 37.2, Status::NotFinite},
        {"nan_ambient", 30, kNaN, 70, 1, 37.2, Status::NotFinite},
        {"inf_ambient", 30, -kInf, 70, 1, 37.2, Status::NotFinite},
        {"nan_weight", 30, 20, kNaN, 1, 37.2, Status::NotFinite},
        {"inf_factor", 30, 20, 70, kInf, 37.2, Status::NotFinite},
        {"nan_t0", 30, 20, 70, 1, kNaN, Status::NotFinite},
        {"weight_below", 30, 20, 0.99, 1, 37.2, Status::WeightOutOfRange},
        {"weight_zero", 30, 20, 0, 1, 37.2, Status::WeightOutOfRange},
        {"weight_negative", 30, 20, -70, 1, 37.2, Status::WeightOutOfRange},
        {"weight_above", 30, 20, 250.01, 1, 37.2, Status::WeightOutOfRange},
        {"factor_below", 30, 20, 70, 0.29, 37.2, Status::FactorOutOfRange},
        {"factor_above", 30, 20, 70, 12.01, 37.2, Status::FactorOutOfRange},
        {"t0_below", 25, 20, 70, 1, 29.9, Status::T0OutOfRange},
        {"t0_above", 30, 20, 70, 1, 45.1, Status::T0OutOfRange},
        // Q rounds to 1 there: without the check the estimate was 0 h, Ok.
        {"ambient_huge_negative", 31.41, -1.7e308, 70, 1, 37.2, Status::AmbientOutOfRange},
        {"ambient_absurd_but_finite", 30, -1e300, 70, 1, 37.2, Status::AmbientOutOfRange},
        {"ambient_below", 30, -30.01, 70, 1, 37.2, Status::AmbientOutOfRange},
        {"model_never_cools", 30, 20, 250, 2, 37.2, Status::FactorTimesWeightTooLarge},
        {"model_never_cools_max", 30, 20, 250, 12, 37.2, Status::FactorTimesWeightTooLarge},
    };
    // Every error status leaves all optional fields empty, so none of them can be read as a
    // partial result.
    for (const auto& c : cases) {
        const Result r = henssge_rectal(c.rectal, c.ambient, c.weight, c.cf, c.t0);
        EXPECT_EQ(r.status, c.expected) << c.name;
        EXPECT_FALSE(computable(r.status)) << c.name;
        EXPECT_FALSE(r.permissible.has_value()) << c.name;
        EXPECT_FALSE(r.minimum_hours.has_value()) << c.name;
        EXPECT_FALSE(r.minimum_hours_95.has_value()) << c.name;
    }
}

TEST(Henssge, DomainEdgesAreComputable) {
    struct Case {
        double rectal, ambient, weight, cf, t0;
    };
    // Each limit is inclusive: weight 1 and 250, cf 0.3 and 12, T0 30 and 45, ambient −30. 36·12 =
    // 432 stays under the cf·W limit.
    const Case cases[] = {
        {30, 20, 1, 1, 37.2},
        {30, 20, 250, 1, 37.2},
        {30, 20, 70, 0.3, 37.2},
        {30, 20, 36, 12, 37.2},
        {29, 20, 70, 1, 30},
        {30, 20, 70, 1, 45},
        {30, -30, 70, 1, 37.2},                         // the coldest ambient taken
        {std::nextafter(37.2, 0.0), 20, 70, 1, 37.2},   // a hair below T0: Q rounds near 1
        {std::nextafter(20.0, 99.0), 20, 70, 1, 37.2},  // a hair above ambient
    };
    for (const auto& c : cases) {
        const Result r = henssge_rectal(c.rectal, c.ambient, c.weight, c.cf, c.t0);
        ASSERT_TRUE(computable(r.status)) << c.rectal << " " << c.ambient << " " << c.weight;
        EXPECT_TRUE(std::isfinite(r.hours));
        EXPECT_GE(r.hours, 0.0);
        EXPECT_TRUE(std::isfinite(r.q));
        EXPECT_LT(r.b, 0.0);
    }
    // cf·W just under the limit where B reaches 0: a very long, finite time.
    const Result slow = henssge_rectal(30, 20, 221.8, 2.0);
    ASSERT_EQ(slow.status, Status::Ok);
    EXPECT_GT(slow.hours, 1000.0);
    EXPECT_TRUE(std::isfinite(slow.hours));
}

TEST(Henssge, CoolingCurve) {
    // 200 points from 0 to 48 h, both ends included, so the spacing is 48 / 199 h. Each
    // temperature must equal model_temperature at that hour.
    const auto curve = cooling_curve(20, 70, 1, kDefaultT0, 48, 200);
    ASSERT_EQ(curve.size(), 200u);
    EXPECT_EQ(curve.front().hours, 0.0);
    EXPECT_DOUBLE_EQ(curve.front().temperature, kDefaultT0);
    EXPECT_EQ(curve.back().hours, 48.0);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_NEAR(curve[i].hours - curve[i - 1].hours, 48.0 / 199, 1e-12);
        EXPECT_LT(curve[i].temperature, curve[i - 1].temperature);
        EXPECT_GT(curve[i].temperature, 20.0);
        EXPECT_DOUBLE_EQ(curve[i].temperature, model_temperature(curve[i].hours, 20, 70, 1));
    }
    // It passes through the estimate of the first check.
    const Result r = henssge_rectal(31.41, 20, 70, 1);
    // Two points give just the start and the end hour, so the end must reproduce the reading the
    // estimate came from.
    const auto through = cooling_curve(20, 70, 1, kDefaultT0, r.hours, 2);
    ASSERT_EQ(through.size(), 2u);
    EXPECT_NEAR(through.back().temperature, 31.41, 1e-10);

    // No points, or a negative or NaN end hour, give an empty curve. One point gives only t = 0,
    // not the end hour.
    EXPECT_TRUE(cooling_curve(20, 70, 1, kDefaultT0, 48, 0).empty());
    EXPECT_TRUE(cooling_curve(20, 70, 1, kDefaultT0, -1, 10).empty());
    EXPECT_TRUE(cooling_curve(20, 70, 1, kDefaultT0, kNaN, 10).empty());
    const auto one = cooling_curve(20, 70, 1, kDefaultT0, 48, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].hours, 0.0);
}

TEST(Henssge, Intersect) {
    // Intervals are closed: ones that touch at 5 meet in the single point [5, 5], and only a real
    // gap gives nullopt.
    EXPECT_EQ(intersect({1, 5}, {3, 8}), (Interval{3, 5}));
    EXPECT_EQ(intersect({1, 5}, {5, 8}), (Interval{5, 5}));
    EXPECT_EQ(intersect({1, 5}, {6, 8}), std::nullopt);
}
