// SPDX-License-Identifier: GPL-3.0-or-later
// Table 3 (C. Henssge, Forensic Sci. Int. 54 (1992) 51–66): the printed cells, the reading
// between them, and the adjustment of factor and weight ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tepidex/factor.h"

using namespace tepidex::factor;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRows[] = {1.4, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0};
constexpr double kWeights[] = {4,  6,  8,  10,  20,  30,  40,  50,  60,
                               70, 80, 90, 100, 110, 120, 130, 140, 150};

struct Cell {
    double factor, weight, value;
};

double at(double factor, double weight) {
    const std::optional<double> v = weight_table(factor, weight);
    EXPECT_TRUE(v.has_value()) << factor << " at " << weight << " kg";
    return v.value_or(kNaN);
}

}  // namespace

// Printed cells, read back exactly: both ends of every row and a few inside.
TEST(WeightTable, PrintedCells) {
    const Cell cells[] = {
        {1.4, 4, 1.6},  {1.4, 20, 1.5}, {1.4, 120, 1.3}, {1.4, 130, 1.2}, {1.4, 150, 1.2},
        {1.6, 4, 2.1},  {1.6, 8, 2.0},  {1.6, 30, 1.8},  {1.6, 110, 1.4}, {1.6, 150, 1.3},
        {1.8, 4, 2.7},  {1.8, 40, 2.1}, {1.8, 100, 1.5}, {1.8, 120, 1.6}, {1.8, 150, 1.4},
        {2.0, 4, 3.5},  {2.0, 40, 2.5}, {2.0, 90, 1.8},  {2.0, 110, 1.7}, {2.0, 150, 1.5},
        {2.2, 4, 4.5},  {2.2, 60, 2.4}, {2.2, 80, 2.1},  {2.2, 130, 1.7}, {2.2, 150, 1.6},
        {2.4, 4, 5.7},  {2.4, 30, 3.5}, {2.4, 90, 2.2},  {2.4, 110, 1.9}, {2.4, 150, 1.6},
        {2.6, 4, 7.1},  {2.6, 10, 5.8}, {2.6, 120, 2.0}, {2.6, 140, 1.8}, {2.6, 150, 1.7},
        {2.8, 4, 8.8},  {2.8, 20, 5.5}, {2.8, 50, 3.5},  {2.8, 100, 2.3}, {2.8, 150, 1.7},
        {3.0, 4, 10.9}, {3.0, 6, 9.8},  {3.0, 60, 3.4},  {3.0, 80, 2.8},  {3.0, 150, 1.8},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(at(c.factor, c.weight), c.value) << c.factor << " at " << c.weight << " kg";
    }
}

// The table's own example: a factor of 2.6 for 70 kg is 2.0 for a body of 120 kg.
TEST(WeightTable, TheTablesExample) {
    EXPECT_EQ(at(2.6, 120), 2.0);
    const Adjusted a = adjust_to_weight({2.6, 2.6}, {120, 120});
    EXPECT_EQ(a.status, WeightAdjustment::Adjusted);
    EXPECT_EQ(a.factor.lo, 2.0);
    EXPECT_EQ(a.factor.hi, 2.0);
}

// At 70 kg every row gives its own factor back, and so does a factor between rows.
TEST(WeightTable, SeventyKilogramsKeepsTheFactor) {
    for (const double row : kRows) EXPECT_EQ(at(row, 70), row) << row;
    for (double f = 1.4; f <= 3.0; f += 0.01) EXPECT_NEAR(at(f, 70), f, 1e-12) << f;
}

// Down every printed row the factor never grows with the weight, but for the one place the
// printed table does so (1.8 at 110 and 120 kg: 1.5, then 1.6): a misplaced cell breaks it.
TEST(WeightTable, RowsFallWithWeightAsPrinted) {
    for (const double row : kRows) {
        for (std::size_t j = 0; j + 1 < std::size(kWeights); ++j) {
            const double here = at(row, kWeights[j]), next = at(row, kWeights[j + 1]);
            if (row == 1.8 && kWeights[j] == 110) {
                EXPECT_GT(next, here);
            } else {
                EXPECT_LE(next, here) << row << " from " << kWeights[j] << " kg";
            }
        }
    }
    // Heavier rows lie above lighter ones at every printed weight.
    for (std::size_t i = 0; i + 1 < std::size(kRows); ++i) {
        for (const double w : kWeights) {
            EXPECT_GE(at(kRows[i + 1], w), at(kRows[i], w)) << kRows[i] << " at " << w << " kg";
        }
    }
}

