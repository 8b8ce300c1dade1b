// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "moments.h"

using namespace compound_test;
using namespace std::chrono_literals;

namespace {

bool snake_case(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
    });
}

}  // namespace

// Case files keep these ids: each unique, snake_case, found again by its id, and every
// criterion and result labelled.
TEST(CompoundCriteria, IdsAreStableKeys) {
    std::set<std::string_view> ids;
    for (const Criterion& c : criteria()) {
        EXPECT_TRUE(snake_case(c.id)) << c.id;
        EXPECT_TRUE(ids.insert(c.id).second) << "twice: " << c.id;
        EXPECT_EQ(find_criterion(c.id), &c);
        EXPECT_FALSE(c.label.empty() || c.family.empty() || c.source.empty()) << c.id;
        std::set<std::string_view> outcomes;
        for (const Outcome& o : c.outcomes) {
            EXPECT_TRUE(snake_case(o.id)) << c.id << " " << o.id;
            EXPECT_TRUE(outcomes.insert(o.id).second) << c.id << " " << o.id;
            EXPECT_EQ(find_outcome(c, o.id), &o);
            EXPECT_FALSE(o.label.empty()) << c.id << " " << o.id;
        }
    }
    EXPECT_EQ(ids.size(), 16u);
    EXPECT_EQ(find_criterion("lividity"), nullptr);
    EXPECT_EQ(find_criterion(""), nullptr);
    EXPECT_EQ(find_outcome(*find_criterion("rigor_beginning"), "grade_iv"), nullptr);
}

// The shape of the table: a two-result criterion's first result gives only "at least", its
// second only "not later than", and the first is the shorter time. Grades run from the
// strongest (earliest) on, each with both limits, and "no reaction" gives no bound.
TEST(CompoundCriteria, ResultsBoundTheRightSide) {
    for (const Criterion& c : criteria()) {
        SCOPED_TRACE(std::string(c.id));
        if (!c.graded) {
            ASSERT_EQ(c.outcomes.size(), 2u);
            const Outcome& first = c.outcomes[0];
            const Outcome& second = c.outcomes[1];
            ASSERT_TRUE(first.at_least && !first.not_later_than);
            ASSERT_TRUE(second.not_later_than && !second.at_least);
            EXPECT_LT(*first.at_least, *second.not_later_than);
            EXPECT_GE(*first.at_least, 0min);
            continue;
        }
        ASSERT_GE(c.outcomes.size(), 2u);
        Minutes previous = 0min;
        for (std::size_t k = 0; k + 1 < c.outcomes.size(); ++k) {
            const Outcome& g = c.outcomes[k];
            ASSERT_TRUE(g.at_least && g.not_later_than) << g.id;
            EXPECT_LT(*g.at_least, *g.not_later_than) << g.id;
            EXPECT_GE(*g.at_least, previous) << g.id;
            previous = *g.at_least;
        }
        EXPECT_EQ(c.outcomes.back().id, "none");
        EXPECT_FALSE(c.outcomes.back().at_least || c.outcomes.back().not_later_than);
    }
}

// The hours that are not whole in the paper are kept to the minute.
TEST(CompoundCriteria, HalfHoursAreExact) {
    struct Row {
        const char* criterion;
        const char* outcome;
        std::optional<Minutes> at_least, not_later_than;
    };
    const Row rows[] = {
        {"rigor_beginning", "positive", 30min, std::nullopt},
        {"mechanical_tendon_reaction", "positive", std::nullopt, 150min},
        {"mechanical_idiomuscular", "negative", 90min, std::nullopt},
        {"electrical_eyebrow", "grade_iii", 210min, 13h},
    };
    for (const Row& row : rows) {
        const Outcome* o = find_outcome(*find_criterion(row.criterion), row.outcome);
        ASSERT_NE(o, nullptr) << row.criterion;
        EXPECT_EQ(o->at_least, row.at_least) << row.criterion;
        EXPECT_EQ(o->not_later_than, row.not_later_than) << row.criterion;
    }
}

// What the help and the report must show: the contested rigor bound, the iris criteria
// hidden and doubted, the eyebrow's grade II at 26 h with the other reprints' 16 h named,
// and the statistics that are not an observed range.
TEST(CompoundCriteria, DisputesAndChoicesAreCarried) {
    std::set<std::string_view> hidden;
    for (const Criterion& c : criteria()) {
        if (c.hidden_by_default) {
            hidden.insert(c.id);
            EXPECT_NE(c.note.find("Koehler"), std::string_view::npos) << c.id;
        }
    }
    EXPECT_EQ(hidden, (std::set<std::string_view>{"iris_atropine", "iris_tropicamide",
                                                  "iris_acetylcholine"}));
    const Criterion& rigor = *find_criterion("rigor_reestablishment");
    EXPECT_NE(rigor.note.find("20 h"), std::string_view::npos);
    EXPECT_NE(rigor.note.find("Crostack"), std::string_view::npos);
    const Criterion& eyebrow = *find_criterion("electrical_eyebrow");
    EXPECT_NE(eyebrow.note.find("26"), std::string_view::npos);
    EXPECT_NE(eyebrow.note.find("16"), std::string_view::npos);
    EXPECT_EQ(find_outcome(eyebrow, "grade_ii")->not_later_than, Minutes(26h));
    EXPECT_EQ(eyebrow.statistic, Statistic::Limits95);
    EXPECT_EQ(find_criterion("lividity_incomplete_shifting")->statistic, Statistic::NotStated);
    EXPECT_EQ(statistic_label(Statistic::Limits95), "limites de 95 %");
    EXPECT_FALSE(method_note().empty());
}
