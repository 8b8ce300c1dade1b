// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/henssge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model.h"

namespace tepidex::henssge {

namespace detail {

Curve curve_for(double ambient) {
    return ambient <= kAmbientSwitch ? kCool : kWarm;
}

double curve_q(Curve c, double x) {
    return c.a * std::exp(-x) - (c.a - 1.0) * std::exp(-c.k * x);
}

namespace {
// dQ/dx, negative for every x > 0 on both curves (and -0.01 at x = 0 on the warm one).
double curve_slope(Curve c, double x) {
    return -c.a * std::exp(-x) + c.k * (c.a - 1.0) * std::exp(-c.k * x);
}
}  // namespace

double solve_x(Curve c, double q, double tolerance) {
    if (!(q < 1.0)) return 0.0;
    // e^(-x) <= Q(x) <= a·e^(-x) for x >= 0, so the root lies in [-ln q, ln(a/q)], a
    // bracket ln a wide (0.22 or 0.10) whatever q is.
    double lo = std::max(0.0, -std::log(q));
    double hi = std::log(c.a / q);
    double x = 0.5 * (lo + hi);
    // Newton steps that leave the bracket become halvings; the loop ends on the step size.
    // Quadratic convergence means a handful of steps; the cap only guards against a loop
    // that floating-point noise near the root could keep alive.
    for (int guard = 0; guard < 200; ++guard) {
        const double f = curve_q(c, x) - q;
        if (f == 0.0) return x;
        if (f > 0.0) {
            lo = x;  // Q still above q: the root lies later
        } else {
            hi = x;
        }
        const double slope = curve_slope(c, x);
        double next = slope < 0.0 ? x - f / slope : lo - 1.0;  // no usable slope: bisect
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const double step = std::abs(next - x);
        x = next;
        // Below a few ulps of x no step can do better: stop there too.
        const double floor = std::max(tolerance, 4.0 * std::numeric_limits<double>::epsilon() * x);
        if (step <= floor || hi - lo <= floor) break;
    }
    return x;
}

double rate(double cf_times_weight) {
    return 1.2815 * std::pow(cf_times_weight, -0.625) - 0.0284;
}

std::optional<double> permissible_for(double q, bool cf_is_not_one) {
    if (q > kLimitSteps[0]) return 2.8;
    if (q > kLimitSteps[1]) return cf_is_not_one ? 4.5 : 3.2;
    if (q > kLimitSteps[2]) return cf_is_not_one ? 7.0 : 4.5;
    return std::nullopt;  // Q <= 0.2, or NaN
}

double lowest_band_limit_for(bool cf_is_not_one) {
    // Read from the limits table itself, at the first Q above its last step.
    return *permissible_for(std::nextafter(kLowestQ, 1.0), cf_is_not_one);
}

}  // namespace detail

bool computable(Status s) {
    return s == Status::Ok || s == Status::NotApplicable;
}

double cooling_constant(double cf_times_weight) {
    return -detail::rate(cf_times_weight);
}

double model_q(double hours, double b, double ambient) {
    return detail::curve_q(detail::curve_for(ambient), -b * hours);
}

double model_temperature(double hours, double ambient, double weight, double cf, double t0) {
    const double b = cooling_constant(cf * weight);
    return ambient + (t0 - ambient) * model_q(hours, b, ambient);
}

std::optional<double> permissible_variation(double q, double cf) {
    return detail::permissible_for(q, cf != 1.0);
}

double lowest_band_limit(double cf) {
    return detail::lowest_band_limit_for(cf != 1.0);
}

Result henssge_rectal(double rectal, double ambient, double weight, double cf, double t0) {
    Result r;
    if (!std::isfinite(rectal) || !std::isfinite(ambient) || !std::isfinite(weight) ||
        !std::isfinite(cf) || !std::isfinite(t0)) {
        r.status = Status::NotFinite;
        return r;
    }
    if (!(t0 >= kMinT0 && t0 <= kMaxT0)) {
        r.status = Status::T0OutOfRange;
        return r;
    }
    if (!(weight >= kMinWeight && weight <= kMaxWeight)) {
        r.status = Status::WeightOutOfRange;
        return r;
    }
    if (!(cf >= kMinFactor && cf <= kMaxFactor)) {
        r.status = Status::FactorOutOfRange;
        return r;
    }
    if (!(ambient >= kMinAmbient && ambient <= kMaxAmbient)) {
        r.status = Status::AmbientOutOfRange;
        return r;
    }
    if (rectal >= t0) {
        r.status = Status::NoCooling;
        return r;
    }
    if (rectal <= ambient) {
        r.status = Status::NotAboveAmbient;
        return r;
    }
    const double rate = detail::rate(cf * weight);
    if (!(rate > 0.0)) {
        r.status = Status::FactorTimesWeightTooLarge;
        return r;
    }
    // Ambient < rectal < T0, so 0 < Q <= 1 (1 only by rounding when rectal is next to T0).
    const double q = std::min(1.0, (rectal - ambient) / (t0 - ambient));
    const detail::Curve curve = detail::curve_for(ambient);
    // 1e-9 h in t is 1e-9·|B| in x; a quarter of it, and Newton's last step lands far closer.
    const double tolerance = 0.25e-9 * rate;
    const bool applicable = q > kLowestQ;
    const double hours = detail::solve_x(curve, applicable ? q : kLowestQ, tolerance) / rate;
    if (!std::isfinite(hours)) {  // B negative but so small that t overflows
        r.status = Status::FactorTimesWeightTooLarge;
        return r;
    }
    r.q = q;
    r.b = -rate;
    r.hours = hours;
    if (applicable) {
        r.status = Status::Ok;
        r.permissible = permissible_variation(q, cf);
    } else {
        r.status = Status::NotApplicable;
        r.minimum_hours = hours;
        r.minimum_hours_95 = hours - lowest_band_limit(cf);
    }
    return r;
}

std::optional<Interval> intersect(Interval a, Interval b) {
    const double lo = std::max(a.lo, b.lo);
    const double hi = std::min(a.hi, b.hi);
    if (!(lo <= hi)) return std::nullopt;
    return Interval{lo, hi};
}

std::vector<CurvePoint> cooling_curve(double ambient, double weight, double cf, double t0,
                                      double until, int points) {
    std::vector<CurvePoint> curve;
    if (points < 1 || !std::isfinite(until) || until < 0.0) return curve;
    curve.reserve(static_cast<std::size_t>(points));
    const double b = cooling_constant(cf * weight);
    const detail::Curve c = detail::curve_for(ambient);
    for (int i = 0; i < points; ++i) {
        // Evenly spaced, the last exactly at `until` (a single point stands at 0).
        const double t = i == 0 ? 0.0
                         : i == points - 1
                             ? until
                             : until * static_cast<double>(i) / static_cast<double>(points - 1);
        curve.push_back({t, ambient + (t0 - ambient) * detail::curve_q(c, -b * t)});
    }
    return curve;
}

}  // namespace tepidex::henssge
