// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/nomogram_case.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "tepidex/estimate.h"
#include "tepidex/factor.h"
#include "tepidex/main_scales.h"
#include "tepidex/moment_entry.h"
#include "tepidex/number_text.h"
#include "case_detail.h"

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

// Why the method gives no hours for a reading.
std::string status_text(Status s, std::string_view sep) {
    switch (s) {
        case Status::Ok:
            return "";
        case Status::NotApplicable:
            return "Q ≤ 0" + std::string(sep) + "2, o corpo está perto demais da temperatura ambiente e o método dá só um "
                   "tempo mínimo desde a morte";
        case Status::NoCooling:
            return "A temperatura retal não está abaixo de T0, não há resfriamento a medir";
        case Status::NotAboveAmbient:
            return "A temperatura retal não está acima da ambiente";
        case Status::NotFinite:
            return "Falta um valor ou um valor não é um número";
        case Status::WeightOutOfRange:
            return "Peso fora do intervalo do método (1 a 250 kg)";
        case Status::FactorOutOfRange:
            return "Fator corretivo fora do intervalo do método (0" + std::string(sep) + "3 a 12)";
        case Status::T0OutOfRange:
            return "T0 fora do intervalo do método (30 a 45 °C)";
        case Status::FactorTimesWeightTooLarge:
            return "Fator corretivo × peso grande demais, o modelo não prevê resfriamento";
    }
    return "Situação desconhecida";
}

