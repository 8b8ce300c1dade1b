// SPDX-License-Identifier: GPL-3.0-or-later
// The signs at the scene narrow the nomogram's interval (Henssge and Madea's compound
// method): the nomogram's 95 % interval is one of the inputs of the combination, beside the
// moments and every finding's bound.
#include "case_detail.h"

namespace tepidex::nomogram::detail {
namespace {

// The libraries' sentences begin with a capital; after a colon ours go on in lower case.
std::string lower_first_letter(std::string s) {
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

}  // namespace

void add_signs(Result& res, const Inputs& in, std::string_view sep) {
    if (in.signs.empty()) return;
    compound::Inputs c;
    c.findings = in.signs;
    c.last_seen_alive = in.last_seen_alive;
    c.found_dead = in.found_dead;
    // Only an interval the method stands behind enters: the nomogram's conclusion (its 95 %
    // interval met with the moments and a second reading). Without one the signs and the
    // moments make the interval alone.
    Conclusion& k = res.conclusion;
    const bool with_nomogram = k.kind == Conclusion::Kind::Interval;
    if (with_nomogram) {
        for (const DeathSpan& s : k.spans) c.nomogram.push_back({s.earliest, s.latest});
    }
    res.signs = compound::combine(c);
    if (!res.computable) {
        // A value that cannot be read might be the one that narrows or contradicts the
        // signs: each finding keeps its own bound, and nothing is combined.
        compound::Result& r = *res.signs;
        r.status = compound::Status::NoBound;
        r.earliest.reset();
        r.latest.reset();
        r.periods.clear();
        r.contradiction.reset();
        res.signs_text = "Sem intervalo combinado: corrija os valores indicados.";
        res.signs_inputs = std::move(c);
        return;
    }
    const bool contradiction = res.signs->status == compound::Status::Contradiction;
    res.signs_text = contradiction ? compound::contradiction_text(*res.signs, c.findings, sep)
                                   : compound::interval_text(*res.signs, c.findings, sep);
    res.signs_inputs = std::move(c);

    // Conflicting or missing inputs stay what they are: the signs do not mend them.
    if (!with_nomogram && k.kind != Conclusion::Kind::NotApplicable) return;
    const std::string line = "Sinais no local (método composto de Henssge e Madea): " +
                             lower_first_letter(res.signs_text);
    if (contradiction) {
        k.kind = Conclusion::Kind::Warning;
        k.spans.clear();
        k.headline = "Atenção, dados em conflito, sem conclusão: " +
                     lower_first_letter(res.signs_text);
        k.details = {line, "Revise os achados, os horários e as condições do caso."};
        return;
    }
    std::vector<DeathSpan> spans;
    if (res.signs->status == compound::Status::Ok) {
        for (const compound::Period& p : res.signs->periods) {
            if (p.earliest && p.latest) spans.push_back({*p.earliest, *p.latest});
        }
    }
    // Open at one end (no bound there), or nothing to say: the conclusion stays as it was.
    if (spans.empty() || !res.signs->earliest || !res.signs->latest) {
        k.details.push_back(line);
        return;
    }
    const std::vector<std::string> reasons = k.details;
    k.kind = Conclusion::Kind::Interval;
    k.spans = spans;
    std::vector<std::string> hours;
    for (const DeathSpan& s : spans) {
        hours.push_back(hours_span_text(
            {hours_between(s.latest, in.first.when), hours_between(s.earliest, in.first.when)},
            sep));
    }
    k.headline = "Conclusão: morte " + spans_text(spans) + " (" + join(hours, " ou ") +
                 " antes da 1ª leitura).";
    k.details = {line};
    if (!with_nomogram) {
        k.details.push_back("O nomograma não entra na conclusão, pois o método não se aplica.");
        k.details.insert(k.details.end(), reasons.begin(), reasons.end());
    }
}

}  // namespace tepidex::nomogram::detail
