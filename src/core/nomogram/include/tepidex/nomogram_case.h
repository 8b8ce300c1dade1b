// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tepidex/henssge.h"
#include "tepidex/identification.h"
#include "tepidex/moment.h"

// One case of Henssge's nomogram method as the examiner enters it, and everything the
// nomogram window (and a report built later from the same case) shows about it: numbers,
// clock times and Portuguese texts. No Qt: the window only displays a Result, so all of it
// is tested without a window system. The decimal separator is the caller's, taken from the
// user's locale where the text is shown.
namespace tepidex::nomogram {

using tepidex::Moment;

// "13/03/2025 01:51".
std::string moment_text(Moment m);
// A number with `decimals` digits after the separator, rounded to nearest: "9,9".
std::string fixed_text(double value, int decimals, std::string_view decimal_separator);

// Conditions under which the method must not be used; any one ticked makes the case not
// applicable, with its text as the reason.
enum class Contraindication {
    PlaceOfDeathUncertain,
    HeatOrColdSource,
    HypothermiaOrFever,
    AmbientUnknown,
    CoolingChanged,
    FactorUnjudgeable,
};
inline constexpr std::size_t kContraindicationCount = 6;
struct ContraindicationText {
    Contraindication id;
    std::string_view label;  // the checklist's line
};
std::span<const ContraindicationText, kContraindicationCount> contraindications();

struct Reading {
    Moment when{};
    double rectal = 0.0;  // °C
};

struct Inputs {
    Reading first;
    henssge::Range ambient{20.0, 20.0};  // °C; lo == hi for one value
    henssge::Range weight{70.0, 70.0};   // kg
    henssge::Range factor{1.0, 1.0};     // corrective factor, as used
    // The condition chosen from Henssge's table (its FactorCondition::id), empty for none.
    std::string condition;
    double t0 = henssge::kDefaultT0;
    std::optional<Reading> second;
    std::optional<Moment> last_seen_alive;
    std::optional<Moment> found_dead;
    std::array<bool, kContraindicationCount> ticked{};  // in the order of contraindications()
    Identification identification;  // which case this is; not used by the method
};

// A span of possible moments of death, earliest first.
struct DeathSpan {
    Moment earliest{};
    Moment latest{};
    bool operator==(const DeathSpan&) const = default;
};

// What one rectal reading gives.
struct ReadingResult {
    henssge::Status status = henssge::Status::NotFinite;
    bool ok = false;          // status Ok and inputs valid: hours and spans below are meaningful
    double hours = 0.0;       // the estimate (ranges: the least and most point estimates)
    double most_hours = 0.0;  // equals hours for exact inputs
    std::optional<double> permissible;        // ± hours, exact inputs only
    std::vector<henssge::Interval> hours_95;  // 95 % limits, hours before this reading
    std::vector<DeathSpan> death_95;          // the same as moments, earliest first
    std::optional<double> minimum_hours;      // Q <= 0.2: the least time since death
    std::string hours_text;                   // "9,9 h (limites de 95 %: 7,0 a 12,7 h)"
    std::string interval_text;                // "entre 12/03/2025 20:15 e 13/03/2025 01:51"
};

// The two-reading Newton estimate of the main window, for comparison.
struct NewtonComparison {
    double hours = 0.0;  // from death to the first reading
    double k = 0.0;      // cooling constant, per hour (negative)
    Moment central{};
    DeathSpan band{};                // 1.3 × and 0.7 × the hours
    double ambient = 0.0, t0 = 0.0;  // °C, as the estimate used them (tenths)
};

struct PlotPoint {
    double minutes;  // since the epoch of Moment
    double temperature;
};
// Everything the plot draws, in the Result's own numbers.
struct Plot {
    std::vector<std::vector<PlotPoint>> model_curves;  // one per computable reading
    std::vector<PlotPoint> newton_curve;               // empty without the comparison
    std::vector<PlotPoint> readings;
    double ambient = 0.0;           // the level drawn (mid of a range)
    std::vector<DeathSpan> shaded;  // the 95 % death interval(s)
    Moment from{}, to{};            // the time axis
    struct Tick {
        Moment at;
        std::string label;  // "12/03 18:00"
    };
    std::vector<Tick> ticks;  // on whole hours, at most 7, a step of 1 to 48 hours
};

struct Result {
    Inputs inputs;                         // the case as entered
    std::vector<std::string> input_lines;  // the same as text: "Peso do corpo: 70,0 kg"

    bool applicable = false;           // method usable and first reading computable
    std::string verdict;               // one line: the result, or why there is none
    std::vector<std::string> reasons;  // every reason for "não aplicável" or invalid input

    ReadingResult first;
    std::optional<ReadingResult> second;

    std::vector<DeathSpan> overlap;  // both readings Ok: where their 95 % intervals meet
    bool readings_disagree = false;  // both Ok, no overlap
    std::string agreement_text;      // empty without a second reading

    // Exact inputs: Henssge's conditional interval given the moments. Ranges: the 95 %
    // intervals only cut to the moments (there is no one estimate to condition).
    std::vector<DeathSpan> conditional;
    std::string conditional_text;  // empty when no moment was given

    std::optional<NewtonComparison> newton;
    std::string newton_text;  // the estimate, or why there is none

    Plot plot;
    std::string plot_summary;  // the plot's figures as text, for screen readers
};

Result build_result(const Inputs& inputs, std::string_view decimal_separator);

// The factor the table gives for a condition, and, from 1.4 on, the same adjusted to the
// body weight, with the line that shows both ("Tabela: 2,40; ajustado a 90 kg: 2,21").
struct FactorAdvice {
    double table = 0.0;
    std::optional<double> adjusted;
    std::string text;
};
FactorAdvice factor_advice(double table_factor, double weight, std::string_view decimal_separator);

// The main window's readings: temperatures in tenths of a degree, times in reading-scale
// minutes (minute 0 = 00:00 of the first day), site 377 rectal or 367 axillary.
struct MainReadings {
    std::int16_t site = 0;
    std::int16_t ambient = 0, first = 0, second = 0;
    std::int16_t minute1 = 0, minute2 = 0;
};
// Puts the main window's readings into `inputs`, the first day being `first_day`: the
// ambient as one value, both readings with their moments. Rectal readings only: otherwise
// changes nothing and returns why, in Portuguese.
std::optional<std::string> bring_main_readings(const MainReadings& main,
                                               std::chrono::local_days first_day, Inputs& inputs);

}  // namespace tepidex::nomogram
