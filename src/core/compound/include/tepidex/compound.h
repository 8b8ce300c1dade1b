// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tepidex/moment.h"

// Henssge's compound method: the nomogram's 95 % death interval narrowed by the signs the
// examiner records at the scene (lividity, rigor, mechanical, electrical and chemical
// excitability of muscle and iris), as in C. Henssge, B. Madea, "Estimation of the time since
// death in the early post-mortem period", Forensic Sci. Int. 144 (2004) 167–175, table 1, and
// C. Henssge et al., "Experiences with a compound method for estimating the time since death.
// II. Integration of non-temperature-based methods", Int. J. Legal Med. 113 (2000) 320–331.
//
// The rule. Each criterion, examined at a moment τ of its own, gives a bound in hours post
// mortem at τ: "at least a h" puts death at or before τ − a, "not later than b h" at or after
// τ − b (the graded eyebrow criterion gives both). The nomogram gives its 95 % interval as
// one or more periods of death moments (several when ranges of inputs split it), or only a
// latest moment when Q ≤ 0.2; last seen alive and found dead bound death from each side.
// Every one of these is a set of death moments, and the result is their intersection: the
// latest of the lower ends, the earliest of the upper ends, cut to the nomogram's periods.
// When that is empty the inputs contradict each other and no interval is given; the two
// that cross are named. Without a nomogram the signs and moments alone make the interval;
// a side that nothing bounds stays open.
//
// No Qt, no locale: texts are Portuguese, and any number in them takes the caller's decimal
// separator. Nothing throws; results carry a Status.
namespace tepidex::compound {

using tepidex::Moment;
using Minutes = std::chrono::minutes;

// What the table's hours are: the extremes observed in the criterion's case series, or
// 95 % limits (the graded eyebrow criterion); the table gives none for one criterion.
enum class Statistic { ObservedRange, Limits95, NotStated };
std::string_view statistic_label(Statistic s);  // "amplitude observada", ...

// One possible result of examining a criterion, with the hours post mortem it gives at the
// moment of examination.
struct Outcome {
    std::string_view id;                    // stable, for case files: "positive", "grade_iv"
    std::string_view label;                 // Brazilian Portuguese, as shown
    std::optional<Minutes> at_least;        // death at least this long before the examination
    std::optional<Minutes> not_later_than;  // death at most this long before it
};

struct Criterion {
    std::string_view id;      // stable, snake_case: "lividity_beginning"
    std::string_view family;  // the group it is shown in: "Livores", "Rigidez", ...
    std::string_view label;   // Brazilian Portuguese, whole: "Início dos livores"
    // Two results for most criteria: the first gives "at least", the second "not later
    // than". The graded criterion lists its grades strongest first, then "no reaction".
    std::span<const Outcome> outcomes;
    bool graded = false;  // at one examination the strongest grade seen is the one that counts
    Statistic statistic = Statistic::ObservedRange;
    std::string_view source;         // the paper the hours come from
    std::string_view note;           // a dispute or a choice of value, for the help and the report
    bool hidden_by_default = false;  // shown only when the user asks for it
};

// The whole table, in the paper's order.
std::span<const Criterion> criteria();
const Criterion* find_criterion(std::string_view id);
const Outcome* find_outcome(const Criterion& criterion, std::string_view id);
// How the method combines, for the window's help and the report (Portuguese).
std::string_view method_note();
// The paper on the series the combination was tried on (C. Henssge et al., Int. J. Legal
// Med. 113 (2000) 320–331), which a report using the signs cites beside the table's.
std::string_view combination_source();

// What the examiner recorded for one criterion at one examination.
struct Finding {
    std::string criterion;  // a Criterion::id
    std::string outcome;    // an Outcome::id of that criterion
    Moment examined{};
    bool operator==(const Finding&) const = default;
};

// A period of possible death moments, ends included; an absent end is open.
struct Period {
    std::optional<Moment> earliest;
    std::optional<Moment> latest;
    bool operator==(const Period&) const = default;
};

struct Inputs {
    std::vector<Finding> findings;
    // The nomogram's 95 % death interval; empty when there is none (no temperature, or the
    // method excluded). Several periods when ranges split it; a single period with only
    // `latest` when Q ≤ 0.2 gives just a minimum time since death. Overlapping or touching
    // periods are read as one; a period whose ends are both given must not end before it
    // begins.
    std::vector<Period> nomogram;
    std::optional<Moment> last_seen_alive;  // death at or after
    std::optional<Moment> found_dead;       // death at or before
};

enum class Status {
    // An interval (one or both sides may still be open), or several periods: a gap between
    // the nomogram's periods is excluded even when nothing bounds the outer sides.
    Ok,
    NoBound,        // nothing bounds either side and nothing is excluded: every moment is possible
    Contradiction,  // the bounds leave no moment; see Result::contradiction
    UnknownCriterion,  // findings[invalid_finding].criterion is not in the table
    UnknownOutcome,    // findings[invalid_finding].outcome is not a result of its criterion
    // findings[invalid_finding] and findings[other_finding] examined the same criterion at
    // the same moment and recorded different results: two of a two-result criterion, or,
    // of the graded one, a grade beside "no reaction" (grades among themselves do not
    // conflict: the strongest counts).
    ConflictingOutcomes,
    // A moment outside the years the program takes (tepidex/moment.h; far outside them the
    // hours before a moment overflow): findings[invalid_finding]'s examination, or else the
    // moment `invalid_moment` names (for the nomogram, its period invalid_period, whose ends
    // may lie up to kNomogramReach outside those years: an estimate reaches back days from
    // its reading).
    MomentOutOfRange,
    InvalidPeriod,  // nomogram[invalid_period] ends before it begins
};

// Who sets an end of the result, or takes part in a contradiction.
enum class SourceKind { Nomogram, LastSeenAlive, FoundDead, Finding };
struct Source {
    SourceKind kind = SourceKind::Nomogram;
    std::size_t finding = 0;  // index into Inputs::findings, for SourceKind::Finding
    bool operator==(const Source&) const = default;
};
struct End {
    Moment at{};
    Source source;
    bool operator==(const End&) const = default;
};

// What one finding gives, beside its hours as the table has them.
struct FindingBound {
    bool valid = false;                               // criterion and result known
    std::optional<Minutes> at_least, not_later_than;  // from the table
    std::optional<Moment> latest;                     // examined − at_least: death at or before
    std::optional<Moment> earliest;  // examined − not_later_than: death at or after
    // Graded criterion: a stronger grade recorded at the same examination, which counts
    // instead of this one; this finding then bounds nothing.
    std::optional<std::size_t> superseded_by;
};

struct Contradiction {
    End lower;  // puts death at or after lower.at
    End upper;  // puts death at or before upper.at
    // false: upper.at < lower.at, the two cross. true: they agree with each other, but the
    // moments between them fall in a gap between two of the nomogram's periods.
    bool in_nomogram_gap = false;
    // Every other input that crosses as well, so that setting one finding aside does not
    // hide another: lower ends later than upper.at (latest first) and upper ends earlier
    // than lower.at (earliest first). An input crossing any other is in one of these or is
    // lower or upper itself. Empty for a gap.
    std::vector<End> other_lower, other_upper;
    bool operator==(const Contradiction&) const = default;
};

struct Result {
    Status status = Status::NoBound;
    // Ok: the earliest and latest possible death moment, each with what sets it; absent
    // when nothing bounds that side. Where an input merely equals an end already set by an
    // input before it (the nomogram first, then last seen alive / found dead, then the
    // findings in their order), the earlier input is named.
    std::optional<End> earliest, latest;
    // Ok and NoBound: the possible death moments, earliest first; one period unless the
    // nomogram's periods leave several.
    std::vector<Period> periods;
    // One per finding, in the order of Inputs::findings (an invalid finding's is empty).
    std::vector<FindingBound> bounds;
    std::optional<Contradiction> contradiction;  // Contradiction only
    std::optional<std::size_t> invalid_finding, other_finding;
    std::optional<std::size_t> invalid_period;
    std::optional<SourceKind> invalid_moment;  // MomentOutOfRange without invalid_finding
};

// How far outside the years taken a nomogram's period may end: its estimate reaches back
// from the reading by hours, at most days (the longest the method gives is under 100 h).
inline constexpr std::chrono::minutes kNomogramReach = std::chrono::days(30);

// Checked in this order, the first fault found being the status: each finding on its own,
// in their order; then findings of one examination against each other; then the moments
// (last seen alive, found dead, the nomogram's periods' ends) against the years taken; then
// the nomogram's periods.
Result combine(const Inputs& inputs);

// Texts for the window and the report, in Portuguese; moments as tepidex::moment_text writes them.
// Hours from minutes, as short as exact: "2", "2,5" (separator given); "0,33" rounded to
// hundredths when tenths are not exact; a negative one with the minus sign "−0,5".
std::string hours_text(Minutes m, std::string_view decimal_separator);
// "pelo menos 2 h antes do exame → morte até 13/03/2025 01:51", "no máximo 8 h antes do
// exame → morte a partir de …", "de 3 a 8 h antes do exame → morte entre … e …". A bound of
// 0 h says only that death came before the examination, and is said so.
std::string bound_text(const FindingBound& bound, std::string_view decimal_separator);
// The result as one line: the interval with what sets each end, that nothing bounds a side
// or either, the contradiction, or which input is invalid.
std::string interval_text(const Result& result, std::span<const Finding> findings,
                          std::string_view decimal_separator);
// The contradiction as one sentence naming the two inputs that cross most, then every other
// input that crosses too; empty without one.
std::string contradiction_text(const Result& result, std::span<const Finding> findings,
                               std::string_view decimal_separator);

}  // namespace tepidex::compound
