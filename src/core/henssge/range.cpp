// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model.h"
#include "tepidex/henssge.h"

namespace tepidex::henssge {

namespace {

bool finite(Range r) {
    return std::isfinite(r.lo) && std::isfinite(r.hi);
}

}  // namespace

std::vector<Interval> merged(std::vector<Interval> parts) {
    std::sort(parts.begin(), parts.end(),
              [](const Interval& x, const Interval& y) { return x.lo < y.lo; });
    std::vector<Interval> out;
    for (const Interval& p : parts) {
        if (!out.empty() && p.lo <= out.back().hi) {
            out.back().hi = std::max(out.back().hi, p.hi);
        } else {
            out.push_back(p);
        }
    }
    return out;
}

// Over the box every point's estimate is t = x(Q(Ta), curve(Ta)) / r(cf·W), with r = -B.
// x falls as Q rises and Q falls as Ta rises (dQ/dTa = (Tr - T0) / (T0 - Ta)² < 0), so t rises
// with Ta on each side of 23 °C; r falls as cf·W rises, so t rises with cf·W. The ambient
// range is cut where the curve switches (23 °C) and where the limits table steps (Q = 0.5,
// 0.3, 0.2, at Ta = (Tr - Q·T0) / (1 - Q)); its two ends are cuts too. The curve and the
// limit p are fixed on each open piece between two neighbouring cuts and at each cut itself,
// but a cut need not share them with either open piece beside it: 23 °C takes the cool curve
// (Ta <= 23) while the piece above takes the warm one, and a Q exactly on a step takes the
// band below it (each band is closed at its top) while the piece on its higher-Q side takes
// the band above. So the pieces are every cut alone (start = end, taken with its own curve
// and limit) and every open piece (classified at its middle). Each piece's points cover
//     [x(Q(start)) / r(cf_lo·W_lo) - p, x(Q(end)) / r(cf_hi·W_hi) + p]
// (for an open piece the closure: a limit point at a cut is included). p is the larger of the
// two limits when the box holds any cf other than 1: such points reach both ends of cf·W.
// A cut computed from a step may land a rounding off the true one and be classified into the
// band on either side; its interval then is an end of that band's open piece and adds nothing.
RangeResult henssge_rectal_range(double rectal, Range ambient, Range weight, Range cf, double t0) {
    RangeResult out;
    if (!std::isfinite(rectal) || !std::isfinite(t0) || !finite(ambient) || !finite(weight) ||
        !finite(cf)) {
        out.status = Status::NotFinite;
        return out;
    }
    ambient = ordered(ambient);
    weight = ordered(weight);
    cf = ordered(cf);

    // Every condition of the domain holds on a convex part of the box, so an error anywhere
    // shows at a corner.
    for (const double ta : {ambient.lo, ambient.hi}) {
        for (const double w : {weight.lo, weight.hi}) {
            for (const double f : {cf.lo, cf.hi}) {
                const Status s = henssge_rectal(rectal, ta, w, f, t0).status;
                if (!computable(s)) {
                    out.status = s;
                    return out;
                }
            }
        }
    }

    const double fastest = detail::rate(cf.lo * weight.lo);  // the shortest times
    const double slowest = detail::rate(cf.hi * weight.hi);  // the longest times
    const bool any_factor_not_one = !(cf.lo == 1.0 && cf.hi == 1.0);
    const double tolerance = 0.25e-9 * slowest;  // 1e-9 h at the slowest rate, in x
    auto q_at = [&](double ta) { return std::min(1.0, (rectal - ta) / (t0 - ta)); };

    std::vector<double> cuts{ambient.lo, ambient.hi};
    for (const double step : kLimitSteps) {
        const double ta = (rectal - step * t0) / (1.0 - step);
        if (ta > ambient.lo && ta < ambient.hi) cuts.push_back(ta);
    }
    if (kAmbientSwitch > ambient.lo && kAmbientSwitch < ambient.hi) cuts.push_back(kAmbientSwitch);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<std::pair<double, double>> pieces;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        pieces.emplace_back(cuts[i], cuts[i]);
        if (i + 1 < cuts.size()) pieces.emplace_back(cuts[i], cuts[i + 1]);
    }
    const double least_limit = detail::lowest_band_limit_for(any_factor_not_one);

    // A cut's root serves the cut alone and the open pieces on either side that share its
    // curve: each (curve, Q) is solved once.
    struct Root {
        double k, q, x;
    };
    std::vector<Root> roots;
    auto x_of = [&](detail::Curve c, double q) {
        for (const Root& r : roots) {
            if (r.k == c.k && r.q == q) return r.x;
        }
        roots.push_back({c.k, q, detail::solve_x(c, q, tolerance)});
        return roots.back().x;
    };

    std::vector<Interval> parts;
    out.least_hours = std::numeric_limits<double>::infinity();
    out.most_hours = -std::numeric_limits<double>::infinity();
    // Where an end of an open piece lies, as a point of that piece: a cut that takes another
    // curve than the piece is only its limit, so the point is the next double inside.
    const auto inside = [&](double at, double toward, detail::Curve curve) {
        return detail::curve_for(at).k == curve.k ? at : std::nextafter(at, toward);
    };
    const auto reach = [&](double first, double last, double start, double end,
                           detail::Curve curve) {
        if (first < out.least_hours) {
            out.least_hours = first;
            out.fastest = {inside(start, end, curve), weight.lo, cf.lo};
        }
        if (last > out.most_hours) {
            out.most_hours = last;
            out.slowest = {inside(end, start, curve), weight.hi, cf.hi};
        }
    };
    for (const auto& [start, end] : pieces) {
        // An open piece is classified inside, away from the cuts and their rounding; a cut
        // alone is its own middle.
        const double middle = start + 0.5 * (end - start);
        const detail::Curve curve = detail::curve_for(middle);
        const auto permissible = detail::permissible_for(q_at(middle), any_factor_not_one);
        if (permissible) {
            const double first = x_of(curve, q_at(start)) / fastest;
            const double last = x_of(curve, q_at(end)) / slowest;
            parts.push_back({first - *permissible, last + *permissible});
            reach(first, last, start, end, curve);
        } else {
            // Q <= 0.2: each point's hours are its minimum time, x(0.2) / r(cf·W).
            const double x = x_of(curve, kLowestQ);
            const double first = x / fastest;
            out.minimum_hours = std::min(out.minimum_hours.value_or(first), first);
            out.minimum_hours_95 =
                std::min(out.minimum_hours_95.value_or(first - least_limit), first - least_limit);
            reach(first, x / slowest, start, end, curve);
        }
    }
    out.union_95 = merged(std::move(parts));
    out.status = out.minimum_hours ? Status::NotApplicable : Status::Ok;
    return out;
}

}  // namespace tepidex::henssge
