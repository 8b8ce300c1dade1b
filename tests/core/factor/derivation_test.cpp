// SPDX-License-Identifier: GPL-3.0-or-later
// Tables 1 and 2 (C. Henssge, Forensic Sci. Int. 38 (1988) 209–236) as data, and the factor
// built from the examiner's choices with its derivation.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "tepidex/factor.h"

using namespace tepidex::factor;

namespace {

// Looks up a condition for the rows below; an id that is not found records a non-fatal failure and
// returns the first condition instead of dereferencing null, so the remaining rows still run. This
// relies on conditions() not being empty.
const Condition& condition(std::string_view id) {
    const Condition* c = find_condition(id);
    if (c == nullptr) {
        ADD_FAILURE() << "no condition " << id;
        return conditions().front();
    }
    return *c;
}

}  // namespace

// Rows give table 1's printed factor as a range; only dry_more_layers has distinct ends, 1.4 to
// 1.8. Two ids are in water and the rest in air, whatever their dry or wet prefix.
TEST(Conditions, TableOne) {
    struct Row {
        std::string_view id;
        Range factor;
        Clothing clothing;
        Medium medium;
    };
    // Every id case files may hold, and the ones added since, with the printed factors.
    const Row rows[] = {
        {"dry_naked_still_air", {1.0, 1.0}, Clothing::Naked, Medium::Air},
        {"dry_naked_moving_air", {0.75, 0.75}, Clothing::Naked, Medium::Air},
        {"dry_thin_1_2_still_air", {1.1, 1.1}, Clothing::Thin, Medium::Air},
        {"dry_thin_1_2_moving_air", {0.9, 0.9}, Clothing::Thin, Medium::Air},
        {"dry_thin_2_3", {1.2, 1.2}, Clothing::Thin, Medium::Air},
        {"dry_thick_1_2", {1.2, 1.2}, Clothing::Thick, Medium::Air},
        {"dry_thin_3_4", {1.3, 1.3}, Clothing::Thin, Medium::Air},
        {"dry_more_layers", {1.4, 1.8}, Clothing::Thick, Medium::Air},
        {"dry_thick_blanket", {1.8, 1.8}, Clothing::Thick, Medium::Air},
        {"dry_thick_blanket_clothing", {2.4, 2.4}, Clothing::Thick, Medium::Air},
        {"dry_excessive", {2.8, 2.8}, Clothing::Thick, Medium::Air},
        {"wet_naked_flowing_water", {0.35, 0.35}, Clothing::Naked, Medium::Water},
        {"wet_naked_still_water", {0.5, 0.5}, Clothing::Naked, Medium::Water},
        {"wet_naked_moving_air", {0.7, 0.7}, Clothing::Naked, Medium::Air},
        {"wet_thin_1_2_moving_air", {0.7, 0.7}, Clothing::Thin, Medium::Air},
        {"wet_thick_2_more_moving_air", {0.9, 0.9}, Clothing::Thick, Medium::Air},
        {"wet_thick_2_still_air", {1.1, 1.1}, Clothing::Thick, Medium::Air},
        {"wet_thick_more_2_still_air", {1.2, 1.2}, Clothing::Thick, Medium::Air},
    };
    // Equal counts plus a successful lookup of each of the 18 distinct ids mean the table holds
    // exactly these ids, none missing and none extra.
    ASSERT_EQ(conditions().size(), std::size(rows));
    for (const Row& r : rows) {
        const Condition& c = condition(r.id);
        // Exact comparison: the table must hold the same literals, not values computed to be
        // close.
        EXPECT_EQ(c.factor.lo, r.factor.lo) << r.id;
        EXPECT_EQ(c.factor.hi, r.factor.hi) << r.id;
        EXPECT_EQ(c.clothing, r.clothing) << r.id;
        EXPECT_EQ(c.medium, r.medium) << r.id;
    }
    // Each label must be non-empty and differ from every other, since set insertion fails on a
    // repeat.
    std::set<std::string_view> labels;
    for (const Condition& c : conditions()) {
        EXPECT_FALSE(c.label.empty()) << c.id;
        EXPECT_TRUE(labels.insert(c.label).second) << c.label;
    }
    // The window lists them in this order and case files are read against it.
    EXPECT_EQ(conditions().front().id, "dry_naked_still_air");
    // Unknown and empty ids give a null pointer rather than some default entry.
    EXPECT_EQ(find_condition("no_such_condition"), nullptr);
    EXPECT_EQ(find_condition(""), nullptr);
}