// A blank cell is read from the printed cells on either side of it in its row, not filled with
// the 70 kg value (which would make the 1.6 row fall from 1.8 to 1.6 between 30 and 40 kg).
TEST(WeightTable, BlankCellsReadFromTheirNeighbours) {
    const Cell cells[] = {
        {1.6, 40, 1.75},                   // 1.8 at 30 kg, 1.6 at 70 kg
        {1.6, 60, 1.65},  {1.6, 90, 1.5},  // 1.6 at 70 kg, 1.4 at 110 kg
        {1.4, 50, 1.44},                   // 1.5 at 20 kg, 1.4 at 70 kg
        {1.4, 100, 1.34},                  // 1.4 at 70 kg, 1.3 at 120 kg
        {1.8, 60, 1.9},                    // 2.0 at 50 kg, 1.8 at 70 kg
        {1.8, 80, 1.7},                    // 1.8 at 70 kg, 1.5 at 100 kg
        {2.0, 60, 2.15},  {2.0, 80, 1.9},
    };
    for (const Cell& c : cells) {
        EXPECT_NEAR(at(c.factor, c.weight), c.value, 1e-12) << c.factor << " at " << c.weight;
    }
}

// Linear between rows, between columns, and both ways at once.
TEST(WeightTable, BetweenRowsAndColumns) {
    const Cell cells[] = {
        {2.5, 120, 1.95},   // rows 2.4 (1.9) and 2.6 (2.0)
        {2.6, 125, 1.95},   // columns 120 (2.0) and 130 (1.9)
        {2.5, 125, 1.9},    // 1.9, 1.8, 2.0, 1.9
        {3.0, 5, 10.35},    // columns 4 and 6 of the last row
        {2.9, 4, 9.85},     // rows 2.8 and 3.0 of the first column
        {2.7, 15, 5.75},    // 5.8, 4.7 (2.6) and 7.0, 5.5 (2.8)
        {1.5, 40, 1.605},   // two blanks: 1.46 (1.4) and 1.75 (1.6)
        {2.25, 100, 1.95},  // a quarter of the way from 2.2 (1.9) to 2.4 (2.1)
    };
    for (const Cell& c : cells) {
        EXPECT_NEAR(at(c.factor, c.weight), c.value, 1e-12) << c.factor << " at " << c.weight;
    }
}

// Outside the table there is no value; its edges belong to it.
TEST(WeightTable, EdgesAndOutside) {
    EXPECT_EQ(weight_table(1.4, 4), 1.6);
    EXPECT_EQ(weight_table(3.0, 150), 1.8);
    EXPECT_EQ(weight_table(std::nextafter(1.4, 0.0), 70), std::nullopt);
    EXPECT_EQ(weight_table(std::nextafter(3.0, 9.0), 70), std::nullopt);
    EXPECT_EQ(weight_table(2.0, std::nextafter(4.0, 0.0)), std::nullopt);
    EXPECT_EQ(weight_table(2.0, std::nextafter(150.0, 999.0)), std::nullopt);
    EXPECT_EQ(weight_table(kNaN, 70), std::nullopt);
    EXPECT_EQ(weight_table(2.0, kNaN), std::nullopt);
}

// When the table gives nothing, the factor comes back unchanged with the reason.
TEST(WeightTable, NoAdjustmentAndWhy) {
    struct Case {
        const char* name;
        Range factor, weight;
        WeightAdjustment expected;
    };
    const Case cases[] = {
        {"factor_below", {1.3, 1.3}, {70, 70}, WeightAdjustment::FactorBelowTable},
        {"factor_range_below", {0.9, 1.39}, {40, 60}, WeightAdjustment::FactorBelowTable},
        {"factor_below_heavy_body", {1.2, 1.2}, {200, 200}, WeightAdjustment::FactorBelowTable},
        {"factor_above", {3.1, 3.1}, {70, 70}, WeightAdjustment::FactorAboveTable},
        {"factor_range_reaches_above", {2.8, 3.2}, {70, 70}, WeightAdjustment::FactorAboveTable},
        {"weight_below", {2.0, 2.0}, {3.5, 3.5}, WeightAdjustment::WeightOutsideTable},
        {"weight_above", {2.0, 2.0}, {151, 151}, WeightAdjustment::WeightOutsideTable},
        {"weight_range_reaches_above",
         {2.0, 2.0},
         {140, 160},
         WeightAdjustment::WeightOutsideTable},
        {"weight_nan", {2.0, 2.0}, {kNaN, 70}, WeightAdjustment::NotFinite},
        {"factor_nan", {2.0, kNaN}, {70, 70}, WeightAdjustment::NotFinite},
    };
    for (const Case& c : cases) {
        const Adjusted a = adjust_to_weight(c.factor, c.weight);
        EXPECT_EQ(a.status, c.expected) << c.name;
        EXPECT_FALSE(a.part_below_table) << c.name;
        if (c.expected != WeightAdjustment::NotFinite) {
            EXPECT_EQ(a.factor.lo, c.factor.lo) << c.name;
            EXPECT_EQ(a.factor.hi, c.factor.hi) << c.name;
        }
    }
}