// Ranges entered "de" higher than "a" are refused rather than swapped: the examiner meant
// something else.
std::vector<std::string> range_errors(const Inputs& in) {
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

ReadingResult reading_result(const Reading& reading, const Inputs& in, bool valid_ranges,
                             std::string_view sep) {
    ReadingResult r;
    if (!valid_ranges) {
        r.status = Status::NotFinite;
        r.hours_text = "Sem cálculo, corrija as faixas informadas.";
        return r;
    }
    const bool point = exact(in.ambient) && exact(in.weight) && exact(in.factor);
    if (point) {
        const henssge::Result h = henssge::henssge_rectal(reading.rectal, in.ambient.lo,
                                                          in.weight.lo, in.factor.lo, in.t0);
        r.status = h.status;
        r.minimum_hours = h.minimum_hours;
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
        if (h.status == Status::Ok) {
            r.hours = h.least_hours;
            r.most_hours = h.most_hours;
            for (henssge::Interval i : h.union_95) {
                r.hours_95.push_back({std::max(0.0, i.lo), i.hi});
            }
        }
    }
    r.ok = r.status == Status::Ok && !r.hours_95.empty();
    if (r.ok) {
        // Latest death first in hours is earliest last in time: walk the pieces backwards.
        for (auto it = r.hours_95.rbegin(); it != r.hours_95.rend(); ++it) {
            r.death_95.push_back(span_before(reading.when, *it));
        }
        std::vector<std::string> limits;
        for (henssge::Interval i : r.hours_95) limits.push_back(hours_span_text(i, sep));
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
    } else if (r.status == Status::NotApplicable && r.minimum_hours) {
        r.hours_text = status_text(r.status, sep) + ": pelo menos " +
                       fixed_text(*r.minimum_hours, 1, sep) + " h.";
        r.interval_text =
            "Morte antes de " + moment_text(before(reading.when, *r.minimum_hours)) + ".";
    } else {
        r.hours_text = status_text(r.status, sep) + ".";
    }
    return r;
}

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
// the body was found.
void add_conditional(Result& res, const Inputs& in, std::string_view sep) {
    const std::optional<Moment>& alive = in.last_seen_alive;
    const std::optional<Moment>& found = in.found_dead;
    if (!alive && !found) return;
    const Moment reading = in.first.when;
    std::string error;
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
    if (!res.first.permissible) {
        const DeathSpan bounds{alive ? *alive : Moment::min(), found ? *found : reading};
        res.conditional = meet(res.first.death_95, {bounds});
        res.conditional_text =
            res.conditional.empty()
                ? "Os momentos informados ficam fora dos limites de 95 % das faixas."
                : "Com faixas não há intervalo condicional; os limites de 95 % recortados pelos "
                  "momentos informados: morte " +
                      spans_text(res.conditional) + ".";
        return;
    }
    // Death came before the reading in any case.
    std::optional<double> at_least = 0.0, at_most;
    if (found) at_least = hours_between(*found, reading);
    if (alive) at_most = hours_between(*alive, reading);
    const std::optional<henssge::Interval> i =
        henssge::conditional_interval(res.first.hours, *res.first.permissible, at_least, at_most);
    if (!i) {
        res.conditional_text =
            "Intervalo condicional indisponível: os momentos informados não deixam lugar à "
            "estimativa (ficam fora dos seus limites de 95 %).";
        return;
    }
    res.conditional = {span_before(reading, *i)};
    res.conditional_text =
        "Intervalo condicional (95 %, dados os momentos informados): " + hours_span_text(*i, sep) +
        " antes da 1ª leitura; morte " + spans_text(res.conditional) + ".";
}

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

std::optional<std::string> newton_unavailable(const Inputs& in, int ta, int t1, int t2, long m1,
                                              long m2) {
    if (!in.second) return "precisa de uma 2ª leitura.";
    if (!exact(in.ambient)) return "precisa de uma só temperatura ambiente, não de uma faixa.";
    if (!scales::kAmbient.holds(ta) || !scales::kFirstReading.holds(t1) ||
        !scales::kSecondReading.holds(t2)) {
        return "as temperaturas ficam fora das escalas da janela principal.";
    }
    if (!(ta < t2 && t2 < t1)) {
        return "precisa de ambiente < 2ª leitura < 1ª leitura (em décimos de grau).";
    }
    if (!(m1 < m2) || !scales::kFirstMinute.holds(m1) || !scales::kSecondMinute.holds(m2)) {
        return "a 2ª leitura deve vir depois da 1ª, e ambas dentro dos dois dias da escala da "
               "janela principal.";
    }
    return std::nullopt;
}

void add_newton(Result& res, const Inputs& in, std::string_view sep) {
    const auto tenths = [](double c) { return static_cast<int>(std::lround(c * 10.0)); };
    const int ta = tenths(in.ambient.lo), t1 = tenths(in.first.rectal);
    const int t2 = in.second ? tenths(in.second->rectal) : 0;
    const auto day = std::chrono::floor<std::chrono::days>(in.first.when);
    const long m1 = static_cast<long>((in.first.when - day).count());
    const long m2 = in.second ? static_cast<long>((in.second->when - day).count()) : 0;
    std::optional<std::string> why = newton_unavailable(in, ta, t1, t2, m1, m2);
    if (!why) {
        try {
            const Estimate e =
                cooling_estimate(scales::kRectal, std::int16_t(ta), std::int16_t(t1),
                                 std::int16_t(t2), std::int16_t(m1), std::int16_t(m2));
            NewtonComparison n;
            n.hours = e.hours;
            n.k = e.k;
            n.ambient = ta / 10.0;
            n.t0 = scales::kRectal / 10.0;
            n.central = before(in.first.when, n.hours);
            n.band = span_before(in.first.when, {0.7 * n.hours, 1.3 * n.hours});
            res.newton = n;
        } catch (const DomainError&) {
            why = "as leituras ficam fora do domínio da estimativa de Newton.";
        }
    }
    if (!res.newton) {
        res.newton_text = "Comparação com Newton indisponível: " + *why;
        return;
    }
    const NewtonComparison& n = *res.newton;
    res.newton_text = "Para comparação, a estimativa de Newton com duas leituras (T0 retal " +
                      degrees_text(n.t0, sep) + "): " + fixed_text(n.hours, 1, sep) +
                      " h antes da 1ª leitura, morte por volta de " + moment_text(n.central) +
                      "; faixa de ±30 %: " + spans_text({n.band}) +
                      ". Não é um intervalo de confiança.";
}

std::vector<std::string> input_lines(const Inputs& in, std::string_view sep) {
    const auto range = [&](Range r, int decimals, const char* unit) {
        const std::string u = *unit ? std::string(" ") + unit : std::string();
        if (exact(r)) return fixed_text(r.lo, decimals, sep) + u;
        return "de " + fixed_text(r.lo, decimals, sep) + " a " + fixed_text(r.hi, decimals, sep) +
               u;
    };
    const auto reading = [&](const Reading& r) {
        return fixed_text(r.rectal, 2, sep) + " °C em " + moment_text(r.when);
    };
    std::vector<std::string> out{
        "1ª leitura retal: " + reading(in.first),
        "Temperatura ambiente: " + range(in.ambient, 1, "°C"),
        "Peso do corpo: " + range(in.weight, 1, "kg"),
        "Fator corretivo: " + range(in.factor, 2, ""),
        "T0, retal na morte: " + degrees_text(in.t0, sep),
    };
    if (!in.condition.empty()) {
        out.insert(out.begin() + 4, "Origem do fator: " + factor_text(in, sep));
    }
    if (in.second) out.push_back("2ª leitura retal: " + reading(*in.second));
    if (in.last_seen_alive) {
        out.push_back("Visto com vida pela última vez: " + moment_text(*in.last_seen_alive));
    }
    if (in.found_dead) out.push_back("Encontrado morto: " + moment_text(*in.found_dead));
    std::vector<std::string> ticked;
    for (std::size_t i = 0; i < kContraindicationCount; ++i) {
        if (in.ticked[i]) ticked.emplace_back(kContraindications[i].label);
    }
    out.push_back("Condições que excluem o método: " +
                  (ticked.empty() ? std::string("nenhuma marcada") : join(ticked, "; ")));
    return out;
}

// "A temperatura…" becomes "a temperatura…" after a colon; "Q ≤ 0,2" and "T0" keep theirs.
std::string lower_first(std::string s) {
    if (s.size() >= 2 && s[0] >= 'A' && s[0] <= 'Z' &&
        ((s[1] >= 'a' && s[1] <= 'z') || (s[0] == 'A' && s[1] == ' ') ||
         static_cast<unsigned char>(s[1]) >= 0x80)) {
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
    }
    return s;
}
std::vector<std::string> lowered(const std::vector<std::string>& parts) {
    std::vector<std::string> out;
    for (const std::string& p : parts) out.push_back(lower_first(p));
    return out;
}

// One limit on the moment of death, named so that the conclusion can say what set each end.
struct Bound {
    std::string name;
    std::vector<DeathSpan> spans;
};

// Where every bound meets; pieces earliest first.
std::vector<DeathSpan> meet_all(const std::vector<Bound>& bounds) {
    std::vector<DeathSpan> out = bounds.front().spans;
    for (std::size_t i = 1; i < bounds.size(); ++i) out = meet(out, bounds[i].spans);
    std::sort(out.begin(), out.end(),
              [](const DeathSpan& a, const DeathSpan& b) { return a.earliest < b.earliest; });
    return out;
}

// What conflicts with what, each as one sentence; empty when the inputs agree.
std::vector<std::string> conflicts(const Result& res, const Inputs& in, std::string_view sep) {
    std::vector<std::string> out;
    const Moment reading = in.first.when;
    const std::optional<Moment>& alive = in.last_seen_alive;
    const std::optional<Moment>& found = in.found_dead;
    if (alive && *alive >= reading) {
        out.push_back("Visto com vida em " + moment_text(*alive) +
                      ", não antes da 1ª leitura (" + moment_text(reading) + ").");
    }
    if (found && *found > reading) {
        out.push_back("Encontrado morto em " + moment_text(*found) + ", depois da 1ª leitura (" +
                      moment_text(reading) + ").");
    }
    if (alive && found && *alive >= *found) {
        out.push_back("Visto com vida em " + moment_text(*alive) +
                      ", não antes de encontrado morto (" + moment_text(*found) + ").");
    }
    const std::vector<DeathSpan>& death = res.first.death_95;
    if (out.empty() && !death.empty()) {
        if (alive && *alive > death.back().latest) {
            out.push_back("Visto com vida em " + moment_text(*alive) +
                          ", depois do limite mais tardio da estimativa (morte até " +
                          moment_text(death.back().latest) + ").");
        }
        if (found && *found < death.front().earliest) {
            out.push_back("Encontrado morto em " + moment_text(*found) +
                          ", antes do limite mais cedo da estimativa (morte desde " +
                          moment_text(death.front().earliest) + ").");
        }
        if (out.empty() && (alive || found) && res.conditional.empty()) {
            out.push_back("Os momentos informados ficam fora dos limites de 95 % da estimativa "
                          "(morte " + spans_text(death) + ").");
        }
    }
    if (in.second) {
        if (in.second->when <= reading) {
            out.push_back("A 2ª leitura (" + moment_text(in.second->when) +
                          ") não é posterior à 1ª (" + moment_text(reading) + ").");
        } else if (in.second->rectal >= in.first.rectal) {
            out.push_back("A 2ª leitura (" + fixed_text(in.second->rectal, 2, sep) +
                          " °C) não é mais fria que a 1ª, tomada antes (" +
                          fixed_text(in.first.rectal, 2, sep) +
                          " °C): um corpo morto não se aquece.");
        } else if (res.second && !res.second->ok) {
            out.push_back("A 2ª leitura não dá estimativa: " +
                          lower_first(status_text(res.second->status, sep)) + ".");
        } else if (res.readings_disagree) {
            out.push_back("Os intervalos das duas leituras não se sobrepõem (1ª leitura: morte " +
                          spans_text(res.first.death_95) + "; 2ª leitura: morte " +
                          spans_text(res.second->death_95) + ").");
        }
    }
    return out;
}

void add_conclusion(Result& res, const Inputs& in, std::string_view sep, bool ruled_out) {
    Conclusion& c = res.conclusion;
    if (ruled_out || res.first.status == Status::NotApplicable) {
        c.kind = Conclusion::Kind::NotApplicable;
        c.headline = "O método não se aplica: " + join(lowered(res.reasons), "; ") + ".";
        c.details = res.reasons;
        if (!ruled_out && res.first.minimum_hours) {
            // The minimum that enters a conclusion is the lower 95 % limit at Q = 0.2, not the
            // point estimate there.
            const henssge::RangeResult box = henssge::henssge_rectal_range(
                in.first.rectal, in.ambient, in.weight, in.factor, in.t0);
            c.details = {"O método dá só um tempo mínimo: a estimativa em Q ≤ 0" +
                         std::string(sep) + "2 é de " +
                         fixed_text(*res.first.minimum_hours, 1, sep) + " h antes da 1ª leitura"};
            if (box.minimum_hours_95) {
                c.details.push_back(
                    "Limite inferior de 95 %: pelo menos " +
                    fixed_text(std::max(0.0, *box.minimum_hours_95), 1, sep) +
                    " h antes da 1ª leitura (a estimativa em Q = 0" + std::string(sep) +
                    "2 menos 4" + std::string(sep) + "5 h com fator 1, ou 7 h com outro fator)");
            }
        }
        return;
    }
    if (!res.first.ok) {
        c.kind = Conclusion::Kind::NoResult;
        c.headline = "Sem resultado: " + join(lowered(res.reasons), "; ") + ".";
        c.details = res.reasons;
        return;
    }
    const std::vector<std::string> conflict = conflicts(res, in, sep);
    std::vector<Bound> bounds;
    const Moment reading = in.first.when;
    if (res.first.permissible && !res.conditional.empty()) {
        bounds.push_back({"o intervalo condicional de Henssge, dados os momentos informados",
                          res.conditional});
    } else {
        bounds.push_back({"o limite de 95 % da 1ª leitura", res.first.death_95});
    }
    if (in.last_seen_alive) {
        bounds.push_back({"visto com vida pela última vez",
                          {{*in.last_seen_alive, Moment::max()}}});
    }
    if (in.found_dead) {
        bounds.push_back({"encontrado morto", {{Moment::min(), *in.found_dead}}});
    }
    if (res.second && res.second->ok) {
        bounds.push_back({"o limite de 95 % da 2ª leitura", res.second->death_95});
    }
    std::vector<DeathSpan> spans = conflict.empty() ? meet_all(bounds) : std::vector<DeathSpan>{};
    if (conflict.empty() && spans.empty()) {
        std::vector<std::string> names;
        for (const Bound& b : bounds) names.push_back(b.name);
        c.kind = Conclusion::Kind::Warning;
        c.details = {"Não há momento que satisfaça ao mesmo tempo " + join(names, ", ") + "."};
        c.headline = "Atenção: " + lower_first(c.details.front());
        return;
    }
    if (!conflict.empty()) {
        c.kind = Conclusion::Kind::Warning;
        c.headline = "Atenção, dados em conflito, sem conclusão: " + join(lowered(conflict), " ");
        c.details = conflict;
        c.details.push_back("Revise os valores, os horários e as condições do caso.");
        return;
    }
    c.kind = Conclusion::Kind::Interval;
    c.spans = spans;
    std::vector<std::string> hours;
    for (const DeathSpan& s : spans) {
        hours.push_back(hours_span_text(
            {hours_between(s.latest, reading), hours_between(s.earliest, reading)}, sep));
    }
    c.headline = "Conclusão: morte " + spans_text(spans) + " (" + join(hours, " ou ") +
                 " antes da 1ª leitura).";
    // The end a bound sets is the one it shares with the conclusion; the moments and the
    // second reading are named before the first's estimate when both fall on the same minute.
    const auto named = [&](bool earliest) {
        const Moment end = earliest ? spans.front().earliest : spans.back().latest;
        for (std::size_t order : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(0)}) {
            if (order >= bounds.size()) continue;
            for (const DeathSpan& s : bounds[order].spans) {
                if ((earliest ? s.earliest : s.latest) == end) return bounds[order].name;
            }
        }
        return bounds.front().name;
    };
    c.details = {"Morte mais cedo, " + moment_text(spans.front().earliest) + ": " + named(true) + ".",
                 "Morte mais tarde, " + moment_text(spans.back().latest) + ": " + named(false) +
                     "."};
    if (bounds.size() > 1) {
        std::vector<std::string> names;
        for (const Bound& b : bounds) names.push_back(b.name);
        c.details.push_back("Feita de: " + join(names, "; ") + ".");
    }
}

