// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/number_text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace tepidex {
namespace {

// Rounds `value` to `digits` significant digits through the exact scientific form of
// to_chars, then lays the digits out in plain positional notation.
template <typename Float>
std::string general(Float value, int digits, std::string_view sep) {
    // NaN and infinity have no digits to lay out, so they are refused rather than shown as text
    // that would not read back.
    if (!std::isfinite(value)) {
        throw std::invalid_argument("number_text: value is not finite");
    }
    char buf[64];
    // A precision of digits - 1 after the point gives exactly `digits` significant digits, rounded
    // exactly: 36.75f with 7 digits becomes "3.675000e+01".
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // "-d.ddddde+XX"

    std::string out;
    bool negative = false;
    if (sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    const auto e_pos = sci.find('e');
    int exponent = 0;
    // The exponent starts after the 'e'. A '+' is stepped over because from_chars takes no leading
    // plus.
    std::from_chars(sci.data() + e_pos + 1 + (sci[e_pos + 1] == '+' ? 1 : 0),
                    sci.data() + sci.size(), exponent);
    std::string mantissa;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') mantissa += c;
    }
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    if (mantissa == "0") return "0";  // also turns -0 into "0"

    std::string whole;
    std::string fraction;
    const int n = static_cast<int>(mantissa.size());
    // For a negative exponent, zeros fill the fraction before the digits: mantissa "15" with
    // exponent -2 gives "0" and "015", so the text is "0.015".
    if (exponent < 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= n) {
        whole = mantissa + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
    } else {
        // Otherwise the digits split after exponent + 1 of them: "3675" with exponent 1 gives "36"
        // and "75".
        whole = mantissa.substr(0, static_cast<std::size_t>(exponent + 1));
        fraction = mantissa.substr(static_cast<std::size_t>(exponent + 1));
    }
    if (negative) out += '-';
    out += whole;
    if (!fraction.empty()) {
        out += sep;
        out += fraction;
    }
    return out;
}

}  // namespace

std::string number_text(float value, std::string_view decimal_separator) {
    return general(value, kSingleDigits, decimal_separator);
}

std::string number_text(double value, std::string_view decimal_separator) {
    return general(value, kDoubleDigits, decimal_separator);
}

std::string number_text(std::int16_t value) {
    return std::to_string(value);
}

std::int16_t to_int16(double value) {
    double whole = std::floor(value);
    const double fraction = value - whole;
    // A tie goes to the even neighbour: 2.5 stays 2, 3.5 becomes 4, and -2.5 (floor -3, odd)
    // becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    // The comparison is negated so that NaN, which fails both bounds, also throws.
    if (!(whole >= -32768.0 && whole <= 32767.0)) {
        throw std::range_error("to_int16: value outside the 16-bit range");
    }
    return static_cast<std::int16_t>(whole);
}

double parse_number_text(std::string_view text, std::string_view decimal_separator) {
    std::string plain;
    plain.reserve(text.size());
    bool seen_separator = false;
    for (std::size_t i = 0; i < text.size();) {
        // The separator is matched first, so that a multi-byte one is taken whole and turned into
        // the '.' that from_chars reads.
        if (!decimal_separator.empty() && text.substr(i).starts_with(decimal_separator)) {
            if (seen_separator) throw std::invalid_argument("number text: two separators");
            seen_separator = true;
            plain += '.';
            i += decimal_separator.size();
            continue;
        }
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c == '-' && i == 0))) {
            throw std::invalid_argument("number text: unexpected character");
        }
        plain += c;
        ++i;
    }
    double value = 0;
    const auto res =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    // An empty text or a lone "-" has no digits and throws here.
    if (res.ec != std::errc{} || res.ptr != plain.data() + plain.size()) {
        throw std::invalid_argument("number text: not a number");
    }
    return value;
}

double shown_value(float value) {
    // The text goes through "." both ways, so the result depends on no separator. 0.1f reads back
    // as the double 0.1, not as the float's longer value.
    return parse_number_text(number_text(value, "."), ".");
}

double shown_value(double value) {
    return parse_number_text(number_text(value, "."), ".");
}

}  // namespace tepidex
