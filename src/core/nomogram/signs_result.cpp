// SPDX-License-Identifier: GPL-3.0-or-later
// The signs at the scene narrow the nomogram's interval (Henssge and Madea's compound
// method): the nomogram's 95 % interval is one of the inputs of the combination, beside the
// moments and every finding's bound.
#include "case_detail.h"

namespace tepidex::nomogram::detail {

void add_signs(Result& res, const Inputs& in, std::string_view sep) {
    if (in.signs.empty()) return;
    compound::Inputs c;
    c.findings = in.signs;
    c.last_seen_alive = in.last_seen_alive;
    c.found_dead = in.found_dead;
    // Only an interval the method stands behind enters: none when it does not apply (the
    // signs and the moments then make the interval alone). With two readings that agree,
    // their overlap; otherwise the first reading's interval.
    if (res.applicable) {
        const std::vector<DeathSpan>& spans =
            !res.overlap.empty() ? res.overlap : res.first.death_95;
        for (const DeathSpan& s : spans) c.nomogram.push_back({s.earliest, s.latest});
    }
    res.signs = compound::combine(c);
    res.signs_text = res.signs->status == compound::Status::Contradiction
                         ? compound::contradiction_text(*res.signs, c.findings, sep)
                         : compound::interval_text(*res.signs, c.findings, sep);
    res.signs_inputs = std::move(c);
}

}  // namespace tepidex::nomogram::detail
