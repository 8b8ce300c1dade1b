// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/readouts.h"

#include <array>
#include <cmath>

#include "tepidex/main_scales.h"
#include "tepidex/number_text.h"

namespace tepidex {
namespace {

struct ClockSplit {
    float hour;
    float minute;
};

// Hour and minute of the hour, both whole numbers held in single precision; the
// minute comes from the hour before any day step moves it.
ClockSplit clock_split(std::int16_t m) {
    const float hour = std::floor(static_cast<float>(m) / 60.0f);
    const float minute = static_cast<float>(m) - 60.0f * hour;
    return {hour, minute};
}

// Whole-valued floats print as plain digits whatever the separator.
std::string clock_text(float hour, float minute, std::string_view day) {
    std::string out = number_text(hour, ".");
    out += ':';
    out += number_text(minute, ".");
    out += " - do ";
    out += day;
    out += " dia";
    return out;
}

std::string degrees(std::int16_t tenths, std::string_view sep) {
    return number_text(static_cast<float>(tenths) / 10.0f, sep);
}

}  // namespace

std::string reading_clock_caption(std::int16_t minute) {
    auto [hour, min] = clock_split(minute);
    std::string_view day = "1º";
    if (hour > 23.0f) {  // one step only: minute 2880 is 24:0 of day 2
        hour -= 24.0f;
        day = "2º";
    }
    return clock_text(hour, min, day);
}

std::string death_clock_caption(std::int16_t minute) {
    static constexpr std::array<std::string_view, 4> kDays = {"-2º", "-1º", "+1º", "+2º"};
    auto [hour, min] = clock_split(minute);
    std::size_t day = 0;
    for (int step = 0; step < 3; ++step) {  // there is no day 0: -1º is followed by +1º
        if (hour > 23.0f) {
            hour -= 24.0f;
            ++day;
        }
    }
    return clock_text(hour, min, kDays[day]);
}

std::string temperature_caption(std::int16_t tenths, std::string_view decimal_separator) {
    return degrees(tenths, decimal_separator) + " ºC";
}

std::string reference_caption(std::int16_t tenths, std::string_view decimal_separator) {
    return degrees(tenths, decimal_separator) + " º C";
}

std::optional<std::string> site_caption(std::int16_t selector) {
    if (selector == scales::kRectal) return "Temperatura retal";
    if (selector == scales::kAxillary) return "Temperatura axilar";
    return std::nullopt;
}

std::string out_of_scale_caption() {
    return "fora de domínio";
}

}  // namespace tepidex
