// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/estimate.h"

#include <cmath>

#include "tepidex/exact_log.h"
#include "tepidex/number_text.h"

namespace tepidex {

std::int16_t death_scale_position(double raw) {
    if (!(raw >= 0.0)) return 0;  // negative or NaN: outside the scale
    try {
        return to_int16(raw);
    } catch (const std::range_error&) {
        throw DomainError("cooling_estimate: position beyond the 16-bit range");
    }
}

Estimate cooling_estimate(double T0, std::int16_t Ta, std::int16_t T1, std::int16_t T2,
                          std::int16_t t1, std::int16_t t2) {
    if (!(t1 < t2)) throw DomainError("cooling_estimate: needs t1 < t2");
    if (!(Ta < T2)) throw DomainError("cooling_estimate: needs Ta < T2");
    if (!(T2 < T1)) throw DomainError("cooling_estimate: needs T2 < T1");
    if (!(static_cast<double>(T1) < T0) || !std::isfinite(T0)) {
        throw DomainError("cooling_estimate: needs T1 < T0");
    }

    Estimate e;
    // Every intermediate value is rounded as shown before the next step uses it: the
    // interval in hours to single precision, then to 7 digits.
    const float hours = static_cast<float>(t2 - t1) / 60.0f;
    e.interval_hours = shown_value(hours);
    const double dt = e.interval_hours;

    // The cooling constant from the two readings.
    const double a = exact_log_of_quotient(T1 - Ta, T2 - Ta);
    e.k = shown_value((-1.0 / dt) * a);
    const double kv = e.k;

    // Hours from death to the first reading.
    const double b = exact_log_of_quotient(T0 - Ta, T1 - Ta);
    e.hours = shown_value((-1.0 / kv) * b);
    const double rv = e.hours;

    // Bar positions; the band's factor scales the minutes, not the 60.
    const auto position = [&](double factor) {
        double m = rv * 60.0;
        if (factor != 1.0) m = m * factor;
        return death_scale_position((static_cast<double>(t1) - m) + kDeathScaleOffset);
    };
    e.central = position(1.0);
    e.plus30 = position(1.3);
    e.minus30 = position(0.7);
    return e;
}

}  // namespace tepidex