// The method does not apply: its numbers stay only as a reference, said to be one, and
// nothing of them is a result (no death interval, no conditional, no agreement).
void keep_for_reference_only(Result& res) {
    for (ReadingResult* r : {&res.first, res.second ? &*res.second : nullptr}) {
        if (r == nullptr || !r->ok) continue;
        r->hours_text = "só para referência, o método não se aplica: " + r->hours_text;
        r->interval_text.clear();
    }
    res.conditional.clear();
    res.conditional_text.clear();
    res.overlap.clear();
    res.agreement_text.clear();
    res.readings_disagree = false;
}

}  // namespace

// The signs at the scene and the nomogram write moments alike: one spelling, the compound
// method's.
std::string moment_text(Moment m) {
    return compound::moment_text(m);
}

std::string fixed_text(double value, int decimals, std::string_view decimal_separator) {
    if (!std::isfinite(value)) return "—";
    // No "-0,0": a value that rounds to zero is zero.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0.0;
    char buf[64];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc{}) return "—";
    std::string out;
    for (const char* c = buf; c != end; ++c) {
        if (*c == '.')
            out += decimal_separator;
        else
            out += *c;
    }
    return out;
}

bool moment_in_domain(Moment m) {
    const int year = static_cast<int>(
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(m)).year());
    return year >= kFirstEnteredYear && year <= kLastEnteredYear;
}