// The citation line is compared character for character, including the en dashes in the page
// ranges.
TEST(Conditions, SourcesLine) {
    EXPECT_EQ(sources_line(),
              "C. Henssge, Forensic Sci. Int. 38 (1988) 209–236 (tabelas 1 e 2); "
              "C. Henssge, Forensic Sci. Int. 54 (1992) 51–66 (tabela 3)");
}

namespace {

// One expected derivation: the name becomes the test name, condition and ground are ids as a case
// file holds them, and an empty factor means none may be produced.
struct GroundCase {
    const char* name;
    std::string_view condition, ground;
    Outcome outcome;
    std::optional<Range> factor;
};

class Ground : public ::testing::TestWithParam<GroundCase> {};

}  // namespace

// Every rule of table 2 on a condition it is printed for, and rules that do not fit: those
// give no factor at all rather than the condition's own or another rule's.
TEST_P(Ground, RuleOnCondition) {
    const GroundCase& c = GetParam();
    // Only condition and ground are named in the choice; these cases do not check the weight step.
    const Derivation d = derive({.condition = c.condition, .ground = c.ground});
    EXPECT_EQ(d.outcome, c.outcome);
    // Presence is asserted first so the dereferences below never touch an empty optional; a case
    // expecting no factor only checks that none came back.
    ASSERT_EQ(d.factor.has_value(), c.factor.has_value());
    if (c.factor) {
        // Exactly the hundredths: 1.3 + 0.1 is table 3's 1.4, not a neighbour of it.
        EXPECT_EQ(d.factor->lo, c.factor->lo);
        EXPECT_EQ(d.factor->hi, c.factor->hi);
    }
}

// Addition rules add their value to the condition's range and factor rules replace it:
// padding_thin on 1.1 gives 1.1 + 0.3 = 1.4, mattress_clothed on 1.4–1.8 gives 1.5–1.9,
// conducting_thin on the wet 0.7 gives 0.5, while mattress_naked turns 1.0 into 1.1–1.2. An empty
// ground leaves the factor as it is, but an unknown ground id yields no factor. indifferent still
// applies in water, whereas another rule there gives GroundInWater even when its clothing fits.
INSTANTIATE_TEST_SUITE_P(
    TableTwo, Ground,
    ::testing::Values(
        GroundCase{"indifferent_thin", "dry_thin_2_3", "indifferent", Outcome::Ok, Range{1.2, 1.2}},
        GroundCase{"indifferent_naked", "dry_naked_still_air", "indifferent", Outcome::Ok,
                   Range{1.0, 1.0}},
        GroundCase{"indifferent_in_water", "wet_naked_still_water", "indifferent", Outcome::Ok,
                   Range{0.5, 0.5}},
        GroundCase{"none", "dry_thick_1_2", "", Outcome::Ok, Range{1.2, 1.2}},
        GroundCase{"padding_thick", "dry_thick_1_2", "padding_thick", Outcome::Ok, Range{1.3, 1.3}},
        GroundCase{"padding_thin", "dry_thin_1_2_still_air", "padding_thin", Outcome::Ok,
                   Range{1.4, 1.4}},
        GroundCase{"padding_naked", "dry_naked_still_air", "padding_naked", Outcome::Ok,
                   Range{1.3, 1.3}},
        GroundCase{"mattress_thin", "dry_thin_3_4", "mattress_clothed", Outcome::Ok,
                   Range{1.4, 1.4}},
        GroundCase{"mattress_thick_range", "dry_more_layers", "mattress_clothed", Outcome::Ok,
                   Range{1.5, 1.9}},
        GroundCase{"mattress_naked", "dry_naked_still_air", "mattress_naked", Outcome::Ok,
                   Range{1.1, 1.2}},
        GroundCase{"conducting_thick", "dry_thick_1_2", "conducting_thick", Outcome::Ok,
                   Range{1.1, 1.1}},
        GroundCase{"conducting_thin", "dry_thin_1_2_still_air", "conducting_thin", Outcome::Ok,
                   Range{0.9, 0.9}},
        GroundCase{"conducting_naked", "dry_naked_still_air", "conducting_naked", Outcome::Ok,
                   Range{0.75, 0.75}},
        GroundCase{"conducting_wet_thin", "wet_thin_1_2_moving_air", "conducting_thin", Outcome::Ok,
                   Range{0.5, 0.5}},
        GroundCase{"thick_rule_on_naked", "dry_naked_still_air", "padding_thick",
                   Outcome::GroundNotForClothing, std::nullopt},
        GroundCase{"naked_rule_on_thick", "dry_thick_1_2", "padding_naked",
                   Outcome::GroundNotForClothing, std::nullopt},
        GroundCase{"thick_rule_on_thin", "dry_thin_2_3", "conducting_thick",
                   Outcome::GroundNotForClothing, std::nullopt},
        GroundCase{"thin_rule_on_thick", "dry_thick_1_2", "conducting_thin",
                   Outcome::GroundNotForClothing, std::nullopt},
        GroundCase{"clothed_rule_on_naked", "wet_naked_moving_air", "mattress_clothed",
                   Outcome::GroundNotForClothing, std::nullopt},
        GroundCase{"ground_in_water", "wet_naked_flowing_water", "conducting_naked",
                   Outcome::GroundInWater, std::nullopt},
        GroundCase{"unknown_ground", "dry_thin_2_3", "carpet", Outcome::UnknownGround,
                   std::nullopt},
        GroundCase{"unknown_condition", "dry_sweater", "", Outcome::UnknownCondition, std::nullopt},
        GroundCase{"no_condition", "", "mattress_naked", Outcome::NoCondition, std::nullopt}),
    [](const ::testing::TestParamInfo<GroundCase>& info) { return std::string(info.param.name); });

