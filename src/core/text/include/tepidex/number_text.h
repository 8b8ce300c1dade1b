// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tepidex {

// Numbers shown to the user, and the same numbers kept as text between steps of the
// estimate, use one "general" format: plain digits, no grouping, no exponent, the
// user's decimal separator, a zero before the separator below 1, trailing zeros and a
// trailing separator dropped. The rounding to 7 (float) or 15 (double) significant
// digits is part of every result computed from such a text, so the formatter must
// round exactly and never depend on the C runtime's locale: it works on
// std::to_chars / std::from_chars.
//
// `decimal_separator` is whatever the user's locale puts between the whole part and
// the fraction ("." or "," usually); it may be more than one byte of UTF-8.

inline constexpr int kSingleDigits = 7;
inline constexpr int kDoubleDigits = 15;

std::string number_text(float value, std::string_view decimal_separator);
std::string number_text(double value, std::string_view decimal_separator);
std::string number_text(std::int16_t value);

// A double as a signed 16-bit whole number: nearest, ties to even (independent of the
// FPU rounding mode). Throws std::range_error for NaN or a result beyond 16 bits.
std::int16_t to_int16(double value);

// The value number_text shows for a number, read back: rounded exactly to 7 (float) or
// 15 (double) significant digits. Independent of any separator.
double shown_value(float value);
double shown_value(double value);

// Reads back what number_text writes under the same separator. Throws
// std::invalid_argument for text that is not such a number (a leading '-' and
// digits with at most one separator; nothing else, no blanks).
double parse_number_text(std::string_view text, std::string_view decimal_separator);

}  // namespace tepidex
