// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tepidex/henssge.h"

// The corrective factor of Henssge's nomogram method as examiners build it, in three steps:
// table 1 gives the factor for the clothing or covering and the medium (a 70 kg body on
// thermally indifferent ground), table 2 changes it for the ground under the body, and
// table 3 adjusts a factor from 1.4 on to the body weight. Data and pure functions; no Qt, no
// locale: the one text function takes the decimal separator.
namespace tepidex::factor {

using henssge::Range;  // lo == hi for one value

// What covers the body (the lower trunk), as the ground rules of table 2 tell it apart.
enum class Clothing { Naked, Thin, Thick };
// Where the body lies: the ground counts only in air.
enum class Medium { Air, Water };

// Table 1: C. Henssge, "Death time estimation in case work. I. The rectal temperature time of
// death nomogram", Forensic Sci. Int. 38 (1988) 209–236.
struct Condition {
    std::string_view id;     // stable: case files store it
    std::string_view label;  // Brazilian Portuguese, as shown
    Range factor;            // the table's value, or its range (lo < hi)
    Clothing clothing;
    Medium medium;
};
std::span<const Condition> conditions();
// None for an id that is not in the table.
const Condition* find_condition(std::string_view id);

// Table 2 (same paper): the ground under the body. A rule either adds to the factor of
// table 1 or, for the naked body, gives the factor itself.
enum class GroundKind { Addition, Factor };
struct GroundRule {
    std::string_view id;     // stable
    std::string_view label;  // Brazilian Portuguese, as shown
    GroundKind kind;
    Range value;  // Addition: the amount (lo == hi), negative on ground that conducts heat;
                  // Factor: the factor that replaces table 1's
    bool naked, thin, thick;  // the clothing states it is printed for
    bool fits(Clothing c) const;
};
std::span<const GroundRule> ground_rules();
const GroundRule* find_ground_rule(std::string_view id);
inline constexpr std::string_view kIndifferentGround = "indifferent";

// Table 3: C. Henssge, "Rectal temperature time of death nomogram: dependence of corrective
// factors on the body weight under stronger thermic insulation conditions", Forensic Sci.
// Int. 54 (1992) 51–66. Rows are the factor found for 70 kg, columns the body weight.
inline constexpr double kWeightTableFrom = 1.4, kWeightTableTo = 3.0;  // factor, inclusive
inline constexpr double kWeightTableLightest = 4.0, kWeightTableHeaviest = 150.0;  // kg

// Table 3 read at one point, bilinear between its rows and columns (a blank cell read from
// the printed cells on either side in its row). None outside the table.
std::optional<double> weight_table(double factor_70kg, double weight);

enum class WeightAdjustment {
    Adjusted,
    FactorBelowTable,    // below 1.4 the weight is already in the cooling constant
    FactorAboveTable,    // above 3.0: the table stops there
    WeightOutsideTable,  // lighter than 4 kg or heavier than 150 kg
    NotFinite,
};
struct Adjusted {
    WeightAdjustment status = WeightAdjustment::NotFinite;
    // Adjusted: the least and greatest factor over every combination of the given factor
    // and weight ranges (the part of a factor range below 1.4 taken as it is); otherwise the
    // factor given, unchanged.
    Range factor;
    bool part_below_table = false;  // Adjusted, and the factor range starts below 1.4
};
// Table 3 over a factor range and a weight range (each lo == hi for one value; lo > hi is
// read as hi..lo). Weight outside the table or factor above it: no adjustment at all.
Adjusted adjust_to_weight(Range factor_70kg, Range weight);

// The examiner's choices, from which the factor is built.
struct Choice {
    std::string_view condition;  // Condition::id; empty for none
    std::string_view ground;     // GroundRule::id; empty for none (taken as indifferent)
    bool adjust_to_weight = false;
    Range weight{70.0, 70.0};  // kg
};

enum class Outcome {
    Ok,
    NoCondition,           // nothing chosen from table 1: there is nothing to build on
    UnknownCondition,      // an id that is not in table 1
    UnknownGround,         // an id that is not in table 2
    GroundNotForClothing,  // the ground rule is printed for another clothing state
    GroundInWater,         // a ground rule for a body in water, where the ground does not count
};

// Each step as it was taken. The factor is only given when every step could be taken: a
// ground rule that does not fit the condition is neither applied nor replaced by another.
struct Derivation {
    Outcome outcome = Outcome::NoCondition;
    const Condition* condition = nullptr;  // table 1 (into conditions())
    const GroundRule* ground = nullptr;    // table 2 (into ground_rules()); none when not chosen
    Range table_factor;                    // table 1's factor
    Range ground_factor;                   // after table 2, rounded to hundredths
    bool weight_asked = false;
    Range weight;                 // as given, ordered
    Adjusted weight_step;         // when weight_asked
    std::optional<Range> factor;  // what the method should use: Ok only
};
Derivation derive(const Choice& choice);

// The derivation in one Portuguese line, with `decimal_separator` in every number, e.g.
// "1,2 (Seco, 2–3 camadas finas) + 0,1 (Isolante, colchão ou tapete grosso, vestido) = 1,3;
// sem ajuste ao peso: fator abaixo de 1,4".
std::string derivation_text(const Derivation& d, std::string_view decimal_separator);

// Where the tables come from, for help and report.
inline constexpr std::array<std::string_view, 2> kSources{
    "C. Henssge, Forensic Sci. Int. 38 (1988) 209–236 (tabelas 1 e 2)",
    "C. Henssge, Forensic Sci. Int. 54 (1992) 51–66 (tabela 3)",
};
// The sources in one line, separated by "; ".
std::string sources_line();

}  // namespace tepidex::factor
