// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "moments.h"

using namespace compound_test;

namespace {

// One hand-worked call of combine: its inputs, the status, each end with the input that set it,
// the merged periods and any contradiction. Inputs are, in order, the findings, the nomogram's
// periods, last seen alive and found dead.
struct Case {
    const char* name;
    Inputs in;
    Status status;
    std::optional<End> earliest, latest;
    std::vector<Period> periods;
    std::optional<Contradiction> contradiction;
};

// The nomogram's 95 % interval of the window's plain example, and one split by ranges.
const std::vector<Period> kNomogramOne{{at(12, 20, 15), at(13, 1, 51)}};
// Two spans with a gap from 18:00 to 20:00 on 12/03. In the table, a grade II eyebrow keeps both
// spans and a grade IV drops the first. Findings that agree only inside the gap give a
// contradiction with its gap flag set, since the gap is excluded. On ties the earlier source keeps
// the end: the first of two findings, or last seen alive over an equal finding.
const std::vector<Period> kNomogramTwo{{at(12, 14), at(12, 18)}, {at(12, 20), at(13, 2)}};

// Worked by hand: each finding's bound is its examination minus its hours.
const Case kCases[] = {
    {"one bound: rigor maximal at 04:00 is at least 2 h",
     {{{"rigor_maximum", "positive", at(13, 4)}}, {}, {}, {}},
     Status::Ok,
     std::nullopt,
     End{at(13, 2), finding(0)},
     {{std::nullopt, at(13, 2)}},
     std::nullopt},

    {"several findings examined at different moments",
     {{{"lividity_beginning", "negative", at(12, 22)},  // <= 3 h: from 12/03 19:00
       {"rigor_beginning", "positive", at(13, 1, 30)},  // >= 0,5 h: until 13/03 01:00
       {"lividity_maximum", "negative", at(13, 4)}},    // <= 16 h: from 12/03 12:00
      {},
      {},
      {}},
     Status::Ok,
     End{at(12, 19), finding(0)},
     End{at(13, 1), finding(1)},
     {{at(12, 19), at(13, 1)}},
     std::nullopt},

    {"the nomogram sets the latest end, a finding the earliest",
     {{{"rigor_maximum", "positive", at(13, 4)},         // until 02:00, after 01:51
       {"lividity_confluence", "negative", at(13, 4)}},  // <= 4 h: from 00:00
      kNomogramOne,
      {},
      {}},
     Status::Ok,
     End{at(13, 0), finding(1)},
     End{at(13, 1, 51), kNomogram},
     {{at(13, 0), at(13, 1, 51)}},
     std::nullopt},

    {"finding against finding",
     {{{"rigor_reestablishment", "positive", at(13, 4)},  // <= 8 h: from 12/03 20:00
       {"lividity_maximum", "positive", at(12, 22)}},     // >= 3 h: until 12/03 19:00
      {},
      {},
      {}},
     Status::Contradiction,
     std::nullopt,
     std::nullopt,
     {},
     Contradiction{{at(12, 20), finding(0)}, {at(12, 19), finding(1)}, false, {}, {}}},

    {"several cross: beside the extreme pair, every other input that crosses is named",
     {{{"rigor_reestablishment", "positive", at(13, 4)},    // <= 8 h: from 12/03 20:00
       {"lividity_maximum", "positive", at(12, 22)},        // >= 3 h: until 12/03 19:00
       {"lividity_beginning", "negative", at(12, 22, 30)},  // <= 3 h: from 12/03 19:30
       {"rigor_maximum", "positive", at(12, 21, 30)},       // >= 2 h: until 12/03 19:30
       {"lividity_confluence", "positive", at(13, 4)}},     // >= 1 h: until 03:00, crosses none
      {},
      at(12, 19, 45),
      {}},  // last seen alive crosses 19:00 too
     Status::Contradiction,
     std::nullopt,
     std::nullopt,
     {},
     Contradiction{{at(12, 20), finding(0)},
                   {at(12, 19), finding(1)},
                   false,
                   {{at(12, 19, 45), kAlive}, {at(12, 19, 30), finding(2)}},
                   {{at(12, 19, 30), finding(3)}}}},

    {"finding against the nomogram",
     {{{"lividity_beginning", "negative", at(13, 5)}},  // <= 3 h: from 02:00
      kNomogramOne,
      {},
      {}},
     Status::Contradiction,
     std::nullopt,
     std::nullopt,
     {},
     Contradiction{{at(13, 2), finding(0)}, {at(13, 1, 51), kNomogram}, false, {}, {}}},

    {"no temperature: findings and the moment found dead",
     {{{"lividity_thumb_pressure", "negative", at(13, 4)},  // >= 1 h: until 03:00
       {"rigor_beginning", "negative", at(13, 4)}},         // <= 7 h: from 12/03 21:00
      {},
      at(12, 18),
      at(13, 2, 30)},
     Status::Ok,
     End{at(12, 21), finding(1)},
     End{at(13, 2, 30), kFound},
     {{at(12, 21), at(13, 2, 30)}},
     std::nullopt},

    {"two spans of a range both survive a grade II",
     {{{"electrical_eyebrow", "grade_ii", at(13, 4)}},  // 5 to 26 h: 12/03 02:00 to 23:00
      kNomogramTwo,
      {},
      {}},
     Status::Ok,
     End{at(12, 14), kNomogram},
     End{at(12, 23), finding(0)},
     {{at(12, 14), at(12, 18)}, {at(12, 20), at(12, 23)}},
     std::nullopt},

    {"two spans, one left; a finding on the nomogram's own start leaves it the nomogram's",
     {{{"electrical_eyebrow", "grade_iv", at(13, 4)}},  // 3 to 8 h: 12/03 20:00 to 01:00
      kNomogramTwo,
      {},
      {}},
     Status::Ok,
     End{at(12, 20), kNomogram},
     End{at(13, 1), finding(0)},
     {{at(12, 20), at(13, 1)}},
     std::nullopt},

    {"findings agree but only in the gap between the nomogram's spans",
     {{{"lividity_complete_shifting", "positive", at(13, 1)},  // <= 6 h: from 19:00
       {"rigor_maximum", "positive", at(12, 21, 30)}},         // >= 2 h: until 19:30
      kNomogramTwo,
      {},
      {}},
     Status::Contradiction,
     std::nullopt,
     std::nullopt,
     {},
     Contradiction{{at(12, 19), finding(0)}, {at(12, 19, 30), finding(1)}, true, {}, {}}},

    {"periods open on both outer sides: the gap between them is still excluded",
     {{}, {{std::nullopt, at(12, 18)}, {at(12, 20), std::nullopt}}, {}, {}},
     Status::Ok,
     std::nullopt,
     std::nullopt,
     {{std::nullopt, at(12, 18)}, {at(12, 20), std::nullopt}},
     std::nullopt},

    {"last seen alive and found dead inside the nomogram",
     {{}, kNomogramOne, at(12, 22), at(13, 1)},
     Status::Ok,
     End{at(12, 22), kAlive},
     End{at(13, 1), kFound},
     {{at(12, 22), at(13, 1)}},
     std::nullopt},

    {"found dead before last seen alive",
     {{}, {}, at(13, 2), at(13, 1)},
     Status::Contradiction,
     std::nullopt,
     std::nullopt,
     {},
     Contradiction{{at(13, 2), kAlive}, {at(13, 1), kFound}, false, {}, {}}},

    {"Q <= 0.2: the nomogram's latest moment alone",
     {{}, {{std::nullopt, at(13, 1, 51)}}, {}, {}},
     Status::Ok,
     std::nullopt,
     End{at(13, 1, 51), kNomogram},
     {{std::nullopt, at(13, 1, 51)}},
     std::nullopt},

    {"Q <= 0.2 closed by a finding",
     {{{"rigor_beginning", "negative", at(13, 4)}}, {{std::nullopt, at(13, 1, 51)}}, {}, {}},
     Status::Ok,
     End{at(12, 21), finding(0)},
     End{at(13, 1, 51), kNomogram},
     {{at(12, 21), at(13, 1, 51)}},
     std::nullopt},

    {"periods given out of order and touching are one",
     {{}, {{at(12, 20), at(12, 23)}, {at(12, 14), at(12, 20)}}, {}, {}},
     Status::Ok,
     End{at(12, 14), kNomogram},
     End{at(12, 23), kNomogram},
     {{at(12, 14), at(12, 23)}},
     std::nullopt},

    {"a tie between two findings names the first",
     {{{"lividity_confluence", "positive", at(13, 3)},  // >= 1 h: until 02:00
       {"rigor_maximum", "positive", at(13, 4)}},       // >= 2 h: until 02:00
      {},
      {},
      {}},
     Status::Ok,
     std::nullopt,
     End{at(13, 2), finding(0)},
     {{std::nullopt, at(13, 2)}},
     std::nullopt},

    {"a finding equal to last seen alive leaves it to the moment, which came first",
     {{{"rigor_beginning", "negative", at(13, 4)}},  // <= 7 h: from 12/03 21:00
      {},
      at(12, 21),
      {}},
     Status::Ok,
     End{at(12, 21), kAlive},
     std::nullopt,
     {{at(12, 21), std::nullopt}},
     std::nullopt},

    {"nothing given",
     {{}, {}, {}, {}},
     Status::NoBound,
     std::nullopt,
     std::nullopt,
     {{std::nullopt, std::nullopt}},
     std::nullopt},

    {"an eyebrow without reaction bounds nothing",
     {{{"electrical_eyebrow", "none", at(13, 4)}}, {}, {}, {}},
     Status::NoBound,
     std::nullopt,
     std::nullopt,
     {{std::nullopt, std::nullopt}},
     std::nullopt},
};

// Compares every field of the result. In each case of the table, contradictions included, every
// finding still gets exactly one bound and no invalid index is set.
void expect_case(const Case& c) {
    SCOPED_TRACE(c.name);
    const Result r = combine(c.in);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.earliest, c.earliest);
    EXPECT_EQ(r.latest, c.latest);
    EXPECT_EQ(r.periods, c.periods);
    EXPECT_EQ(r.contradiction, c.contradiction);
    EXPECT_EQ(r.bounds.size(), c.in.findings.size());
    EXPECT_FALSE(r.invalid_finding || r.invalid_period);
}

}  // namespace

