// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "tepidex/factor.h"

namespace tepidex::factor {

namespace {

// Table 3: C. Henssge, "Rectal temperature time of death nomogram: dependence of corrective
// factors on the body weight under stronger thermic insulation conditions", Forensic Sci.
// Int. 54 (1992) 51–66. Rows: the factor found for 70 kg (table 1, with table 2); columns:
// the body weight in kg. `blank` is a cell the printed table leaves empty ("·").
// The values are as printed, the 1.8 row's 1.5, 1.5, 1.6 at 100–120 kg included, although
// the factor falls with the weight everywhere else.
constexpr double blank = 0.0;
constexpr std::size_t kColumns = 18, kRowCount = 9;
constexpr std::array<double, kColumns> kWeights{4,  6,  8,  10,  20,  30,  40,  50,  60,
                                                70, 80, 90, 100, 110, 120, 130, 140, 150};
constexpr std::array<double, kRowCount> kRows{1.4, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0};
using Row = std::array<double, kColumns>;
// clang-format off
constexpr std::array<Row, kRowCount> kPrinted{{
    //  4     6     8    10    20    30    40    50    60    70    80    90   100   110   120   130   140   150
    {1.6, 1.6, 1.6, 1.6, 1.5, blank, blank, blank, blank, 1.4, blank, blank, blank, blank, 1.3, 1.2, 1.2, 1.2},
    {2.1, 2.1, 2.0, 2.0, 1.9, 1.8, blank, blank, blank, 1.6, blank, blank, blank, 1.4, 1.4, 1.4, 1.3, 1.3},
    {2.7, 2.7, 2.6, 2.5, 2.3, 2.2, 2.1, 2.0, blank, 1.8, blank, blank, 1.5, 1.5, 1.6, 1.5, 1.4, 1.4},
    {3.5, 3.4, 3.3, 3.2, 2.8, 2.6, 2.5, 2.3, blank, 2.0, blank, 1.8, 1.8, 1.7, 1.6, 1.6, 1.5, 1.5},
    {4.5, 4.3, 4.1, 3.9, 3.4, 3.0, 2.8, 2.6, 2.4, 2.2, 2.1, 2.0, 1.9, 1.8, 1.7, 1.7, 1.6, 1.6},
    {5.7, 5.3, 5.0, 4.8, 4.0, 3.5, 3.2, 2.9, 2.7, 2.4, 2.3, 2.2, 2.1, 1.9, 1.9, 1.8, 1.7, 1.6},
    {7.1, 6.6, 6.2, 5.8, 4.7, 4.0, 3.6, 3.2, 2.9, 2.6, 2.5, 2.3, 2.2, 2.1, 2.0, 1.9, 1.8, 1.7},
    {8.8, 8.1, 7.5, 7.0, 5.5, 4.6, 3.9, 3.5, 3.2, 2.8, 2.7, 2.5, 2.3, 2.2, 2.0, 1.9, 1.8, 1.7},
    {10.9, 9.8, 8.9, 8.3, 6.2, 5.1, 4.3, 3.8, 3.4, 3.0, 2.8, 2.6, 2.4, 2.3, 2.1, 2.0, 1.9, 1.8},
}};
// clang-format on
static_assert(kRows.front() == kWeightTableFrom && kRows.back() == kWeightTableTo);
static_assert(kWeights.front() == kWeightTableLightest && kWeights.back() == kWeightTableHeaviest);

// The table with each blank read linearly in weight from the printed cells on either side of
// it in its row (every blank has one on each side). Some reprints fill the blanks with the
// 70 kg value instead; that makes the 1.6 row fall from 1.8 at 30 kg to 1.6 at 40 kg and then
// stay flat, a step the printed cells do not show; read between them the row falls smoothly
// (1.75 at 40 kg).
constexpr std::array<Row, kRowCount> filled(const std::array<Row, kRowCount>& printed) {
    std::array<Row, kRowCount> out = printed;
    for (std::size_t i = 0; i < kRowCount; ++i) {
        for (std::size_t j = 0; j < kColumns; ++j) {
            if (printed[i][j] != blank) continue;
            std::size_t left = j, right = j;
            while (printed[i][left] == blank) --left;
            while (printed[i][right] == blank) ++right;
            const double t = (kWeights[j] - kWeights[left]) / (kWeights[right] - kWeights[left]);
            out[i][j] = printed[i][left] + t * (printed[i][right] - printed[i][left]);
        }
    }
    return out;
}
constexpr std::array<Row, kRowCount> kTable = filled(kPrinted);

// The cell [i, i + 1] holding x and the share of the way through it, for x within the grid.
template <std::size_t N>
std::pair<std::size_t, double> locate(const std::array<double, N>& grid, double x) {
    const auto above = std::upper_bound(grid.begin(), grid.end(), x);
    std::size_t i = above == grid.begin() ? 0 : std::size_t(above - grid.begin()) - 1;
    i = std::min(i, N - 2);
    return {i, (x - grid[i]) / (grid[i + 1] - grid[i])};
}

// Bilinear inside one cell; exactly the printed value on a row and a column.
double bilinear(double factor, double weight) {
    const auto [i, s] = locate(kRows, factor);
    const auto [j, t] = locate(kWeights, weight);
    const double lower = (1.0 - t) * kTable[i][j] + t * kTable[i][j + 1];
    const double upper = (1.0 - t) * kTable[i + 1][j] + t * kTable[i + 1][j + 1];
    return (1.0 - s) * lower + s * upper;
}

bool inside(double factor, double weight) {
    return factor >= kWeightTableFrom && factor <= kWeightTableTo &&
           weight >= kWeightTableLightest && weight <= kWeightTableHeaviest;
}

// The ends of [lo, hi] and the grid values strictly between them.
template <std::size_t N>
std::vector<double> candidates(double lo, double hi, const std::array<double, N>& grid) {
    std::vector<double> v{lo, hi};
    for (const double g : grid) {
        if (g > lo && g < hi) v.push_back(g);
    }
    return v;
}

}  // namespace

std::optional<double> weight_table(double factor_70kg, double weight) {
    if (!inside(factor_70kg, weight)) return std::nullopt;  // also NaN
    return bilinear(factor_70kg, weight);
}

Adjusted adjust_to_weight(Range factor_70kg, Range weight) {
    Adjusted out;
    if (!std::isfinite(factor_70kg.lo) || !std::isfinite(factor_70kg.hi) ||
        !std::isfinite(weight.lo) || !std::isfinite(weight.hi)) {
        out.factor = factor_70kg;
        return out;  // NotFinite
    }
    const Range f = ordered(factor_70kg);
    const Range w = ordered(weight);
    out.factor = f;
    if (f.hi < kWeightTableFrom) {
        out.status = WeightAdjustment::FactorBelowTable;
        return out;
    }
    if (f.hi > kWeightTableTo) {
        out.status = WeightAdjustment::FactorAboveTable;
        return out;
    }
    if (w.lo < kWeightTableLightest || w.hi > kWeightTableHeaviest) {
        out.status = WeightAdjustment::WeightOutsideTable;
        return out;
    }
    // The table is bilinear in each cell, so over a rectangle its least and greatest values
    // lie at the rectangle's corners or where its rows and columns cross it.
    const double from = std::max(f.lo, kWeightTableFrom);
    double lo = bilinear(from, w.lo), hi = lo;
    for (const double x : candidates(from, f.hi, kRows)) {
        for (const double y : candidates(w.lo, w.hi, kWeights)) {
            const double v = bilinear(x, y);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // Below 1.4 the factor stays as it is, up to (not quite) 1.4; the method takes one
    // range, so it covers both parts and whatever lies between them.
    if (f.lo < kWeightTableFrom) {
        out.part_below_table = true;
        lo = std::min(lo, f.lo);
        hi = std::max(hi, kWeightTableFrom);
    }
    out.status = WeightAdjustment::Adjusted;
    out.factor = {lo, hi};
    return out;
}

}  // namespace tepidex::factor
