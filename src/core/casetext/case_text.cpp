// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/case_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tepidex/henssge.h"
#include "tepidex/text.h"

namespace tepidex::casetext {
namespace {

// The steps of Henssge's limits table in Q above its last one (kLowestQ); the tests hold this
// text to henssge::permissible_variation over a grid of Q and factors.
constexpr double kUpperStep = henssge::kLimitSteps[0], kLowerStep = henssge::kLimitSteps[1];

std::string span_text(double lo, double hi, int decimals, std::string_view sep) {
    if (lo == hi) return number_text(lo, decimals, sep);
    return "de " + number_text(lo, decimals, sep) + " a " + number_text(hi, decimals, sep);
}

double hours_before(nomogram::Moment m, nomogram::Moment reading) {
    return static_cast<double>((reading - m).count()) / 60.0;
}

// "entre 12/03/2025 20:15 e 13/03/2025 01:51 (de 4,2 h (4 h 09 min) a 9,8 h (9 h 45 min)
// antes da 1ª leitura)"
std::string spans_with_hours(const std::vector<nomogram::DeathSpan>& spans,
                             nomogram::Moment reading, std::string_view sep) {
    std::vector<std::string> parts;
    for (const nomogram::DeathSpan& s : spans) {
        parts.push_back("entre " + moment_text(s.earliest) + " e " + moment_text(s.latest) +
                        ", de " + hours_text(hours_before(s.latest, reading), sep) + " a " +
                        hours_text(hours_before(s.earliest, reading), sep) +
                        " antes da 1ª leitura");
    }
    return join(parts, "; ou ");
}

}  // namespace

std::string number_text(double value, int decimals, std::string_view sep) {
    // The minus sign, not the hyphen that fixed_text writes for the fields to read back.
    return with_minus_sign(fixed_text(value, decimals, sep));
}

std::string hours_minutes(double hours) {
    if (!std::isfinite(hours) || hours < 0.0) return "—";
    // A half minute goes up even when the decimal it came from falls a hair below it.
    const long long total = static_cast<long long>(std::floor(hours * 60.0 + 0.5 + 1e-9));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld h %02lld min", total / 60, total % 60);
    return buf;
}

std::string hours_text(double hours, std::string_view sep) {
    return fixed_text(hours, 1, sep) + " h (" + hours_minutes(hours) + ")";
}

std::string limits_rule_text(double q, double factor, std::string_view sep) {
    const std::optional<double> limits = henssge::permissible_variation(q, factor);
    if (!limits) return "nenhum, pois " + nomogram::lowest_q_text(sep) + ": só um tempo mínimo";
    const std::string f = factor == 1.0 ? " e fator = 1" : " e fator ≠ 1";
    std::string why;
    if (q > kUpperStep) {
        why = "Q > " + fixed_text(kUpperStep, 1, sep);
    } else if (q > kLowerStep) {
        why = fixed_text(kLowerStep, 1, sep) + " < Q ≤ " + fixed_text(kUpperStep, 1, sep) + f;
    } else {
        why =
            fixed_text(henssge::kLowestQ, 1, sep) + " < Q ≤ " + fixed_text(kLowerStep, 1, sep) + f;
    }
    return "±" + fixed_text(*limits, 1, sep) + " h, pois " + why;
}

std::vector<std::string> method_lines(const nomogram::Reading& reading, const nomogram::Inputs& in,
                                      std::string_view sep) {
    // Q falls as the ambient rises, B as factor × weight grows: the corners of the ranges
    // hold their least and greatest values.
    std::vector<henssge::Result> corners;
    for (double a : {in.ambient.lo, in.ambient.hi}) {
        for (double w : {in.weight.lo, in.weight.hi}) {
            for (double f : {in.factor.lo, in.factor.hi}) {
                const henssge::Result h = henssge::henssge_rectal(reading.rectal, a, w, f, in.t0);
                if (!henssge::computable(h.status)) return {};
                corners.push_back(h);
            }
        }
    }
    const auto [q_lo, q_hi] = std::minmax_element(
        corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.q < y.q; });
    const auto [b_lo, b_hi] = std::minmax_element(
        corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.b < y.b; });
    const double cw_lo = in.factor.lo * in.weight.lo, cw_hi = in.factor.hi * in.weight.hi;
    std::vector<std::string> out{
        "Q = (Tretal − Tambiente) / (T0 − Tambiente) = " + span_text(q_lo->q, q_hi->q, 3, sep),
        "Constante de resfriamento B = " + span_text(b_lo->b, b_hi->b, 4, sep) +
            " por hora (fator × peso = " + span_text(cw_lo, cw_hi, 1, sep) + " kg)",
    };
    const double sw = henssge::kAmbientSwitch;
    const std::string at_switch = fixed_text(sw, 0, sep) + " °C";
    if (in.ambient.hi <= sw) {
        out.push_back("Curva: ambiente até " + at_switch);
    } else if (in.ambient.lo > sw) {
        out.push_back("Curva: ambiente acima de " + at_switch);
    } else {
        out.push_back("Curvas: as duas, a de ambiente até " + at_switch +
                      " e a de ambiente acima de " + at_switch + ", pela faixa de ambiente");
    }
    // Q and the limits do not depend on the weight; one ambient and one factor give one rule.
    if (in.ambient.lo == in.ambient.hi && in.factor.lo == in.factor.hi) {
        out.push_back("Limites de 95 %: " + limits_rule_text(q_lo->q, in.factor.lo, sep));
    } else {
        out.push_back(
            "Limites de 95 %: a união dos limites de cada combinação das faixas, "
            "cada uma pela regra de Henssge para o seu Q e o seu fator");
    }
    return out;
}

