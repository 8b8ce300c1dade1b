// SPDX-License-Identifier: GPL-3.0-or-later
// Random valid cases, for the case-file tests and the window's.
#pragma once

#include <array>
#include <random>

#include "fixtures/file_size_limit.h"
#include "tepidex/case_file.h"
#include "tepidex/factor.h"

namespace tepidex::casefile::samples {

// Any case the windows can hold: every field within its range and to its decimals, each
// optional part present or not, ranges exact or not (inverted too: the window keeps them).
inline Case random_case(std::mt19937_64& rng) {
    const auto whole = [&](long lo, long hi) {
        return std::uniform_int_distribution<long>(lo, hi)(rng);
    };
    const auto value = [&](double lo, double hi, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return double(whole(std::lround(lo * scale), std::lround(hi * scale))) / scale;
    };
    const auto range = [&](double lo, double hi, int decimals) {
        const double a = value(lo, hi, decimals);
        return henssge::Range{a, whole(0, 1) ? a : value(lo, hi, decimals)};
    };
    using namespace std::chrono;
    const auto moment = [&] {
        return nomogram::Moment{local_days{year(int(whole(1900, 9999))) / 1 / 1} +
                                days(whole(0, 364)) + minutes(whole(0, 1439))};
    };
    Case c;
    nomogram::Inputs& in = c.henssge;
    in.first = {moment(), value(0, 50, 2)};
    in.ambient = range(-30, 50, 1);
    in.weight = range(1, 250, 1);
    in.factor = range(0.3, 12, 2);
    const auto table = factor::conditions();
    const long row = whole(-1, long(table.size()) - 1);
    if (row >= 0) in.condition = std::string(table[std::size_t(row)].id);
    const auto grounds = factor::ground_rules();
    const long ground = whole(0, long(grounds.size()) - 1);
    if (grounds[std::size_t(ground)].id != factor::kIndifferentGround) {
        in.ground = std::string(grounds[std::size_t(ground)].id);
    }
    in.adjust_to_weight = whole(0, 1) == 1;
    // At most one finding per criterion, any of its results, each at a moment of its own.
    for (const compound::Criterion& c : compound::criteria()) {
        if (whole(0, 3) != 0) continue;
        const auto& results = c.outcomes;
        in.signs.push_back({std::string(c.id),
                            std::string(results[std::size_t(whole(0, long(results.size()) - 1))].id),
                            moment()});
    }
    in.t0 = value(30, 45, 1);
    if (whole(0, 1)) in.second = nomogram::Reading{moment(), value(0, 50, 2)};
    if (whole(0, 1)) in.last_seen_alive = moment();
    if (whole(0, 1)) in.found_dead = moment();
    for (bool& t : in.ticked) t = whole(0, 3) == 0;
    // Free text of every kind a person types: accents, line breaks, quotes, markup.
    static const std::array<std::string, 6> words{"", "1234/2025", "Dra. Ávila", "\"B\" & <b>",
                                                  "linha 1\nlinha 2", "ação\t☃"};
    for (std::string* part : {&in.identification.case_number, &in.identification.record,
                              &in.identification.examiners, &in.identification.place,
                              &in.identification.notes}) {
        *part = words[std::size_t(whole(0, long(words.size()) - 1))];
    }
    MainReadings& m = c.main;
    m.site = whole(0, 1) ? 377 : 367;
    m.first = std::int16_t(whole(3, m.site - 1));
    m.second = std::int16_t(whole(2, m.first - 1));
    m.ambient = std::int16_t(whole(1, m.second - 1));
    m.minute1 = std::int16_t(whole(0, 2879));
    m.minute2 = std::int16_t(whole(m.minute1 + 1, 2880));
    return c;
}

// Small damage of the kinds files suffer and people make: a byte changed, lost or doubled,
// a piece cut off or moved, a token of JSON put in.
inline QByteArray mutate(QByteArray b, std::mt19937_64& rng) {
    const auto pick = [&](qsizetype lo, qsizetype hi) {
        return std::uniform_int_distribution<qsizetype>(lo, hi)(rng);
    };
    // JSON's tokens, and what JSON lacks or a careless program writes: numbers JSON has no
    // spelling for, half a UTF-16 pair, line breaks and spaces of other kinds, a byte order
    // mark, bytes that are not UTF-8.
    static const std::array<QByteArray, 27> tokens{
        "{",      "}",       "[",        "]",           ",",        ":",     "\"",
        "null",   "true",    "-",        "1e308",       "0.1",      "\\u0000", "9",
        ".5",     "5.",      "+1",       "01",          "1.e5",     "NaN",   "\\ud800",
        "\r\n", "\\u2028", "\xc2\xa0", "\xEF\xBB\xBF", "\xed\xa0\x80", "\\r"};
    const int edits = int(pick(1, 4));
    for (int e = 0; e < edits && !b.isEmpty(); ++e) {
        const qsizetype at = pick(0, b.size() - 1);
        switch (pick(0, 6)) {
            case 0:
                b[at] = char(pick(0, 255));
                break;
            case 1:
                b.remove(at, pick(1, 8));
                break;
            case 2:
                b.insert(at, b.mid(pick(0, b.size() - 1), pick(1, 16)));
                break;
            case 3:
                b.truncate(at);
                break;
            case 4:
                b.insert(at, tokens[std::size_t(pick(0, tokens.size() - 1))]);
                break;
            case 6: {
                // A line of the file written twice: the same key twice in one object, with the
                // same value or, after more edits, another.
                const qsizetype start = b.lastIndexOf('\n', at) + 1;
                const qsizetype end = b.indexOf('\n', at);
                if (end > start) b.insert(start, b.mid(start, end - start + 1));
                break;
            }
            default: {
                // A digit changed: values move, often out of their ranges.
                const qsizetype d = b.indexOf(QByteArray::number(pick(0, 9)), at);
                if (d >= 0) b[d] = char('0' + pick(0, 9));
            }
        }
    }
    return b;
}

#ifdef __linux__
using tepidex::fixtures::with_file_size_limit;
#endif

}  // namespace tepidex::casefile::samples
