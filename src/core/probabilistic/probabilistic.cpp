// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/probabilistic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "detail.h"

namespace tepidex::probabilistic {

namespace {

constexpr double kSqrt2 = 1.4142135623730950488;

double lower_tail(double z) {
    return 0.5 * std::erfc(-z / kSqrt2);
}
double upper_tail(double z) {
    return 0.5 * std::erfc(z / kSqrt2);
}

}  // namespace

// Henssge's limits are ±1.96 SD of his case series, so SD = permissible ÷ 1.96, as
// henssge::conditional_interval takes it. Biermann and Potente's examples are also read with
// SD = permissible ÷ 2, but their figures are ÷ 1.96's: 7.6 h ± 2.8 h truncated to 0–7 h
// ends at the quoted 4.57 h with ÷ 1.96 (4.567 h) and at 4.622 h, 3.3 min later, with ÷ 2;
// truncated to 5.217–7 h (quoted 5.39 h) it ends at 5.404 h with ÷ 1.96 and 5.410 h with
// ÷ 2, under a minute from the quote with ÷ 1.96.
double kept_share(double hours, double permissible, const Bounds& bounds) {
    const double sd = permissible / henssge::kLimitInSd;
    const double alpha = (bounds.at_least - hours) / sd;
    const double beta =
        bounds.at_most ? (*bounds.at_most - hours) / sd : std::numeric_limits<double>::infinity();
    if (!(alpha < beta)) return 0.0;
    // From the tails that keep their digits: far from the mean 1 − Φ loses them.
    if (alpha >= 0.0) return upper_tail(alpha) - upper_tail(beta);
    if (beta <= 0.0) return lower_tail(beta) - lower_tail(alpha);
    return 1.0 - lower_tail(alpha) - upper_tail(beta);
}

double hours_between(Moment from, Moment to) {
    return static_cast<double>((to - from).count()) / 60.0;
}

DeathBounds death_bounds(std::span<const compound::FindingBound> findings,
                         std::optional<Moment> last_seen_alive, std::optional<Moment> found_dead) {
    DeathBounds out;
    if (last_seen_alive) out.at_or_after.push_back(*last_seen_alive);
    if (found_dead) out.at_or_before.push_back(*found_dead);
    for (const compound::FindingBound& f : findings) {
        // combine() leaves both empty for an invalid or superseded finding.
        if (f.earliest) out.at_or_after.push_back(*f.earliest);
        if (f.latest) out.at_or_before.push_back(*f.latest);
    }
    return out;
}

Bounds bounds_at(Moment reading, const DeathBounds& death) {
    Bounds out;  // at_least 0: death came before the reading
    for (const Moment m : death.at_or_before) {
        out.at_least = std::max(out.at_least, hours_between(m, reading));
    }
    for (const Moment m : death.at_or_after) {
        const double h = hours_between(m, reading);
        out.at_most = std::min(out.at_most.value_or(h), h);
    }
    return out;
}

namespace detail {

bool bounds_conflict(const Bounds& b) {
    return b.at_most && b.at_least > *b.at_most;
}

bool bounds_finite(const Bounds& b) {
    return std::isfinite(b.at_least) && !(b.at_most && std::isnan(*b.at_most));
}

}  // namespace detail

Conclusion conclude(double hours, double permissible, const Bounds& bounds) {
    Conclusion out;
    out.bounds = bounds;
    out.nomogram_status = henssge::Status::Ok;
    if (!std::isfinite(hours) || !std::isfinite(permissible) || !(permissible > 0.0) ||
        !detail::bounds_finite(bounds)) {
        out.status = Status::NotComputable;
        out.nomogram_status = henssge::Status::NotFinite;
        return out;
    }
    if (detail::bounds_conflict(bounds)) {
        out.status = Status::Conflict;
        return out;
    }
    out.least_kept_share = out.most_kept_share = kept_share(hours, permissible, bounds);
    if (!(out.least_kept_share >= kLeastKeptShare)) {
        out.status = Status::LowKeptShare;
        return out;
    }
    // Henssge's conditional interval is this very interval: the truncated normal's highest
    // density 95 %. It gives none only below a share far under kLeastKeptShare.
    const std::optional<Interval> i =
        henssge::conditional_interval(hours, permissible, bounds.at_least, bounds.at_most);
    if (!i) {
        out.status = Status::LowKeptShare;
        return out;
    }
    out.status = Status::Ok;
    out.intervals = {*i};
    return out;
}

// Both readings speak of one death: an hour t after it at the second reading is
// t − (second − first) at the first. Each reading's intervals are shifted so and met.
Conclusion conclude(const Reading& first, Moment first_at, const Reading& second, Moment second_at,
                    const DeathBounds& death) {
    const Conclusion one = conclude(first, bounds_at(first_at, death));
    DeathBounds before_both = death;
    before_both.at_or_before.push_back(std::min(first_at, second_at));
    const Conclusion two = conclude(second, bounds_at(second_at, before_both));
    if (one.status != Status::Ok) return one;
    if (two.status != Status::Ok) {
        Conclusion out = two;
        out.bounds = one.bounds;
        out.intervals.clear();
        return out;
    }
    Conclusion out = one;
    out.least_kept_share = std::min(one.least_kept_share, two.least_kept_share);
    out.most_kept_share = std::max(one.most_kept_share, two.most_kept_share);
    const double shift = hours_between(first_at, second_at);
    out.intervals.clear();
    for (const Interval& x : one.intervals) {
        for (const Interval& y : two.intervals) {
            const std::optional<Interval> met =
                henssge::intersect(x, Interval{y.lo - shift, y.hi - shift});
            if (met) out.intervals.push_back(*met);
        }
    }
    if (out.intervals.empty()) out.status = Status::Conflict;
    return out;
}

compound::Period death_period(Moment reading, Interval hours) {
    using std::chrono::minutes;
    const auto to_minutes = [](double h, bool up) {
        const double m = h * 60.0;
        return minutes(static_cast<minutes::rep>(up ? std::ceil(m) : std::floor(m)));
    };
    // The earliest death is the most hours before the reading: rounded up, as the latest's
    // fewest hours are rounded down, so that the period holds the whole interval.
    return {reading - to_minutes(hours.hi, true), reading - to_minutes(hours.lo, false)};
}

}  // namespace tepidex::probabilistic
