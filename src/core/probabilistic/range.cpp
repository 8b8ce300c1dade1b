// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "detail.h"
#include "tepidex/probabilistic.h"

namespace tepidex::probabilistic {

namespace {

// The points of the box that share one limits rule: cf = 1 has its own narrower limits
// below Q = 0.5, every other factor the wider ones.
struct Family {
    double cf_lo, cf_hi;  // the factor at the fastest and at the slowest corner
    double cf_rule;       // a factor with the family's limits
};

// Where the limits table steps between Q = lo and Q = hi, read from
// henssge::permissible_variation itself (its one definition): each step as the first Q of
// the band above it, to the double. The limit falls as Q rises, so where the ends agree
// there is no step between them.
std::vector<double> limit_steps(double lo, double hi, double cf) {
    std::vector<double> out;
    const auto limit = [cf](double q) { return henssge::permissible_variation(q, cf); };
    const auto split = [&](auto& self, double x, double y) -> void {
        if (limit(x) == limit(y)) return;
        const double mid = x + 0.5 * (y - x);
        if (mid <= x || mid >= y) {
            out.push_back(y);
            return;
        }
        self(self, x, mid);
        self(self, mid, y);
    };
    split(split, lo, hi);
    return out;
}

}  // namespace

// Why the union is exact. Fix the bounds [a, b]. A point of the box has the estimate m and
// the SD s = p / 1.96, and its conclusion [l(m, s), u(m, s)] is the highest-density 95 % of
// the normal truncated to [a, b]. For a fixed s, l and u are continuous and non-decreasing
// in m: while the interval is symmetric, [m − z, m + z] with the mass inside it 0.95 of the
// kept share K(m), so 2φ(z/s)·z′ = 0.95·(φ(α) − φ(β)) with |α|, |β| ≥ z/s, hence |z′| ≤ 0.475
// and both ends rise with m; cut at a it is [a, the 95 % quantile], cut at b [the 5 %
// quantile, b], and the truncated normal's quantiles rise with m (its family has a monotone
// likelihood ratio in m); the three regimes meet continuously (the symmetric interval
// touches a bound exactly where it becomes the cut one). So over a set of points where s is
// fixed and m fills [m1, m2], the union of the conclusions is [l(m1), u(m2)]: every y between
// lies in the conclusion of the last m with l(m) ≤ y.
//
// henssge_rectal_range (src/core/henssge/range.cpp) shows where s is fixed and which m fill
// it: cut the ambient range at its ends, at 23 °C and at each step of the limits table
// (found in the table itself, limit_steps); every cut alone and every open piece between two
// cuts has one curve and one limit rule, and m rises with the ambient and with cf·W, so on a
// piece m fills [m at (start, fastest corner), m at (end, slowest corner)] (for an open piece
// the closure: an end that takes another curve is only a limit, reached from the next double
// inside). The limit rule is one for cf ≠ 1 and another for cf = 1; a box holding both is two
// families, each with its own p, and the factor 1 alone spans cf·W from W_lo to W_hi. The
// union over the box is the union of those finitely many closed intervals, merged.
//
// The kept share K(m) is the mass of a fixed window under a normal moved by m: unimodal in
// m, highest at the window's middle. Its least over a piece is at an end of [m1, m2], its
// most at the window's middle clamped to [m1, m2].
Conclusion conclude(const Reading& r, const Bounds& bounds) {
    Conclusion out;
    out.bounds = bounds;
    const henssge::RangeResult box =
        henssge::henssge_rectal_range(r.rectal, r.ambient, r.weight, r.factor, r.t0);
    out.nomogram_status = box.status;
    if (!henssge::computable(box.status) || !detail::bounds_finite(bounds)) {
        out.status = Status::NotComputable;
        return out;
    }
    if (detail::bounds_conflict(bounds)) {
        out.status = Status::Conflict;
        return out;
    }
    if (box.status == henssge::Status::NotApplicable) {
        out.status = Status::NotApplicable;
        return out;
    }
    const Range ambient = henssge::ordered(r.ambient);
    const Range weight = henssge::ordered(r.weight);
    const Range cf = henssge::ordered(r.factor);

    std::vector<Family> families;
    if (!(cf.lo == 1.0 && cf.hi == 1.0)) {
        families.push_back({cf.lo, cf.hi, cf.lo != 1.0 ? cf.lo : cf.hi});
    }
    if (cf.lo <= 1.0 && 1.0 <= cf.hi) families.push_back({1.0, 1.0, 1.0});

    const auto q_at = [&](double ta) { return std::min(1.0, (r.rectal - ta) / (r.t0 - ta)); };
    std::vector<double> cuts{ambient.lo, ambient.hi};
    for (const Family& f : families) {
        for (const double q : limit_steps(q_at(ambient.hi), q_at(ambient.lo), f.cf_rule)) {
            const double ta = (r.rectal - q * r.t0) / (1.0 - q);
            if (ta > ambient.lo && ta < ambient.hi) cuts.push_back(ta);
        }
    }
    if (henssge::kAmbientSwitch > ambient.lo && henssge::kAmbientSwitch < ambient.hi) {
        cuts.push_back(henssge::kAmbientSwitch);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    const auto cool = [](double ta) { return ta <= henssge::kAmbientSwitch; };
    const auto hours_at = [&](double ta, double w, double f) {
        return henssge::henssge_rectal(r.rectal, ta, w, f, r.t0).hours;
    };
    const double middle_of_window = bounds.at_most ? 0.5 * (bounds.at_least + *bounds.at_most)
                                                   : std::numeric_limits<double>::infinity();

    std::vector<Interval> parts;
    out.least_kept_share = std::numeric_limits<double>::infinity();
    out.most_kept_share = 0.0;
    const auto piece = [&](double start, double end) {
        const double middle = start + 0.5 * (end - start);
        // An end on the other side of 23 °C than the piece is only its limit.
        const auto inside = [&](double at, double toward) {
            return cool(at) == cool(middle) ? at : std::nextafter(at, toward);
        };
        const double q = q_at(middle);
        for (const Family& f : families) {
            const std::optional<double> p = henssge::permissible_variation(q, f.cf_rule);
            if (!p) continue;  // not reached: the box has no Q ≤ 0.2 here
            const double m1 = hours_at(inside(start, end), weight.lo, f.cf_lo);
            const double m2 = hours_at(inside(end, start), weight.hi, f.cf_hi);
            const double least = std::min(kept_share(m1, *p, bounds), kept_share(m2, *p, bounds));
            const double most = kept_share(std::clamp(middle_of_window, m1, m2), *p, bounds);
            out.least_kept_share = std::min(out.least_kept_share, least);
            out.most_kept_share = std::max(out.most_kept_share, most);
            if (least < kLeastKeptShare) continue;
            const auto first =
                henssge::conditional_interval(m1, *p, bounds.at_least, bounds.at_most);
            const auto last =
                henssge::conditional_interval(m2, *p, bounds.at_least, bounds.at_most);
            if (first && last) parts.push_back({first->lo, last->hi});
        }
    };
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        piece(cuts[i], cuts[i]);
        if (i + 1 < cuts.size()) piece(cuts[i], cuts[i + 1]);
    }
    if (!(out.least_kept_share >= kLeastKeptShare)) {
        out.status = Status::LowKeptShare;
        return out;
    }
    out.intervals = henssge::merged(std::move(parts));
    out.status = out.intervals.empty() ? Status::LowKeptShare : Status::Ok;
    return out;
}

}  // namespace tepidex::probabilistic
