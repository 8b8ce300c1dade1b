// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tepidex/compound.h"
#include "tepidex/factor.h"
#include "tepidex/henssge.h"
#include "tepidex/identification.h"
#include "tepidex/moment.h"
#include "tepidex/text.h"

// One case of Henssge's nomogram method as the examiner enters it, and everything the
// nomogram window (and a report built later from the same case) shows about it: numbers,
// clock times and Portuguese texts. No Qt: the window only displays a Result, so all of it
// is tested without a window system. The decimal separator is the caller's, taken from the
// user's locale where the text is shown.
namespace tepidex::nomogram {

using tepidex::Moment;

// Said before what the method would give where it does not apply (its hours, the Newton
// comparison), which the window then shows greyed and the report prints as a reference only.
inline constexpr std::string_view kReferenceOnly = "Apenas referência, o método não se aplica.";

// The nomogram window's title, which also heads its help and its part of the report.
inline constexpr std::string_view kWindowTitle = "Nomograma de Henssge";

// Whether a moment falls in the years a moment may be entered in (kFirstYear to
// kLastYear): what a case file holds. A moment outside is a slip, never computed on.
bool moment_in_domain(Moment m);
// "Data fora do intervalo aceito (anos de 1900 a 9999)", prefixed with what names the moment.
std::string moment_domain_error(std::string_view what);
// A number with `decimals` digits after the separator, rounded to nearest: "9,9".
using tepidex::fixed_text;

// The method's limits as every text writes them, built from henssge.h's constants with the
// caller's separator, so that no text can name a limit the method does not apply.
// "Q ≤ 0,2": at or below it the method gives only a least time since death.
std::string lowest_q_text(std::string_view decimal_separator);
// "Q = 0,2": where that least time is taken.
std::string at_lowest_q_text(std::string_view decimal_separator);
// "4,5 h" with factor 1, "7 h" with any other: the 95 % limit of Henssge's band just above
// Q = 0.2, taken off the estimate there for the least time.
std::string lowest_band_limit_text(bool factor_is_one, std::string_view decimal_separator);
// "de ±2,8 h a ±7 h": the narrowest and the widest 95 % limits of Henssge's table.
std::string limits_span_text(std::string_view decimal_separator);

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
    bool operator==(const Reading&) const = default;
};

struct Inputs {
    Reading first;
    henssge::Range ambient{20.0, 20.0};  // °C; lo == hi for one value
    henssge::Range weight{70.0, 70.0};   // kg
    henssge::Range factor{1.0, 1.0};     // corrective factor, as used
    // How the factor was built from Henssge's tables: the condition of table 1 (its
    // factor::Condition::id, empty for none), the ground of table 2 (its GroundRule::id, empty
    // for indifferent ground) and whether table 3 adjusts it to the weight. The factor above
    // is what the method uses; when it differs from what these choices give, it was typed.
    std::string condition;
    std::string ground;
    bool adjust_to_weight = false;
    // Whether the factor was typed rather than taken from the tables, as the editor knows
    // it; none when nobody recorded it (a case file does not store it): then it is judged by
    // comparing the factor with what the tables give.
    std::optional<bool> factor_typed;
    double t0 = henssge::kDefaultT0;
    std::optional<Reading> second;
    std::optional<Moment> last_seen_alive;
    std::optional<Moment> found_dead;
    std::array<bool, kContraindicationCount> ticked{};  // in the order of contraindications()
    // Signs at the scene (Henssge and Madea's compound method), each with its moment.
    std::vector<compound::Finding> signs;
    Identification identification;  // which case this is; not used by the method
    bool operator==(const Inputs&) const = default;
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
    // Q <= 0.2: the estimate at Q = 0.2, a point value shown as such, and the bound that
    // concludes, the lower 95 % limit there (the least over a box of ranges).
    std::optional<double> minimum_hours;
    std::optional<double> minimum_hours_95;
    std::string hours_text;     // "9,9 h (limites de 95 %: 7,0 a 12,7 h)"
    std::string interval_text;  // "entre 12/03/2025 20:15 e 13/03/2025 01:51"
};

// The main window's two-reading Newton estimate for a case's readings: the numbers it gives,
// or why it gives none (Portuguese, completing "Comparação com Newton indisponível: ").
// Worked out by the unit that knows both windows (crosswindow.h); the result only shows it.
struct NewtonEstimate {
    double hours = 0.0;              // from death to the first reading
    double k = 0.0;                  // cooling constant, per hour (negative)
    double ambient = 0.0, t0 = 0.0;  // °C, as the estimate used them (tenths)
};
using NewtonOutcome = std::variant<NewtonEstimate, std::string>;
using NewtonSource = NewtonOutcome (*)(const Inputs& inputs);

// The two-reading Newton estimate of the main window, for comparison, with its moments.
struct NewtonComparison : NewtonEstimate {
    Moment central{};
    DeathSpan band{};  // 1.3 × and 0.7 × the hours
};

