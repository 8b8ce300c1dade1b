// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/nomogram_fields.h"

#include <array>
#include <charconv>
#include <cmath>

#include "tepidex/henssge.h"
#include "tepidex/nomogram_case.h"

namespace tepidex::nomogram {
namespace {

using namespace henssge;

// Temperatures to hundredths (a thermometer's reading as written in the record), weight to
// tenths of a kilogram, the factor to thousandths (Henssge's weight adjustment gives more
// than two).
// The access keys are the window's: each one of a kind among its labels and buttons.
constexpr std::array<FieldSpec, kFieldCount> kFields{{
    {Field::FirstRectal, "first_rectal", "Temperatura retal", 12, 0.0, 50.0, 2, "°C", 30.0},
    {Field::AmbientLo, "ambient_lo", "Temperatura ambiente", 12, kMinAmbient, kMaxAmbient, 2, "°C",
     20.0},
    {Field::AmbientHi, "ambient_hi", "Temperatura ambiente, até", -1, kMinAmbient, kMaxAmbient, 2,
     "°C", 20.0},
    {Field::WeightLo, "weight_lo", "Peso do corpo", 0, kMinWeight, kMaxWeight, 1, "kg", 70.0},
    {Field::WeightHi, "weight_hi", "Peso do corpo, até", -1, kMinWeight, kMaxWeight, 1, "kg", 70.0},
    {Field::FactorLo, "factor_lo", "Fator corretivo", 0, kMinFactor, kMaxFactor, 3, "", 1.0},
    {Field::FactorHi, "factor_hi", "Fator corretivo, até", -1, kMinFactor, kMaxFactor, 3, "", 1.0},
    {Field::T0, "t0", "T0, retal na morte", 1, kMinT0, kMaxT0, 2, "°C", kDefaultT0},
    {Field::SecondRectal, "second_rectal", "Temperatura da 2ª leitura", 2, 0.0, 50.0, 2, "°C",
     29.0},
}};

// Only ASCII digits count; any other character falls to the malformed branch of parse_field.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Strips only space, tab, newline and carriage return from both ends, so a text of spaces alone
// comes back empty and parse_field reports it as a missing value rather than as not a number.
std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The unit follows after one space, and is left out when the field has none, as the factor fields
// do, so a factor's range never ends in a stray space.
std::string with_unit(const FieldSpec& f, std::string text) {
    return f.unit.empty() ? text : text + " " + std::string(f.unit);
}

// One decimal takes the singular: 1 gives "até 1 casa decimal", 3 gives "até 3 casas decimais",
// and 0 gives "sem casas decimais".
std::string decimals_text(int decimals) {
    if (decimals == 0) return "sem casas decimais";
    return "até " + std::to_string(decimals) +
           (decimals == 1 ? " casa decimal" : " casas decimais");
}

}  // namespace

std::span<const FieldSpec, kFieldCount> field_specs() {
    return kFields;
}

// The lookup is by position, not by the Field stored in each row, so kFields must list its rows in
// the order of Field's values; a row out of place would hand back another field's spec.
const FieldSpec& field_spec(Field id) {
    return kFields[static_cast<std::size_t>(id)];
}

std::string field_text(Field id, double value, std::string_view sep, int least) {
    // No trailing zeros past `least`, nor a separator left alone.
    return fixed_text(value, field_spec(id).decimals, least, sep);
}

// Both bounds are written at the field's own precision and with the same separator as the values
// the user types, followed by the unit once; for the rectal field, from 0 to 50 with "°C".
std::string field_range(Field id, std::string_view sep) {
    const FieldSpec& f = field_spec(id);
    return with_unit(f, field_text(id, f.low, sep) + " a " + field_text(id, f.high, sep));
}

// The phrase every parse_field error ends with, naming both the accepted range and the decimals
// allowed.
std::string field_accepts(Field id, std::string_view sep) {
    return "um número de " + field_range(id, sep) + ", com " +
           decimals_text(field_spec(id).decimals);
}

// The same limits as field_accepts, but led by the field's label, for a list of rules shown apart
// from any error.
std::string field_rule(Field id, std::string_view sep) {
    const FieldSpec& f = field_spec(id);
    return std::string(f.label) + ": de " + field_range(id, sep) + ", " + decimals_text(f.decimals);
}

// Checks run in a fixed order: empty text, then shape, then too many decimals, then range; the
// first failure returns at once with an error that starts with the label and ends with the rule,
// and value is set only when every check passes.
ParsedField parse_field(Field id, std::string_view text, std::string_view sep) {
    const FieldSpec& f = field_spec(id);
    ParsedField out;
    const std::string rule = "digite " + field_accepts(id, sep) + ".";
    const std::string_view s = trimmed(text);
    if (s.empty()) {
        out.error = std::string(f.label) + ": falta o valor; " + rule;
        return out;
    }
    // Sign, digits, at most one separator, digits; at least one digit.
    std::string plain;
    std::size_t i = 0;
    if (s[0] == '-' || s[0] == '+') plain += s[i++];
    // U+2212, the minus sign some keyboards and copied texts give.
    else if (s.substr(0, 3) == "\xE2\x88\x92")
        plain += '-', i = 3;
    // trailing_zeros counts the zeros at the end of the decimals and resets on any other digit, so
    // that zeros which add no precision are not held against the field.
    int digits = 0, decimals = 0, trailing_zeros = 0;
    bool separator = false, well_formed = true;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (is_digit(c)) {
            plain += c;
            ++digits;
            if (separator) {
                ++decimals;
                trailing_zeros = c == '0' ? trailing_zeros + 1 : 0;
            }
        } else if ((c == ',' || c == '.') && !separator) {
            separator = true;
            plain += '.';
        } else {
            // Any other character, such as an inner space or a typed "°C", ends the scan and
            // refuses the whole text.
            well_formed = false;
            break;
        }
    }
    double value = 0.0;
    // A sign or a separator alone has no digits and is refused here without calling from_chars.
    if (well_formed && digits > 0) {
        const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        // The parse must consume all of plain; an out-of-range result sets ec, which also counts
        // as not a number.
        well_formed = ec == std::errc{} && end == plain.data() + plain.size();
    } else {
        well_formed = false;
    }
    if (!well_formed || !std::isfinite(value)) {
        out.error = std::string(f.label) + ": \"" + std::string(s) + "\" não é um número; " + rule;
        return out;
    }
    // Only significant decimals count: "12,500" in a two-decimal field has 3 decimals and 2
    // trailing zeros, 3 − 2 = 1, so it is accepted, while "12,505" has 3 and is refused.
    if (decimals - trailing_zeros > f.decimals) {
        out.error = std::string(f.label) + ": casas decimais demais; " + rule;
        return out;
    }
    // Both bounds are inclusive, and the check is on the parsed value, not on a rounded one.
    if (value < f.low || value > f.high) {
        // As typed: rounding to the field's decimals could hide why it is refused.
        out.error =
            std::string(f.label) + ": " + std::string(s) + " está fora do intervalo; " + rule;
        return out;
    }
    out.value = value;
    return out;
}

}  // namespace tepidex::nomogram
