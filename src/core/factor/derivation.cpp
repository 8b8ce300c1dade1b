// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>
#include <utility>

#include "tepidex/factor.h"
#include "tepidex/text.h"

namespace tepidex::factor {

namespace {

// Tables 1 and 2 are printed to hundredths; a sum such as 1.3 + 0.1 is rounded back to them so
// that it is the 1.4 where table 3 starts, not a neighbour of it.
double hundredths(double x) {
    // The sum is scaled by 100, rounded to a whole number and scaled back, so 1.3 + 0.1 gives 140
    // hundredths and comes back as the double nearest 1.4.
    return std::round(x * 100.0) / 100.0;
}

std::string factor_text(double f, std::string_view sep) {
    // To hundredths as the tables print them, one decimal at least: "1,3", "1,0".
    return fixed_text(f, 2, 1, sep);
}

// One value, or "lo–hi" when the two differ as shown.
std::string range_text(Range r, std::string_view sep,
                       std::string (*one)(double, std::string_view)) {
    const std::string lo = one(r.lo, sep), hi = one(r.hi, sep);
    // The ends are compared as printed text, so a range shows as one value when both ends print
    // the same; mattress_naked's {1.1, 1.2} prints as "1,1–1,2".
    return lo == hi ? lo : lo + "–" + hi;
}

std::string factors_text(Range r, std::string_view sep) {
    return range_text(r, sep, factor_text);
}

std::string weights_text(Range r, std::string_view sep) {
    // Weights are written to at most one decimal, with none required, so the default {70, 70}
    // prints as "70 kg".
    return range_text(r, sep, [](double w, std::string_view s) { return fixed_text(w, 1, 0, s); }) +
           " kg";
}

std::string clothing_text(Clothing c) {
    switch (c) {
        case Clothing::Naked:
            return "corpo nu";
        case Clothing::Thin:
            return "roupa fina";
        case Clothing::Thick:
            return "roupa grossa";
    }
    return {};
}

// The clothing states a ground rule is printed for, "roupa fina ou roupa grossa".
std::string printed_for(const GroundRule& g) {
    std::string out;
    // The fixed order naked, thin, thick sets the order of the text; mattress_clothed, printed for
    // thin and thick, gives "roupa fina ou roupa grossa".
    for (const Clothing c : {Clothing::Naked, Clothing::Thin, Clothing::Thick}) {
        if (!g.fits(c)) continue;
        if (!out.empty()) out += " ou ";
        out += clothing_text(c);
    }
    return out;
}

std::string ground_text(const Derivation& d, std::string_view sep) {
    // Callers reach this only with d.ground non-null: derivation_text checks it, and the two
    // refused outcomes are set only after a rule was found.
    const GroundRule& g = *d.ground;
    if (d.outcome == Outcome::GroundInWater) {
        return "; piso não aplicado (" + std::string(g.label) + "): na água o piso não conta";
    }
    if (d.outcome == Outcome::GroundNotForClothing) {
        return "; piso não aplicado (" + std::string(g.label) + "): a regra é para " +
               printed_for(g) + ", a condição é de " + clothing_text(d.condition->clothing);
    }
    const std::string label = " (" + std::string(g.label) + ")";
    // A Factor rule replaces table 1's value, so only an arrow to the rule's factor is printed,
    // with no sum.
    if (g.kind == GroundKind::Factor) return " → " + factors_text(g.value, sep) + label;
    const double amount = g.value.lo;
    if (amount == 0.0) return "; piso indiferente, sem mudança";
    // The sign is printed apart from the magnitude. For example, 1.2 with conducting_thick gives "
    // − 0,1 (…) = 1,1", since ground_factor is hundredths(1.2 − 0.1).
    return (amount > 0.0 ? " + " : " − ") + factor_text(std::abs(amount), sep) + label + " = " +
           factors_text(d.ground_factor, sep);
}

std::string weight_text(const Derivation& d, std::string_view sep) {
    // weight_step is filled only when weight was asked. derivation_text calls this only for Ok
    // with weight_asked, so its status here is the one adjust_to_weight returned.
    const Adjusted& a = d.weight_step;
    switch (a.status) {
        case WeightAdjustment::Adjusted:
            return "; ajustado a " + weights_text(d.weight, sep) + " (tabela 3" +
                   (a.part_below_table
                        ? "; abaixo de " + factor_text(kWeightTableFrom, sep) + " sem ajuste"
                        : std::string()) +
                   "): " + factors_text(a.factor, sep);
        case WeightAdjustment::FactorBelowTable:
            return "; sem ajuste ao peso: fator abaixo de " + factor_text(kWeightTableFrom, sep);
        case WeightAdjustment::FactorAboveTable:
            return "; sem ajuste ao peso: fator acima de " + factor_text(kWeightTableTo, sep) +
                   ", fora da tabela 3";
        case WeightAdjustment::WeightOutsideTable:
            return "; sem ajuste ao peso: " + weights_text(d.weight, sep) + " fora da tabela 3 (" +
                   weights_text({kWeightTableLightest, kWeightTableHeaviest}, sep) + ")";
        case WeightAdjustment::NotFinite:
            return "; sem ajuste ao peso: peso inválido";
    }
    return {};
}

}  // namespace

Derivation derive(const Choice& choice) {
    Derivation d;
    d.weight_asked = choice.adjust_to_weight;
    // The weight is ordered even when no adjustment is asked, so any text built from it reads lo
    // before hi.
    d.weight = ordered(choice.weight);
    // Each early return leaves factor empty, which is how callers tell that no factor can be used.
    if (choice.condition.empty()) {
        d.outcome = Outcome::NoCondition;
        return d;
    }
    d.condition = find_condition(choice.condition);
    if (d.condition == nullptr) {
        d.outcome = Outcome::UnknownCondition;
        return d;
    }
    d.table_factor = d.condition->factor;
    d.ground_factor = d.table_factor;
    // With no ground chosen, ground stays null and ground_factor keeps table 1's value, as
    // indifferent ground would.
    if (!choice.ground.empty()) {
        d.ground = find_ground_rule(choice.ground);
        if (d.ground == nullptr) {
            d.outcome = Outcome::UnknownGround;
            return d;
        }
        // In water the body does not lie on the ground: only "indifferent", which changes
        // nothing, is taken there. A rule printed for another clothing state is not applied,
        // and neither is the same ground's rule for the condition's state put in its place:
        // the examiner chooses again.
        if (d.condition->medium == Medium::Water && d.ground->id != kIndifferentGround) {
            d.outcome = Outcome::GroundInWater;
            return d;
        }
        if (!d.ground->fits(d.condition->clothing)) {
            d.outcome = Outcome::GroundNotForClothing;
            return d;
        }
        if (d.ground->kind == GroundKind::Factor) {
            d.ground_factor = d.ground->value;
        } else {
            // An addition rule has lo == hi, so both ends shift by the same amount.
            // dry_more_layers {1.4, 1.8} with padding_thick 0.1 gives {1.5, 1.9}.
            d.ground_factor = {hundredths(d.table_factor.lo + d.ground->value.lo),
                               hundredths(d.table_factor.hi + d.ground->value.lo)};
        }
    }
    Range result = d.ground_factor;
    if (d.weight_asked) {
        d.weight_step = adjust_to_weight(d.ground_factor, d.weight);
        // Any status other than Adjusted keeps the ground factor and the outcome is still Ok;
        // weight_text then tells why no adjustment was made.
        if (d.weight_step.status == WeightAdjustment::Adjusted) result = d.weight_step.factor;
    }
    d.outcome = Outcome::Ok;
    d.factor = result;
    return d;
}

std::string derivation_text(const Derivation& d, std::string_view sep) {
    switch (d.outcome) {
        case Outcome::NoCondition:
            return "sem condição da tabela 1";
        case Outcome::UnknownCondition:
            return "condição fora da tabela 1";
        default:
            break;
    }
    // Every outcome that reaches this point was set after find_condition succeeded, so d.condition
    // is non-null here.
    std::string out =
        factors_text(d.table_factor, sep) + " (" + std::string(d.condition->label) + ")";
    // For UnknownGround, d.ground is null, so the text must stop here.
    if (d.outcome == Outcome::UnknownGround) return out + "; piso fora da tabela 2";
    if (d.ground != nullptr) out += ground_text(d, sep);
    // Refused ground rules return before the weight step, so their text ends at the ground part.
    if (d.outcome == Outcome::Ok && d.weight_asked) out += weight_text(d, sep);
    return out;
}

std::string sources_line() {
    std::string out;
    for (const std::string_view s : kSources) {
        // "; " goes between entries only, not before the first one.
        if (!out.empty()) out += "; ";
        out += s;
    }
    return out;
}

}  // namespace tepidex::factor