// Each case runs under its own trace name, so a failure names the case in kCases that broke.
TEST(CompoundCombine, HandComputedCases) {
    for (const Case& c : kCases) expect_case(c);
}

// Each finding's own bound, whether or not it sets an end.
TEST(CompoundCombine, EveryFindingGetsItsBound) {
    // Worked: rigor_beginning positive at 04:00 means at least 0,5 h, so latest 03:30.
    // lividity_maximum negative at 06:00 means at most 16 h, so earliest 12/03 14:00. The grade
    // III eyebrow at 05:00 means 3,5 to 13 h, so 12/03 16:00 to 13/03 01:30. Each bound is
    // reported even where the nomogram's 20:15 start overrides it.
    const Inputs in{{{"rigor_beginning", "positive", at(13, 4)},
                     {"lividity_maximum", "negative", at(13, 6)},
                     {"electrical_eyebrow", "grade_iii", at(13, 5)}},
                    kNomogramOne,
                    {},
                    {}};
    const Result r = combine(in);
    ASSERT_EQ(r.bounds.size(), 3u);
    EXPECT_TRUE(r.bounds[0].valid);
    EXPECT_EQ(r.bounds[0].latest, at(13, 3, 30));
    EXPECT_EQ(r.bounds[0].earliest, std::nullopt);
    EXPECT_EQ(r.bounds[1].earliest, at(12, 14));
    EXPECT_EQ(r.bounds[1].latest, std::nullopt);
    EXPECT_EQ(r.bounds[2].earliest, at(12, 16));
    EXPECT_EQ(r.bounds[2].latest, at(13, 1, 30));
}

