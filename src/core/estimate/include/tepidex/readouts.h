// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tepidex {

// The texts the main window shows for its scale values, in UTF-8. "º" is U+00BA
// (masculine ordinal indicator), as in every caption of the program.

// Reading scale, minutes from 00:00 of day "1º" (0..2880): "21:0 - do 1º dia".
std::string reading_clock_caption(std::int16_t minute);

// Death scale, minutes from 00:00 of day "-2º" (0..5760): "16:34 - do +1º dia".
std::string death_clock_caption(std::int16_t minute);

// Tenths of a degree as degrees: "36.7 ºC" (temperature), "36.7 º C" (reference). The
// window's logic writes them with "."; the view puts the user's separator in its place.
std::string temperature_caption(std::int16_t tenths, std::string_view decimal_separator = ".");
std::string reference_caption(std::int16_t tenths, std::string_view decimal_separator = ".");

// "Temperatura retal" for 377, "Temperatura axilar" for 367; nothing for any other
// value, in which case the label keeps the text it shows.
std::optional<std::string> site_caption(std::int16_t selector);

// Shown beside a death-scale bar standing at 0.
std::string out_of_scale_caption();

}  // namespace tepidex
