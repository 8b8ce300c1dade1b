// SPDX-License-Identifier: GPL-3.0-or-later
// What the plot shows of the probabilistic conclusion: the nomogram's estimate as a density
// over the moments of death, cut off by the bounds, with the bounds that cut it; and at
// Q ≤ 0.2 the model's curve from the least time since death to the reading.
#include <algorithm>
#include <cmath>

#include "case_detail.h"

namespace tepidex::nomogram::detail {
namespace {

constexpr int kDensityPoints = 241;

// The signs' bounds that cut the density, each a mark named by the sign (the moments given
// are marks already): the latest "at or after" and the earliest "at or before".
void add_sign_marks(Plot& p, const Result& res, const Inputs& in) {
    std::optional<Plot::Mark> after, before_;
    const auto later = [](std::optional<Plot::Mark>& b, Moment at, std::string label) {
        if (!b || at > b->at) b = Plot::Mark{at, std::move(label)};
    };
    const auto earlier = [](std::optional<Plot::Mark>& b, Moment at, std::string label) {
        if (!b || at < b->at) b = Plot::Mark{at, std::move(label)};
    };
    if (in.last_seen_alive) later(after, *in.last_seen_alive, "");
    if (in.found_dead) earlier(before_, *in.found_dead, "");
    for (std::size_t i = 0; i < res.signs->bounds.size(); ++i) {
        const compound::FindingBound& b = res.signs->bounds[i];
        const compound::Criterion* c = compound::find_criterion(in.signs[i].criterion);
        const std::string label = "Sinal: " + std::string(c ? c->label : in.signs[i].criterion);
        if (b.earliest) later(after, *b.earliest, label);
        if (b.latest) earlier(before_, *b.latest, label);
    }
    for (const auto& b : {after, before_}) {
        // (An empty label: a moment given sets it, marked already.)
        if (!b || b->label.empty() || b->at < p.from || b->at > p.to) continue;
        const bool marked = std::any_of(p.marks.begin(), p.marks.end(),
                                        [&](const Plot::Mark& m) { return m.at == b->at; });
        if (!marked) p.marks.push_back(*b);
    }
}

}  // namespace

void add_density(Result& res, const Inputs& in, std::string_view sep) {
    Plot& p = res.plot;
    const Conclusion& c = res.conclusion;
    const Moment reading = in.first.when;
    if (c.probabilistic && res.first.ok) {
        const probabilistic::Bounds b = probabilistic::bounds_at(
            reading,
            probabilistic::death_bounds(res.signs ? std::span(res.signs->bounds)
                                                  : std::span<const compound::FindingBound>{},
                                        in.last_seen_alive, in.found_dead));
        // The estimate at the middle of any range, its SD as the library takes it.
        const henssge::Result h = henssge::henssge_rectal(in.first.rectal, mid(in.ambient),
                                                          mid(in.weight), mid(in.factor), in.t0);
        if (h.status == henssge::Status::Ok && h.permissible) {
            const double sd = *h.permissible / henssge::kLimitInSd;
            const double lo = b.at_least;
            double hi = std::min(b.at_most.value_or(h.hours + 4.0 * sd), h.hours + 4.0 * sd);
            // Within the time axis: hours since death at the reading run backwards on it.
            const double axis_far = hours_between(p.from, reading);
            const double from = std::max(lo, h.hours - 4.0 * sd);
            hi = std::min(hi, axis_far);
            if (from < hi) {
                const auto density = [&](double t) {
                    const double z = (t - h.hours) / sd;
                    return std::exp(-0.5 * z * z);
                };
                // The peak of what is left: the mean, or the bound nearest it.
                const double peak = density(std::clamp(h.hours, from, hi));
                // A hard edge at each bound: the density drops to zero there.
                if (b.at_most && *b.at_most <= hi) {
                    p.density.push_back({plot_minutes(reading) - *b.at_most * 60.0, 0.0});
                }
                for (int i = kDensityPoints - 1; i >= 0; --i) {
                    const double t = from + (hi - from) * i / (kDensityPoints - 1);
                    p.density.push_back({plot_minutes(reading) - t * 60.0, density(t) / peak});
                }
                if (from == lo) p.density.push_back({plot_minutes(reading) - lo * 60.0, 0.0});
            }
        }
        if (res.signs) add_sign_marks(p, res, in);
    }
    // Q ≤ 0.2: the model's curve from the least time since death (the estimate at Q = 0.2) to
    // the reading, so that what the minimum rests on is seen.
    if (res.first.status == henssge::Status::NotApplicable && res.first.minimum_hours &&
        p.model_curves.empty() && std::isfinite(p.ambient)) {
        const double hours = *res.first.minimum_hours;
        const Moment death = before(reading, hours);
        Plot::Curve curve{1, {}};
        for (const henssge::CurvePoint& pt :
             henssge::cooling_curve(p.ambient, mid(in.weight), mid(in.factor), in.t0, hours, 121)) {
            curve.points.push_back({plot_minutes(death) + pt.hours * 60.0, pt.temperature});
        }
        if (!curve.points.empty()) {
            p.model_curves.push_back(std::move(curve));
            res.plot_summary += " Curva de Henssge até o tempo mínimo: de " + t0_text(in.t0, sep) +
                                " em " + moment_text(death) + " até " + at_lowest_q_text(sep) +
                                " na 1ª leitura.";
        }
    }
    if (!p.density.empty()) {
        res.plot_summary +=
            " Densidade da estimativa cortada pelos limites, com os 95 % da "
            "conclusão sombreados: morte " +
            spans_text(p.concluded) + ".";
    }
    for (const Plot::Mark& m : p.marks) {
        if (m.label.rfind("Sinal: ", 0) == 0) {
            res.plot_summary += " Marca \"" + m.label + "\" em " + moment_text(m.at) + ".";
        }
    }
}

}  // namespace tepidex::nomogram::detail
