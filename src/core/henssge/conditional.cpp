// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <limits>

#include "tepidex/henssge.h"

namespace tepidex::henssge {

namespace {

constexpr double kSdPerPermissible = 1.0 / kLimitInSd;
constexpr double kSqrt2 = 1.4142135623730950488;
constexpr double kSqrt2Pi = 2.5066282746310005024;

// Φ(z) and 1 - Φ(z), each accurate in its own tail (no 1 - x cancellation).
double lower_tail(double z) {
    return 0.5 * std::erfc(-z / kSqrt2);
}
double upper_tail(double z) {
    return 0.5 * std::erfc(z / kSqrt2);
}

// The z with Φ(z) = p, for 0 < p <= 0.5: P. J. Acklam's rational approximation (relative
// error 1.2e-9), then Halley steps on erfc until a step no longer changes z materially.
double inverse_lower_tail(double p) {
    double x;
    if (p < 0.02425) {
        const double q = std::sqrt(-2.0 * std::log(p));
        x = (((((-7.784894002430293e-03 * q - 3.223964580411365e-01) * q - 2.400758277161838e+00) *
                   q -
               2.549732539343734e+00) *
                  q +
              4.374664141464968e+00) *
                 q +
             2.938163982698783e+00) /
            ((((7.784695709041462e-03 * q + 3.224671290700398e-01) * q + 2.445134137142996e+00) *
                  q +
              3.754408661907416e+00) *
                 q +
             1.0);
    } else {
        const double q = p - 0.5;
        const double r = q * q;
        x = (((((-3.969683028665376e+01 * r + 2.209460984245205e+02) * r - 2.759285104469687e+02) *
                   r +
               1.383577518672690e+02) *
                  r -
              3.066479806614716e+01) *
                 r +
             2.506628277459239e+00) *
            q /
            (((((-5.447609879822406e+01 * r + 1.615858368580409e+02) * r - 1.556989798598866e+02) *
                   r +
               6.680131188771972e+01) *
                  r -
              1.328068155288572e+01) *
                 r +
             1.0);
    }
    for (int guard = 0; guard < 8; ++guard) {
        const double e = lower_tail(x) - p;
        const double u = e * kSqrt2Pi * std::exp(0.5 * x * x);
        if (!std::isfinite(u)) break;
        const double step = u / (1.0 + 0.5 * x * u);
        x -= step;
        if (std::abs(step) <= 1e-15 * std::max(1.0, std::abs(x))) break;
    }
    return x;
}

// The z with Φ(z) = p_low, given also p_up = 1 - p_low: the smaller of the two is inverted,
// so that neither tail loses digits.
double inverse_cdf(double p_low, double p_up) {
    return p_low <= 0.5 ? inverse_lower_tail(p_low) : -inverse_lower_tail(p_up);
}

}  // namespace

std::optional<Interval> conditional_interval(double hours, double permissible,
                                             std::optional<double> at_least,
                                             std::optional<double> at_most) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    if (!std::isfinite(hours) || !std::isfinite(permissible) || !(permissible > 0.0)) {
        return std::nullopt;
    }
    const double a = at_least.value_or(-kInf);
    const double b = at_most.value_or(kInf);
    if (!(a < b)) return std::nullopt;  // crossed, equal (no room) or NaN

    const double sd = permissible * kSdPerPermissible;
    const double alpha = (a - hours) / sd;
    const double beta = (b - hours) / sd;
    const double below_a = lower_tail(alpha), above_a = upper_tail(alpha);
    const double below_b = lower_tail(beta), above_b = upper_tail(beta);
    // The estimate's mass inside [a, b], from the tails that keep its digits.
    const double mass = alpha >= 0.0  ? above_a - above_b
                        : beta <= 0.0 ? below_b - below_a
                                      : 1.0 - below_a - above_b;
    if (!(mass >= kMinConditionalMass)) return std::nullopt;

    // The truncated normal is unimodal, so its shortest 95 % interval is where its density is
    // highest: symmetric about the estimate while that fits, otherwise against the bound
    // nearer to the estimate. Each case is one equation in Φ, solved by inverting Φ.
    // Symmetric: 2·Φ(-z) = 1 - 0.95·mass = 0.05 + 0.95·(Φ(alpha) + 1 - Φ(beta)).
    const double outside = 0.5 * ((1.0 - kCoverage) + kCoverage * (below_a + above_b));
    const double z = -inverse_lower_tail(outside);
    const double lo = hours - z * sd;
    const double hi = hours + z * sd;
    if (lo >= a && hi <= b) return Interval{lo, hi};
    if (hours - a <= b - hours) {
        // [a, u] with Φ(u) - Φ(alpha) = 0.95·mass.
        const double u = inverse_cdf((1.0 - kCoverage) * below_a + kCoverage * below_b,
                                     (1.0 - kCoverage) * above_a + kCoverage * above_b);
        return Interval{a, std::clamp(hours + u * sd, a, b)};
    }
    // [l, b] with Φ(beta) - Φ(l) = 0.95·mass.
    const double l = inverse_cdf((1.0 - kCoverage) * below_b + kCoverage * below_a,
                                 (1.0 - kCoverage) * above_b + kCoverage * above_a);
    return Interval{std::clamp(hours + l * sd, a, b), b};
}

}  // namespace tepidex::henssge