std::string moment_domain_error(std::string_view what) {
    return std::string(what) + ": data fora do intervalo aceito (anos de " +
           std::to_string(kFirstEnteredYear) + " a " + std::to_string(kLastEnteredYear) + ")";
}

std::span<const ContraindicationText, kContraindicationCount> contraindications() {
    return kContraindications;
}

Result build_result(const Inputs& in, std::string_view sep,
                    std::span<const std::string> field_errors) {
    Result res;
    res.inputs = in;
    res.input_lines = input_lines(in, sep);
    res.field_errors.assign(field_errors.begin(), field_errors.end());
    // A moment no case file can hold is a slip of typing: refused here as well as in the
    // field, so that no caller computes on it.
    for (const auto& [m, what] :
         {std::pair{std::optional<Moment>(in.first.when), "Momento da 1ª leitura"},
          std::pair{in.second ? std::optional<Moment>(in.second->when) : std::nullopt,
                    "Momento da 2ª leitura"},
          std::pair{in.last_seen_alive, "Visto com vida pela última vez"},
          std::pair{in.found_dead, "Encontrado morto"}}) {
        if (m && !moment_in_domain(*m)) res.field_errors.push_back(moment_domain_error(what));
    }
    for (const compound::Finding& f : in.signs) {
        if (!moment_in_domain(f.examined)) {
            res.field_errors.push_back(moment_domain_error("Momento de um exame dos sinais"));
            break;
        }
    }
    field_errors = res.field_errors;
    for (std::size_t i = 0; i < kContraindicationCount; ++i) {
        if (in.ticked[i]) res.reasons.emplace_back(kContraindications[i].label);
    }
    const bool ruled_out = !res.reasons.empty();
    res.reasons.insert(res.reasons.end(), field_errors.begin(), field_errors.end());
    // A value the user did not type is never computed on: with a field unread, nothing is.
    const bool readable = field_errors.empty();
    const std::vector<std::string> bad_ranges = readable ? range_errors(in) : std::vector<std::string>{};
    res.reasons.insert(res.reasons.end(), bad_ranges.begin(), bad_ranges.end());
    const bool computable = readable && bad_ranges.empty();
    res.computable = computable;

    if (computable) {
        res.first = reading_result(in.first, in, true, sep);
        if (in.second && in.second->when > in.first.when) {
            res.second = reading_result(*in.second, in, true, sep);
        } else if (in.second) {
            ReadingResult r;
            r.hours_text = "Sem cálculo, a 2ª leitura não é posterior à 1ª.";
            res.second = r;
        }
        if (!res.first.ok) res.reasons.push_back(status_text(res.first.status, sep));
    } else {
        res.first.hours_text = "Sem cálculo, corrija os valores indicados.";
        if (in.second) res.second = res.first;
    }

    res.factor_text = factor_text(in, sep);
    if (computable) {
        add_conditional(res, in, sep);
        add_agreement(res);
    }
    add_conclusion(res, in, sep, ruled_out);
    const bool method_applies = res.conclusion.kind != Conclusion::Kind::NotApplicable;
    add_signs(res, in, sep);
    res.verdict = res.conclusion.headline;
    res.applicable = res.conclusion.kind == Conclusion::Kind::Interval;
    if (!method_applies) keep_for_reference_only(res);
    if (computable) {
        add_newton(res, in, sep);
    } else {
        res.newton_text = "Comparação com Newton indisponível: corrija os valores indicados.";
    }
    add_plot(res, in, sep);
    return res;
}