namespace {

// What each combination in the box should become: below 1.4 the factor as it is.
double reference(double factor, double weight) {
    return factor < kWeightTableFrom ? factor : *weight_table(factor, weight);
}

std::vector<double> dense(Range r, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(i == 0 ? r.lo : i == n - 1 ? r.hi : r.lo + (r.hi - r.lo) * i / (n - 1));
    }
    return v;
}

struct RangeCase {
    const char* name;
    Range factor, weight;
    Range expected;  // worked out by hand from the printed cells
};

class AdjustedRange : public ::testing::TestWithParam<RangeCase> {};

}  // namespace

// A range is adjusted so that it holds every combination of factor and weight in the box, and
// no more than they reach: its ends are checked against a dense grid over the box.
TEST_P(AdjustedRange, CoversEveryCombination) {
    const RangeCase& c = GetParam();
    const Adjusted a = adjust_to_weight(c.factor, c.weight);
    ASSERT_EQ(a.status, WeightAdjustment::Adjusted);
    EXPECT_EQ(a.part_below_table, c.factor.lo < kWeightTableFrom);
    EXPECT_NEAR(a.factor.lo, c.expected.lo, 1e-12);
    EXPECT_NEAR(a.factor.hi, c.expected.hi, 1e-12);
    double least = std::numeric_limits<double>::infinity(), most = -least;
    for (const double f : dense(c.factor, 301)) {
        for (const double w : dense(c.weight, 301)) {
            const double v = reference(f, w);
            ASSERT_GE(v, a.factor.lo - 1e-12) << f << " at " << w << " kg";
            ASSERT_LE(v, a.factor.hi + 1e-12) << f << " at " << w << " kg";
            least = std::min(least, v);
            most = std::max(most, v);
        }
    }
    // The grid comes within its spacing of the ends (below 1.4 it only approaches 1.4).
    EXPECT_NEAR(least, a.factor.lo, 0.01);
    EXPECT_NEAR(most, a.factor.hi, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Table3, AdjustedRange,
    ::testing::Values(
        RangeCase{"one_point", {2.4, 2.4}, {90, 90}, {2.2, 2.2}},
        RangeCase{"factor_range", {2.2, 2.6}, {120, 120}, {1.7, 2.0}},
        RangeCase{"weight_range", {2.6, 2.6}, {30, 50}, {3.2, 4.0}},
        // The 1.8 row dips to 1.5 at 100–110 kg and rises to 1.6 at 120 kg: the box's corners
        // (1.55 at 95 and at 125 kg) hold neither end.
        RangeCase{"extremes_inside_the_box", {1.8, 1.8}, {95, 125}, {1.5, 1.6}},
        RangeCase{"both_ranges", {2.1, 2.7}, {85, 125}, {1.65, 2.5}},
        RangeCase{"across_blanks", {1.5, 1.9}, {25, 45}, {1.5875, 2.475}},
        RangeCase{"table_corner", {2.95, 3.0}, {4, 7}, {8.9625, 10.9}},
        // Straddling 1.4: 1.2–1.4 as it is, 1.4–1.7 adjusted (1.36 … 1.775 at 60–90 kg).
        RangeCase{"straddling_1_4", {1.2, 1.7}, {60, 90}, {1.2, 1.775}},
        RangeCase{"straddling_1_4_heavy", {1.3, 1.5}, {150, 150}, {1.2, 1.4}}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });
