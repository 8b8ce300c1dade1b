// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "moments.h"
#include "tepidex/text.h"

using namespace compound_test;
using std::chrono::minutes;
using tepidex::moment_text;

namespace {

// Random cases around a true moment of death: most findings are what a body dead at that
// moment would show, some are drawn at random (and so may contradict); the nomogram, when
// there is one, is one period, two, or only a latest moment, mostly around the truth.
struct Generator {
    std::mt19937_64 rng;
    Moment death = at(12, 22);

    explicit Generator(std::uint64_t seed) : rng(seed) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }
    Moment around(int from_minutes, int to_minutes) {
        return death + minutes(uniform(from_minutes, to_minutes));
    }

    Finding finding() {
        const auto all = criteria();
        const Criterion& c = all[static_cast<std::size_t>(uniform(0, int(all.size()) - 1))];
        const Moment examined = around(0, 30 * 60);
        const Minutes since = examined - death;
        std::vector<const Outcome*> fitting, any;
        for (const Outcome& o : c.outcomes) {
            any.push_back(&o);
            if ((!o.at_least || since >= *o.at_least) &&
                (!o.not_later_than || since <= *o.not_later_than)) {
                fitting.push_back(&o);
            }
        }
        const auto& pool = (chance(80) && !fitting.empty()) ? fitting : any;
        const Outcome* o = pool[static_cast<std::size_t>(uniform(0, int(pool.size()) - 1))];
        return {std::string(c.id), std::string(o->id), examined};
    }

    // A finding that no examination in `taken` already holds (same criterion, same moment),
    // so that no grade is set aside and no two results of one examination conflict.
    Finding fresh_finding(std::set<std::pair<std::string, Moment>>& taken) {
        for (;;) {
            Finding f = finding();
            if (taken.insert({f.criterion, f.examined}).second) return f;
        }
    }

    std::vector<Period> nomogram() {
        switch (uniform(0, 3)) {
            case 0:
                return {};
            case 1: {
                const Moment from = around(-14 * 60, 2 * 60);
                return {{from, from + minutes(uniform(0, 14 * 60))}};
            }
            case 2: {
                const Moment a = around(-14 * 60, 0);
                const Moment b = a + minutes(uniform(0, 6 * 60));
                const Moment c = b + minutes(uniform(1, 8 * 60));
                return {{a, b}, {c, c + minutes(uniform(0, 8 * 60))}};
            }
            default:
                return {{std::nullopt, around(-2 * 60, 12 * 60)}};
        }
    }

    Inputs inputs(std::set<std::pair<std::string, Moment>>& taken) {
        Inputs in;
        const int n = uniform(0, 8);
        for (int i = 0; i < n; ++i) in.findings.push_back(fresh_finding(taken));
        in.nomogram = nomogram();
        if (chance(30)) in.last_seen_alive = around(-16 * 60, 60);
        if (chance(30)) in.found_dead = around(-60, 30 * 60);
        return in;
    }
};

// Every bound lies within this window of the true moment (hours up to 46 before an
// examination at most 30 h after death; the nomogram and the moments within 16 h).
constexpr int kWindowBefore = 50 * 60, kWindowAfter = 36 * 60;

// Every set here is a union of closed periods whose ends are the inputs' own moments, so
// whether a minute is possible changes only at an end or the minute after it: checking each
// end, the minutes beside it and the window's edges checks every minute.
std::vector<Moment> moments_to_check(const Inputs& in, Moment death) {
    std::vector<Moment> ends{death - minutes(kWindowBefore), death + minutes(kWindowAfter)};
    for (const Finding& f : in.findings) {
        const Outcome& o = *find_outcome(*find_criterion(f.criterion), f.outcome);
        if (o.at_least) ends.push_back(f.examined - *o.at_least);
        if (o.not_later_than) ends.push_back(f.examined - *o.not_later_than);
    }
    for (const Period& p : in.nomogram) {
        if (p.earliest) ends.push_back(*p.earliest);
        if (p.latest) ends.push_back(*p.latest);
    }
    if (in.last_seen_alive) ends.push_back(*in.last_seen_alive);
    if (in.found_dead) ends.push_back(*in.found_dead);
    std::vector<Moment> out;
    for (const Moment e : ends) {
        for (const Moment t : {e - minutes(1), e, e + minutes(1)}) out.push_back(t);
    }
    return out;
}

// The inputs read one minute at a time, straight from the table: each input as the closed
// period of death moments it allows.
struct Possible {
    std::vector<Period> every;     // each must hold
    std::vector<Period> nomogram;  // one must hold, when there are any

    explicit Possible(const Inputs& in) : nomogram(in.nomogram) {
        for (const Finding& f : in.findings) {
            const Outcome& o = *find_outcome(*find_criterion(f.criterion), f.outcome);
            Period p;
            if (o.not_later_than) p.earliest = f.examined - *o.not_later_than;
            if (o.at_least) p.latest = f.examined - *o.at_least;
            every.push_back(p);
        }
        every.push_back({in.last_seen_alive, in.found_dead});
    }
    static bool holds(const Period& p, Moment t) {
        return (!p.earliest || *p.earliest <= t) && (!p.latest || t <= *p.latest);
    }
    bool operator()(Moment t) const {
        for (const Period& p : every) {
            if (!holds(p, t)) return false;
        }
        return nomogram.empty() || std::any_of(nomogram.begin(), nomogram.end(),
                                               [&](const Period& p) { return holds(p, t); });
    }
};

bool inside(const Result& r, Moment t) {
    if (r.status != Status::Ok && r.status != Status::NoBound) return false;
    return std::any_of(r.periods.begin(), r.periods.end(), [&](const Period& p) {
        return (!p.earliest || *p.earliest <= t) && (!p.latest || t <= *p.latest);
    });
}

