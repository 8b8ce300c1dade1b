// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/moments.h"
#include "tepidex/compound.h"
#include "tepidex/probabilistic.h"

using namespace tepidex::probabilistic;
using tepidex::Moment;

namespace {

constexpr double kMinute = 1.0 / 60.0;
constexpr double kOpen = std::numeric_limits<double>::quiet_NaN();  // marks an open at_most

using tepidex::fixtures::at;

Bounds bounds(double at_least, double at_most) {
    return std::isnan(at_most) ? Bounds{at_least, std::nullopt} : Bounds{at_least, at_most};
}

}  // namespace

// F. Biermann, S. Potente, Forensic Sci. Int. 210 (2011) 82–86: 7.6 h ± 2.8 h truncated to
// 0–7 h gives 4.57–7.00 h, and to 5.217–7 h gives 5.39–7.00 h. With SD = 2.8 ÷ 1.96 both
// come out within a minute of the quoted ends; with ÷ 2 the first is 3.3 minutes off, so
// the quoted figures were computed with ÷ 1.96 (or rounded from it).
TEST(PublishedExamples, ReproducedToTheMinuteWithSdPermissibleOver196) {
    struct Case {
        double at_least, lo;
    };
    for (const Case c : {Case{0.0, 4.57}, Case{5.217, 5.39}}) {
        const Conclusion r = conclude(7.6, 2.8, {c.at_least, 7.0});
        ASSERT_EQ(r.status, Status::Ok) << c.at_least;
        ASSERT_EQ(r.intervals.size(), 1u);
        EXPECT_NEAR(r.intervals[0].lo, c.lo, kMinute) << c.at_least;
        EXPECT_DOUBLE_EQ(r.intervals[0].hi, 7.0);
    }
    // The same estimate read with SD = 2.8 ÷ 2 (a permissible of 2.8 · 1.96 / 2) misses the
    // first quoted end by more than three minutes.
    const Conclusion halves = conclude(7.6, 2.8 * 1.96 / 2.0, {0.0, 7.0});
    ASSERT_EQ(halves.status, Status::Ok);
    EXPECT_GT(halves.intervals[0].lo - 4.57, 3.0 * kMinute);
}