// The eyebrow's grades as the 2004 table gives them (95 % limits), examined at 13/03 12:00;
// grade II with the table's 26 h.
TEST(CompoundCombine, EyebrowGrades) {
    // Hours are held as half hours so that grade III's 3,5 h fits an int. The earliest moment is
    // the exam minus the longest time and the latest is the exam minus the shortest. Grade II, 10
    // to 52 half hours or 5 to 26 h, at 13/03 12:00 gives 12/03 10:00 to 13/03 07:00.
    struct Row {
        const char* grade;
        int from_hours, to_hours;  // hours post mortem, in half hours
    };
    const Row rows[] = {{"grade_vi", 2, 12},  {"grade_v", 4, 14},   {"grade_iv", 6, 16},
                        {"grade_iii", 7, 26}, {"grade_ii", 10, 52}, {"grade_i", 10, 44}};
    const Moment exam = at(13, 12);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.grade);
        const Result r = combine({{{"electrical_eyebrow", row.grade, exam}}, {}, {}, {}});
        ASSERT_EQ(r.status, Status::Ok);
        EXPECT_EQ(r.earliest, (End{exam - std::chrono::minutes(30 * row.to_hours), finding(0)}));
        EXPECT_EQ(r.latest, (End{exam - std::chrono::minutes(30 * row.from_hours), finding(0)}));
    }
}

