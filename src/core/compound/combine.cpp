// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <utility>
#include <vector>

#include "tepidex/compound.h"

namespace tepidex::compound {

namespace {

// The nomogram's periods sorted by their start (an open start first) and, where they
// overlap or share an end, made one; none when a period ends before it begins.
std::optional<std::size_t> merge_periods(const std::vector<Period>& in, std::vector<Period>& out) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i].earliest && in[i].latest && *in[i].latest < *in[i].earliest) return i;
    }
    out = in;
    std::sort(out.begin(), out.end(), [](const Period& x, const Period& y) {
        if (!x.earliest || !y.earliest) return !x.earliest && y.earliest;
        return *x.earliest < *y.earliest;
    });
    std::vector<Period> merged;
    for (const Period& p : out) {
        if (!merged.empty()) {
            Period& last = merged.back();
            // An open end reaches every moment; a start at or before the last end joins.
            if (!last.latest || !p.earliest || *p.earliest <= *last.latest) {
                if (last.latest && (!p.latest || *p.latest > *last.latest)) last.latest = p.latest;
                continue;
            }
        }
        merged.push_back(p);
    }
    out = std::move(merged);
    return std::nullopt;
}

// The end that narrows most; ties keep the first, so that an input merely equal to an end
// already set leaves it to the input before it.
std::optional<End> latest_of(const std::vector<End>& ends) {
    std::optional<End> best;
    for (const End& e : ends) {
        if (!best || e.at > best->at) best = e;
    }
    return best;
}
std::optional<End> earliest_of(const std::vector<End>& ends) {
    std::optional<End> best;
    for (const End& e : ends) {
        if (!best || e.at < best->at) best = e;
    }
    return best;
}

// Every end in `ends` but `except` that `crosses`, ordered by `before` (stable: input order
// among equals).
template <class Crosses, class Before>
std::vector<End> crossing(const std::vector<End>& ends, const End& except, Crosses crosses,
                          Before before) {
    std::vector<End> out;
    for (const End& e : ends) {
        if (!(e == except) && crosses(e)) out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), before);
    return out;
}

// Each finding's table entry and bound; the first invalid finding as the status.
void bound_findings(const Inputs& in, Result& r) {
    const std::vector<Finding>& f = in.findings;
    std::vector<const Criterion*> criterion(f.size(), nullptr);
    std::vector<std::size_t> rank(f.size(), 0);  // the outcome's place: graded, smaller is stronger
    auto fail = [&](Status s, std::size_t i) {
        if (r.invalid_finding) return;
        r.status = s;
        r.invalid_finding = i;
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        const Criterion* c = find_criterion(f[i].criterion);
        if (!c) {
            fail(Status::UnknownCriterion, i);
            continue;
        }
        const Outcome* o = find_outcome(*c, f[i].outcome);
        if (!o) {
            fail(Status::UnknownOutcome, i);
            continue;
        }
        FindingBound& b = r.bounds[i];
        // Within the years taken, τ − h (at most days) is far from Moment's ends.
        if (!in_moment_domain(f[i].examined)) {
            fail(Status::MomentOutOfRange, i);
            continue;
        }
        criterion[i] = c;
        rank[i] = static_cast<std::size_t>(o - c->outcomes.data());
        b.valid = true;
        b.at_least = o->at_least;
        b.not_later_than = o->not_later_than;
        if (o->at_least) b.latest = f[i].examined - *o->at_least;
        if (o->not_later_than) b.earliest = f[i].examined - *o->not_later_than;
    }

    // One examination: the same criterion at the same moment. A graded criterion counts its
    // strongest grade only; two different results of a two-result criterion cannot both be
    // what was seen.
    for (std::size_t j = 0; j < f.size(); ++j) {
        if (!criterion[j]) continue;
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (i == j || criterion[i] != criterion[j] || f[i].examined != f[j].examined) continue;
            // "No reaction" bounds nothing; beside a grade seen at the same examination it
            // cannot also be what was seen, and the strongest-grade rule must not hide that.
            const bool no_reaction_j = !r.bounds[j].at_least && !r.bounds[j].not_later_than;
            const bool no_reaction_i = !r.bounds[i].at_least && !r.bounds[i].not_later_than;
            if (criterion[j]->graded && no_reaction_i == no_reaction_j) {
                const std::optional<std::size_t>& best = r.bounds[j].superseded_by;
                if (rank[i] < rank[j] && (!best || rank[i] < rank[*best])) {
                    r.bounds[j].superseded_by = i;
                }
            } else if (i < j && rank[i] != rank[j] && !r.invalid_finding) {
                // Two results of a two-result criterion, or a grade beside "no reaction".
                r.status = Status::ConflictingOutcomes;
                r.invalid_finding = j;
                r.other_finding = i;
            }
        }
    }
    for (FindingBound& b : r.bounds) {
        if (b.superseded_by) b.latest = b.earliest = std::nullopt;
    }
}

}  // namespace

