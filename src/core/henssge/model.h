// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "tepidex/henssge.h"

// The pieces of the model the implementation files share; not part of the public interface.
namespace tepidex::henssge::detail {

// The two Marshall–Hoare curves in the dimensionless time x = -B·t:
//   Q(x) = a·e^(-x) - (a - 1)·e^(-k·x)
// Ta <= 23 °C: a = 1.25, k = 5; Ta > 23 °C: a = 1.11, k = 10.
struct Curve {
    double a;
    double k;
};
inline constexpr Curve kCool{1.25, 5.0};
inline constexpr Curve kWarm{1.11, 10.0};

Curve curve_for(double ambient);
double curve_q(Curve c, double x);
// The x >= 0 at which the curve reaches q, for 0 < q <= 1, found by a bracketed Newton
// iteration that stops once a step is at most `tolerance` (in x).
double solve_x(Curve c, double q, double tolerance);

// 1.2815·(cf·W)^-0.625 - 0.0284, that is -B; positive while the model cools.
double rate(double cf_times_weight);

// The permissible variation given whether cf differs from 1. Henssge's table: 2.8 h for
// Q > 0.5; 3.2 h (cf = 1) or 4.5 h (cf != 1) for 0.3 < Q <= 0.5; 4.5 h or 7 h for
// 0.2 < Q <= 0.3; none at Q <= 0.2. Each band is closed at its top.
std::optional<double> permissible_for(double q, bool cf_is_not_one);
// The limit of the band just above Q = 0.2, given whether cf differs from 1.
double lowest_band_limit_for(bool cf_is_not_one);

}  // namespace tepidex::henssge::detail
