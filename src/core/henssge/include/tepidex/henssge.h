// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

// Henssge's nomogram method for the time since death from one rectal temperature:
// the Marshall–Hoare double exponential with Henssge's cooling constant, which takes the
// corrective factor for clothing and surroundings as given (tepidex/factor.h builds it from
// Henssge's tables), and Henssge's 95 % permissible variation.
// Temperatures in °C, weights in kg, times in hours. No Qt, no locale: callers format.
namespace tepidex::henssge {

inline constexpr double kDefaultT0 = 37.2;      // rectal temperature at death, °C
inline constexpr double kAmbientSwitch = 23.0;  // above it the second model applies
inline constexpr double kLowestQ = 0.2;         // at or below: not applicable
// The Q at which Henssge's limits table steps, highest first; the last is kLowestQ.
inline constexpr double kLimitSteps[] = {0.5, 0.3, kLowestQ};
// Henssge's limits hold 95 % of his cases and lie 1.96 standard deviations either side of the
// estimate: the estimate as a normal has SD = permissible variation ÷ kLimitInSd.
inline constexpr double kCoverage = 0.95;
inline constexpr double kLimitInSd = 1.96;
inline constexpr double kMinWeight = 1.0, kMaxWeight = 250.0;  // kg, inclusive
inline constexpr double kMinFactor = 0.3, kMaxFactor = 12.0;   // inclusive
inline constexpr double kMinT0 = 30.0, kMaxT0 = 45.0;          // °C, inclusive
// The ambient temperatures computed for, °C, inclusive: the nomogram window's range. Far
// outside it Q = (Tr - Ta) / (T0 - Ta) loses every digit to rounding (at -1.8e308 °C it is
// 1, and the estimate 0 h) and the model speaks of no body that ever cooled.
inline constexpr double kMinAmbient = -30.0, kMaxAmbient = 50.0;

enum class Status {
    Ok,               // hours with their 95 % limits
    NotApplicable,    // Q <= 0.2: only a minimum time since death
    NoCooling,        // rectal >= T0
    NotAboveAmbient,  // rectal <= ambient
    NotFinite,        // an input is NaN or infinite
    WeightOutOfRange,
    FactorOutOfRange,
    T0OutOfRange,
    AmbientOutOfRange,
    // cf·W so large (about 443.6 kg or more) that the cooling constant B is no longer
    // negative: the model never cools. The published method does not reach it; the domain
    // checks above stop short of it except for extreme factors and weights together.
    FactorTimesWeightTooLarge,
};

// True for Ok and NotApplicable: the inputs were in the method's domain.
bool computable(Status s);

struct Result {
    Status status = Status::NotFinite;
    double q = 0.0;                     // (Tr - Ta) / (T0 - Ta); meaningful when computable()
    double b = 0.0;                     // the cooling constant, per hour (negative)
    double hours = 0.0;                 // Ok: the estimate; NotApplicable: equals minimum_hours
    std::optional<double> permissible;  // ± hours, Ok only
    // NotApplicable only. The point value: the estimate at Q = 0.2, the t at which the model
    // reaches 0.2. It is not a bound: half of the bodies with these inputs died later.
    std::optional<double> minimum_hours;
    // NotApplicable only. The bound: the lower 95 % limit at Q = 0.2, that is minimum_hours
    // less the limit of the band just above Q = 0.2 (4.5 h when cf = 1, 7 h otherwise).
    // Not clipped at 0: a light body can give a negative value, as the other limits can.
    std::optional<double> minimum_hours_95;
};

// B = -1.2815 (cf·W)^-0.625 + 0.0284.
double cooling_constant(double cf_times_weight);
// The model's Q after `hours`: 1 at 0, falling monotonically.
double model_q(double hours, double b, double ambient);
// The rectal temperature the model gives after `hours`.
double model_temperature(double hours, double ambient, double weight, double cf,
                         double t0 = kDefaultT0);
// Henssge's 95 % permissible variation for Q and cf; none when Q <= 0.2.
std::optional<double> permissible_variation(double q, double cf);
// The limit of the lowest band, just above Q = 0.2 (4.5 h when cf = 1, 7 h otherwise): what
// is taken off the estimate at Q = 0.2 for the lower 95 % bound when Q <= 0.2.
double lowest_band_limit(double cf);

// The method for one rectal reading. Never throws; never returns NaN in a field that the
// status says is meaningful.
Result henssge_rectal(double rectal, double ambient, double weight, double cf,
                      double t0 = kDefaultT0);

// A closed interval of hours since death, lo <= hi.
struct Interval {
    double lo = 0.0;
    double hi = 0.0;
    bool operator==(const Interval&) const = default;
};
std::optional<Interval> intersect(Interval a, Interval b);
// Sorted by their lower ends, overlapping or touching intervals made one.
std::vector<Interval> merged(std::vector<Interval> parts);

// The estimate as a normal with SD = permissible / kLimitInSd, truncated to
// [at_least, at_most] hours since death (either bound optional), and the shortest interval
// holding 95 % of the truncated mass. None when the bounds leave no room (at_least >
// at_most) or hold no mass of the estimate worth speaking of.
// An absent bound leaves that side open (pass at_least = 0 to exclude times before death).
std::optional<Interval> conditional_interval(double hours, double permissible,
                                             std::optional<double> at_least,
                                             std::optional<double> at_most);
// "Worth speaking of" above: at least this share of the estimate's normal lies inside the
// bounds (the bounds then lie within about 4.9 SD of it). The published method sets no such
// threshold; below it the bounds contradict the estimate, and no interval is given.
inline constexpr double kMinConditionalMass = 1e-6;

// Inputs given as ranges (lo == hi for an exact value).
struct Range {
    double lo = 0.0;
    double hi = 0.0;
    bool operator==(const Range&) const = default;
};
// The same range with lo <= hi: a range entered from its higher end is read as hi..lo.
constexpr Range ordered(Range r) {
    return r.lo > r.hi ? Range{r.hi, r.lo} : r;
}
struct RangeResult {
    // Ok when every point of the box is Ok; NotApplicable when some point has Q <= 0.2
    // (then `minimum_hours` and `minimum_hours_95` are over those points); otherwise the
    // first error found at a corner of the box.
    Status status = Status::NotFinite;
    std::vector<Interval> union_95;  // sorted, disjoint: the union of every point's 95 %
    double least_hours = 0.0, most_hours = 0.0;  // of the point estimates over the box
    // (Result::hours of each point, so a minimum time where Q <= 0.2; infimum and supremum:
    // an end that only a limit reaches, as just above 23 °C, counts as reached. So does
    // union_95, which is the closure of the union.) A range with lo > hi is read as hi..lo.
    // The least Result::minimum_hours (a point value) over the points with Q <= 0.2.
    std::optional<double> minimum_hours;
    // The least Result::minimum_hours_95 (the bound) over the points with Q <= 0.2.
    std::optional<double> minimum_hours_95;
    // A point of the box at which least_hours, and one at which most_hours, is reached: the
    // body that cools fastest and the one that cools slowest, for drawing their curves. An
    // end that only a limit reaches is given just inside its open piece (the next double
    // past 23 °C, say), where henssge_rectal gives it to within rounding.
    struct Point {
        double ambient = 0.0, weight = 0.0, cf = 0.0;
    };
    Point fastest, slowest;
};
// Exact, from the model's monotonicity in each input (with the switch at 23 °C and the
// steps of the limits table), not by sampling. Ends of the box that fall exactly on 23 °C
// or on a step are taken with their own curve and limits.
RangeResult henssge_rectal_range(double rectal, Range ambient, Range weight, Range cf,
                                 double t0 = kDefaultT0);

// Points of the model's temperature curve from death (hours 0) to `until` hours, for
// plots: evenly spaced, first at 0, last at `until`.
struct CurvePoint {
    double hours;
    double temperature;
};
std::vector<CurvePoint> cooling_curve(double ambient, double weight, double cf, double t0,
                                      double until, int points);

}  // namespace tepidex::henssge

namespace tepidex {
using henssge::henssge_rectal;
}  // namespace tepidex
