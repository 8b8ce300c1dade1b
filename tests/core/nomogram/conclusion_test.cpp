// SPDX-License-Identifier: GPL-3.0-or-later
// The conclusion the result builder draws from every bound of a case: which bounds it
// conditions the nomogram's estimate on, what it names each end after, when the hard
// intersection concludes instead, and that every text of one limit gives one value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>

#include "fixtures/nomogram_case.h"
#include "tepidex/nomogram_case.h"
#include "tepidex/probabilistic.h"

namespace tepidex::nomogram {
namespace {

using namespace std::chrono;

using fixture::at;
using fixture::base;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One case by hand: the bounds in hours before the reading, as read off its moments, and
// what each end of the conclusion must be named after.
struct HandCase {
    const char* name;
    std::function<void(Inputs&)> set;
    double at_least;
    std::optional<double> at_most;
    const char* earliest_by;  // a part of "Morte mais cedo, …: <name>."
    const char* latest_by;
};

class Hand : public testing::TestWithParam<HandCase> {};

TEST_P(Hand, ConditionsTheEstimateOnEveryBoundAndNamesEachEnd) {
    const HandCase& c = GetParam();
    Inputs in = base();
    c.set(in);
    const Result r = build_result(in, ",");
    const Conclusion& k = r.conclusion;
    ASSERT_EQ(k.kind, Conclusion::Kind::Interval) << k.headline;
    ASSERT_TRUE(k.probabilistic) << k.headline;
    ASSERT_TRUE(r.first.permissible);
    const probabilistic::Conclusion want = probabilistic::conclude(
        r.first.hours, *r.first.permissible, probabilistic::Bounds{c.at_least, c.at_most});
    ASSERT_EQ(want.status, probabilistic::Status::Ok);
    ASSERT_EQ(k.spans.size(), 1u);
    // Outward to the minute: the limits never show narrower than computed.
    const double lo = want.intervals[0].lo, hi = want.intervals[0].hi;
    EXPECT_EQ(k.spans[0].latest, at(0, 6) - minutes(static_cast<int>(std::floor(lo * 60 + 1e-7))));
    EXPECT_EQ(k.spans[0].earliest, at(0, 6) - minutes(static_cast<int>(std::ceil(hi * 60 - 1e-7))));
    EXPECT_NEAR(
        k.kept_least,
        probabilistic::kept_share(r.first.hours, *r.first.permissible, {c.at_least, c.at_most}),
        1e-12);
    ASSERT_GE(k.details.size(), 5u);
    EXPECT_EQ(k.details[0].rfind("Morte mais cedo, " + moment_text(k.spans[0].earliest) + ": ", 0),
              0u);
    EXPECT_TRUE(contains(k.details[0], c.earliest_by)) << k.details[0];
    EXPECT_TRUE(contains(k.details[1], c.latest_by)) << k.details[1];
    // The method, its source, the kept share and the compound method beside it.
    EXPECT_TRUE(contains(k.details[2], "Biermann, S. Potente, Forensic Sci. Int. 210 (2011)"));
    EXPECT_TRUE(contains(k.details[3], "Os limites conservam "));
    EXPECT_EQ(k.details[4].rfind("Método composto (interseção rígida dos limites): morte ", 0), 0u)
        << k.details[4];
}

constexpr const char* kTail = "o intervalo condicional de Henssge (95 % da estimativa";
constexpr const char* kOwn = "o limite de 95 % da 1ª leitura";

INSTANTIATE_TEST_SUITE_P(
    BuildResult, Hand,
    testing::Values(
        // Nothing but the reading: the estimate's own 95 %.
        HandCase{"no_bound", [](Inputs&) {}, 0.0, std::nullopt, kOwn, kOwn},
        // (At 20:00, on the estimate, the other end would fall on the nomogram's own limit.)
        HandCase{"alive_at_21h", [](Inputs& in) { in.last_seen_alive = at(-1, 21); }, 0.0, 9.0,
                 "visto com vida pela última vez", kTail},
        HandCase{"found_at_21h", [](Inputs& in) { in.found_dead = at(-1, 21); }, 9.0, std::nullopt,
                 kTail, "encontrado morto"},
        // Between the moments the estimate rises towards last seen alive: that end is the
        // moment, the other the 95 % of what is left.
        HandCase{"both_moments",
                 [](Inputs& in) {
                     in.last_seen_alive = at(-1, 21);
                     in.found_dead = at(-1, 23);
                 },
                 7.0, 9.0, "visto com vida pela última vez", kTail},
        // The signs at their own examinations: idiomuscular contraction present on 13/03 at
        // 07:00 (not later than 13 h: death at or after 12/03 18:00) and absent on 12/03 at
        // 22:30 (at least 1.5 h: death at or before 21:00).
        HandCase{"signs_at_other_moments",
                 [](Inputs& in) {
                     in.signs = {{"mechanical_idiomuscular", "positive", at(0, 7)},
                                 {"mechanical_idiomuscular", "negative", at(-1, 22, 30)}};
                 },
                 9.0, 12.0, kTail,
                 "sinal: Contração idiomuscular (ausente), exame em 12/03/2025 22:30"},
        // The tighter of a moment and a sign is the one that cuts.
        HandCase{"sign_and_moment",
                 [](Inputs& in) {
                     in.last_seen_alive = at(-1, 18);
                     in.signs = {{"mechanical_idiomuscular", "positive", at(0, 8)}};
                 },
                 0.0, 11.0, "sinal: Contração idiomuscular (presente)", kTail}),
    [](const auto& info) { return std::string(info.param.name); });

// Two readings: each conditioned on the bounds at its own moment, the conclusion where they
// meet; built here as two one-reading cases, the second's death before the first reading.
TEST(Conclusion, TwoReadingsMeetTheirConditionalIntervals) {
    Inputs in = base();
    in.last_seen_alive = at(-1, 19);
    const double first_hours = build_result(base(), ",").first.hours;
    in.second = Reading{at(0, 9), henssge::model_temperature(first_hours + 3.6, 20.0, 70.0, 1.0)};
    const Result both = build_result(in, ",");
    ASSERT_EQ(both.conclusion.kind, Conclusion::Kind::Interval) << both.conclusion.headline;
    ASSERT_TRUE(both.conclusion.probabilistic);

    Inputs one = in;
    one.second.reset();
    Inputs two = one;
    two.first = *in.second;
    two.found_dead = in.first.when;
    const Result a = build_result(one, ",");
    const Result b = build_result(two, ",");
    ASSERT_TRUE(a.conclusion.probabilistic && b.conclusion.probabilistic);
    const DeathSpan x = a.conclusion.spans.at(0), y = b.conclusion.spans.at(0);
    ASSERT_EQ(both.conclusion.spans.size(), 1u);
    // Each side rounded outward on its own: the meeting within a minute of theirs.
    EXPECT_LE(abs(both.conclusion.spans[0].earliest - std::max(x.earliest, y.earliest)),
              minutes(1));
    EXPECT_LE(abs(both.conclusion.spans[0].latest - std::min(x.latest, y.latest)), minutes(1));
    ASSERT_NE(x, y);  // or the meeting shows nothing

    // A second reading far from the first's estimate: the two do not meet, a conflict.
    in.second = Reading{at(0, 9), henssge::model_temperature(first_hours - 1.0, 20.0, 70.0, 1.0)};
    in.last_seen_alive = at(-1, 21);
    const Result apart = build_result(in, ",");
    EXPECT_EQ(apart.conclusion.kind, Conclusion::Kind::Warning) << apart.conclusion.headline;
    EXPECT_TRUE(apart.conclusion.spans.empty());
}

// With ranges the conclusion is the union of every point's: it holds each point's own.
TEST(Conclusion, RangesHoldEveryPointsConclusion) {
    Inputs in = base();
    in.ambient = {18.0, 22.0};
    in.weight = {65.0, 75.0};
    in.last_seen_alive = at(-1, 19);
    const Result r = build_result(in, ",");
    ASSERT_EQ(r.conclusion.kind, Conclusion::Kind::Interval) << r.conclusion.headline;
    ASSERT_TRUE(r.conclusion.probabilistic);
    EXPECT_FALSE(contains(r.conditional_text, "Com faixas"));
    EXPECT_LE(r.conclusion.kept_least, r.conclusion.kept_most);
    EXPECT_TRUE(contains(r.conclusion.details.at(3), "Os limites conservam de "))
        << r.conclusion.details.at(3);
    for (double ta : {18.0, 19.3, 22.0}) {
        for (double w : {65.0, 71.0, 75.0}) {
            Inputs point = in;
            point.ambient = {ta, ta};
            point.weight = {w, w};
            const Result p = build_result(point, ",");
            ASSERT_TRUE(p.conclusion.probabilistic);
            const DeathSpan s = p.conclusion.spans.at(0);
            EXPECT_TRUE(std::any_of(r.conclusion.spans.begin(), r.conclusion.spans.end(),
                                    [&](const DeathSpan& u) {
                                        return u.earliest <= s.earliest && s.latest <= u.latest;
                                    }))
                << "Ta " << ta << ", W " << w;
        }
    }
}

// Under 5 % of the estimate kept: the estimate and the bounds hardly agree, and the hard
// intersection concludes (Hubig et al. 2014), said in the headline and the first detail.
TEST(Conclusion, LittleKeptFallsBackToTheHardIntersection) {
    Inputs in = base();
    in.last_seen_alive = at(-1, 22, 30);  // 7.5 h before the reading, the estimate 10.0 h
    const Result r = build_result(in, ",");
    const Conclusion& k = r.conclusion;
    ASSERT_EQ(k.kind, Conclusion::Kind::Interval) << k.headline;
    EXPECT_FALSE(k.probabilistic);
    EXPECT_LT(k.kept_least, 0.05);
    EXPECT_EQ(k.spans, (std::vector<DeathSpan>{{at(-1, 22, 30), at(-1, 22, 49)}}));
    EXPECT_EQ(k.spans, k.compound_spans);
    EXPECT_TRUE(contains(k.headline, "quase não concordam")) << k.headline;
    EXPECT_EQ(k.details.at(0).rfind("Atenção: os limites conservam só 4,", 0), 0u) << k.details[0];
    EXPECT_EQ(k.details.at(1),
              "Morte mais cedo, 12/03/2025 22:30: visto com vida pela última vez.");
    EXPECT_EQ(k.details.at(2),
              "Morte mais tarde, 12/03/2025 22:49: o limite de 95 % do nomograma.");
    // Bounds past the whole estimate leave nothing to intersect either: a conflict.
    in.last_seen_alive = at(0, 5);
    EXPECT_EQ(build_result(in, ",").conclusion.kind, Conclusion::Kind::Warning);
}

// Q ≤ 0.2 with a moment on the other side: the hard intersection concludes, the nomogram's
// end being the lower 95 % limit at Q = 0.2, and the reason given.
TEST(Conclusion, NearAmbientConcludesWithTheHardIntersection) {
    Inputs in = base();
    in.first.rectal = 22.0;
    in.last_seen_alive = at(-3, 6);
    const Result r = build_result(in, ",");
    const Conclusion& k = r.conclusion;
    ASSERT_EQ(k.kind, Conclusion::Kind::Interval) << k.headline;
    EXPECT_FALSE(k.probabilistic);
    EXPECT_TRUE(contains(k.headline, "interseção rígida, Q ≤ 0,2")) << k.headline;
    ASSERT_TRUE(r.first.minimum_hours_95);
    const Moment latest =
        at(0, 6) - minutes(static_cast<int>(std::floor(*r.first.minimum_hours_95 * 60)));
    EXPECT_EQ(k.spans, (std::vector<DeathSpan>{{at(-3, 6), latest}}));
    EXPECT_EQ(k.details.at(1), "Morte mais tarde, " + moment_text(latest) +
                                   ": o limite inferior de 95 % do nomograma em Q = 0,2.");
    EXPECT_TRUE(contains(k.details.at(2), "sem distribuição da estimativa")) << k.details[2];
}

// A case an examiner met: last seen alive and the conditional interval set the ends, not the
// nomogram, whose own 95 % interval (12:51 to 18:28) is what the signs' chart draws as its bar.
TEST(Conclusion, EachEndNamesWhatSetItAndTheNomogramKeepsItsOwnInterval) {
    Inputs in;
    in.first = {at(1, 8), 27.8};
    in.ambient = {18.0, 18.0};
    in.weight = {80.0, 80.0};
    in.factor = {1.0, 1.0};
    in.signs = {{"lividity_confluence", "positive", at(1, 8)},
                {"rigor_maximum", "positive", at(1, 8)},
                {"mechanical_idiomuscular", "positive", at(1, 6, 30)}};
    in.last_seen_alive = at(0, 17, 45);
    in.found_dead = at(1, 7);
    const Result r = build_result(in, ",");
    const Conclusion& k = r.conclusion;
    ASSERT_EQ(r.first.death_95, (std::vector<DeathSpan>{{at(0, 12, 51), at(0, 18, 28)}}));
    ASSERT_EQ(k.kind, Conclusion::Kind::Interval) << k.headline;
    ASSERT_EQ(k.spans.size(), 1u);
    EXPECT_EQ(k.spans[0].earliest, at(0, 17, 45));
    EXPECT_EQ(k.details.at(0),
              "Morte mais cedo, 13/03/2025 17:45: visto com vida pela última vez.");
    // Later than the nomogram's limit, and said why.
    EXPECT_GT(k.spans[0].latest, at(0, 18, 28));
    EXPECT_TRUE(contains(k.details.at(1), kTail)) << k.details[1];
    EXPECT_TRUE(contains(k.details.at(1), "além do limite de 95 % do nomograma (13/03/2025 18:28)"))
        << k.details[1];
    EXPECT_FALSE(contains(k.headline, "nomograma"));
    // The compound method and the chart's bar get the nomogram's own interval.
    ASSERT_TRUE(r.signs_inputs);
    EXPECT_EQ(r.signs_inputs->nomogram,
              (std::vector<compound::Period>{{at(0, 12, 51), at(0, 18, 28)}}));
    EXPECT_EQ(k.compound_spans, (std::vector<DeathSpan>{{at(0, 17, 45), at(0, 18, 28)}}));
}

// A bound on one side moves the estimate's mass to the other: there the conclusion reaches
// beyond the nomogram's own 95 % limit, says why, and the plot's axis holds it whole.
TEST(Conclusion, ReachesBeyondTheNomogramsLimitWhereABoundCutsTheOtherTail) {
    Inputs in = base();
    // Idiomuscular contraction absent at 12/03 19:30: death at least 1.5 h before, so at
    // least 12 h before the reading, past the estimate of 10.0 h.
    in.signs = {{"mechanical_idiomuscular", "negative", at(-1, 19, 30)}};
    const Result r = build_result(in, ",");
    const Conclusion& k = r.conclusion;
    ASSERT_TRUE(k.probabilistic) << k.headline;
    ASSERT_EQ(k.spans.size(), 1u);
    EXPECT_EQ(k.spans[0].latest, at(-1, 18));
    EXPECT_LT(k.spans[0].earliest, at(-1, 17, 12));  // the nomogram's earliest limit
    EXPECT_TRUE(contains(k.details.at(0), "além do limite de 95 % do nomograma (12/03/2025 17:12)"))
        << k.details[0];
    EXPECT_LE(r.plot.from, k.spans[0].earliest);
    EXPECT_FALSE(r.plot.density.empty());
    EXPECT_LE(r.plot.density.front().minutes,
              static_cast<double>(k.spans[0].earliest.time_since_epoch().count()));
}

// One limit, one value: the hours the conclusion gives for an end are the hours of the
// reading's own 95 % limits, where no bound moves them.
TEST(Conclusion, OneLimitGivesOneValueInEveryText) {
    const struct {
        double rectal, ambient, weight;
    } cases[] = {{30.0, 25.0, 70.0}, {31.41, 20.0, 70.0}, {27.8, 18.0, 80.0},
                 {33.0, 10.0, 60.0}, {25.5, 15.0, 95.0},  {29.3, 22.5, 75.0}};
    const std::regex limits("limites de 95 %: ([0-9,]+) a ([0-9,]+) h");
    const std::regex headline("\\(([0-9,]+) a ([0-9,]+) h antes da 1ª leitura\\)");
    for (const auto& c : cases) {
        Inputs in = base();
        in.first.rectal = c.rectal;
        in.ambient = {c.ambient, c.ambient};
        in.weight = {c.weight, c.weight};
        const Result r = build_result(in, ",");
        std::smatch a, b;
        ASSERT_TRUE(std::regex_search(r.first.hours_text, a, limits)) << r.first.hours_text;
        ASSERT_TRUE(std::regex_search(r.conclusion.headline, b, headline)) << r.conclusion.headline;
        EXPECT_EQ(a[1].str() + " a " + a[2].str(), b[1].str() + " a " + b[2].str())
            << c.rectal << " / " << c.ambient << " / " << c.weight << ": " << r.first.hours_text
            << " | " << r.conclusion.headline;
    }
}

}  // namespace
}  // namespace tepidex::nomogram