// Each rule of table 2: the kind and amount or factor printed, and the clothing it is for.
TEST(GroundRules, TableTwo) {
    // One rule of table 2 with the clothing it may be applied to; value is the amount added for
    // Addition rules, negative for the conducting ones, and the replacing factor for Factor rules.
    struct Row {
        std::string_view id;
        GroundKind kind;
        Range value;
        bool naked, thin, thick;
    };
    const Row rows[] = {
        {"indifferent", GroundKind::Addition, {0.0, 0.0}, true, true, true},
        {"padding_thick", GroundKind::Addition, {0.1, 0.1}, false, false, true},
        {"padding_thin", GroundKind::Addition, {0.3, 0.3}, false, true, false},
        {"padding_naked", GroundKind::Factor, {1.3, 1.3}, true, false, false},
        {"mattress_clothed", GroundKind::Addition, {0.1, 0.1}, false, true, true},
        {"mattress_naked", GroundKind::Factor, {1.1, 1.2}, true, false, false},
        {"conducting_thick", GroundKind::Addition, {-0.1, -0.1}, false, false, true},
        {"conducting_thin", GroundKind::Addition, {-0.2, -0.2}, false, true, false},
        {"conducting_naked", GroundKind::Factor, {0.75, 0.75}, true, false, false},
    };
    // Same count check as table 1: with all nine ids found, no rule is missing or extra.
    ASSERT_EQ(ground_rules().size(), std::size(rows));
    for (const Row& r : rows) {
        const GroundRule* g = find_ground_rule(r.id);
        ASSERT_NE(g, nullptr) << r.id;
        EXPECT_EQ(g->kind, r.kind) << r.id;
        EXPECT_EQ(g->value.lo, r.value.lo) << r.id;
        EXPECT_EQ(g->value.hi, r.value.hi) << r.id;
        // Every Factor rule fits naked bodies only, and indifferent is the only Addition rule that
        // fits them; mattress_clothed fits both thin and thick clothing.
        EXPECT_EQ(g->fits(Clothing::Naked), r.naked) << r.id;
        EXPECT_EQ(g->fits(Clothing::Thin), r.thin) << r.id;
        EXPECT_EQ(g->fits(Clothing::Thick), r.thick) << r.id;
        EXPECT_FALSE(g->label.empty()) << r.id;
    }
}

