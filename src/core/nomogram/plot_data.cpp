// SPDX-License-Identifier: GPL-3.0-or-later
// The plot's data, in the Result's own numbers: the window and the report draw it as it is.
#include <algorithm>
#include <cmath>

#include "case_detail.h"
#include "tepidex/nomogram_fields.h"

namespace tepidex::nomogram::detail {
namespace {

using henssge::Status;

constexpr int kCurvePoints = 121;

// Clock times on whole hours, the step the least of a few round ones that keeps the axis
// readable.
void add_ticks(Plot& p) {
    constexpr int kSteps[] = {1, 2, 3, 4, 6, 12, 24, 48};
    constexpr int kMostTicks = 7;
    // An axis of moments within the years taken spans at most some 8100 years; anything else
    // (an axis turned round, or one built from moments outside them) gets no ticks rather
    // than a step of zero or an overflowing one.
    if (!in_moment_domain(p.from) || !(p.from <= p.to) ||
        p.to > kLatestMoment + std::chrono::days(30))
        return;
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
    // Drawn only from moments within the years taken: the axis runs hours and days beyond
    // them, which near Moment's own ends would overflow.
    bool in_domain = in_moment_domain(in.first.when) &&
                     (!in.second || in_moment_domain(in.second->when)) &&
                     (!in.last_seen_alive || in_moment_domain(*in.last_seen_alive)) &&
                     (!in.found_dead || in_moment_domain(*in.found_dead));
    for (const compound::Finding& f : in.signs)
        in_domain = in_domain && in_moment_domain(f.examined);
    if (!in_domain) {
        p = Plot{};
        res.plot_summary = "Sem gráfico: há um horário fora dos anos " +
                           std::to_string(kFirstYear) + " a " + std::to_string(kLastYear) + ".";
        return;
    }
    p.ambient_low = in.ambient.lo;
    p.ambient_high = in.ambient.hi;
    p.ambient = mid(in.ambient);
    if (!std::isfinite(p.ambient) || in.ambient.lo > in.ambient.hi) {
        // Nothing to draw the ambient at: the axis takes the readings' level, and no line.
        p.ambient = std::isfinite(in.first.rectal) ? in.first.rectal : henssge::kDefaultT0;
        p.ambient_low = p.ambient_high = std::nan("");
    }
    std::vector<const Reading*> readings{&in.first};
    if (in.second) readings.push_back(&*in.second);
    Moment from = in.first.when, to = in.first.when;
    for (const Reading* r : readings) {
        if (std::isfinite(r->rectal)) p.readings.push_back({plot_minutes(r->when), r->rectal});
        from = std::min(from, r->when);
        to = std::max(to, r->when);
    }
    // Where the method does not apply, or nothing could be computed, nothing is shaded: a
    // shaded span reads as a result.
    const Conclusion::Kind kind = res.conclusion.kind;
    const bool results = kind == Conclusion::Kind::Interval || kind == Conclusion::Kind::Warning;
    if (results) {
        p.shaded[0] = res.first.death_95;
        if (res.second) p.shaded[1] = res.second->death_95;
    }
    for (const auto& spans : p.shaded) {
        for (const DeathSpan& s : spans) from = std::min(from, s.earliest);
    }
    // What the text says, drawn too: the moments given, the conclusion, the estimate.
    if (results) {
        if (in.last_seen_alive)
            p.marks.push_back({*in.last_seen_alive, std::string(kLastSeenAliveShort)});
        if (in.found_dead) p.marks.push_back({*in.found_dead, std::string(kFoundDead)});
        if (res.first.permissible) {
            p.marks.push_back({before(in.first.when, res.first.hours), "Estimativa"});
        }
    }
    p.concluded = res.conclusion.spans;
    // The probabilistic conclusion can reach beyond the nomogram's 95 % limit (a bound on the
    // other side moves the mass): its whole span on the axis.
    for (const DeathSpan& s : p.concluded) from = std::min(from, s.earliest);
    for (const Plot::Mark& m : p.marks) {
        from = std::min(from, m.at);
        to = std::max(to, m.at);
    }
    for (const DeathSpan& s : res.conditional) from = std::min(from, s.earliest);
    if (res.newton) from = std::min(from, res.newton->band.earliest);
    to += minutes(60);
    from -= minutes(30);

    std::vector<std::string> summary;
    // The model's curve through each reading, from its estimated death (at the middle of
    // any range) to the end of the axis; with ranges, the fastest and the slowest of the box
    // too, so that the spread the ranges make is seen, not only their middle.
    const bool ranges = !exact(in.ambient) || !exact(in.weight) || !exact(in.factor);
    int index = 1;
    for (const Reading* r : readings) {
        const auto add_curve = [&](std::vector<Plot::Curve>& to_list, double ambient, double weight,
                                   double cf, double hours) {
            const Moment death = before(r->when, hours);
            from = std::min(from, death - minutes(30));
            Plot::Curve curve{index, {}};
            const double until = hours_between(death, to);
            for (const henssge::CurvePoint& c :
                 henssge::cooling_curve(ambient, weight, cf, in.t0, until, kCurvePoints)) {
                curve.points.push_back({plot_minutes(death) + c.hours * 60.0, c.temperature});
            }
            to_list.push_back(std::move(curve));
            return death;
        };
        const henssge::Result h =
            henssge::henssge_rectal(r->rectal, p.ambient, mid(in.weight), mid(in.factor), in.t0);
        if (h.status == Status::Ok) {
            const Moment death =
                add_curve(p.model_curves, p.ambient, mid(in.weight), mid(in.factor), h.hours);
            summary.push_back("curva de Henssge pela " + std::to_string(index) + "ª leitura, de " +
                              t0_text(in.t0, sep) + " em " + moment_text(death));
        }
        const henssge::RangeResult box =
            ranges
                ? henssge::henssge_rectal_range(r->rectal, in.ambient, in.weight, in.factor, in.t0)
                : henssge::RangeResult{};
        if (results && box.status == Status::Ok) {
            const auto& [fa, fw, fc] = box.fastest;
            const auto& [sa, sw, sc] = box.slowest;
            const Moment fastest = add_curve(p.fastest_curves, fa, fw, fc, box.least_hours);
            const Moment slowest = add_curve(p.slowest_curves, sa, sw, sc, box.most_hours);
            summary.push_back("curvas extremas das faixas pela " + std::to_string(index) +
                              "ª leitura, de " + t0_text(in.t0, sep) + " em " +
                              moment_text(slowest) + " (a mais lenta) e em " +
                              moment_text(fastest) + " (a mais rápida)");
        }
        // As entered: a reading of 33,04 °C is not "33,0 °C".
        summary.push_back(std::to_string(index) +
                          "ª leitura: " + field_text(Field::FirstRectal, r->rectal, sep) +
                          " °C em " + moment_text(r->when));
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
    // A range is said as one, not as the middle the curves are drawn at.
    summary.push_back(
        exact(in.ambient)
            ? "temperatura ambiente " + field_text(Field::AmbientLo, in.ambient.lo, sep) + " °C"
            : "temperatura ambiente de " + field_text(Field::AmbientLo, in.ambient.lo, sep) +
                  " a " + field_text(Field::AmbientHi, in.ambient.hi, sep) +
                  " °C (curvas de Henssge desenhadas no meio das faixas)");
    const bool second_shaded = !p.shaded[1].empty();
    for (std::size_t i = 0; i < p.shaded.size(); ++i) {
        if (p.shaded[i].empty()) continue;
        summary.push_back((second_shaded ? "intervalo de 95 % da " + std::to_string(i + 1) +
                                               "ª leitura sombreado: morte "
                                         : "intervalo de 95 % sombreado: morte ") +
                          spans_text(p.shaded[i]));
    }
    if (!p.concluded.empty())
        summary.push_back("conclusão, na faixa escura sob o gráfico: morte " +
                          spans_text(p.concluded));
    for (const Plot::Mark& m : p.marks) {
        summary.push_back("marca \"" + m.label + "\" em " + moment_text(m.at));
    }
    res.plot_summary = "Gráfico da temperatura retal pelo horário, de " + moment_text(p.from) +
                       " a " + moment_text(p.to) + ": " + join(summary, "; ") + ".";
}

}  // namespace tepidex::nomogram::detail
