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

// The nomogram enters the compound method with its own 95 % interval (met with a second
// reading's), so that an end it sets is its own and the signs' chart shows it as it is; the
// moments enter on their own. At Q ≤ 0.2 it enters with the bound it gives, the lower 95 %
// limit there (of each reading at Q ≤ 0.2). Excluded, or without an estimate the readings
// agree on, it does not enter.
std::vector<compound::Period> nomogram_periods(const Result& res, const Inputs& in,
                                               bool ruled_out) {
    std::vector<compound::Period> out;
    if (ruled_out || !res.computable) return out;
    if (res.first.ok && !res.readings_disagree && (!res.second || res.second->ok)) {
        const std::vector<DeathSpan> own =
            res.second ? meet(res.first.death_95, res.second->death_95) : res.first.death_95;
        for (const DeathSpan& s : own) out.push_back({s.earliest, s.latest});
        return out;
    }
    std::optional<Moment> latest;
    const auto bound = [&](const ReadingResult& r, Moment when) {
        if (r.status != henssge::Status::NotApplicable || !r.minimum_hours_95) return;
        const Moment m = minimum_death(when, *r.minimum_hours_95);
        latest = std::min(latest.value_or(m), m);
    };
    bound(res.first, in.first.when);
    if (res.first.status == henssge::Status::NotApplicable && res.second && in.second) {
        bound(*res.second, in.second->when);
    }
    if (latest) out.push_back({std::nullopt, latest});
    return out;
}

void add_signs(Result& res, const Inputs& in, std::string_view sep, bool ruled_out) {
    if (in.signs.empty()) return;
    compound::Inputs c;
    c.findings = in.signs;
    c.last_seen_alive = in.last_seen_alive;
    c.found_dead = in.found_dead;
    c.nomogram = nomogram_periods(res, in, ruled_out);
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
}

std::string signs_line(const Result& res) {
    return "Sinais no local (método composto de Henssge e Madea): " +
           lower_first_letter(res.signs_text);
}

}  // namespace tepidex::nomogram::detail