factor::Derivation factor_derivation(const Inputs& in) {
    return factor::derive({in.condition, in.ground, in.adjust_to_weight, in.weight});
}

std::optional<henssge::Range> tables_factor(const Inputs& in) {
    const std::optional<henssge::Range> f = factor_derivation(in).factor;
    if (!f) return std::nullopt;
    // Table 3's interpolation gives more digits than the field keeps. One value is rounded to
    // the nearest hundredth; a range outward, so that it still covers every combination (the
    // slack of 1e-9 keeps a printed value such as 1.7, 1.7000000000000002 after
    // interpolation, where it is).
    if (f->lo == f->hi) {
        const double v = std::round(f->lo * 100.0) / 100.0;
        return henssge::Range{v, v};
    }
    return henssge::Range{std::floor(f->lo * 100.0 + 1e-9) / 100.0,
                          std::ceil(f->hi * 100.0 - 1e-9) / 100.0};
}

bool factor_follows_tables(const Inputs& in) {
    const std::optional<henssge::Range> f = tables_factor(in);
    if (in.factor_typed) return f && !*in.factor_typed;
    if (!f || !std::isfinite(in.factor.lo) || !std::isfinite(in.factor.hi)) return false;
    // At the field's own precision, so that a factor typed one thousandth away is the user's.
    const auto thousandths = [](double v) { return std::llround(v * 1000.0); };
    return thousandths(f->lo) == thousandths(std::min(in.factor.lo, in.factor.hi)) &&
           thousandths(f->hi) == thousandths(std::max(in.factor.lo, in.factor.hi));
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

std::optional<std::string> bring_main_readings(const MainReadings& main,
                                               std::chrono::local_days first_day, Inputs& inputs) {
    if (main.site == scales::kAxillary) {
        return "A janela principal está com temperatura axilar; o método de Henssge usa só a "
               "temperatura retal. Escolha \"retal\" no local da aferição da janela principal.";
    }
    if (main.site != scales::kRectal) return "O local da aferição na janela principal não é retal.";
    inputs.ambient = {main.ambient / 10.0, main.ambient / 10.0};
    inputs.first = {first_day + minutes(main.minute1), main.first / 10.0};
    inputs.second = Reading{first_day + minutes(main.minute2), main.second / 10.0};
    return std::nullopt;
}

std::string brought_text(const Inputs& before, const Inputs& after, Moment now,
                         std::string_view sep) {
    const auto reading = [&](const Reading& r) {
        return fixed_text(r.rectal, 2, sep) + " °C em " + moment_text(r.when);
    };
    std::string text = "Trazido da janela principal: temperatura ambiente " +
                       fixed_text(after.ambient.lo, 1, sep) + " °C";
    if (!exact(before.ambient)) {
        text += " (a faixa de " + fixed_text(before.ambient.lo, 1, sep) + " a " +
                fixed_text(before.ambient.hi, 1, sep) + " °C virou um só valor)";
    }
    text += "; 1ª leitura " + reading(after.first);
    if (after.second) text += "; 2ª leitura " + reading(*after.second);
    text += ".";
    std::vector<std::string> future;
    for (const Reading* r : {&after.first, after.second ? &*after.second : nullptr}) {
        if (r != nullptr && r->when > now) future.push_back(moment_text(r->when));
    }
    if (!future.empty()) {
        text += " Atenção: " + join(future, " e ") +
                (future.size() == 1 ? " ainda não chegou" : " ainda não chegaram") +
                "; confira a data e a hora das leituras.";
    }
    return text;
}

}  // namespace tepidex::nomogram
