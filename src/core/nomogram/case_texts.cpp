// SPDX-License-Identifier: GPL-3.0-or-later
// The case's texts: numbers and moments as shown, the checklist's lines, the inputs as lines,
// and where the factor comes from.
#include "tepidex/nomogram_case.h"

#include <algorithm>
#include <cmath>

#include "case_detail.h"
#include "tepidex/factor.h"
#include "tepidex/moment_entry.h"
#include "tepidex/nomogram_fields.h"

namespace tepidex::nomogram {

using namespace detail;

namespace {

using henssge::Range;
using henssge::Status;
using std::chrono::minutes;

constexpr std::array<ContraindicationText, kContraindicationCount> kContraindications{{
    {Contraindication::PlaceOfDeathUncertain,
     "Local da morte incerto (o corpo pode ter sido trazido de outro lugar)"},
    {Contraindication::HeatOrColdSource,
     "Fonte de calor ou de frio junto ao corpo: sol direto, aquecedor, piso aquecido"},
    {Contraindication::HypothermiaOrFever,
     "Suspeita de hipotermia ou de febre no momento da morte"},
    {Contraindication::AmbientUnknown, "Temperatura ambiente média desconhecida"},
    {Contraindication::CoolingChanged, "As condições de resfriamento mudaram muito desde a morte"},
    {Contraindication::FactorUnjudgeable, "Fator corretivo impossível de avaliar"},
}};

}  // namespace

namespace detail {

std::vector<std::string> input_lines(const Inputs& in, std::string_view sep) {
    // "Temperatura ambiente: de 18,0 a 22,0 °C": the field's label and unit, as entered (an
    // ambient of 20,25 °C is not "20,3 °C" in the laudo).
    const auto line = [&](Field field, Range r, int least) {
        const FieldSpec& f = field_spec(field);
        const std::string unit = f.unit.empty() ? std::string() : " " + std::string(f.unit);
        const auto text = [&](double v) { return field_text(field, v, sep, least); };
        return std::string(f.label) + ": " +
               (exact(r) ? text(r.lo) : "de " + text(r.lo) + " a " + text(r.hi)) + unit;
    };
    const auto reading = [&](const Reading& r) {
        return fixed_text(r.rectal, 2, sep) + " °C em " + moment_text(r.when);
    };
    std::vector<std::string> out{
        "1ª leitura retal: " + reading(in.first),
        line(Field::AmbientLo, in.ambient, 1),
        line(Field::WeightLo, in.weight, 1),
        line(Field::FactorLo, in.factor, 2),
        std::string(field_spec(Field::T0).label) + ": " + t0_text(in.t0, sep),
    };
    if (!in.condition.empty()) {
        out.insert(out.begin() + 4, "Origem do fator: " + factor_text(in, sep));
    }
    if (in.second) out.push_back("2ª leitura retal: " + reading(*in.second));
    if (in.last_seen_alive) {
        out.push_back(std::string(kLastSeenAlive) + ": " + moment_text(*in.last_seen_alive));
    }
    if (in.found_dead) out.push_back(std::string(kFoundDead) + ": " + moment_text(*in.found_dead));
    std::vector<std::string> ticked;
    for (std::size_t i = 0; i < kContraindicationCount; ++i) {
        if (in.ticked[i]) ticked.emplace_back(kContraindications[i].label);
    }
    out.push_back("Condições que excluem o método: " +
                  (ticked.empty() ? std::string("nenhuma marcada") : join(ticked, "; ")));
    return out;
}

}  // namespace detail

// The signs at the scene and the nomogram write moments alike: one spelling, the compound
// method's.
std::string lowest_q_text(std::string_view sep) {
    return "Q ≤ " + fixed_text(henssge::kLowestQ, 1, sep);
}

std::string at_lowest_q_text(std::string_view sep) {
    return "Q = " + fixed_text(henssge::kLowestQ, 1, sep);
}

namespace {

// Henssge's table has one limit for factor 1 and one for every other factor; the largest
// factor the method takes stands for the others.
double lowest_band_limit(bool factor_is_one) {
    return henssge::lowest_band_limit(factor_is_one ? 1.0 : henssge::kMaxFactor);
}

}  // namespace

std::string lowest_band_limit_text(bool factor_is_one, std::string_view sep) {
    return fixed_text(lowest_band_limit(factor_is_one), 1, 0, sep) + " h";
}

std::string limits_span_text(std::string_view sep) {
    // Q = 1, a body at T0: the top band of the table, its narrowest limit with factor 1.
    const double narrowest = henssge::permissible_variation(1.0, 1.0).value_or(0.0);
    // The band just above Q = 0.2 with a factor other than 1 is the widest.
    const double widest = lowest_band_limit(false);
    return "de ±" + fixed_text(narrowest, 1, 0, sep) + " h a ±" + fixed_text(widest, 1, 0, sep) +
           " h";
}

bool moment_in_domain(Moment m) {
    return in_moment_domain(m);
}

std::string moment_domain_error(std::string_view what) {
    return std::string(what) + ": data fora do intervalo aceito (anos de " +
           std::to_string(kFirstYear) + " a " + std::to_string(kLastYear) + ")";
}

std::span<const ContraindicationText, kContraindicationCount> contraindications() {
    return kContraindications;
}

std::string factor_text(const Inputs& in, std::string_view sep) {
    const auto value = [&](henssge::Range r) {
        std::string t = fixed_text(std::min(r.lo, r.hi), 2, sep);
        if (r.lo != r.hi) t += "–" + fixed_text(std::max(r.lo, r.hi), 2, sep);
        return t;
    };
    if (in.condition.empty()) return "fator informado: " + value(in.factor);
    const factor::Derivation d = factor_derivation(in);
    const std::string derivation = factor::derivation_text(d, sep);
    if (factor_follows_tables(in)) return derivation;
    return "fator digitado: " + value(in.factor) + " (pelas tabelas: " + derivation + ")";
}

}  // namespace tepidex::nomogram
