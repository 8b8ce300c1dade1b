// SPDX-License-Identifier: GPL-3.0-or-later
// The plot's data, in the Result's own numbers: the window and the report draw it as it is.
#include <algorithm>
#include <cmath>

#include "case_detail.h"

namespace tepidex::nomogram::detail {
namespace {

using henssge::Status;

constexpr int kCurvePoints = 121;

// Clock times on whole hours, the step the least of a few round ones that keeps the axis
// readable.
void add_ticks(Plot& p) {
    constexpr int kSteps[] = {1, 2, 3, 4, 6, 12, 24, 48};
    constexpr int kMostTicks = 7;
    const double span = hours_between(p.from, p.to);
    // Beyond the round steps: whole days.
    int step = 24 * static_cast<int>(std::ceil(span / (kMostTicks - 1) / 24.0));
    for (int s : kSteps) {
        if (span / s <= kMostTicks - 1) {
            step = s;
            break;
        }
    }
    const auto hour = std::chrono::ceil<std::chrono::hours>(p.from);
    const auto day = std::chrono::floor<std::chrono::days>(hour);
    const long into_day = static_cast<long>((hour - day).count());
    Moment at = hour + std::chrono::hours((step - into_day % step) % step);
    for (; at <= p.to; at += std::chrono::hours(step)) {
        const std::string text = moment_text(at);  // "13/03/2025 06:00"
        p.ticks.push_back({at, text.substr(0, 5) + text.substr(10)});
    }
}

}  // namespace

void add_plot(Result& res, const Inputs& in, std::string_view sep) {
    Plot& p = res.plot;
    p.ambient = mid(in.ambient);
    std::vector<const Reading*> readings{&in.first};
    if (in.second) readings.push_back(&*in.second);
    Moment from = in.first.when, to = in.first.when;
    for (const Reading* r : readings) {
        p.readings.push_back({plot_minutes(r->when), r->rectal});
        from = std::min(from, r->when);
        to = std::max(to, r->when);
    }
    // Where the method does not apply, or nothing could be computed, nothing is shaded: a
    // shaded span reads as a result.
    const Conclusion::Kind kind = res.conclusion.kind;
    const bool results = kind == Conclusion::Kind::Interval || kind == Conclusion::Kind::Warning;
    if (results) {
        for (const DeathSpan& s : res.first.death_95) p.shaded.push_back(s);
        if (res.second) {
            for (const DeathSpan& s : res.second->death_95) p.shaded.push_back(s);
        }
    }
    for (const DeathSpan& s : p.shaded) from = std::min(from, s.earliest);
    for (const DeathSpan& s : res.conditional) from = std::min(from, s.earliest);
    if (res.newton) from = std::min(from, res.newton->band.earliest);
    to += minutes(60);
    from -= minutes(30);

    std::vector<std::string> summary;
    // The model's curve through each reading, from its estimated death (at the middle of
    // any range) to the end of the axis.
    int index = 1;
    for (const Reading* r : readings) {
        const henssge::Result h =
            henssge::henssge_rectal(r->rectal, p.ambient, mid(in.weight), mid(in.factor), in.t0);
        if (h.status == Status::Ok) {
            const Moment death = before(r->when, h.hours);
            from = std::min(from, death - minutes(30));
            const double until = hours_between(death, to);
            std::vector<PlotPoint> curve;
            for (const henssge::CurvePoint& c : henssge::cooling_curve(
                     p.ambient, mid(in.weight), mid(in.factor), in.t0, until, kCurvePoints)) {
                curve.push_back({plot_minutes(death) + c.hours * 60.0, c.temperature});
            }
            p.model_curves.push_back(std::move(curve));
            summary.push_back("curva de Henssge pela " + std::to_string(index) + "ª leitura, de " +
                              degrees_text(in.t0, sep) + " em " + moment_text(death));
        }
        summary.push_back(std::to_string(index) + "ª leitura: " + degrees_text(r->rectal, sep) +
                          " em " + moment_text(r->when));
        ++index;
    }
    if (res.newton) {
        const NewtonComparison& n = *res.newton;
        const double until = hours_between(n.central, to);
        for (int i = 0; i < kCurvePoints; ++i) {
            const double h = until * i / (kCurvePoints - 1);
            p.newton_curve.push_back({plot_minutes(n.central) + h * 60.0,
                                      n.ambient + (n.t0 - n.ambient) * std::exp(n.k * h)});
        }
        summary.push_back("curva de Newton, de " + degrees_text(n.t0, sep) + " em " +
                          moment_text(n.central));
    }
    p.from = from;
    p.to = to;
    add_ticks(p);
    summary.push_back("temperatura ambiente " + degrees_text(p.ambient, sep));
    if (!p.shaded.empty())
        summary.push_back("intervalo de 95 % sombreado: morte " + spans_text(p.shaded));
    res.plot_summary = "Gráfico da temperatura retal pelo horário, de " + moment_text(p.from) +
                       " a " + moment_text(p.to) + ": " + join(summary, "; ") + ".";
}

}  // namespace tepidex::nomogram::detail