// Why the result is exact. Every input is a set of death moments bounded by closed ends in
// whole minutes: a finding examined at τ with "at least a h" is the half-line (−∞, τ − a],
// with "not later than b h" the half-line [τ − b, +∞), and every hour in the table is a whole
// number of half hours, so τ − a and τ − b are Moments with no rounding (ends are included:
// the table's hours are the extremes seen, which a death exactly that long before still
// meets). Last seen alive and found dead are half-lines too, and the nomogram a finite union
// of closed periods. The intersection of half-lines is the closed interval from the greatest
// lower end L to the least upper end U, empty exactly when L > U; its intersection with a
// union of disjoint periods is the union of each period cut to [L, U]. Every step compares
// or subtracts integers, so the result is the intersection itself, not an approximation.
//
// Contradictions. The nomogram's first start and last end take part in L and U, so L > U
// also catches a finding that lies wholly before or after the nomogram. With L ≤ U the
// intersection can still be empty only when no period meets [L, U], which then lies in a gap
// between two periods; L and U then come from the findings or moments, since the nomogram's
// own ends lie in its periods.
Result combine(const Inputs& in) {
    Result r;
    r.bounds.resize(in.findings.size());
    bound_findings(in, r);
    if (r.invalid_finding) return r;

    const auto outside = [&](SourceKind kind) {
        r.status = Status::MomentOutOfRange;
        r.invalid_moment = kind;
        return r;
    };
    if (in.last_seen_alive && !in_moment_domain(*in.last_seen_alive))
        return outside(SourceKind::LastSeenAlive);
    if (in.found_dead && !in_moment_domain(*in.found_dead)) return outside(SourceKind::FoundDead);
    for (std::size_t i = 0; i < in.nomogram.size(); ++i) {
        for (const std::optional<Moment>& end : {in.nomogram[i].earliest, in.nomogram[i].latest}) {
            if (end && !(*end >= kEarliestMoment - kNomogramReach &&
                         *end <= kLatestMoment + kNomogramReach)) {
                r.invalid_period = i;
                return outside(SourceKind::Nomogram);
            }
        }
    }

    std::vector<Period> nomogram;
    if (const auto bad = merge_periods(in.nomogram, nomogram)) {
        r.status = Status::InvalidPeriod;
        r.invalid_period = bad;
        return r;
    }

    // The nomogram first, then the moments, then the findings in their order.
    std::vector<End> lowers, uppers;
    const Source nomogram_source{SourceKind::Nomogram, 0};
    if (!nomogram.empty()) {
        if (nomogram.front().earliest)
            lowers.push_back({*nomogram.front().earliest, nomogram_source});
        if (nomogram.back().latest) uppers.push_back({*nomogram.back().latest, nomogram_source});
    }
    if (in.last_seen_alive) lowers.push_back({*in.last_seen_alive, {SourceKind::LastSeenAlive, 0}});
    if (in.found_dead) uppers.push_back({*in.found_dead, {SourceKind::FoundDead, 0}});
    for (std::size_t i = 0; i < r.bounds.size(); ++i) {
        const FindingBound& b = r.bounds[i];
        if (b.earliest) lowers.push_back({*b.earliest, {SourceKind::Finding, i}});
        if (b.latest) uppers.push_back({*b.latest, {SourceKind::Finding, i}});
    }
    const std::optional<End> lower = latest_of(lowers), upper = earliest_of(uppers);

    if (lower && upper && lower->at > upper->at) {
        r.status = Status::Contradiction;
        // Every crossing pair (l, u) has l.at > u.at >= upper.at and u.at < l.at <= lower.at:
        // each of its inputs crosses the extreme pair's other end, so these lists name all.
        r.contradiction =
            Contradiction{*lower, *upper, false,
                          crossing(
                              lowers, *lower, [&](const End& e) { return e.at > upper->at; },
                              [](const End& x, const End& y) { return x.at > y.at; }),
                          crossing(
                              uppers, *upper, [&](const End& e) { return e.at < lower->at; },
                              [](const End& x, const End& y) { return x.at < y.at; })};
        return r;
    }
    if (nomogram.empty()) {
        r.status = (lower || upper) ? Status::Ok : Status::NoBound;
        r.earliest = lower;
        r.latest = upper;
        r.periods.push_back({lower ? std::optional(lower->at) : std::nullopt,
                             upper ? std::optional(upper->at) : std::nullopt});
        return r;
    }

    // Each period cut to [L, U]. An end cut is set by L's or U's source; one left as the
    // period had it is the nomogram's (a tie keeps the nomogram, which came first).
    for (const Period& p : nomogram) {
        if (lower && p.latest && *p.latest < lower->at) continue;
        if (upper && p.earliest && *p.earliest > upper->at) continue;
        Period cut = p;
        std::optional<End> first, last;
        if (p.earliest) first = End{*p.earliest, nomogram_source};
        if (p.latest) last = End{*p.latest, nomogram_source};
        if (lower && (!p.earliest || lower->at > *p.earliest)) {
            cut.earliest = lower->at;
            first = lower;
        }
        if (upper && (!p.latest || upper->at < *p.latest)) {
            cut.latest = upper->at;
            last = upper;
        }
        if (r.periods.empty()) r.earliest = first;
        r.latest = last;
        r.periods.push_back(cut);
    }
    if (r.periods.empty()) {
        r.status = Status::Contradiction;
        r.earliest = r.latest = std::nullopt;
        r.contradiction = Contradiction{*lower, *upper, true, {}, {}};
        return r;
    }
    // Several periods exclude the gaps between them, even with both outer sides open.
    r.status = (r.earliest || r.latest || r.periods.size() > 1) ? Status::Ok : Status::NoBound;
    return r;
}

}  // namespace tepidex::compound