struct PlotPoint {
    double minutes;  // since the epoch of Moment
    double temperature;
};
// Everything the plot draws, in the Result's own numbers.
struct Plot {
    struct Curve {
        int reading = 1;  // the reading it goes through: 1 or 2
        std::vector<PlotPoint> points;
    };
    // The model's curve through each computable reading, at the middle of any range.
    std::vector<Curve> model_curves;
    // With ranges, the box's fastest and slowest cooling through each reading: the curves of
    // the least and the most hours of henssge_rectal_range.
    std::vector<Curve> fastest_curves, slowest_curves;
    std::vector<PlotPoint> newton_curve;  // empty without the comparison
    std::vector<PlotPoint> readings;
    double ambient = 0.0;  // the level the curves are drawn at (mid of a range)
    // The ambient as entered, drawn as a band when a range; NaN when it could not be read.
    double ambient_low = 0.0, ambient_high = 0.0;
    // Each reading's 95 % death interval(s): [0] the first reading's, [1] the second's.
    std::array<std::vector<DeathSpan>, 2> shaded;
    std::vector<DeathSpan> concluded;  // the conclusion's span(s), when it is an interval
    // The probabilistic conclusion's density over the death-moment axis: the nomogram's
    // normal cut off by the bounds, scaled to its own peak (1); empty when the conclusion is
    // not probabilistic. The spans of it holding 95 % are `concluded`.
    struct DensityPoint {
        double minutes;  // since the epoch of Moment
        double value;    // 0 to 1
    };
    std::vector<DensityPoint> density;
    struct Mark {
        Moment at;
        // "Visto com vida", "Encontrado morto", "Estimativa", or a sign's bound that cuts the
        // density: "Sinal: Rigidez máxima"
        std::string label;
    };
    std::vector<Mark> marks;
    Moment from{}, to{};  // the time axis
    struct Tick {
        Moment at;
        std::string label;  // "12/03 18:00"
    };
    std::vector<Tick> ticks;  // on whole hours, at most 7, a step of 1 to 48 hours
};

// The one conclusion the window heads its results with, and the report prints: the narrowest
// span of death the inputs support (the nomogram's 95 % limits, cut by the moments given, met
// with the second reading's), or why there is none. Complete text, so that what shows it
// adds nothing.
struct Conclusion {
    enum class Kind {
        Interval,       // everything agrees: `spans` is the answer
        Warning,        // inputs conflict: no interval is concluded; `details` say what with what
        NotApplicable,  // the method must not be used here
        NoResult,       // an input is missing or invalid
    };
    Kind kind = Kind::NoResult;
    std::string headline;  // "Conclusão: morte entre … e … (7,2 a 12,8 h antes da 1ª leitura)."
    std::vector<std::string> details;  // what set each end, or each conflict, or each reason
    std::vector<DeathSpan> spans;      // Interval only, earliest first
    // Whether `spans` is the probabilistic conclusion (Biermann and Potente 2011); otherwise
    // the hard intersection concludes (Q ≤ 0.2, too little of the estimate kept, the method
    // excluded). kept_least / kept_most: the share of the estimate the bounds keep.
    bool probabilistic = false;
    double kept_least = 0.0, kept_most = 0.0;
    // The compound method's hard intersection of the same findings, shown beside it; empty
    // when it has no closed interval.
    std::vector<DeathSpan> compound_spans;
};

struct Result {
    Inputs inputs;                         // the case as entered
    std::vector<std::string> input_lines;  // the same as text: "Peso do corpo: 70,0 kg"
    std::string factor_text;               // where the factor comes from (factor_text())

    Conclusion conclusion;

    // Whether the conclusion is an interval: the method applies and every input agrees.
    bool concludes() const { return conclusion.kind == Conclusion::Kind::Interval; }
    // The inputs the window could not read (its fields' messages): no result is computed.
    std::vector<std::string> field_errors;
    std::vector<std::string> reasons;  // every reason for "não aplicável" or invalid input
    // Every input could be read: without it no interval is given anywhere, the signs' own
    // combination included.
    bool computable = false;

    ReadingResult first;
    std::optional<ReadingResult> second;

    std::vector<DeathSpan> overlap;  // both readings Ok: where their 95 % intervals meet
    bool readings_disagree = false;  // both Ok, no overlap
    std::string agreement_text;      // empty without a second reading

    // Henssge's conditional interval given the moments (with ranges, the exact union of
    // every point's), the signs left out.
    std::vector<DeathSpan> conditional;
    std::string conditional_text;  // empty when no moment was given

    // The compound method: the signs at the scene with the nomogram's interval (when the
    // method applies) and the moments; absent without signs. `signs_text` is its interval, or
    // the contradiction, in one line.
    std::optional<compound::Inputs> signs_inputs;
    std::optional<compound::Result> signs;
    std::string signs_text;

    std::optional<NewtonComparison> newton;
    std::string newton_text;  // the estimate, or why there is none

    Plot plot;
    std::string plot_summary;  // the plot's figures as text, for screen readers
};

// `field_errors`: the window's fields it could not read, each with its message; with any,
// the result is "sem resultado" with them as the reasons, and the numbers in `inputs` for
// those fields are not used. `newton`: where the comparison with the main window's estimate
// comes from; asked only when every input could be read. Without it the result has no
// comparison and says nothing of one.
Result build_result(const Inputs& inputs, std::string_view decimal_separator,
                    std::span<const std::string> field_errors = {}, NewtonSource newton = nullptr);

// What the examiner's choices of the tables give for this case's weight: each step, and the
// factor when every step could be taken (none without a condition).
factor::Derivation factor_derivation(const Inputs& in);
// The factor those choices give, to the hundredths the factor field holds, rounded outward so
// that a range still covers every combination (none when the derivation gives none).
std::optional<henssge::Range> tables_factor(const Inputs& in);
// Whether the factor in use is tables_factor().
bool factor_follows_tables(const Inputs& in);
// One line on where the factor comes from: the derivation when the factor in use is the one
// it gives, or that it was typed (and what the tables would give) when not.
std::string factor_text(const Inputs& in, std::string_view decimal_separator);

}  // namespace tepidex::nomogram
