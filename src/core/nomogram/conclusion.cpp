// SPDX-License-Identifier: GPL-3.0-or-later
// The one conclusion: the bounds the inputs give met into the narrowest span, or the conflicts
// that keep an interval from being concluded.
#include "tepidex/nomogram_case.h"

#include <algorithm>
#include <cmath>

#include "case_detail.h"

namespace tepidex::nomogram::detail {

using henssge::Range;
using henssge::Status;
using std::chrono::minutes;

namespace {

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

// Sentences made clauses of one sentence: each loses its capital and its full stop, so that
// the joined sentence ends with one stop ("… casas decimais.; …" otherwise).
std::vector<std::string> clauses(const std::vector<std::string>& parts) {
    std::vector<std::string> out = lowered(parts);
    for (std::string& part : out) {
        while (!part.empty() && part.back() == '.') part.pop_back();
    }
    return out;
}

// "sinal: Rigidez máxima (positivo), exame em 14/03/2025 08:00".
std::string finding_name(const Inputs& in, std::size_t index) {
    const compound::Finding& f = in.signs.at(index);
    const compound::Criterion* c = compound::find_criterion(f.criterion);
    const compound::Outcome* o = c ? compound::find_outcome(*c, f.outcome) : nullptr;
    return "sinal: " + std::string(c ? c->label : f.criterion) + " (" +
           std::string(o ? o->label : f.outcome) + "), exame em " + moment_text(f.examined);
}

// Who sets an end of the compound method's hard intersection.
std::string source_name(const Inputs& in, const compound::Source& s, bool minimum_only,
                        std::string_view sep) {
    switch (s.kind) {
        case compound::SourceKind::Nomogram:
            return minimum_only
                       ? "o limite inferior de 95 % do nomograma em " + at_lowest_q_text(sep)
                       : "o limite de 95 % do nomograma";
        case compound::SourceKind::LastSeenAlive:
            return "visto com vida pela última vez";
        case compound::SourceKind::FoundDead:
            return "encontrado morto";
        case compound::SourceKind::Finding:
            return finding_name(in, s.finding);
    }
    return "";
}

// The compound method's hard intersection as spans; empty when a side is open.
std::vector<DeathSpan> closed_spans(const compound::Result& r) {
    std::vector<DeathSpan> out;
    if (r.status != compound::Status::Ok || !r.earliest || !r.latest) return out;
    for (const compound::Period& p : r.periods) {
        if (p.earliest && p.latest) out.push_back({*p.earliest, *p.latest});
    }
    return out;
}

// What conflicts with what, each as one sentence; empty when the inputs agree.
std::vector<std::string> conflicts(const Result& res, const Inputs& in, std::string_view sep) {
    std::vector<std::string> out;
    const Moment reading = in.first.when;
    const std::optional<Moment>& alive = in.last_seen_alive;
    const std::optional<Moment>& found = in.found_dead;
    if (alive && *alive >= reading) {
        out.push_back("Visto com vida em " + moment_text(*alive) + ", não antes da 1ª leitura (" +
                      moment_text(reading) + ").");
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
    }
    if (in.second) {
        if (in.second->when <= reading) {
            out.push_back("A 2ª leitura (" + moment_text(in.second->when) +
                          ") não é posterior à 1ª (" + moment_text(reading) + ").");
        } else if (std::isfinite(in.second->rectal) && in.second->rectal >= in.first.rectal) {
            out.push_back("A 2ª leitura (" + fixed_text(in.second->rectal, 2, sep) +
                          " °C) não é mais fria que a 1ª, tomada antes (" +
                          fixed_text(in.first.rectal, 2, sep) +
                          " °C): um corpo morto não se aquece.");
        } else if (res.second && !res.second->ok &&
                   !(res.first.status == Status::NotApplicable &&
                     res.second->status == Status::NotApplicable)) {
            // (Both at Q ≤ 0.2: each gives its least time, and both enter as bounds.)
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

}  // namespace

probabilistic::Conclusion conditioned(const Result& res, const Inputs& in,
                                      const probabilistic::DeathBounds& death) {
    const auto reading_of = [&](const Reading& r) {
        return probabilistic::Reading{r.rectal, in.ambient, in.weight, in.factor, in.t0};
    };
    if (in.second && res.second && res.second->ok) {
        return probabilistic::conclude(reading_of(in.first), in.first.when, reading_of(*in.second),
                                       in.second->when, death);
    }
    return probabilistic::conclude(reading_of(in.first),
                                   probabilistic::bounds_at(in.first.when, death));
}

namespace {

// The compound method's hard intersection, the same inputs as add_signs gives it.
compound::Result hard_intersection(const Result& res, const Inputs& in) {
    // With signs, add_signs has combined them already.
    if (res.signs) return *res.signs;
    compound::Inputs c;
    c.last_seen_alive = in.last_seen_alive;
    c.found_dead = in.found_dead;
    c.nomogram = nomogram_periods(res, in, false);
    return compound::combine(c);
}

std::string percent_text(double share, std::string_view sep) {
    return fixed_text(share * 100.0, share < 0.1 ? 1 : 0, sep) + " %";
}

// The end `at` of the probabilistic conclusion: a bound it reaches, or the 95 % of the
// truncated estimate; said so when it lies beyond the nomogram's own limit.
std::string probabilistic_end(const Result& res, const Inputs& in, Moment at, bool earliest) {
    if (earliest && in.last_seen_alive == at) return "visto com vida pela última vez";
    if (!earliest && in.found_dead == at) return "encontrado morto";
    if (!earliest && at == in.first.when) return "a 1ª leitura (a morte veio antes dela)";
    if (res.signs) {
        for (std::size_t i = 0; i < res.signs->bounds.size(); ++i) {
            const compound::FindingBound& b = res.signs->bounds[i];
            if ((earliest ? b.earliest : b.latest) == at) return finding_name(in, i);
        }
    }
    // Where nothing cut the estimate near this end, it is the reading's own 95 % limit.
    const std::vector<DeathSpan>& own = res.first.death_95;
    if (!own.empty() && !in.second) {
        const Moment limit = earliest ? own.front().earliest : own.back().latest;
        if (at == limit) return "o limite de 95 % da 1ª leitura";
    }
    // Henssge's conditional interval is this very interval, with the signs' bounds as well
    // as the moments.
    std::string out =
        "o intervalo condicional de Henssge (95 % da estimativa cortada pelos "
        "limites)";
    if (!own.empty()) {
        const Moment limit = earliest ? own.front().earliest : own.back().latest;
        if (earliest ? at < limit : at > limit) {
            out += ", além do limite de 95 % do nomograma (" + moment_text(limit) +
                   "): um limite do outro lado corta a estimativa, e os 95 % do que resta se "
                   "estendem para cá (é outra distribuição, não o intervalo do nomograma)";
        }
    }
    return out;
}

void set_interval(Conclusion& c, const std::vector<DeathSpan>& spans, Moment reading,
                  std::string_view sep, std::string_view how) {
    c.kind = Conclusion::Kind::Interval;
    c.spans = spans;
    c.headline = "Conclusão" + std::string(how) + ": morte " + spans_text(spans) + " (" +
                 spans_hours_text(spans, reading, sep) + " antes da 1ª leitura).";
}

std::string compound_line(const compound::Result& hard, const std::vector<DeathSpan>& spans,
                          const Inputs& in, bool minimum_only, std::string_view sep) {
    if (spans.empty()) {
        if (hard.status == compound::Status::Ok && hard.latest) {
            return "Método composto (interseção rígida dos limites): morte até " +
                   moment_text(hard.latest->at) + " (" +
                   source_name(in, hard.latest->source, minimum_only, sep) +
                   "), sem limite mais cedo.";
        }
        return "Método composto (interseção rígida dos limites): sem intervalo fechado.";
    }
    return "Método composto (interseção rígida dos limites): morte " + spans_text(spans) +
           "; mais cedo: " + source_name(in, hard.earliest->source, minimum_only, sep) +
           "; mais tarde: " + source_name(in, hard.latest->source, minimum_only, sep) + ".";
}

}  // namespace

void add_conclusion(Result& res, const Inputs& in, std::string_view sep, bool ruled_out) {
    Conclusion& c = res.conclusion;
    const Moment reading = in.first.when;
    if (ruled_out) {
        c.kind = Conclusion::Kind::NotApplicable;
        c.headline = "O método não se aplica: " + join(clauses(res.reasons), "; ") + ".";
        c.details = res.reasons;
        // The signs and the moments may still bound the death on their own.
        if (!res.signs || res.signs->status == compound::Status::Contradiction) return;
        const std::vector<DeathSpan> spans = closed_spans(*res.signs);
        if (spans.empty()) {
            c.details.push_back(signs_line(res));
            return;
        }
        set_interval(c, spans, reading, sep, "");
        c.compound_spans = spans;
        c.details = {signs_line(res),
                     "O nomograma não entra na conclusão, pois o método não se aplica."};
        c.details.insert(c.details.end(), res.reasons.begin(), res.reasons.end());
        return;
    }
    const bool q_low = res.first.status == Status::NotApplicable && res.first.minimum_hours &&
                       res.first.minimum_hours_95;
    if (!q_low && !res.first.ok) {
        c.kind = res.first.status == Status::NotApplicable ? Conclusion::Kind::NotApplicable
                                                           : Conclusion::Kind::NoResult;
        c.headline = (c.kind == Conclusion::Kind::NotApplicable ? "O método não se aplica: "
                                                                : "Sem resultado: ") +
                     join(clauses(res.reasons), "; ") + ".";
        c.details = res.reasons;
        return;
    }
    const std::vector<std::string> conflict = conflicts(res, in, sep);
    if (!conflict.empty()) {
        c.kind = Conclusion::Kind::Warning;
        c.headline = "Atenção, dados em conflito, sem conclusão: " + join(lowered(conflict), " ");
        c.details = conflict;
        c.details.push_back("Revise os valores, os horários e as condições do caso.");
        return;
    }
    const compound::Result hard = hard_intersection(res, in);
    if (hard.status == compound::Status::Contradiction) {
        c.kind = Conclusion::Kind::Warning;
        const std::string text =
            res.signs ? res.signs_text : compound::contradiction_text(hard, {}, sep);
        c.headline = "Atenção, dados em conflito, sem conclusão: " + lower_first(text);
        c.details = {res.signs ? signs_line(res) : text,
                     "Revise os achados, os horários e as condições do caso."};
        return;
    }
    const std::vector<DeathSpan> hard_spans = closed_spans(hard);
    c.compound_spans = hard_spans;
    const std::string compound_text = compound_line(hard, hard_spans, in, q_low, sep);
    const auto hard_ends = [&] {
        return std::vector<std::string>{
            "Morte mais cedo, " + moment_text(hard_spans.front().earliest) + ": " +
                source_name(in, hard.earliest->source, q_low, sep) + ".",
            "Morte mais tarde, " + moment_text(hard_spans.back().latest) + ": " +
                source_name(in, hard.latest->source, q_low, sep) + "."};
    };
    if (q_low) {
        // Q ≤ 0.2: the nomogram gives only a least time, no distribution to condition; the
        // hard intersection concludes, its bound the lower 95 % limit at Q = 0.2.
        const double point = *res.first.minimum_hours;
        const Moment latest = minimum_death(reading, *res.first.minimum_hours_95);
        const Range cf = henssge::ordered(in.factor);
        const std::string with_one = lowest_band_limit_text(true, sep);
        const std::string with_other = lowest_band_limit_text(false, sep);
        const std::string rule = cf.lo == 1.0 && cf.hi == 1.0
                                     ? "menos " + with_one + ", pois o fator é 1"
                                 : (cf.lo <= 1.0 && 1.0 <= cf.hi)
                                     ? "menos " + with_one + " com fator 1 ou " + with_other +
                                           " com os demais fatores da faixa, o menor dos dois"
                                     : "menos " + with_other + ", pois o fator não é 1";
        const std::vector<std::string> why = {
            "O método dá só um tempo mínimo (" + lowest_q_text(sep) +
                "): sem "
                "distribuição da estimativa, conclui a interseção rígida dos limites.",
            "A estimativa em " + at_lowest_q_text(sep) + " é de " + hours_text(point, sep) +
                " antes da 1ª leitura (valor pontual, não conclui).",
            "Limite inferior de 95 %: pelo menos " +
                hours_text(hours_between(latest, reading), sep) +
                " antes da 1ª leitura, morte até " + moment_text(latest) + " (a estimativa em " +
                at_lowest_q_text(sep) + " " + rule + ")."};
        if (hard_spans.empty()) {
            // No interval: the nomogram's numbers are no result here, only the bound.
            c.kind = Conclusion::Kind::NotApplicable;
            const Moment until = hard.latest ? hard.latest->at : latest;
            c.headline =
                "O método não se aplica: " + lower_first(status_text(res.first.status, sep)) +
                "; conclui o limite inferior de 95 %: morte antes de " + moment_text(until) +
                " (pelo menos " + hours_text(hours_between(until, reading), sep) +
                " antes da 1ª leitura).";
            c.details = why;
            if (res.signs) c.details.push_back(signs_line(res));
            return;
        }
        set_interval(c, hard_spans, reading, sep,
                     " (interseção rígida, " + lowest_q_text(sep) + ")");
        c.details = hard_ends();
        c.details.insert(c.details.end(), why.begin(), why.end());
        if (res.signs) c.details.push_back(signs_line(res));
        return;
    }
    const probabilistic::Conclusion pc = conditioned(
        res, in,
        probabilistic::death_bounds(
            res.signs ? std::span(res.signs->bounds) : std::span<const compound::FindingBound>{},
            in.last_seen_alive, in.found_dead));
    c.kept_least = pc.least_kept_share;
    c.kept_most = pc.most_kept_share;
    if (pc.status == probabilistic::Status::Ok) {
        std::vector<DeathSpan> spans;
        for (auto it = pc.intervals.rbegin(); it != pc.intervals.rend(); ++it) {
            spans.push_back(span_before(reading, *it));
        }
        set_interval(c, spans, reading, sep, "");
        c.probabilistic = true;
        const std::string kept = pc.least_kept_share == pc.most_kept_share
                                     ? percent_text(pc.least_kept_share, sep)
                                     : "de " + percent_text(pc.least_kept_share, sep) + " a " +
                                           percent_text(pc.most_kept_share, sep);
        c.details = {
            "Morte mais cedo, " + moment_text(spans.front().earliest) + ": " +
                probabilistic_end(res, in, spans.front().earliest, true) + ".",
            "Morte mais tarde, " + moment_text(spans.back().latest) + ": " +
                probabilistic_end(res, in, spans.back().latest, false) + ".",
            "Método: a estimativa do nomograma como distribuição normal (desvio padrão = "
            "variação permitida ÷ " +
                fixed_text(henssge::kLimitInSd, 2, sep) +
                "), cortada por todos os limites do caso; "
                "a conclusão é o intervalo mais curto com 95 % do que resta (F. Biermann, S. "
                "Potente, Forensic Sci. Int. 210 (2011) 82–86)" +
                std::string(in.second ? "; cada leitura condicionada aos limites no seu "
                                        "momento, a conclusão é a interseção da 1ª e da 2ª "
                                        "leitura."
                                      : "."),
            "Os limites conservam " + kept + " da estimativa.", compound_text};
        if (res.signs) c.details.push_back(signs_line(res));
        return;
    }
    if (pc.status == probabilistic::Status::Conflict) {
        c.kind = Conclusion::Kind::Warning;
        c.details = {in.second ? "Os intervalos condicionais das duas leituras não se encontram."
                               : "Os limites do caso não deixam tempo para a morte.",
                     compound_text, "Revise os valores, os horários e as condições do caso."};
        c.headline = "Atenção, dados em conflito, sem conclusão: " + lower_first(c.details[0]);
        return;
    }
    // Too little of the estimate kept (Hubig et al., Forensic Sci. Int. 238 (2014) 53–58,
    // advise against conditioning there), or part of a box at Q ≤ 0.2: no distribution to
    // trust, and the hard intersection concludes.
    const std::string why =
        pc.status == probabilistic::Status::LowKeptShare
            ? "Atenção: os limites conservam só " + percent_text(pc.least_kept_share, sep) +
                  " da estimativa; a estimativa e os limites quase não concordam, e conclui a "
                  "interseção rígida do método composto."
            : "Parte das faixas fica em " + lowest_q_text(sep) +
                  ", sem distribuição da estimativa; conclui a interseção rígida do método "
                  "composto.";
    if (hard_spans.empty()) {
        c.kind = Conclusion::Kind::Warning;
        c.headline = why;
        c.details = {why, compound_text};
        return;
    }
    set_interval(c, hard_spans, reading, sep,
                 pc.status == probabilistic::Status::LowKeptShare
                     ? " (interseção rígida; a estimativa e os limites quase não concordam)"
                     : " (interseção rígida)");
    c.details = hard_ends();
    c.details.insert(c.details.begin(), why);
    c.details.push_back(compound_text);
    if (res.signs) c.details.push_back(signs_line(res));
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

}  // namespace tepidex::nomogram::detail
