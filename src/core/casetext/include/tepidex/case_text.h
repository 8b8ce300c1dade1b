// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tepidex/identification.h"
#include "tepidex/nomogram_case.h"

// Texts of the case report that need no Qt: hours as hours and minutes, the values the
// method used, the conclusion, the case's identification and the name proposed for its
// file. The decimal separator is the caller's, taken from the user's locale.
namespace tepidex::casetext {

// A number in text, rounded to `decimals`, a negative one with the minus sign U+2212:
// "−0,0544" (a hyphen reads as a dash beside the "−" of other texts).
std::string number_text(double value, int decimals, std::string_view decimal_separator);

// Hours and minutes, to the nearest minute (half a minute goes up): "8 h 42 min",
// "0 h 05 min". Negative or non-finite hours give "—".
std::string hours_minutes(double hours);
// The decimal form beside it: "8,7 h (8 h 42 min)".
std::string hours_text(double hours, std::string_view decimal_separator);

// The 95 % limits Henssge's table gives for Q and the factor, with the rule that chose
// them: "±2,8 h, pois Q > 0,5"; "nenhum, pois Q ≤ 0,2: só um tempo mínimo".
std::string limits_rule_text(double q, double factor, std::string_view decimal_separator);

// The values the method used for one rectal reading: Q, the cooling constant B, the curve
// (ambient up to 23 °C or above) and the limits rule; with ranges, their spans over the
// ranges. Empty when the inputs are outside the method's domain.
std::vector<std::string> method_lines(const nomogram::Reading& reading,
                                      const nomogram::Inputs& inputs,
                                      std::string_view decimal_separator);

// A reading's hours with hours and minutes beside each: "10,0 h (10 h 00 min) ± 2,8 h
// (2 h 48 min); limites de 95 %: 7,2 h (7 h 12 min) a 12,8 h (12 h 48 min)". Empty when
// the reading gave no hours.
std::string reading_hours_text(const nomogram::ReadingResult& r,
                               std::string_view decimal_separator);

// The one "Conclusão" of the case, as lines: the interval of death as moments and as hours
// before the first reading, and what set it; or why there is none. Never an interval when
// the method is not applicable or the readings conflict.
std::vector<std::string> conclusion_lines(const nomogram::Result& r,
                                          std::string_view decimal_separator);

// The identification as labelled rows, the parts given only: {"Laudo / IML", "1234"}.
std::vector<std::pair<std::string, std::string>> identification_rows(
    const nomogram::Identification& id);

// The examiners as the identification's one line holds them, one name each: split at commas,
// semicolons and line breaks (a case file may hold those), each piece trimmed of spaces and
// the empty ones left out. "Dra. Ana Ávila, Dr. Davi Reis" gives two names; the report
// prints a signature line for each.
std::vector<std::string> examiner_names(std::string_view examiners);

// `text` with the controls that reorder bidirectional text (U+200E, U+200F, U+061C,
// U+202A to U+202E, U+2066 to U+2069) taken out: "\u202E2025/4321" would print as
// "1234/5202", and a field's controls would reorder the text around it too.
std::string without_bidi_controls(std::string_view text);
// The identification as the report prints it: every field without those controls.
nomogram::Identification as_printed(const nomogram::Identification& id);

// The longest file name, in bytes, that the usual file systems take (NAME_MAX on Linux,
// 255 UTF-16 units on NTFS, which is never fewer bytes of UTF-8).
inline constexpr std::size_t kLongestFileNameBytes = 255;

// The name proposed for the case's file, without its suffix: "laudo-1234-2025-03-13" from
// the case number and the reading's date ("caso-2025-03-13" without a number). Characters
// that do not belong in a file name become "-", and invisible ones (bidi controls, other
// format characters) are left out. At most `longest_bytes` bytes of UTF-8, cut at a
// character, the date kept: pass kLongestFileNameBytes less the suffix's bytes (the
// default leaves room for a suffix of up to 32 bytes).
std::string case_file_stem(const nomogram::Identification& id, nomogram::Moment reading,
                           std::size_t longest_bytes = kLongestFileNameBytes - 32);

}  // namespace tepidex::casetext
