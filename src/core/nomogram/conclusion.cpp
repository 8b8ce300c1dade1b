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

}  // namespace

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

}  // namespace tepidex::nomogram::detail
