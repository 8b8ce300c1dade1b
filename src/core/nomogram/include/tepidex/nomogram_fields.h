// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The nomogram window's number fields as facts: each one's object name, label, range,
// decimals, unit and starting value, defined here once so that the window's fields, their
// error messages and a case file's reader cannot disagree; and the one reading of a typed
// number. No Qt: the separator is the caller's.
namespace tepidex::nomogram {

enum class Field {
    FirstRectal,
    AmbientLo,
    AmbientHi,
    WeightLo,
    WeightHi,
    FactorLo,
    FactorHi,
    T0,
    SecondRectal,
};
inline constexpr std::size_t kFieldCount = 9;

// The case's moments by name: the window's labels for them, the errors and warnings that name
// one, the report's lines, and the marks of the plot and the signs' chart (the short name
// where room is short).
inline constexpr std::string_view kFirstReadingMoment = "Momento da 1ª leitura";
inline constexpr std::string_view kSecondReadingMoment = "Momento da 2ª leitura";
inline constexpr std::string_view kLastSeenAlive = "Visto com vida pela última vez";
inline constexpr std::string_view kLastSeenAliveShort = "Visto com vida";
inline constexpr std::string_view kFoundDead = "Encontrado morto";

struct FieldSpec {
    Field id;
    std::string_view name;   // the control's object name: "first_rectal"
    std::string_view label;  // the field's label, and how a message names it: "Temperatura retal"
    // Where in `label` its access key is, in bytes: 12, the "r" of "Temperatura retal". -1
    // for a field that shows no label of its own (the "até" of a range, beside its "de").
    int access_key;
    double low, high;       // inclusive
    int decimals;           // the most digits after the separator that are kept
    std::string_view unit;  // "°C", "kg", or empty
    double start;           // the value a new window shows
};
std::span<const FieldSpec, kFieldCount> field_specs();
const FieldSpec& field_spec(Field id);

// What a typed text is: the number, or why it is not one the field takes.
struct ParsedField {
    std::optional<double> value;
    std::string error;  // "Peso do corpo: digite um número de 1 a 250 kg, com até 1 casa decimal."
};
// Takes "," and "." alike as the decimal separator, spaces around and a leading minus; no
// thousands separators, no exponent. A value that needs more decimals than the field keeps is
// refused, never rounded: what is computed is what was typed. Messages write numbers with
// `decimal_separator`.
ParsedField parse_field(Field id, std::string_view text, std::string_view decimal_separator);
// The value as the field shows it: as few decimals as it needs, at most the field's ("31,41",
// "70", "1,983"); with `least`, at least that many ("70,0"), as texts state a value entered.
std::string field_text(Field id, double value, std::string_view decimal_separator, int least = 0);
// The field's range as every message and text writes it: "1 a 250 kg", "0,3 a 12".
std::string field_range(Field id, std::string_view decimal_separator);
// What the field takes, as the window's messages and a case file's reader say it: "um número
// de 1 a 250 kg, com até 1 casa decimal".
std::string field_accepts(Field id, std::string_view decimal_separator);
// "Temperatura retal: de 0 a 50 °C, até 2 casas decimais" — the field's rule, for its
// tooltip and accessible description.
std::string field_rule(Field id, std::string_view decimal_separator);

}  // namespace tepidex::nomogram
