// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Checks on prose that names the method's limits: that it holds a constant as written with
// the separator given, and no number written with the other one.
namespace tepidex::nomogram::prose {

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `text` holds `number` whole: not as a part of a longer number ("1" in "12" or in
// "0,1" does not count).
inline bool holds_number(std::string_view text, std::string_view number, std::string_view sep) {
    for (std::size_t at = text.find(number); at != std::string_view::npos;
         at = text.find(number, at + 1)) {
        const std::string_view before = text.substr(0, at);
        const std::string_view after = text.substr(at + number.size());
        const bool longer_before =
            !before.empty() && (is_digit(before.back()) || before.ends_with(sep) ||
                                (before.back() == '-' && number.front() != '-'));
        const bool longer_after =
            (!after.empty() && is_digit(after.front())) ||
            (after.starts_with(sep) && after.size() > sep.size() && is_digit(after[sep.size()]));
        if (!longer_before && !longer_after) return true;
    }
    return false;
}

// Whether a digit, `separator`, digit appears in `text`: a number written with it.
inline bool has_number_with(std::string_view text, char separator) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == separator && is_digit(text[i - 1]) && is_digit(text[i + 1])) return true;
    }
    return false;
}

}  // namespace tepidex::nomogram::prose
