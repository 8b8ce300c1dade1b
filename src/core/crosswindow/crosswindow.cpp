// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/crosswindow.h"

#include <cmath>
#include <vector>

#include "tepidex/estimate.h"
#include "tepidex/main_scales.h"
#include "tepidex/nomogram_fields.h"

namespace tepidex::crosswindow {

using nomogram::Field;
using nomogram::field_text;
using nomogram::Inputs;
using nomogram::Reading;
using std::chrono::minutes;

namespace {

// Returns the first reason the readings cannot go to cooling_estimate, checking in the order
// shown, or nullopt when they can. The values are already whole tenths and minutes, so 20.0 °C
// ambient and a 20.04 °C second reading both become 200 and fail the strict ordering.
std::optional<std::string> newton_unavailable(const Inputs& in, int ta, int t1, int t2, long m1,
                                              long m2) {
    if (!in.second) return "precisa de uma 2ª leitura.";
    if (in.ambient.lo != in.ambient.hi) {
        return "precisa de uma só temperatura ambiente, não de uma faixa.";
    }
    if (!scales::kAmbient.holds(ta) || !scales::kFirstReading.holds(t1) ||
        !scales::kSecondReading.holds(t2)) {
        return "as temperaturas ficam fora das escalas da janela principal.";
    }
    if (!(ta < t2 && t2 < t1)) {
        return "precisa de ambiente < 2ª leitura < 1ª leitura (em décimos de grau).";
    }
    if (!(m1 < m2) || !scales::kFirstMinute.holds(m1) || !scales::kSecondMinute.holds(m2)) {
        return "a 2ª leitura deve vir depois da 1ª, e ambas dentro dos dois dias da escala da "
               "janela principal.";
    }
    return std::nullopt;
}

}  // namespace

// Returns either a NewtonEstimate or the text of why none is given. Both are built as a
// NewtonOutcome.
nomogram::NewtonOutcome newton_estimate(const Inputs& in) {
    // The readings as the main window's scales hold them: tenths, and minutes of the first
    // reading's day.
    const auto tenths = [](double c) { return static_cast<int>(std::lround(c * 10.0)); };
    const int ta = tenths(in.ambient.lo), t1 = tenths(in.first.rectal);
    // Zero without a second reading. newton_unavailable rejects that case before the value is
    // used.
    const int t2 = in.second ? tenths(in.second->rectal) : 0;
    const auto day = std::chrono::floor<std::chrono::days>(in.first.when);
    // Minutes are counted from midnight of the first reading's day. A second reading on the next
    // day therefore exceeds 1440 and must still fit kSecondMinute.
    const long m1 = static_cast<long>((in.first.when - day).count());
    const long m2 = in.second ? static_cast<long>((in.second->when - day).count()) : 0;
    if (std::optional<std::string> why = newton_unavailable(in, ta, t1, t2, m1, m2)) return *why;
    try {
        // scales::kRectal is passed as T0, so the t0 reported in the result is that same value
        // converted to °C.
        const Estimate e = cooling_estimate(scales::kRectal, std::int16_t(ta), std::int16_t(t1),
                                            std::int16_t(t2), std::int16_t(m1), std::int16_t(m2));
        return nomogram::NewtonEstimate{
            .hours = e.hours, .k = e.k, .ambient = ta / 10.0, .t0 = scales::kRectal / 10.0};
    } catch (const DomainError&) {
        return "as leituras ficam fora do domínio da estimativa de Newton.";
    }
}

// On refusal, inputs are left untouched. The axillary case gets its own advice, and any other
// non-rectal site gets a generic message.
std::optional<std::string> bring_main_readings(const MainReadings& main,
                                               std::chrono::local_days first_day, Inputs& inputs) {
    if (main.site == scales::kAxillary) {
        return "A janela principal está com temperatura axilar; o método de Henssge usa só a "
               "temperatura retal. Escolha \"retal\" no local da aferição da janela principal.";
    }
    if (main.site != scales::kRectal) return "O local da aferição na janela principal não é retal.";
    // Writing the ambient as a range with equal ends satisfies newton_estimate's single-ambient
    // check.
    inputs.ambient = {main.ambient / 10.0, main.ambient / 10.0};
    inputs.first = {first_day + minutes(main.minute1), main.first / 10.0};
    // The second reading is always set here. A minute2 past 1440 lands on the day after first_day.
    inputs.second = Reading{first_day + minutes(main.minute2), main.second / 10.0};
    return std::nullopt;
}

std::string brought_text(const Inputs& before, const Inputs& after, Moment now,
                         std::string_view sep) {
    using nomogram::fixed_text;
    const auto reading = [&](const Reading& r) {
        return fixed_text(r.rectal, 2, sep) + " °C em " + moment_text(r.when);
    };
    std::string text = "Trazido da janela principal: temperatura ambiente " +
                       fixed_text(after.ambient.lo, 1, sep) + " °C";
    // The entered range is mentioned only when before held a real range. A single value that was
    // replaced is not mentioned.
    if (before.ambient.lo != before.ambient.hi) {
        // The range as it was entered, to every decimal.
        const auto entered = [&](double v) { return field_text(Field::AmbientLo, v, sep, 1); };
        text += " (a faixa de " + entered(before.ambient.lo) + " a " + entered(before.ambient.hi) +
                " °C virou um só valor)";
    }
    text += "; 1ª leitura " + reading(after.first);
    if (after.second) text += "; 2ª leitura " + reading(*after.second);
    text += ".";
    std::vector<std::string> future;
    // A missing second reading enters the list as nullptr and is skipped. This is why there are at
    // most two moments to warn about.
    for (const Reading* r : {&after.first, after.second ? &*after.second : nullptr}) {
        if (r != nullptr && r->when > now) future.push_back(moment_text(r->when));
    }
    if (!future.empty()) {
        // At most the two readings.
        const std::string when = future.size() == 1 ? future[0] : future[0] + " e " + future[1];
        text += " Atenção: " + when +
                (future.size() == 1 ? " ainda não chegou" : " ainda não chegaram") +
                "; confira a data e a hora das leituras.";
    }
    return text;
}

}  // namespace tepidex::crosswindow
