// SPDX-License-Identifier: GPL-3.0-or-later
// What each reading gives on its own and beside the other: hours, limits, spans of death, the
// conditional interval, the agreement of two readings and the main window's Newton estimate.
#include "tepidex/nomogram_case.h"

#include <algorithm>
#include <cmath>

#include "case_detail.h"
#include "tepidex/nomogram_fields.h"

namespace tepidex::nomogram::detail {

using henssge::Range;
using henssge::Status;
using std::chrono::minutes;

// Why the method gives no hours for a reading. A range is the field's own (field_range), so
// that a status and the field that caused it name the same limits in the same words.
std::string status_text(Status s, std::string_view sep) {
    // Every sentence but Ok's comes without a final period, so callers can add ": …" or "." after
    // it; Ok gives an empty string.
    switch (s) {
        case Status::Ok:
            return "";
        case Status::NotApplicable:
            return lowest_q_text(sep) +
                   ", o corpo está perto demais da temperatura ambiente e o método dá só um "
                   "tempo mínimo desde a morte";
        case Status::NoCooling:
            return "A temperatura retal não está abaixo de T0, não há resfriamento a medir";
        case Status::NotAboveAmbient:
            return "A temperatura retal não está acima da ambiente";
        case Status::NotFinite:
            return "Falta um valor ou um valor não é um número";
        case Status::WeightOutOfRange:
            return "Peso fora do intervalo do método (" + field_range(Field::WeightLo, sep) + ")";
        case Status::FactorOutOfRange:
            return "Fator corretivo fora do intervalo do método (" +
                   field_range(Field::FactorLo, sep) + ")";
        case Status::T0OutOfRange:
            return "T0 fora do intervalo do método (" + field_range(Field::T0, sep) + ")";
        case Status::AmbientOutOfRange:
            return "Temperatura ambiente fora do intervalo do método (" +
                   field_range(Field::AmbientLo, sep) + ")";
        case Status::FactorTimesWeightTooLarge:
            return "Fator corretivo × peso grande demais, o modelo não prevê resfriamento";
    }
    // Reached only for a value outside the enumerators, since every case above returns.
    return "Situação desconhecida";
}

// Ranges entered "de" higher than "a" are refused rather than swapped: the examiner meant
// something else.
std::vector<std::string> range_errors(const Inputs& in) {
    // One message per inverted range, in the order ambient, weight, factor; equal bounds pass, and
    // a NaN bound fails the comparison and is not reported here.
    std::vector<std::string> out;
    const struct {
        Range r;
        const char* what;
    } ranges[] = {
        {in.ambient, "temperatura ambiente"}, {in.weight, "peso"}, {in.factor, "fator corretivo"}};
    for (const auto& [r, what] : ranges) {
        if (r.lo > r.hi)
            out.push_back(std::string("Faixa de ") + what + " invertida, o valor " +
                          "\"de\" é maior que o valor \"até\"");
    }
    return out;
}

// With valid_ranges false nothing is computed and the status is NotFinite; build_result always
// passes true, having already refused inverted ranges.
ReadingResult reading_result(const Reading& reading, const Inputs& in, bool valid_ranges,
                             std::string_view sep) {
    ReadingResult r;
    if (!valid_ranges) {
        r.status = Status::NotFinite;
        r.hours_text = "Sem cálculo, corrija as faixas informadas.";
        return r;
    }
    // Only when all three ranges are single values is the point model run, on their lo bounds; any
    // spread sends the reading through the range model over the whole box.
    const bool point = exact(in.ambient) && exact(in.weight) && exact(in.factor);
    if (point) {
        const henssge::Result h = henssge::henssge_rectal(reading.rectal, in.ambient.lo,
                                                          in.weight.lo, in.factor.lo, in.t0);
        r.status = h.status;
        r.minimum_hours = h.minimum_hours;
        r.minimum_hours_95 = h.minimum_hours_95;
        // The lower 95 % limit is clipped at zero: 2.0 h with a permissible 2.8 h gives 0 to 4.8
        // h. most_hours equals hours here, and permissible is set only on this path, which picks
        // the "±" wording below.
        if (h.status == Status::Ok && h.permissible) {
            r.hours = r.most_hours = h.hours;
            r.permissible = h.permissible;
            r.hours_95 = {{std::max(0.0, h.hours - *h.permissible), h.hours + *h.permissible}};
        }
    } else {
        const henssge::RangeResult h =
            henssge::henssge_rectal_range(reading.rectal, in.ambient, in.weight, in.factor, in.t0);
        r.status = h.status;
        r.minimum_hours = h.minimum_hours;
        r.minimum_hours_95 = h.minimum_hours_95;
        // hours and most_hours become the least and the most over the box, and the 95 % union may
        // come back in several pieces, each clipped at zero like the point case.
        if (h.status == Status::Ok) {
            r.hours = h.least_hours;
            r.most_hours = h.most_hours;
            for (henssge::Interval i : h.union_95) {
                r.hours_95.push_back({std::max(0.0, i.lo), i.hi});
            }
        }
    }
    // A status of Ok is not enough: a point result without permissible leaves hours_95 empty, and
    // the reading counts as not ok.
    r.ok = r.status == Status::Ok && !r.hours_95.empty();
    if (r.ok) {
        // Latest death first in hours is earliest last in time: walk the pieces backwards.
        for (auto it = r.hours_95.rbegin(); it != r.hours_95.rend(); ++it) {
            r.death_95.push_back(span_before(reading.when, *it));
        }
        std::vector<std::string> limits;
        for (henssge::Interval i : r.hours_95) {
            limits.push_back(hours_span_text(minute_limits(i), sep));
        }
        // The "±" form belongs to the point model; a range result has no permissible and is said
        // as "de … a …" hours instead.
        if (r.permissible) {
            r.hours_text = fixed_text(r.hours, 1, sep) + " h ± " +
                           fixed_text(*r.permissible, 1, sep) +
                           " h (limites de 95 %: " + join(limits, " e ") + ")";
        } else {
            r.hours_text = "de " + fixed_text(r.hours, 1, sep) + " a " +
                           fixed_text(r.most_hours, 1, sep) +
                           " h (limites de 95 %: " + join(limits, " e ") + ")";
        }
        r.interval_text = "Morte " + spans_text(r.death_95) + ".";
    } else if (r.status == Status::NotApplicable && r.minimum_hours && r.minimum_hours_95) {
        // The bound concludes; the estimate at Q = 0.2 is only the point it is taken from.
        const Moment latest = minimum_death(reading.when, *r.minimum_hours_95);
        r.hours_text = status_text(r.status, sep) + ": pelo menos " +
                       hours_text(hours_between(latest, reading.when), sep) +
                       " (limite inferior de 95 %; a estimativa em " + at_lowest_q_text(sep) +
                       ", valor pontual, é de " + hours_text(*r.minimum_hours, sep) + ").";
        r.interval_text = "Morte antes de " + moment_text(latest) + ".";
    } else {
        // Every other status, including NotApplicable without a minimum, gives only its sentence.
        r.hours_text = status_text(r.status, sep) + ".";
    }
    return r;
}

// Intersects every piece of a with every piece of b, keeping pieces that only touch as zero-length
// spans; either list empty gives an empty result. A span from 10:00 to 14:00 against one from
// 12:00 to 16:00 gives 12:00 to 14:00.
std::vector<DeathSpan> meet(const std::vector<DeathSpan>& a, const std::vector<DeathSpan>& b) {
    std::vector<DeathSpan> out;
    for (const DeathSpan& x : a) {
        for (const DeathSpan& y : b) {
            const DeathSpan s{std::max(x.earliest, y.earliest), std::min(x.latest, y.latest)};
            if (s.earliest <= s.latest) out.push_back(s);
        }
    }
    return out;
}

// The moments narrow the estimate: death came after the last sighting alive and before
// the body was found. The estimate conditioned on them alone, as Henssge gave it; with ranges,
// the exact union over the box.
void add_conditional(Result& res, const Inputs& in, std::string_view sep) {
    const std::optional<Moment>& alive = in.last_seen_alive;
    const std::optional<Moment>& found = in.found_dead;
    // With neither moment given, nothing is written and conditional_text keeps what it had.
    if (!alive && !found) return;
    const Moment reading = in.first.when;
    std::string error;
    // The first failed check wins: the last sighting alive must be strictly before the reading and
    // before the finding, while the finding may coincide with the reading.
    if (alive && *alive >= reading) {
        error = "o momento em que foi visto com vida deve ser anterior à 1ª leitura.";
    } else if (found && *found > reading) {
        error = "o momento em que foi encontrado morto não pode ser posterior à 1ª leitura.";
    } else if (alive && found && *alive >= *found) {
        error = "visto com vida deve ser anterior a encontrado morto.";
    } else if (!res.first.ok) {
        error = "falta a estimativa da 1ª leitura.";
    }
    if (!error.empty()) {
        res.conditional_text = "Intervalo condicional indisponível: " + error;
        return;
    }
    // Only the two moments bound the estimate here; the signs' bounds are left out by passing an
    // empty list to death_bounds.
    const probabilistic::Conclusion c = probabilistic::conclude(
        probabilistic::Reading{in.first.rectal, in.ambient, in.weight, in.factor, in.t0},
        probabilistic::bounds_at(reading, probabilistic::death_bounds({}, alive, found)));
    // Any status other than Ok gives the same message.
    if (c.status != probabilistic::Status::Ok) {
        res.conditional_text =
            "Intervalo condicional indisponível: os momentos informados não deixam lugar à "
            "estimativa (conservam menos de 5 % dela).";
        return;
    }
    // Reversed, as in reading_result, so that the spans run earliest first in time.
    for (auto it = c.intervals.rbegin(); it != c.intervals.rend(); ++it) {
        res.conditional.push_back(span_before(reading, *it));
    }
    res.conditional_text = "Intervalo condicional (95 %, dados os momentos informados): " +
                           spans_hours_text(res.conditional, reading, sep) +
                           " antes da 1ª leitura; morte " + spans_text(res.conditional) + ".";
}

// Does nothing without a second reading; a second reading that is not after the first has ok false
// and gets the "falta a estimativa" message.
void add_agreement(Result& res) {
    if (!res.second) return;
    if (!res.first.ok || !res.second->ok) {
        res.agreement_text = "Sem comparação das duas leituras: falta a estimativa de uma delas.";
        return;
    }
    // A body does not warm up: a later reading as warm as the first contradicts the cooling,
    // whatever the intervals say.
    if (res.inputs.second && res.inputs.second->rectal >= res.inputs.first.rectal) {
        res.readings_disagree = true;
        res.agreement_text = "As duas leituras não condizem: a 2ª não é mais fria que a 1ª.";
        return;
    }
    // The agreed span is whatever meet leaves of the two 95 % intervals; nothing left means the
    // readings disagree.
    res.overlap = meet(res.first.death_95, res.second->death_95);
    res.readings_disagree = res.overlap.empty();
    if (res.readings_disagree) {
        res.agreement_text =
            "Os intervalos das duas leituras não se sobrepõem: as leituras não condizem com um "
            "resfriamento regular nestas condições.";
    } else {
        res.agreement_text = "As duas leituras concordam: morte " + spans_text(res.overlap) + ".";
    }
}

void add_newton(Result& res, const Inputs& in, std::string_view sep, NewtonSource source) {
    const NewtonOutcome outcome = source(in);
    // The band is ±30 % of the hours: an estimate of 10 h gives death between 13 h and 7 h before
    // the first reading, around the central moment 10 h before it.
    if (const auto* e = std::get_if<NewtonEstimate>(&outcome)) {
        res.newton = NewtonComparison{*e, before(in.first.when, e->hours),
                                      span_before(in.first.when, {0.7 * e->hours, 1.3 * e->hours})};
    }
    // Without an estimate the outcome holds the source's reason as text, which is shown as it is.
    if (!res.newton) {
        res.newton_text = "Comparação com Newton indisponível: " + std::get<std::string>(outcome);
        return;
    }
    const NewtonComparison& n = *res.newton;
    res.newton_text = "Para comparação, a estimativa de Newton com duas leituras (T0 retal " +
                      degrees_text(n.t0, sep) + "): " + fixed_text(n.hours, 1, sep) +
                      " h antes da 1ª leitura, morte por volta de " + moment_text(n.central) +
                      "; faixa de ±30 %: " + spans_text({n.band}) +
                      ". Não é um intervalo de confiança.";
}

}  // namespace tepidex::nomogram::detail