// The moment a source itself gives on one side.
bool source_gives(const Inputs& in, const Result& r, const End& end, bool lower) {
    switch (end.source.kind) {
        case SourceKind::Nomogram:
            return std::any_of(in.nomogram.begin(), in.nomogram.end(), [&](const Period& p) {
                return (lower ? p.earliest : p.latest) == end.at;
            });
        case SourceKind::LastSeenAlive:
            return lower && in.last_seen_alive == end.at;
        case SourceKind::FoundDead:
            return !lower && in.found_dead == end.at;
        case SourceKind::Finding: {
            const FindingBound& b = r.bounds.at(end.source.finding);
            return (lower ? b.earliest : b.latest) == end.at;
        }
    }
    return false;
}

// Every period of the result inside every bound it was made from; an open end only where
// no input bounds that side.
void expect_within_every_bound(const Inputs& in, const Result& r) {
    for (const Period& p : r.periods) {
        for (const FindingBound& b : r.bounds) {
            if (b.earliest) {
                ASSERT_TRUE(p.earliest && *p.earliest >= *b.earliest);
            }
            if (b.latest) {
                ASSERT_TRUE(p.latest && *p.latest <= *b.latest);
            }
        }
        if (in.last_seen_alive) {
            ASSERT_TRUE(p.earliest && *p.earliest >= *in.last_seen_alive);
        }
        if (in.found_dead) {
            ASSERT_TRUE(p.latest && *p.latest <= *in.found_dead);
        }
        if (in.nomogram.empty()) continue;
        ASSERT_TRUE(std::any_of(in.nomogram.begin(), in.nomogram.end(), [&](const Period& n) {
            return (!n.earliest || (p.earliest && *p.earliest >= *n.earliest)) &&
                   (!n.latest || (p.latest && *p.latest <= *n.latest));
        }));
    }
}

}  // namespace

// Against the inputs read minute by minute: the result holds exactly the possible moments,
// lies inside every bound, names for each end an input that gives that very moment, and
// names for a contradiction two inputs whose bounds cross or meet only between the
// nomogram's periods.
TEST(CompoundProperty, ResultIsTheIntersection) {
    int ok = 0, contradictions = 0, gaps = 0;
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        Generator g(seed);
        for (int k = 0; k < 8; ++k) {
            std::set<std::pair<std::string, Moment>> taken;
            const Inputs in = g.inputs(taken);
            const Result r = combine(in);
            ASSERT_TRUE(r.status == Status::Ok || r.status == Status::NoBound ||
                        r.status == Status::Contradiction)
                << "seed " << seed;
            const Possible possible(in);
            for (const Moment t : moments_to_check(in, g.death)) {
                ASSERT_EQ(inside(r, t), possible(t))
                    << "seed " << seed << " case " << k << " at " << moment_text(t);
            }
            if (r.status == Status::Contradiction) {
                ++contradictions;
                const Contradiction& c = *r.contradiction;
                ASSERT_TRUE(source_gives(in, r, c.lower, true)) << "seed " << seed;
                ASSERT_TRUE(source_gives(in, r, c.upper, false)) << "seed " << seed;
                if (c.in_nomogram_gap) {
                    ++gaps;
                    ASSERT_LE(c.lower.at, c.upper.at);
                    ASSERT_NE(c.lower.source.kind, SourceKind::Nomogram);
                    ASSERT_NE(c.upper.source.kind, SourceKind::Nomogram);
                } else {
                    ASSERT_GT(c.lower.at, c.upper.at) << "seed " << seed;
                }
                continue;
            }
            ++ok;
            ASSERT_NO_FATAL_FAILURE(expect_within_every_bound(in, r)) << "seed " << seed;
            if (r.earliest) {
                ASSERT_TRUE(source_gives(in, r, *r.earliest, true)) << "seed " << seed;
            }
            if (r.latest) {
                ASSERT_TRUE(source_gives(in, r, *r.latest, false)) << "seed " << seed;
            }
            ASSERT_EQ(r.earliest.has_value(), r.periods.front().earliest.has_value());
            ASSERT_EQ(r.latest.has_value(), r.periods.back().latest.has_value());
            if (r.earliest) {
                ASSERT_EQ(r.earliest->at, *r.periods.front().earliest);
            }
            if (r.latest) {
                ASSERT_EQ(r.latest->at, *r.periods.back().latest);
            }
        }
    }
    // The sample reaches every kind of outcome.
    EXPECT_GT(ok, 6000);
    EXPECT_GT(contradictions, 1000);
    EXPECT_GT(gaps, 20);
}

// One more finding (of an examination not yet recorded) never widens the interval: every
// moment possible after it was possible before, and a contradiction stays one.
TEST(CompoundProperty, AFindingNeverWidens) {
    int narrowed = 0;
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        Generator g(seed ^ 0x5eedULL);
        for (int k = 0; k < 8; ++k) {
            std::set<std::pair<std::string, Moment>> taken;
            Inputs in = g.inputs(taken);
            const Result before = combine(in);
            in.findings.insert(in.findings.begin() + g.uniform(0, int(in.findings.size())),
                               g.fresh_finding(taken));
            const Result after = combine(in);
            if (before.status == Status::Contradiction) {
                ASSERT_EQ(after.status, Status::Contradiction) << "seed " << seed;
                continue;
            }
            bool smaller = false;
            for (const Moment t : moments_to_check(in, g.death)) {
                const bool was = inside(before, t), is = inside(after, t);
                ASSERT_TRUE(was || !is) << "seed " << seed << " at " << moment_text(t);
                smaller = smaller || (was && !is);
            }
            narrowed += smaller;
        }
    }
    EXPECT_GT(narrowed, 1500);  // the added finding often does narrow
}
