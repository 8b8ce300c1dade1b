// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tepidex/nomogram_case.h"

// What the files of the nomogram's result share: moments from hours, and short texts. Not
// part of the public interface.
namespace tepidex::nomogram::detail {

using henssge::Range;
using std::chrono::minutes;

inline Moment before(Moment m, double hours) {
    return m - minutes(std::llround(hours * 60.0));
}
// The limits of an interval go outward to whole minutes, so that it never shows narrower
// than computed.
inline DeathSpan span_before(Moment m, henssge::Interval hours) {
    return {m - minutes(static_cast<long long>(std::ceil(hours.hi * 60.0))),
            m - minutes(static_cast<long long>(std::floor(hours.lo * 60.0)))};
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
inline std::string hours_span_text(henssge::Interval i, std::string_view sep) {
    return fixed_text(i.lo, 1, sep) + " a " + fixed_text(i.hi, 1, sep) + " h";
}
inline std::string join(const std::vector<std::string>& parts, std::string_view glue) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += glue;
        out += p;
    }
    return out;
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
void add_newton(Result& res, const Inputs& in, std::string_view sep);

// The conclusion and the conflicts (conclusion.cpp); `ruled_out`: a checklist item ticked.
void add_conclusion(Result& res, const Inputs& in, std::string_view sep, bool ruled_out);
void keep_for_reference_only(Result& res);

// The inputs as lines of text (case_texts.cpp).
std::vector<std::string> input_lines(const Inputs& in, std::string_view sep);

// The plot's data: curves, readings, shaded spans, axis and its text for screen readers.
void add_plot(Result& res, const Inputs& in, std::string_view sep);
// The compound method over the signs at the scene, the nomogram's interval and the moments.
void add_signs(Result& res, const Inputs& in, std::string_view sep);

}  // namespace tepidex::nomogram::detail