// At one examination the strongest grade seen counts and the weaker ones are set aside, in
// whatever order they were recorded; at another examination a grade counts on its own.
TEST(CompoundCombine, StrongestGradeOfAnExaminationWins) {
    const Moment exam = at(13, 4);
    const Inputs in{{{"electrical_eyebrow", "grade_ii", exam},
                     {"electrical_eyebrow", "grade_i", exam},
                     {"electrical_eyebrow", "grade_iv", exam},  // the strongest
                     {"electrical_eyebrow", "grade_iii", exam},
                     {"electrical_eyebrow", "grade_i", at(13, 14)}},  // 5 to 22 h later on
                    {},
                    {},
                    {}};
    const Result r = combine(in);
    ASSERT_EQ(r.status, Status::Ok);
    // grade IV at 04:00: 12/03 20:00 to 13/03 01:00; grade I at 14:00: 12/03 16:00 to 09:00.
    EXPECT_EQ(r.earliest, (End{at(12, 20), finding(2)}));
    EXPECT_EQ(r.latest, (End{at(13, 1), finding(2)}));
    for (const std::size_t weaker : {0u, 1u, 3u}) {
        EXPECT_EQ(r.bounds[weaker].superseded_by, 2u) << weaker;
        EXPECT_FALSE(r.bounds[weaker].earliest || r.bounds[weaker].latest) << weaker;
    }
    EXPECT_FALSE(r.bounds[2].superseded_by);
    EXPECT_FALSE(r.bounds[4].superseded_by);
    EXPECT_EQ(r.bounds[4].earliest, at(12, 16));

    // Grade II alone at 04:00 would leave 12/03 02:00 to 23:00: the stronger grade moves the
    // interval, it is not the intersection of the two.
    const Result alone = combine({{in.findings[0]}, {}, {}, {}});
    // Intersecting grade II's 12/03 02:00 to 23:00 with grade IV's 20:00 to 01:00 would end at
    // 23:00. The full case ends at 01:00, which shows grade II was dropped rather than
    // intersected.
    EXPECT_EQ(alone.latest, (End{at(12, 23), finding(0)}));
}

