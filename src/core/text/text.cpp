// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/text.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace tepidex {

namespace {

std::string two_digits(unsigned v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

std::string with_separator(std::string_view text, std::string_view decimal_separator) {
    std::string out;
    out.reserve(text.size() + 4);
    for (const char c : text) {
        if (c == '.') {
            out += decimal_separator;
        } else {
            out += c;
        }
    }
    return out;
}

std::string fixed_text(double value, int most, int least, std::string_view decimal_separator) {
    if (!std::isfinite(value)) return "—";
    // No "-0,0": a value that rounds to zero is zero.
    if (std::abs(value) < 0.5 * std::pow(10.0, -most)) value = 0.0;
    // to_chars is exact and ignores the C runtime's locale.
    char buf[64];  // room for every value the program shows; beyond it, "—"
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, most);
    if (ec != std::errc{}) return "—";
    std::string_view digits(buf, static_cast<std::size_t>(end - buf));
    for (int d = most; d > least && digits.back() == '0'; --d) digits.remove_suffix(1);
    if (digits.back() == '.') digits.remove_suffix(1);
    return with_separator(digits, decimal_separator);
}

std::string fixed_text(double value, int decimals, std::string_view decimal_separator) {
    return fixed_text(value, decimals, decimals, decimal_separator);
}

std::string with_minus_sign(std::string text) {
    if (!text.empty() && text.front() == '-') text.replace(0, 1, "−");
    return text;
}

std::string join(const std::vector<std::string>& parts, std::string_view glue) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Between parts, even an empty one: ("", "b") is glue and "b".
        if (i > 0) out += glue;
        out += parts[i];
    }
    return out;
}

std::string moment_text(Moment m) {
    // The civil calendar's arithmetic holds for years -32767 to 32767 only; past them a date
    // would come out as another, which a laudo must never show.
    using namespace std::chrono;
    constexpr Moment kFirstDated{local_days{year::min() / January / 1}.time_since_epoch()};
    constexpr Moment kLastDated{local_days{year::max() / December / 31}.time_since_epoch() +
                                hours(23) + minutes(59)};
    if (m < kFirstDated || m > kLastDated) return "(data fora do calendário)";
    const auto day = std::chrono::floor<std::chrono::days>(m);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss<std::chrono::minutes> time{m - day};
    const int year = static_cast<int>(ymd.year());
    std::string y = std::to_string(std::abs(year));
    if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
    return two_digits(static_cast<unsigned>(ymd.day())) + "/" +
           two_digits(static_cast<unsigned>(ymd.month())) + "/" + (year < 0 ? "-" : "") + y + " " +
           two_digits(static_cast<unsigned>(time.hours().count())) + ":" +
           two_digits(static_cast<unsigned>(time.minutes().count()));
}

}  // namespace tepidex
