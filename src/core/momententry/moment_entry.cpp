// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/moment_entry.h"

#include <chrono>
#include <cstdio>

namespace tepidex {

namespace {

using namespace std::chrono;

constexpr std::string_view kDateSeparators = "/-.";

// The spaces people type or paste: ASCII ones (a copied cell ends in a line break), the
// no-break space (U+00A0) and the narrow no-break space (U+202F) that copied dates and times
// often carry. Returns the bytes of the space at `i`, 0 when there is none.
std::size_t space_at(std::string_view s, std::size_t i) {
    if (std::string_view(" \t\r\n\v\f").find(s[i]) != std::string_view::npos) return 1;
    if (s.substr(i, 2) == "\xC2\xA0") return 2;
    if (s.substr(i, 3) == "\xE2\x80\xAF") return 3;
    return 0;
}

std::string_view trimmed(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        const std::size_t n = space_at(s, begin);
        if (n == 0) break;
        begin += n;
    }
    std::size_t end = s.size();
    // A space is at most three bytes, and none ends in a byte that starts another character.
    while (end > begin) {
        std::size_t n = 0;
        for (std::size_t len = 1; len <= 3 && len <= end - begin && n == 0; ++len)
            if (space_at(s, end - len) == len) n = len;
        if (n == 0) break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The whole UTF-8 character at `i`, to name it in a message; a broken sequence is named
// by its first byte alone.
std::string_view character_at(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t len = lead < 0x80                   ? 1
                            : lead >= 0xF0 && lead < 0xF8 ? 4
                            : lead >= 0xE0                ? 3
                            : lead >= 0xC0                ? 2
                                                          : 1;
    if (i + len > s.size()) return s.substr(i, 1);
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return s.substr(i, 1);
    return s.substr(i, len);
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A run of at most a few digits as a number; longer runs are refused before they get here.
int value(std::string_view digits) {
    int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// The text of a moment, cut into its parts before their values are checked.
struct Parts {
    std::string_view day, month, year, hour, minute;
};

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool at_end() const { return i_ == s_.size(); }
    std::string_view rest() const { return s_.substr(i_); }

    std::string_view digits() {
        const std::size_t begin = i_;
        while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
        return s_.substr(begin, i_ - begin);
    }
    bool take_any(std::string_view set) {
        if (at_end() || set.find(s_[i_]) == std::string_view::npos) return false;
        ++i_;
        return true;
    }
    bool skip_spaces() {
        const std::size_t begin = i_;
        while (i_ < s_.size()) {
            const std::size_t n = space_at(s_, i_);
            if (n == 0) break;
            i_ += n;
        }
        return i_ > begin;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

// The first character that is neither a digit, a separator nor a space, if any.
std::string unexpected_character(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t n = space_at(s, i)) {
            i += n;
            continue;
        }
        if (is_digit(s[i]) || std::string_view("/-.:hH").find(s[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        return quoted(character_at(s, i)) + " não é algarismo nem separador; escreva " +
               std::string(kMomentFormat);
    }
    return {};
}

// Digits written without separators: ddmmaaaa, ddmmaa, and either followed by hhmm.
std::string split_compact(std::string_view run, Parts& p) {
    const std::size_t date = run.size() >= 10 ? run.size() - 4 : run.size();
    if (date != 8 && date != 6)
        return quoted(run) + " não se lê como data: escreva " + std::string(kMomentFormat);
    p.day = run.substr(0, 2);
    p.month = run.substr(2, 2);
    p.year = run.substr(4, date - 4);
    if (date < run.size()) {
        p.hour = run.substr(date, 2);
        p.minute = run.substr(date + 2, 2);
    }
    return {};
}

std::string split_date(Reader& r, Parts& p) {
    const std::string_view first = r.digits();
    if (first.empty()) return "falta o dia";
    if (!r.take_any(kDateSeparators)) {
        if (first.size() <= 2) return "falta o mês: escreva " + std::string(kMomentFormat);
        return split_compact(first, p);
    }
    if (first.size() == 4) return quoted(first) + " no lugar do dia: a data vem como dia/mês/ano";
    if (first.size() > 2) return "dia " + quoted(first) + " com algarismos demais";
    p.day = first;
    p.month = r.digits();
    if (p.month.empty()) return "falta o mês";
    if (p.month.size() > 2) return "mês " + quoted(p.month) + " com algarismos demais";
    if (!r.take_any(kDateSeparators)) return "falta o ano";
    p.year = r.digits();
    if (p.year.empty()) return "falta o ano";
    if (p.year.size() == 1 || p.year.size() == 3)
        return "ano " + quoted(p.year) + " incompleto: escreva 4 algarismos (ou 2)";
    if (p.year.size() > 4) return "ano " + quoted(p.year) + " com algarismos demais";
    return {};
}

std::string split_time(Reader& r, Parts& p) {
    if (r.at_end()) return "falta a hora";
    if (!r.skip_spaces()) return quoted(r.rest()) + " depois do ano: a hora vem após um espaço";
    const std::string_view first = r.digits();
    if (first.empty()) return "falta a hora";
    if (first.size() == 4) {
        p.hour = first.substr(0, 2);
        p.minute = first.substr(2);
        return {};
    }
    if (first.size() > 2) return "hora " + quoted(first) + " não se lê: escreva hh:mm";
    p.hour = first;
    if (r.take_any(":")) {
        p.minute = r.digits();
        if (p.minute.empty()) return "faltam os minutos";
    } else if (r.take_any("hH")) {
        p.minute = r.digits();  // "9h" is nine o'clock sharp
        if (p.minute.empty()) p.minute = "00";
    } else {
        return "faltam os minutos";
    }
    if (p.minute.size() != 2) return "minutos " + quoted(p.minute) + ": escreva 2 algarismos";
    return {};
}

std::string split(std::string_view text, Parts& p) {
    if (std::string error = unexpected_character(text); !error.empty()) return error;
    Reader r(text);
    if (std::string error = split_date(r, p); !error.empty()) return error;
    if (p.hour.empty())
        if (std::string error = split_time(r, p); !error.empty()) return error;
    r.skip_spaces();
    if (!r.at_end()) return "sobra " + quoted(r.rest()) + " depois da hora";
    return {};
}

std::string two_digits(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", v);
    return text;
}

MomentEntry refused(std::string error) {
    MomentEntry e;
    e.error = std::move(error);
    return e;
}

}  // namespace

bool MomentEntry::blank() const {
    return !moment && error.empty();
}

MomentEntry read_moment(std::string_view typed) {
    const std::string_view text = trimmed(typed);
    if (text.empty()) return {};
    Parts p;
    if (std::string error = split(text, p); !error.empty()) return refused(std::move(error));

    const int d = value(p.day), m = value(p.month), hh = value(p.hour), mm = value(p.minute);
    const int y = p.year.size() == 2 ? 2000 + value(p.year) : value(p.year);
    if (d < 1 || d > 31) return refused("dia " + std::to_string(d) + " fora de 1 a 31");
    if (m < 1 || m > 12) return refused("mês " + std::to_string(m) + " fora de 1 a 12");
    if (y < kFirstYear || y > kLastYear)
        return refused("ano " + std::string(p.year) + " fora de " + std::to_string(kFirstYear) +
                       " a " + std::to_string(kLastYear));
    const year_month_day date{year(y), month(unsigned(m)), day(unsigned(d))};
    if (!date.ok()) {
        std::string error = "dia " + std::to_string(d) + " não existe em " +
                            two_digits(unsigned(m)) + "/" + std::to_string(y);
        if (m == 2 && d == 29) error += " (" + std::to_string(y) + " não é bissexto)";
        return refused(std::move(error));
    }
    if (hh > 23) return refused("hora " + std::to_string(hh) + " fora de 0 a 23");
    if (mm > 59) return refused("minuto " + std::to_string(mm) + " fora de 0 a 59");

    MomentEntry e;
    e.moment = local_days{date} + hours(hh) + minutes(mm);
    return e;
}

}  // namespace tepidex