std::string reading_hours_text(const nomogram::ReadingResult& r, std::string_view sep) {
    if (!r.ok) {
        if (r.minimum_hours) return "pelo menos " + hours_text(*r.minimum_hours, sep);
        return {};
    }
    std::string out =
        r.permissible ? hours_text(r.hours, sep) + " ± " + hours_text(*r.permissible, sep)
                      : "de " + hours_text(r.hours, sep) + " a " + hours_text(r.most_hours, sep);
    std::vector<std::string> limits;
    for (const henssge::Interval& i : r.hours_95) {
        limits.push_back(hours_text(i.lo, sep) + " a " + hours_text(i.hi, sep));
    }
    return out + "; limites de 95 %: " + join(limits, " e ");
}

std::vector<std::string> conclusion_lines(const nomogram::Result& r, std::string_view sep) {
    // The window's conclusion, with the hours also in hours and minutes for the laudo.
    const nomogram::Conclusion& c = r.conclusion;
    std::vector<std::string> out;
    if (c.kind == nomogram::Conclusion::Kind::Interval) {
        out.push_back("Morte " + spans_with_hours(c.spans, r.inputs.first.when, sep) + ".");
    } else {
        out.push_back(c.headline);
    }
    out.insert(out.end(), c.details.begin(), c.details.end());
    return out;
}

std::vector<std::pair<std::string, std::string>> identification_rows(
    const nomogram::Identification& id) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [label, value] :
         {std::pair{"Laudo / IML", &id.case_number}, std::pair{"BO / processo", &id.record},
          std::pair{"Perito(s)", &id.examiners}, std::pair{"Local do exame", &id.place},
          std::pair{"Observações", &id.notes}}) {
        if (!value->empty()) out.emplace_back(label, *value);
    }
    return out;
}

std::vector<std::string> examiner_names(std::string_view examiners) {
    std::vector<std::string> out;
    const auto add = [&](std::string_view piece) {
        const std::size_t first = piece.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) return;
        const std::size_t last = piece.find_last_not_of(" \t\r");
        out.emplace_back(piece.substr(first, last - first + 1));
    };
    std::size_t start = 0;
    for (std::size_t at = 0; at < examiners.size(); ++at) {
        if (examiners[at] == ',' || examiners[at] == ';' || examiners[at] == '\n') {
            add(examiners.substr(start, at - start));
            start = at + 1;
        }
    }
    add(examiners.substr(start));
    return out;
}

namespace {

// One character of UTF-8 at `at`, and its length; a byte that starts no valid character is
// given as U+FFFD of length 1.
std::pair<char32_t, std::size_t> code_point(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return {c, 1};
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4 || at + n > s.size()) return {0xFFFD, 1};
    char32_t cp = c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1};
    return {cp, n};
}

bool is_bidi_control(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Invisible characters that have no place in a file name: the bidi controls, zero-width
// and other format characters, the byte order mark.
bool is_invisible(char32_t c) {
    return is_bidi_control(c) || c == 0x00AD || (c >= 0x200B && c <= 0x200D) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

}  // namespace

std::string without_bidi_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, n] = code_point(text, at);
        if (!is_bidi_control(c)) out.append(text.substr(at, n));
        at += n;
    }
    return out;
}

nomogram::Identification as_printed(const nomogram::Identification& id) {
    return {without_bidi_controls(id.case_number), without_bidi_controls(id.record),
            without_bidi_controls(id.examiners), without_bidi_controls(id.place),
            without_bidi_controls(id.notes)};
}

std::string case_file_stem(const nomogram::Identification& id, nomogram::Moment reading,
                           std::size_t longest_bytes) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(reading)};
    char date[32];
    std::snprintf(date, sizeof date, "-%04d-%02u-%02u", int(day.year()), unsigned(day.month()),
                  unsigned(day.day()));
    const std::string_view prefix = "laudo-";
    // What the number may take: the rest once the prefix and the date are in.
    const std::size_t room = longest_bytes > prefix.size() + std::strlen(date)
                                 ? longest_bytes - prefix.size() - std::strlen(date)
                                 : 0;
    std::string number;
    const std::string_view typed = id.case_number;
    for (std::size_t at = 0; at < typed.size();) {
        const auto [c, n] = code_point(typed, at);
        const std::string_view piece = typed.substr(at, n);
        at += n;
        if (is_invisible(c)) continue;
        // Letters and digits (others than ASCII too) stay; separators, spaces, controls,
        // punctuation and bytes that are not UTF-8 become one "-".
        const bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z') ||
                          (c > 0xA0 && c != 0xFFFD && !(c >= 0x2000 && c <= 0x206F) && c != 0x3000);
        if (keep) {
            if (number.size() + n > room) break;
            number.append(piece);
        } else if (!number.empty() && number.back() != '-') {
            number += '-';
        }
    }
    while (!number.empty() && number.back() == '-') number.pop_back();
    return (number.empty() ? std::string("caso") : std::string(prefix) + number) + date;
}

}  // namespace tepidex::casetext
