// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tepidex/moment.h"

// Numbers with a fixed count of decimals, and lists, as the program writes them to the user.
// The decimal separator is always the caller's ("," or "." usually, from the user's locale);
// nothing here reads a locale. The general, shortest number text is in number_text.h.
namespace tepidex {

// `text` as written with "." before a number's fraction, with every "." made
// `decimal_separator`: for texts whose only dots are decimal points ("36.7", "12 h 30.5").
std::string with_separator(std::string_view text, std::string_view decimal_separator);

// `value` rounded to nearest with exactly `decimals` digits after the separator: "9,9",
// "70,0". No "-0,0": a value that rounds to zero is written as zero. "—" for a value that is
// not finite, so that a missing number never reads as one.
std::string fixed_text(double value, int decimals, std::string_view decimal_separator);

// The same rounding to `most` decimals, then trailing zeros dropped down to `least` decimals
// (and the separator with them when none is left): with most 2, least 1, "1,30" is "1,3" and
// "1,00" is "1,0"; with least 0, "70,0" is "70".
std::string fixed_text(double value, int most, int least, std::string_view decimal_separator);

// `text` (a number as fixed_text writes it) with its leading hyphen made the minus sign
// U+2212, which reads as minus in print; the fields keep the hyphen, which they read back.
std::string with_minus_sign(std::string text);

// "13/03/2025 01:51": a moment as every field, text and picture writes it, and as the
// moment fields read it back.
std::string moment_text(Moment m);

// The parts one after another with `glue` between them: join({"a", "b"}, " e ") is "a e b".
std::string join(const std::vector<std::string>& parts, std::string_view glue);

}  // namespace tepidex
