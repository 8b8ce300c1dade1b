// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tepidex/nomogram_case.h"
#include "tepidex/nomogram_fields.h"
#include "tepidex/probabilistic.h"

// What the files of the nomogram's result share: moments from hours, and short texts. Not
// part of the public interface.
namespace tepidex::nomogram::detail {

using henssge::Range;
using std::chrono::minutes;

inline Moment before(Moment m, double hours) {
    return m - minutes(std::llround(hours * 60.0));
}
// The limits of an interval go outward to whole minutes, so that it never shows narrower
// than computed. This is the one rounding of a limit: its moment and every text of its hours
// are made from the minutes it gives, so that no two texts of one limit differ.
inline henssge::Interval minute_limits(henssge::Interval hours) {
    // A bound made of whole minutes stays on its minute despite the last bit of a double.
    constexpr double kSlack = 1e-7;
    return {std::floor(hours.lo * 60.0 + kSlack) / 60.0,
            std::ceil(hours.hi * 60.0 - kSlack) / 60.0};
}
inline DeathSpan span_before(Moment m, henssge::Interval hours) {
    const henssge::Interval h = minute_limits(hours);
    return {m - minutes(std::llround(h.hi * 60.0)), m - minutes(std::llround(h.lo * 60.0))};
}
inline double hours_between(Moment earlier, Moment later) {
    return static_cast<double>((later - earlier).count()) / 60.0;
}
inline double plot_minutes(Moment m) {
    return static_cast<double>(m.time_since_epoch().count());
}
inline bool exact(Range r) {
    return r.lo == r.hi;
}
inline double mid(Range r) {
    return (r.lo + r.hi) / 2.0;
}

inline std::string degrees_text(double celsius, std::string_view sep) {
    return fixed_text(celsius, 1, sep) + " °C";
}
// T0 as entered, never rounded below the decimals its field takes: "37,2 °C", "37,25 °C".
inline std::string t0_text(double celsius, std::string_view sep) {
    return field_text(Field::T0, celsius, sep, 1) + " °C";
}
inline std::string hours_span_text(henssge::Interval i, std::string_view sep) {
    return fixed_text(i.lo, 1, sep) + " a " + fixed_text(i.hi, 1, sep) + " h";
}
inline std::string hours_text(double hours, std::string_view sep) {
    return fixed_text(hours, 1, sep) + " h";
}
// Q <= 0.2: death at least `hours` before the reading, as a moment rounded as every limit is.
inline Moment minimum_death(Moment reading, double hours) {
    const double h = std::max(0.0, hours);
    return span_before(reading, {h, h}).latest;
}
// The hours before `reading` of each span, from the span's own minutes: "7,2 a 12,8 h".
inline std::string spans_hours_text(const std::vector<DeathSpan>& spans, Moment reading,
                                    std::string_view sep) {
    std::vector<std::string> out;
    for (const DeathSpan& s : spans) {
        out.push_back(hours_span_text(
            {hours_between(s.latest, reading), hours_between(s.earliest, reading)}, sep));
    }
    return join(out, " ou ");
}
inline std::string spans_text(const std::vector<DeathSpan>& spans) {
    std::vector<std::string> parts;
    for (const DeathSpan& s : spans) {
        parts.push_back("entre " + moment_text(s.earliest) + " e " + moment_text(s.latest));
    }
    return join(parts, " ou ");
}

// Each reading on its own and beside the other (reading_results.cpp).
std::string status_text(henssge::Status s, std::string_view sep);
std::vector<std::string> range_errors(const Inputs& in);
ReadingResult reading_result(const Reading& reading, const Inputs& in, bool valid_ranges,
                             std::string_view sep);
std::vector<DeathSpan> meet(const std::vector<DeathSpan>& a, const std::vector<DeathSpan>& b);
void add_conditional(Result& res, const Inputs& in, std::string_view sep);
void add_agreement(Result& res);
// The probabilistic reading of one or two readings under `death`'s bounds (conclusion.cpp).
probabilistic::Conclusion conditioned(const Result& res, const Inputs& in,
                                      const probabilistic::DeathBounds& death);
// The comparison with the main window's Newton estimate, as `source` gives it.
void add_newton(Result& res, const Inputs& in, std::string_view sep, NewtonSource source);

// The conclusion and the conflicts (conclusion.cpp); `ruled_out`: a checklist item ticked.
void add_conclusion(Result& res, const Inputs& in, std::string_view sep, bool ruled_out);
void keep_for_reference_only(Result& res);

// The inputs as lines of text (case_texts.cpp).
std::vector<std::string> input_lines(const Inputs& in, std::string_view sep);

// The plot's data: curves, readings, shaded spans, axis and its text for screen readers.
void add_plot(Result& res, const Inputs& in, std::string_view sep);
// The conclusion's density, its shaded 95 % and the bounds that cut it, and the curve up to
// the minimum at Q ≤ 0.2 (plot_density.cpp).
void add_density(Result& res, const Inputs& in, std::string_view sep);
// The compound method over the signs at the scene, the nomogram's interval and the moments.
// What the nomogram gives the compound method (signs_result.cpp).
std::vector<compound::Period> nomogram_periods(const Result& res, const Inputs& in, bool ruled_out);
// Before the conclusion, which rests on it; `ruled_out`: a checklist item ticked.
void add_signs(Result& res, const Inputs& in, std::string_view sep, bool ruled_out);
// "Sinais no local (método composto de Henssge e Madea): …", the signs' own line.
std::string signs_line(const Result& res);

}  // namespace tepidex::nomogram::detail
