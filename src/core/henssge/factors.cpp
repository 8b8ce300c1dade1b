// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cmath>

#include "tepidex/henssge.h"

namespace tepidex::henssge {

namespace {

// Henssge's empirical corrective factors for a body of 70 kg lying on thermally indifferent
// ground, by the state of the body, its clothing or covering (lower trunk) and the medium.
// Source: C. Henssge, "Death time estimation in case work. I. The rectal temperature time
// of death nomogram", Forensic Sci. Int. 38 (1988) 209–236, as reprinted in C. Henssge,
// B. Madea, "Estimation of the time since death in the early post-mortem period", Forensic
// Sci. Int. 144 (2004) 167–175. Public calculators of the method transcribe the same values
// for naked still/moving air (1.0/0.75), wet naked in still/flowing water (0.5/0.35), 1–2
// thin layers still/moving air (1.1/0.9), 2–3 thin layers (1.2), more layers (1.4) and the
// thick blanket (1.8).
// The ids are stable: case files store them. Labels are as the window shows them.
constexpr std::array<FactorCondition, 17> kFactors{{
    // Dry clothing or covering, in air.
    {"dry_naked_still_air", "Seco, nu, ar parado", 1.0},
    {"dry_naked_moving_air", "Seco, nu, ar em movimento", 0.75},
    {"dry_thin_1_2_still_air", "Seco, 1–2 camadas finas, ar parado", 1.1},
    {"dry_thin_1_2_moving_air", "Seco, 1–2 camadas finas, ar em movimento", 0.9},
    {"dry_thin_2_3", "Seco, 2–3 camadas finas", 1.2},
    {"dry_thick_1_2", "Seco, 1–2 camadas grossas, ar parado ou em movimento", 1.2},
    {"dry_thin_3_4", "Seco, 3–4 camadas finas", 1.3},
    {"dry_more_layers", "Seco, mais camadas finas ou grossas, sem influência do ar", 1.4},
    {"dry_thick_blanket", "Seco, cobertor grosso", 1.8},
    {"dry_thick_blanket_clothing", "Seco, cobertor grosso sobre o corpo vestido", 2.4},
    // Clothing or covering wet through, wet body surface, in air or in water.
    {"wet_naked_flowing_water", "Molhado, nu, em água corrente", 0.35},
    {"wet_naked_still_water", "Molhado, nu, em água parada", 0.5},
    {"wet_naked_moving_air", "Molhado, nu, ar em movimento", 0.7},
    {"wet_thin_1_2_moving_air", "Molhado, 1–2 camadas finas, ar em movimento", 0.7},
    {"wet_thick_2_more_moving_air", "Molhado, 2 ou mais camadas grossas, ar em movimento", 0.9},
    {"wet_thick_2_still_air", "Molhado, 2 camadas grossas, ar parado", 1.1},
    {"wet_thick_more_2_still_air", "Molhado, mais de 2 camadas grossas, ar parado", 1.2},
}};

}  // namespace

std::span<const FactorCondition> corrective_factor_table() {
    return kFactors;
}

double weight_adjusted_factor(double cf, double weight) {
    // Outside the method's domain there is nothing to adjust: give the factor back.
    if (!std::isfinite(cf) || !std::isfinite(weight) || weight < kMinWeight ||
        weight > kMaxWeight || cf < kMinFactor || cf > kMaxFactor) {
        return cf;
    }
    // A closed form of Henssge's printed table of body-weight-dependent corrective factors
    // (the expression public calculators of the method use).
    // It reproduces the table's points to its 0.1: tests/henssge check cf 2.0 at 40 kg
    // (2.41), cf 3.0 at 150 kg (1.80) and that 70 kg keeps the factor within 0.1.
    // For W < 443 kg the first bracket is positive, so the denominator is negative and the
    // base of the power positive.
    const double denominator =
        (std::pow(weight, -0.625) - 0.0284) * (-3.24596 * std::exp(-0.89959 * cf)) - 0.0354;
    return std::pow(-1.2815 / denominator, 1.6) / weight;
}

}  // namespace tepidex::henssge
