// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tepidex/compound.h"
#include "tepidex/henssge.h"
#include "tepidex/moment.h"

// One probabilistic conclusion from the nomogram and every bound the case gives: the
// conditional probability distribution of F. Biermann, S. Potente, "The deployment of
// conditional probability distributions for death time estimation", Forensic Sci. Int. 210
// (2011) 82–86, as practised in S. Potente, F. Biermann, Rechtsmedizin 31 (2021).
//
// The nomogram's estimate of a reading is a normal distribution of the time since death
// (mean the nomogram's hours, SD = permissible variation ÷ 1.96); every other finding (last
// seen alive, found dead, each sign at the scene, the reading itself) cuts it off hard, and
// the conclusion is the shortest interval holding 95 % of what is left, with the share of the
// estimate the bounds keep. Where that share is below 5 % the estimate and the bounds hardly
// agree, and M. Hubig, H. Muggenthaler, G. Mall, Forensic Sci. Int. 238 (2014) 53–58, advise
// against the conditional method: the caller then concludes with the compound method's hard
// intersection. So it does at Q ≤ 0.2, where the nomogram gives no distribution.
//
// Times are hours since death at a reading; moments are tepidex::Moment. No Qt, no locale,
// nothing throws: results carry a Status.
namespace tepidex::probabilistic {

using henssge::Interval;
using henssge::Range;

using henssge::kCoverage;
// Below this share of the estimate inside the bounds the conclusion falls back to the hard
// intersection (Hubig et al. 2014).
inline constexpr double kLeastKeptShare = 0.05;

enum class Status {
    Ok,             // Conclusion::intervals holds the conclusion
    Conflict,       // the bounds leave no time, or two readings' intervals do not meet
    LowKeptShare,   // the bounds keep less than kLeastKeptShare of the estimate
    NotApplicable,  // Q ≤ 0.2 (somewhere in the box of inputs): no distribution
    NotComputable,  // the nomogram's inputs are outside its domain: see nomogram_status
};

// Hours since death at a reading: death at least `at_least` and at most `at_most` hours
// before it; an absent at_most is open. at_least is 0 by default: death came before the
// reading.
struct Bounds {
    double at_least = 0.0;
    std::optional<double> at_most;
    bool operator==(const Bounds&) const = default;
};

// The bounds as death moments, in whatever order they come: each "at or after" (last seen
// alive, a sign's "not later than" turned into a moment) and each "at or before" (found dead,
// a sign's "at least").
struct DeathBounds {
    std::vector<Moment> at_or_after;
    std::vector<Moment> at_or_before;
};
// The findings of the compound method as death moments (each valid, not superseded finding's
// earliest and latest, as compound::combine turned them), with the two moments of the case.
DeathBounds death_bounds(std::span<const compound::FindingBound> findings,
                         std::optional<Moment> last_seen_alive, std::optional<Moment> found_dead);
// The same bounds as hours since death at `reading`: at_least the latest of 0 and every
// "at or before", at_most the earliest of every "at or after".
Bounds bounds_at(Moment reading, const DeathBounds& death);
// (to - from) in hours.
double hours_between(Moment from, Moment to);

// The share of the normal (mean `hours`, SD permissible ÷ 1.96) inside the bounds.
double kept_share(double hours, double permissible, const Bounds& bounds);

struct Conclusion {
    Status status = Status::NotComputable;
    Bounds bounds;  // the bounds it was conditioned on (of the first reading for two)
    // Ok: the conclusion in hours since death at the reading (the first for two readings):
    // one interval, or several, sorted and disjoint, when ranges of the inputs split it.
    std::vector<Interval> intervals;
    // Ok and LowKeptShare: the least and the most share of the estimate the bounds keep over
    // the box of inputs (equal for exact inputs; for two readings over both).
    double least_kept_share = 0.0;
    double most_kept_share = 0.0;
    // The nomogram's status at the reading that set `status` (its first error for
    // NotComputable).
    henssge::Status nomogram_status = henssge::Status::NotFinite;
};

// One estimate conditioned on the bounds.
Conclusion conclude(double hours, double permissible, const Bounds& bounds);

// One rectal reading with its inputs, each a range (lo == hi for an exact value).
struct Reading {
    double rectal = 0.0;
    Range ambient, weight, factor;
    double t0 = henssge::kDefaultT0;
};
// Over the box of ambient, weight and factor: the union of every point's conclusion, exact
// (the closure of the union, as henssge_rectal_range gives its 95 % limits). LowKeptShare when
// some point of the box keeps less than kLeastKeptShare: the method then stands for no point.
Conclusion conclude(const Reading& reading, const Bounds& bounds);

// Two readings: each conditioned on the bounds taken at its own moment (the second also on
// death before the first reading), the conclusion their intersection, in hours since death
// at the first reading. Conflict when the two do not meet.
Conclusion conclude(const Reading& first, Moment first_at, const Reading& second, Moment second_at,
                    const DeathBounds& death);

// Hours since death at `reading` as moments of death, rounded outward to the minute so the
// period holds the interval: earliest = reading − hi, latest = reading − lo.
compound::Period death_period(Moment reading, Interval hours);

// The method explained for the window's help, in Portuguese, its numbers with the given
// decimal separator; the worked example's figures are what conclude() gives.
std::string method_help(std::string_view decimal_separator);

}  // namespace tepidex::probabilistic