// The weight step of the builder: table 3 from 1.4 on, the factor as it was otherwise.
TEST(Derive, WeightStep) {
    // Derivations that run the weight step after any ground rule; status is that step's outcome
    // and factor the final range.
    struct Case {
        const char* name;
        std::string_view condition, ground;
        bool adjust;
        Range weight;
        WeightAdjustment status;
        Range factor;
    };
    // Traces: 2.4 at 90 kg is the printed 2.2; weights 120 then 90 give 1.9–2.2, so a weight range
    // given high end first is still accepted. dry_thin_3_4 with mattress_clothed is 1.3 + 0.1 =
    // 1.4, which at 40 kg lies between 1.5 at 20 kg and 1.4 at 70 kg, giving 1.46; dry_thin_2_3
    // with the same rule reaches only 1.3, below the table, and stays. 160 kg lies past the
    // table's 150 kg, so 2.4 is kept.
    const Case cases[] = {
        {"adjusted",
         "dry_thick_blanket_clothing",
         "",
         true,
         {90, 90},
         WeightAdjustment::Adjusted,
         {2.2, 2.2}},
        {"reversed_weight_range",
         "dry_thick_blanket_clothing",
         "",
         true,
         {120, 90},
         WeightAdjustment::Adjusted,
         {1.9, 2.2}},
        {"after_the_ground",
         "dry_thin_3_4",
         "mattress_clothed",
         true,
         {40, 40},
         WeightAdjustment::Adjusted,
         {1.46, 1.46}},
        {"below_table",
         "dry_thin_2_3",
         "mattress_clothed",
         true,
         {40, 40},
         WeightAdjustment::FactorBelowTable,
         {1.3, 1.3}},
        {"outside_table",
         "dry_thick_blanket_clothing",
         "",
         true,
         {160, 160},
         WeightAdjustment::WeightOutsideTable,
         {2.4, 2.4}},
        {"not_asked",
         "dry_thick_blanket_clothing",
         "",
         false,
         {90, 90},
         WeightAdjustment::NotFinite,
         {2.4, 2.4}},
    };
    for (const Case& c : cases) {
        // The ground rule applies before the weight step, as the after_the_ground case shows by
        // adjusting the summed 1.4 rather than the condition's 1.3.
        const Derivation d = derive({.condition = c.condition,
                                     .ground = c.ground,
                                     .adjust_to_weight = c.adjust,
                                     .weight = c.weight});
        ASSERT_EQ(d.outcome, Outcome::Ok) << c.name;
        // weight_asked mirrors the request whatever the step's result.
        EXPECT_EQ(d.weight_asked, c.adjust) << c.name;
        // The step's status is compared only when the step was asked for.
        if (c.adjust) {
            EXPECT_EQ(d.weight_step.status, c.status) << c.name;
        }
        ASSERT_TRUE(d.factor) << c.name;
        // Near rather than exact comparison, since interpolated values such as 1.46 carry
        // rounding.
        EXPECT_NEAR(d.factor->lo, c.factor.lo, 1e-12) << c.name;
        EXPECT_NEAR(d.factor->hi, c.factor.hi, 1e-12) << c.name;
    }
}

namespace {

// Choice is filled positionally as condition, ground, whether to adjust to weight, and weight
// range; separator is written in place of every decimal point, weights included.
struct TextCase {
    const char* name;
    Choice choice;
    std::string_view separator;
    std::string_view text;
};

class DerivationText : public ::testing::TestWithParam<TextCase> {};

}  // namespace