// A result not known for its criterion, an unknown criterion, two results of one
// examination, a moment with no room for its bound, a nomogram period ending before it
// begins: each named, no interval.
TEST(CompoundCombine, InvalidInputsAreNamed) {
    // The fault expected for one invalid input: the status, plus the index of the finding named,
    // of the earlier finding it clashes with, or of the nomogram period named.
    struct Row {
        const char* name;
        Inputs in;
        Status status;
        std::optional<std::size_t> finding, other, period;
    };
    // Two hours above the lowest value Minutes holds, so subtracting lividity_maximum's 3 h would
    // go below the type. combine must report MomentOutOfRange instead.
    const Moment far_past{tepidex::compound::Minutes::min() + std::chrono::hours(2)};
    // For clashing outcomes, invalid_finding is the later finding and other_finding the earlier
    // one of the same criterion and moment; findings of other criteria between them do not matter.
    // Unknown x at index 0 is named before the unknown outcome y at index 1. Period 1, from 13/03
    // 02:00 back to 12/03 20:00, runs backwards.
    const Row rows[] = {
        {"unknown criterion",
         {{{"rigor_maximum", "positive", at(13, 4)}, {"rigor_total", "positive", at(13, 4)}},
          {},
          {},
          {}},
         Status::UnknownCriterion,
         1u,
         std::nullopt,
         std::nullopt},
        {"a grade for a two-result criterion",
         {{{"rigor_beginning", "grade_iv", at(13, 4)}}, {}, {}, {}},
         Status::UnknownOutcome,
         0u,
         std::nullopt,
         std::nullopt},
        {"a two-result answer for the graded criterion",
         {{{"electrical_eyebrow", "positive", at(13, 4)}}, {}, {}, {}},
         Status::UnknownOutcome,
         0u,
         std::nullopt,
         std::nullopt},
        {"empty result",
         {{{"lividity_beginning", "", at(13, 4)}}, {}, {}, {}},
         Status::UnknownOutcome,
         0u,
         std::nullopt,
         std::nullopt},
        {"the first fault is the one named",
         {{{"x", "positive", at(13, 4)}, {"rigor_beginning", "y", at(13, 4)}}, {}, {}, {}},
         Status::UnknownCriterion,
         0u,
         std::nullopt,
         std::nullopt},
        {"both results of one examination",
         {{{"rigor_beginning", "positive", at(13, 4)},
           {"lividity_beginning", "positive", at(13, 4)},
           {"rigor_beginning", "negative", at(13, 4)}},
          {},
          {},
          {}},
         Status::ConflictingOutcomes,
         2u,
         0u,
         std::nullopt},
        // No reaction bounds nothing; a grade beside it cannot also be what was seen, and the
        // strongest grade must not silently stand for both.
        {"no reaction and a grade of the eyebrow at one examination",
         {{{"electrical_eyebrow", "none", at(13, 4)},
           {"electrical_eyebrow", "grade_iv", at(13, 4)}},
          {},
          {},
          {}},
         Status::ConflictingOutcomes,
         1u,
         0u,
         std::nullopt},
        {"a grade then no reaction, others between",
         {{{"electrical_eyebrow", "grade_iii", at(13, 4)},
           {"rigor_beginning", "positive", at(13, 4)},
           {"electrical_eyebrow", "none", at(13, 4)}},
          {},
          {},
          {}},
         Status::ConflictingOutcomes,
         2u,
         0u,
         std::nullopt},
        {"a moment with no room for 3 h before it",
         {{{"lividity_maximum", "positive", far_past}}, {}, {}, {}},
         Status::MomentOutOfRange,
         0u,
         std::nullopt,
         std::nullopt},
        {"a nomogram period that ends before it begins",
         {{{"rigor_beginning", "positive", at(13, 4)}},
          {{at(12, 14), at(12, 18)}, {at(13, 2), at(12, 20)}},
          {},
          {}},
         Status::InvalidPeriod,
         std::nullopt,
         std::nullopt,
         1u},
    };
    // An invalid input withholds every conclusion: no ends, no contradiction and no periods.
    // bounds still has one entry per finding.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Result r = combine(row.in);
        // Only the index fields that the row names may be set; the others must stay empty, so a
        // fault is never blamed on two inputs.
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.invalid_finding, row.finding);
        EXPECT_EQ(r.other_finding, row.other);
        EXPECT_EQ(r.invalid_period, row.period);
        EXPECT_FALSE(r.earliest || r.latest || r.contradiction);
        EXPECT_TRUE(r.periods.empty());
        EXPECT_EQ(r.bounds.size(), row.in.findings.size());
    }
    // No reaction at one examination and a grade at another are two findings, not a conflict.
    EXPECT_EQ(combine({{{"electrical_eyebrow", "none", at(13, 9)},
                        {"electrical_eyebrow", "grade_iv", at(13, 4)}},
                       {},
                       {},
                       {}})
                  .status,
              Status::Ok);
    // The same result twice at one examination is not a conflict, and neither are both
    // results at two examinations.
    EXPECT_EQ(combine({{{"rigor_beginning", "positive", at(13, 4)},
                        {"rigor_beginning", "positive", at(13, 4)},
                        {"rigor_beginning", "negative", at(13, 2)}},
                       {},
                       {},
                       {}})
                  .status,
              Status::Ok);
}