// Each case's bounds as the examiner gives them, as moments, around a reading at 13/03 04:00;
// the expected ends are the truncated normal's shortest 95 % computed apart (Python's
// statistics.NormalDist, a golden-section search over where the 95 % starts).
TEST(Conclusion, HandCases) {
    using tepidex::compound::Finding;
    const Moment reading = at(13, 4);
    struct Case {
        const char* name;
        std::optional<Moment> last_seen_alive, found_dead;
        std::vector<Finding> findings;
        double hours, permissible;
        double at_least, at_most;  // the bounds expected, hours before the reading
        Status status;
        double lo, hi, share;
    };
    // clang-format off
    const Case cases[] = {
        {"found dead only: cut at its lower end", std::nullopt, at(12, 22), {}, 7.6, 2.8, 6.0,
         kOpen, Status::Ok, 6.0, 10.04596514835617, 0.8686431189572692},
        {"last seen alive only: the published example", at(12, 21), std::nullopt, {}, 7.6, 2.8,
         0.0, 7.0, Status::Ok, 4.566640085241165, 7.0, 0.33724267496462357},
        {"both moments", at(12, 20), at(12, 23), {}, 7.6, 2.8, 5.0, 8.0, Status::Ok,
         5.41619093467914, 8.0, 0.5758817451099072},
        // "At least 3 h" two hours after the reading is at least 1 h before it; "not later
        // than 11 h" at 06:00 is at most 9 h before the reading. Taken at the reading they
        // would be 3–11 h and give 7.04–11 h instead.
        {"signs examined after the reading",
         std::nullopt,
         std::nullopt,
         {{"lividity_maximum", "positive", at(13, 6)}, {"electrical_mouth", "positive", at(13, 6)}},
         9.5, 2.8, 1.0, 9.0, Status::Ok, 6.509484226976527, 9.0, 0.3631693474836685},
        {"a sign and a moment, the sign tighter", at(12, 18), std::nullopt,
         {{"electrical_mouth", "positive", at(13, 6)}}, 9.5, 2.8, 0.0, 9.0, Status::Ok,
         6.509484186625739, 9.0, 0.3631693488097263},
        {"found dead before last seen alive", at(12, 23), at(12, 22), {}, 7.6, 2.8, 6.0, 5.0,
         Status::Conflict, 0, 0, 0},
        {"the bounds far from the estimate", at(12, 16), at(12, 18), {}, 24.0, 2.8, 10.0, 12.0,
         Status::LowKeptShare, 0, 0, 0},
        {"no room between the bounds", at(12, 22), at(12, 22), {}, 7.6, 2.8, 6.0, 6.0,
         Status::LowKeptShare, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        tepidex::compound::Inputs in;
        in.findings = c.findings;
        const tepidex::compound::Result signs = tepidex::compound::combine(in);
        const Bounds b =
            bounds_at(reading, death_bounds(signs.bounds, c.last_seen_alive, c.found_dead));
        EXPECT_EQ(b, bounds(c.at_least, c.at_most)) << c.name;
        const Conclusion r = conclude(c.hours, c.permissible, b);
        ASSERT_EQ(r.status, c.status) << c.name;
        if (c.status != Status::Ok) {
            EXPECT_TRUE(r.intervals.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(r.intervals.size(), 1u) << c.name;
        EXPECT_NEAR(r.intervals[0].lo, c.lo, 1e-6) << c.name;
        EXPECT_NEAR(r.intervals[0].hi, c.hi, 1e-6) << c.name;
        EXPECT_NEAR(r.least_kept_share, c.share, 1e-9) << c.name;
        EXPECT_EQ(r.least_kept_share, r.most_kept_share) << c.name;
    }
}

// The threshold itself: the share is Φ((b − m)/s) when only an upper bound cuts, so b at the
// 4.9 % and the 5.1 % quantiles lie on either side of it.
TEST(Conclusion, KeptShareBelowFivePercentFallsBack) {
    const Conclusion below = conclude(10.0, 2.8, {0.0, 7.636245853784175});
    const Conclusion above = conclude(10.0, 2.8, {0.0, 7.663951406587643});
    EXPECT_EQ(below.status, Status::LowKeptShare);
    EXPECT_NEAR(below.least_kept_share, 0.049, 1e-9);
    ASSERT_EQ(above.status, Status::Ok);
    EXPECT_NEAR(above.least_kept_share, 0.051, 1e-9);
    // 6.00–7.66 h (computed apart as above): the bound cuts the estimate's tail, and the
    // conclusion, what is left of it, reaches beyond the nomogram's lower 95 % limit (7.2 h).
    EXPECT_NEAR(above.intervals[0].lo, 5.999073242937498, 1e-6);
    EXPECT_LT(above.intervals[0].lo, 10.0 - 2.8);
}

TEST(Conclusion, InputsTheMethodCannotTake) {
    struct Case {
        const char* name;
        double hours, permissible;
        Bounds b;
    };
    const Case cases[] = {
        {"NaN hours", kOpen, 2.8, {}},
        {"no permissible variation", 7.6, 0.0, {}},
        {"NaN bound", 7.6, 2.8, {0.0, kOpen}},
        {"infinite at_least", 7.6, 2.8, {std::numeric_limits<double>::infinity(), std::nullopt}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(conclude(c.hours, c.permissible, c.b).status, Status::NotComputable) << c.name;
    }
}

TEST(Reading, ExactInputsGiveTheEstimatesConclusion) {
    const Reading r{30.0, {15.0, 15.0}, {70.0, 70.0}, {1.0, 1.0}};
    const auto h = tepidex::henssge::henssge_rectal(30.0, 15.0, 70.0, 1.0);
    const Bounds b{1.0, 9.0};
    const Conclusion box = conclude(r, b);
    const Conclusion point = conclude(h.hours, *h.permissible, b);
    ASSERT_EQ(box.status, Status::Ok);
    ASSERT_EQ(box.intervals.size(), 1u);
    EXPECT_EQ(box.intervals[0], point.intervals[0]);
    EXPECT_EQ(box.least_kept_share, point.least_kept_share);
}

// Q ≤ 0.2 anywhere in the box: the nomogram gives only a minimum time, no distribution.
// Inputs outside the nomogram's domain say which.
TEST(Reading, StatusesBeforeAnyDistribution) {
    struct Case {
        const char* name;
        Reading r;
        Bounds b;
        Status status;
        tepidex::henssge::Status nomogram;
    };
    using H = tepidex::henssge::Status;
    // clang-format off
    const Case cases[] = {
        {"Q below 0.2", {21.0, {20.0, 20.0}, {70, 70}, {1, 1}}, {}, Status::NotApplicable,
         H::NotApplicable},
        {"Q below 0.2 only at the warm end of the ambient range",
         {24.0, {10.0, 22.0}, {70, 70}, {1, 1}}, {}, Status::NotApplicable, H::NotApplicable},
        {"rectal not above ambient", {15.0, {15.0, 16.0}, {70, 70}, {1, 1}}, {},
         Status::NotComputable, H::NotAboveAmbient},
        {"the bounds conflict", {30.0, {15.0, 15.0}, {70, 70}, {1, 1}}, {5.0, 4.0},
         Status::Conflict, H::Ok},
        {"some point of the box keeps under 5 %", {30.0, {10.0, 20.0}, {60, 90}, {0.8, 1.4}},
         {11.0, 12.0}, Status::LowKeptShare, H::Ok},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Conclusion got = conclude(c.r, c.b);
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.nomogram_status, c.nomogram) << c.name;
        EXPECT_TRUE(got.intervals.empty()) << c.name;
    }
}

// Two readings two hours apart, bounded by last seen alive (12/03 19:00) and found dead
// (13/03 03:00): 9.68 h ± 2.8 at the first gives 6.61–9 h; 11.88 h ± 2.8 at the second,
// bounded to 3–11 h there, gives 8.72–11 h, that is 6.72–9 h at the first. The expected ends
// come from Python (the same search as above) on the model's hours.
TEST(TwoReadings, IntersectionAtTheFirstReading) {
    const Reading first{30.0, {15.0, 15.0}, {70.0, 70.0}, {1.0, 1.0}};
    const Reading second{28.2, {15.0, 15.0}, {70.0, 70.0}, {1.0, 1.0}};
    const DeathBounds death{{at(12, 19)}, {at(13, 3)}};
    const Conclusion r = conclude(first, at(13, 4), second, at(13, 6), death);
    ASSERT_EQ(r.status, Status::Ok);
    ASSERT_EQ(r.intervals.size(), 1u);
    EXPECT_NEAR(r.intervals[0].lo, 8.716400901534822 - 2.0, 1e-6);
    EXPECT_NEAR(r.intervals[0].hi, 9.0, 1e-9);
    EXPECT_EQ(r.bounds, (Bounds{1.0, 9.0}));
    EXPECT_NEAR(r.least_kept_share, 0.26988253604536533, 1e-6);
    EXPECT_NEAR(r.most_kept_share, 0.31803023477128817, 1e-6);

    // The second reading far colder an hour later: its interval lies wholly before the
    // first's.
    const Reading cold{20.0, {15.0, 15.0}, {70.0, 70.0}, {1.0, 1.0}};
    const Conclusion conflict = conclude(first, at(13, 4), cold, at(13, 5), DeathBounds{});
    EXPECT_EQ(conflict.status, Status::Conflict);
    EXPECT_TRUE(conflict.intervals.empty());

    // A fall-back at either reading is the conclusion's.
    const Reading near_ambient{16.0, {15.0, 15.0}, {70.0, 70.0}, {1.0, 1.0}};
    EXPECT_EQ(conclude(first, at(13, 4), near_ambient, at(13, 5), DeathBounds{}).status,
              Status::NotApplicable);
}

TEST(DeathPeriod, RoundsOutwardToTheMinute) {
    // 4.5666 h is 273.998 min: the latest death is 23:27, not 23:26, so the period holds it.
    const auto p = death_period(at(13, 4), {4.566640085241165, 7.0});
    EXPECT_EQ(p.earliest, at(12, 21));
    EXPECT_EQ(p.latest, at(12, 23, 27));
}

// The help's worked example is Biermann and Potente's (2011): 7.6 h ± 2.8 h (limits 4.8 to
// 10.4 h), seen alive 7 h before the reading, concluded at 4.57 to 7.00 h, beyond the
// nomogram's lower limit; SD = permissible ÷ 2 would give 4.62 h. The help works its figures
// out with the method itself, so these published ones hold the method as well as the text,
// in the user's separator, as every number the limits are written with.
TEST(MethodHelp, WorkedExampleIsThePublishedOneInTheUsersSeparator) {
    struct Row {
        std::string_view sep;
        std::vector<std::string> parts;
    };
    const Row rows[] = {
        {",",
         {"a conclusão é de 4,57 a 7,00 h", "4,57 h fica abaixo do limite inferior de 4,8 h",
          "estimativa de 7,6 h ± 2,8 h (limites de 4,8 a 10,4 h)",
          "a divisão por 2 daria 4,62 h em vez de 4,57 h", "dividida por 1,96", "com Q ≤ 0,2 ",
          "menos de 5 % da estimativa", "contém 95 % da probabilidade"}},
        {".",
         {"a conclusão é de 4.57 a 7.00 h", "4.57 h fica abaixo do limite inferior de 4.8 h",
          "estimativa de 7.6 h ± 2.8 h (limites de 4.8 a 10.4 h)",
          "a divisão por 2 daria 4.62 h em vez de 4.57 h", "dividida por 1.96", "com Q ≤ 0.2 ",
          "menos de 5 % da estimativa", "contém 95 % da probabilidade"}},
    };
    for (const Row& row : rows) {
        const std::string help = method_help(row.sep);
        for (const std::string& part : row.parts) {
            EXPECT_NE(help.find(part), std::string::npos)
                << "separator " << row.sep << ": " << part;
        }
        // No number in the other separator: in "82–86" and "31 (2021)" there is none.
        const char other = row.sep == "," ? '.' : ',';
        for (std::size_t k = 1; k + 1 < help.size(); ++k) {
            const bool digits = std::isdigit(static_cast<unsigned char>(help[k - 1])) &&
                                std::isdigit(static_cast<unsigned char>(help[k + 1]));
            EXPECT_FALSE(digits && help[k] == other) << help.substr(k > 8 ? k - 8 : 0, 16);
        }
    }
    const Conclusion r = conclude(7.6, 2.8, {0.0, 7.0});
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_LT(r.intervals[0].lo, 7.6 - 2.8);
}