// Formatting gets the finished derivation and the separator, so the same derivation can be written
// with either separator, as the paired cases show.
TEST_P(DerivationText, OneLine) {
    const TextCase& c = GetParam();
    EXPECT_EQ(derivation_text(derive(c.choice), c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Portuguese, DerivationText,
    ::testing::Values(
        TextCase{"addition_below_table",
                 {"dry_thin_2_3", "mattress_clothed", true, {95, 95}},
                 ",",
                 "1,2 (Seco, 2–3 camadas finas) + 0,1 (Isolante, colchão ou tapete grosso, "
                 "vestido) = 1,3; sem ajuste ao peso: fator abaixo de 1,4"},
        TextCase{"addition_below_table_other_separator",
                 {"dry_thin_2_3", "mattress_clothed", true, {95, 95}},
                 "#",
                 "1#2 (Seco, 2–3 camadas finas) + 0#1 (Isolante, colchão ou tapete grosso, "
                 "vestido) = 1#3; sem ajuste ao peso: fator abaixo de 1#4"},
        TextCase{"adjusted",
                 {"dry_thick_blanket_clothing", "", true, {90, 90}},
                 ",",
                 "2,4 (Seco, cobertor grosso sobre o corpo vestido); ajustado a 90 kg (tabela 3): "
                 "2,2"},
        TextCase{"adjusted_ranges_other_separator",
                 {"dry_more_layers", "indifferent", true, {80, 90}},
                 "#",
                 "1#4–1#8 (Seco, mais camadas finas ou grossas, sem influência do ar); piso "
                 "indiferente, sem mudança; ajustado a 80–90 kg (tabela 3): 1#36–1#7"},
        TextCase{"straddling_1_4",
                 {"dry_more_layers", "conducting_thick", true, {90, 90}},
                 ",",
                 "1,4–1,8 (Seco, mais camadas finas ou grossas, sem influência do ar) − 0,1 "
                 "(Conduz calor (concreto, pedra, ladrilho), roupa grossa) = 1,3–1,7; ajustado a "
                 "90 kg (tabela 3; abaixo de 1,4 sem ajuste): 1,3–1,55"},
        TextCase{"subtraction_fractional_weight",
                 {"dry_thick_1_2", "conducting_thick", true, {72.5, 72.5}},
                 "#",
                 "1#2 (Seco, 1–2 camadas grossas, ar parado ou em movimento) − 0#1 (Conduz calor "
                 "(concreto, pedra, ladrilho), roupa grossa) = 1#1; sem ajuste ao peso: fator "
                 "abaixo de 1#4"},
        TextCase{"naked_factor_not_asked",
                 {"dry_naked_still_air", "mattress_naked", false, {70, 70}},
                 ",",
                 "1,0 (Seco, nu, ar parado) → 1,1–1,2 (Isolante, colchão ou tapete grosso, nu)"},
        TextCase{"weight_outside",
                 {"dry_thick_blanket_clothing", "", true, {160, 160}},
                 ",",
                 "2,4 (Seco, cobertor grosso sobre o corpo vestido); sem ajuste ao peso: 160 kg "
                 "fora da tabela 3 (4–150 kg)"},
        TextCase{"weight_range_outside_other_separator",
                 {"dry_thick_blanket_clothing", "", true, {2.5, 10}},
                 "#",
                 "2#4 (Seco, cobertor grosso sobre o corpo vestido); sem ajuste ao peso: 2#5–10 kg "
                 "fora da tabela 3 (4–150 kg)"},
        TextCase{"mismatch",
                 {"dry_naked_still_air", "padding_thick", true, {70, 70}},
                 ",",
                 "1,0 (Seco, nu, ar parado); piso não aplicado (Isolante, estofamento pesado, "
                 "roupa grossa): a regra é para roupa grossa, a condição é de corpo nu"},
        TextCase{"mismatch_two_states",
                 {"wet_naked_moving_air", "mattress_clothed", false, {70, 70}},
                 ",",
                 "0,7 (Molhado, nu, ar em movimento); piso não aplicado (Isolante, colchão ou "
                 "tapete grosso, vestido): a regra é para roupa fina ou roupa grossa, a condição "
                 "é de corpo nu"},
        TextCase{"in_water",
                 {"wet_naked_flowing_water", "conducting_naked", true, {70, 70}},
                 ",",
                 "0,35 (Molhado, nu, em água corrente); piso não aplicado (Conduz calor "
                 "(concreto, pedra, ladrilho), nu): na água o piso não conta"},
        TextCase{"unknown_ground",
                 {"dry_thin_2_3", "carpet", false, {70, 70}},
                 ",",
                 "1,2 (Seco, 2–3 camadas finas); piso fora da tabela 2"},
        TextCase{
            "no_condition", {"", "indifferent", true, {70, 70}}, ",", "sem condição da tabela 1"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });
