// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>

#include "tepidex/factor.h"

namespace tepidex::factor {

namespace {

constexpr Clothing kNaked = Clothing::Naked, kThin = Clothing::Thin, kThick = Clothing::Thick;
constexpr Medium kAir = Medium::Air, kWater = Medium::Water;

// Table 1. Henssge's empirical corrective factors for a body of 70 kg lying on thermally
// indifferent ground, by the state of the body, its clothing or covering (lower trunk) and
// the medium. C. Henssge, "Death time estimation in case work. I. The rectal temperature time
// of death nomogram", Forensic Sci. Int. 38 (1988) 209–236; reprinted in C. Henssge, B. Madea,
// "Estimation of the time since death in the early post-mortem period", Forensic Sci. Int.
// 144 (2004) 167–175.
// The ids are stable: case files store them, so none is renamed or dropped.
// "dry_thick_blanket" (a thick blanket alone, 1.8, the top of "more thin or thicker layers")
// stays because case files name it.
// The clothing state is what table 2 asks: "thin" is one or more thin layers, "thick" any
// thicker layer, blanket or bedspread.
constexpr std::array<Condition, 18> kConditions{{
    // Dry clothing or covering, in air.
    {"dry_naked_still_air", "Seco, nu, ar parado", {1.0, 1.0}, kNaked, kAir},
    {"dry_naked_moving_air", "Seco, nu, ar em movimento", {0.75, 0.75}, kNaked, kAir},
    {"dry_thin_1_2_still_air", "Seco, 1–2 camadas finas, ar parado", {1.1, 1.1}, kThin, kAir},
    {"dry_thin_1_2_moving_air",
     "Seco, 1–2 camadas finas, ar em movimento",
     {0.9, 0.9},
     kThin,
     kAir},
    {"dry_thin_2_3", "Seco, 2–3 camadas finas", {1.2, 1.2}, kThin, kAir},
    {"dry_thick_1_2",
     "Seco, 1–2 camadas grossas, ar parado ou em movimento",
     {1.2, 1.2},
     kThick,
     kAir},
    {"dry_thin_3_4", "Seco, 3–4 camadas finas", {1.3, 1.3}, kThin, kAir},
    {"dry_more_layers",
     "Seco, mais camadas finas ou grossas, sem influência do ar",
     {1.4, 1.8},
     kThick,
     kAir},
    {"dry_thick_blanket", "Seco, cobertor grosso", {1.8, 1.8}, kThick, kAir},
    {"dry_thick_blanket_clothing",
     "Seco, cobertor grosso sobre o corpo vestido",
     {2.4, 2.4},
     kThick,
     kAir},
    {"dry_excessive", "Seco, roupa e cobertas em excesso", {2.8, 2.8}, kThick, kAir},
    // Clothing or covering wet through, wet body surface, in air or in water.
    {"wet_naked_flowing_water", "Molhado, nu, em água corrente", {0.35, 0.35}, kNaked, kWater},
    {"wet_naked_still_water", "Molhado, nu, em água parada", {0.5, 0.5}, kNaked, kWater},
    {"wet_naked_moving_air", "Molhado, nu, ar em movimento", {0.7, 0.7}, kNaked, kAir},
    {"wet_thin_1_2_moving_air",
     "Molhado, 1–2 camadas finas, ar em movimento",
     {0.7, 0.7},
     kThin,
     kAir},
    {"wet_thick_2_more_moving_air",
     "Molhado, 2 ou mais camadas grossas, ar em movimento",
     {0.9, 0.9},
     kThick,
     kAir},
    {"wet_thick_2_still_air", "Molhado, 2 camadas grossas, ar parado", {1.1, 1.1}, kThick, kAir},
    {"wet_thick_more_2_still_air",
     "Molhado, mais de 2 camadas grossas, ar parado",
     {1.2, 1.2},
     kThick,
     kAir},
}};

constexpr GroundKind kAdd = GroundKind::Addition, kFactor = GroundKind::Factor;

// Table 2, same paper: the ground under the body. Each row is one ground for one clothing
// state, as printed. For the naked body the table gives the factor itself, not an amount to
// add: on indifferent ground the naked body's factor is 1.0, and the other naked rows, 1.3 on
// heavy padding and 1.1–1.2 on a mattress, are plain factors too. Some reprints put "−0.75"
// for the naked body on ground that conducts heat in the column of amounts; 1.0 − 0.75 = 0.25
// would be below even the naked body in flowing water (0.35), so it is the factor 0.75.
// The three flags at the end of each row: printed for the naked body, thin, thick clothing.
// clang-format off
constexpr std::array<GroundRule, 9> kGround{{
    {kIndifferentGround,
     "Indiferente: piso de casa ou apartamento, gramado, terra seca, asfalto", kAdd, {0.0, 0.0},
     true, true, true},
    {"padding_thick", "Isolante, estofamento pesado, roupa grossa", kAdd, {0.1, 0.1},
     false, false, true},
    {"padding_thin", "Isolante, estofamento pesado, roupa fina", kAdd, {0.3, 0.3},
     false, true, false},
    {"padding_naked", "Isolante, estofamento pesado, nu", kFactor, {1.3, 1.3},
     true, false, false},
    {"mattress_clothed", "Isolante, colchão ou tapete grosso, vestido", kAdd, {0.1, 0.1},
     false, true, true},
    {"mattress_naked", "Isolante, colchão ou tapete grosso, nu", kFactor, {1.1, 1.2},
     true, false, false},
    {"conducting_thick", "Conduz calor (concreto, pedra, ladrilho), roupa grossa", kAdd,
     {-0.1, -0.1}, false, false, true},
    {"conducting_thin", "Conduz calor (concreto, pedra, ladrilho), roupa muito fina", kAdd,
     {-0.2, -0.2}, false, true, false},
    {"conducting_naked", "Conduz calor (concreto, pedra, ladrilho), nu", kFactor, {0.75, 0.75},
     true, false, false},
}};
// clang-format on

template <typename Row>
const Row* find_by_id(std::span<const Row> rows, std::string_view id) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

std::span<const Condition> conditions() {
    return kConditions;
}

const Condition* find_condition(std::string_view id) {
    return find_by_id(conditions(), id);
}

bool GroundRule::fits(Clothing c) const {
    switch (c) {
        case Clothing::Naked:
            return naked;
        case Clothing::Thin:
            return thin;
        case Clothing::Thick:
            return thick;
    }
    return false;
}

std::span<const GroundRule> ground_rules() {
    return kGround;
}

const GroundRule* find_ground_rule(std::string_view id) {
    return find_by_id(ground_rules(), id);
}

}  // namespace tepidex::factor