// Moments outside the years the program takes are refused, whichever input holds them and
// however far out (at Moment's own ends the hours before a moment overflowed), named in the
// result and its line.
TEST(CompoundCombine, MomentsOutsideTheYearsTakenAreRefused) {
    using tepidex::kEarliestMoment;
    using tepidex::kLatestMoment;
    // The type's own extremes, where adding or subtracting a finding's hours would overflow.
    const Moment lowest = Moment::min(), highest = Moment::max();
    // finding and period are the indices expected to be named, moment the kind of lone input
    // named, and line a fragment expected in interval_text.
    const struct {
        const char* name;
        Inputs in;
        std::optional<std::size_t> finding, period;
        std::optional<SourceKind> moment;
        std::string line;  // a part of interval_text
    } rows[] = {
        {"an examination at the type's end",
         {{{"rigor_beginning", "positive", highest}}, {}, {}, {}},
         0u,
         std::nullopt,
         std::nullopt,
         "Achado 1: horário do exame fora dos anos 1900 a 9999"},
        {"an examination a minute before 1900",
         {{{"rigor_beginning", "positive", kEarliestMoment - std::chrono::minutes(1)}}, {}, {}, {}},
         0u,
         std::nullopt,
         std::nullopt,
         "fora dos anos 1900 a 9999"},
        {"last seen alive at the type's start",
         {{}, {}, lowest, {}},
         std::nullopt,
         std::nullopt,
         SourceKind::LastSeenAlive,
         "visto com vida pela última vez fora dos anos"},
        {"found dead after 9999",
         {{}, {}, {}, kLatestMoment + std::chrono::minutes(1)},
         std::nullopt,
         std::nullopt,
         SourceKind::FoundDead,
         "encontrado morto fora dos anos"},
        {"a nomogram period at the type's end",
         {{}, {{at(12, 14), at(12, 18)}, {at(13, 2), highest}}, {}, {}},
         std::nullopt,
         1u,
         SourceKind::Nomogram,
         "Trecho 2 do intervalo do nomograma fora dos anos"},
    };
    // Every row, whichever input holds the bad moment, gives MomentOutOfRange with no periods. A
    // finding is named by index only, with invalid_moment empty. A nomogram period is named both
    // by index and by SourceKind::Nomogram.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Result r = combine(row.in);
        EXPECT_EQ(r.status, Status::MomentOutOfRange);
        EXPECT_EQ(r.invalid_finding, row.finding);
        EXPECT_EQ(r.invalid_period, row.period);
        EXPECT_EQ(r.invalid_moment, row.moment);
        EXPECT_TRUE(r.periods.empty());
        // interval_text counts from one: invalid_finding 0 reads "Achado 1", and period index 1
        // reads "Trecho 2".
        const std::string line = interval_text(r, row.in.findings, ",");
        EXPECT_NE(line.find(row.line), std::string::npos) << line;
    }
    // The years' own ends are taken, and a nomogram's period may start a little before them.
    EXPECT_EQ(
        combine({{{"rigor_beginning", "positive", kEarliestMoment}}, {}, {}, kLatestMoment}).status,
        Status::Ok);
    // A nomogram period that starts 30 h before kEarliestMoment and ends on it is accepted. An
    // examination one minute before kEarliestMoment is refused above.
    EXPECT_EQ(
        combine({{}, {{kEarliestMoment - std::chrono::hours(30), kEarliestMoment}}, {}, {}}).status,
        Status::Ok);
}
