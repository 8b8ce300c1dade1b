// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/nomogram_case.h"

// The whole result of a case, put together from its parts: the readings, the conclusion,
// the signs, the comparison and the plot; and the factor the tables give.
#include <algorithm>
#include <cmath>

#include "case_detail.h"
#include "tepidex/factor.h"
#include "tepidex/nomogram_fields.h"

namespace tepidex::nomogram {

using namespace detail;
using henssge::Status;

Result build_result(const Inputs& in, std::string_view sep,
                    std::span<const std::string> field_errors, NewtonSource newton) {
    Result res;
    res.inputs = in;
    res.input_lines = input_lines(in, sep);
    res.field_errors.assign(field_errors.begin(), field_errors.end());
    // A moment no case file can hold is a slip of typing: refused here as well as in the
    // field, so that no caller computes on it.
    for (const auto& [m, what] :
         {std::pair{std::optional<Moment>(in.first.when), kFirstReadingMoment},
          std::pair{in.second ? std::optional<Moment>(in.second->when) : std::nullopt,
                    kSecondReadingMoment},
          std::pair{in.last_seen_alive, kLastSeenAlive}, std::pair{in.found_dead, kFoundDead}}) {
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
        if (in.ticked[i]) res.reasons.emplace_back(contraindications()[i].label);
    }
    const bool ruled_out = !res.reasons.empty();
    res.reasons.insert(res.reasons.end(), field_errors.begin(), field_errors.end());
    // A value the user did not type is never computed on: with a field unread, nothing is.
    const bool readable = field_errors.empty();
    const std::vector<std::string> bad_ranges =
        readable ? range_errors(in) : std::vector<std::string>{};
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
    add_signs(res, in, sep, ruled_out);
    add_conclusion(res, in, sep, ruled_out);
    const bool method_applies =
        !ruled_out && !(res.first.status == Status::NotApplicable && !res.first.ok);
    if (!method_applies) keep_for_reference_only(res);
    if (newton && computable) {
        add_newton(res, in, sep, newton);
    } else if (newton) {
        res.newton_text = "Comparação com Newton indisponível: corrija os valores indicados.";
    }
    add_plot(res, in, sep);
    add_density(res, in, sep);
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

}  // namespace tepidex::nomogram
