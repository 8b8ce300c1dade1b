// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>

namespace tepidex {

// Death-scale minute 0 is 00:00 of day "-2º"; reading-scale minute m is death-scale
// minute m + kDeathScaleOffset. A bar at position 0 means "outside the scale".
inline constexpr double kDeathScaleOffset = 2880.0;
inline constexpr std::int16_t kDeathScaleMax = 5760;

// What one estimate gives. Each number is exactly the value the rest of the computation
// went on with: rounded to 7 (single precision) or 15 significant digits, as number_text
// shows it.
struct Estimate {
    double interval_hours = 0.0;  // hours between the readings (single precision)
    double k = 0.0;               // cooling constant per hour, negative
    double hours = 0.0;           // hours from death to the first reading
    std::int16_t central = 0;     // death-scale minute of the estimate
    std::int16_t plus30 = 0;      // 1.3 x the hours: the earlier bound of the band
    std::int16_t minus30 = 0;     // 0.7 x the hours: the later bound of the band

    bool operator==(const Estimate&) const = default;
};

// Thrown for inputs outside the estimate's domain. Callers keep to the domain, so this
// only ever reports a programming error; the message names the broken condition.
class DomainError : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// Newton's law of cooling fitted to two readings.
//   T0      body temperature at death, tenths of a degree (367 axillary, 377 rectal)
//   Ta      ambient temperature, tenths
//   T1, T2  first and second body readings, tenths
//   t1, t2  clock times of the readings, reading-scale minutes
// Domain: t1 < t2 and Ta < T2 < T1 < T0 (T0 finite). Outside it, or when a band
// position would not fit a signed 16-bit minute, throws DomainError.
Estimate cooling_estimate(double T0, std::int16_t Ta, std::int16_t T1, std::int16_t T2,
                          std::int16_t t1, std::int16_t t2);

// A raw death-scale position as a bar position: below 0.5 (or NaN) is 0, otherwise
// rounded to nearest with ties to even. Throws DomainError above the 16-bit range.
std::int16_t death_scale_position(double raw);

}  // namespace tepidex
