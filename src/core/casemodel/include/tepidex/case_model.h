// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tepidex/main_readings.h"
#include "tepidex/moment.h"
#include "tepidex/nomogram_case.h"
#include "tepidex/nomogram_fields.h"

// The case being edited in the nomogram window, owned in one place: every field's text as
// typed with what it reads as, the tables' choices, where the factor comes from, the moments,
// the checklist, the signs and the identification, and whether all of it differs from the file
// last saved or opened. The window shows it and forwards edits to it; the case commands and
// the report read it. Nothing here knows Qt: the rules of editing are tested as sequences of
// operations.
namespace tepidex::casemodel {

using nomogram::Field;
using nomogram::Inputs;
using tepidex::Moment;

// The fields whose "até" part is in use only while the examiner asks for a range.
enum class RangeRow { Ambient, Weight, Factor };

enum class MomentField { FirstReading, SecondReading, LastSeenAlive, FoundDead };
inline constexpr std::size_t kMomentFieldCount = 4;

// A number field: the text as typed, and what it reads as (a value, or why not).
struct NumberState {
    std::string text;
    std::optional<double> value;
    std::string error;
};

// A moment field: the text as typed (empty: not given), the moment it reads as, or why not.
struct MomentState {
    std::string text;
    std::optional<Moment> moment;
    std::string error;
};

// Where the number in the factor field comes from. Following the tables, the field shows
// what the choices give and moves with them and the weight; typed, it is the examiner's own
// and the tables' result is only shown beside it.
enum class FactorSource { Tables, Typed };

class CaseModel {
public:
    // `decimal_separator`: the user's, for every text the model writes; `first_reading`: the
    // moment a new case proposes for the rectal reading.
    CaseModel(std::string decimal_separator, Moment first_reading);

    // --- edits; each one notifies the listeners when it changes something.
    void set_text(Field id, std::string text);
    void set_range(RangeRow row, bool on);
    void set_second_reading(bool on);
    // Whether the examiner gives the moment (its check box). The second reading's is
    // set_second_reading; last seen alive and found dead start blank, so that ticking one puts
    // no moment nobody entered into the case (the reading's moment would already be a
    // conflict with it).
    void set_moment_given(MomentField id, bool on);
    // A moment as typed, read as the examiner writes it ("12/05/2024 09:30", "12/5/24 9:30");
    // blank for none.
    void set_moment_text(MomentField id, std::string text);
    // A moment chosen whole (a date widget): the same as typing its text.
    void set_moment(MomentField id, std::optional<Moment> moment);
    // "" for "— escolha —".
    void choose_condition(std::string condition);
    // "" or kIndifferentGround for indifferent ground. A row that does not fit the chosen
    // condition is refused: false, nothing changes.
    bool choose_ground(std::string ground);
    void set_adjust_to_weight(bool on);
    void set_ticked(std::size_t contraindication, bool on);
    void set_signs(std::vector<compound::Finding> signs);
    // Why an examined sign gives no finding (its moment blank or unreadable), as the signs'
    // panel says it; empty when every examined sign reads. While it is not empty the case is
    // not computed, as with a field in error: a sign left out in silence would move the
    // interval. Not part of what is saved: the panel says it again of the findings opened.
    void set_signs_entry_error(std::string error);
    void set_identification(nomogram::Identification id);
    // The main window's readings put in: ambient (one value), both readings and their moments.
    // Returns what changed, or why nothing did.
    std::string bring(const MainReadings& main, Moment now);

    // A new case, empty but for T0 and the reading's moment.
    void reset(Moment first_reading);
    // The case of a file just opened (`path`) or saved: it becomes the unmodified state.
    void open(const Inputs& inputs, std::string path);
    void mark_saved(std::string path);

    // --- what it holds.
    const NumberState& number(Field id) const { return numbers_[index(id)]; }
    bool range(RangeRow row) const { return ranges_[static_cast<std::size_t>(row)]; }
    bool second_reading() const { return second_on_; }
    const MomentState& moment(MomentField id) const {
        return moments_[static_cast<std::size_t>(id)];
    }
    // Whether the moment is part of the case (the reading's always).
    bool moment_given(MomentField id) const;
    const std::string& condition() const { return condition_; }
    const std::string& ground() const { return ground_; }
    bool adjust_to_weight() const { return adjust_; }
    FactorSource factor_source() const { return source_; }
    const std::array<bool, nomogram::kContraindicationCount>& ticked() const { return ticked_; }
    const std::vector<compound::Finding>& signs() const { return signs_; }
    const nomogram::Identification& identification() const { return identification_; }
    const std::string& separator() const { return separator_; }

    // Whether the field takes part in the case (an "até" only within a range, the second
    // reading's temperature only with a second reading).
    bool in_use(Field id) const;
    // The field's error when it takes part, else empty.
    std::string field_error(Field id) const;
    // Every message that keeps the case from being computed, fields first, then moments.
    std::vector<std::string> errors() const;

    // What the examiner should see beside the result without it being withheld: moments in
    // an order that cannot be (each naming both moments), a weight outside table 3's.
    std::vector<std::string> warnings() const;

    // Whether a ground row of table 2 may be chosen with the condition chosen now.
    bool ground_fits(std::string_view ground) const;
    // Empty when the weight adjustment can be asked for; otherwise why not.
    std::string weight_adjustment_unavailable() const;
    // The tables' factor for the choices now (none when they give none).
    std::optional<henssge::Range> tables_factor() const;

    // The case as the method takes it (a field in error reads NaN), and its result.
    Inputs inputs() const;
    const nomogram::Result& result() const { return result_; }

    // --- saved or not: what was typed and chosen differs from the file last saved or opened
    // (or from the new case, before either).
    bool modified() const { return !(saved_ == content()); }
    // Nothing entered: what a new case holds (whatever the reading's moment).
    bool blank() const;
    // The file last saved or opened; empty before either.
    const std::string& path() const { return path_; }

    // Called after every change, with the model already consistent.
    using Listener = std::function<void()>;
    std::size_t subscribe(Listener listener);
    void unsubscribe(std::size_t id);

private:
    // Everything the examiner entered, as entered: two states are the same case when these are.
    struct Content {
        std::array<std::string, nomogram::kFieldCount> texts;
        std::array<bool, 3> ranges;
        bool second_on;
        std::array<bool, 2> alive_found_on;
        std::array<std::string, kMomentFieldCount> moments;
        std::string condition, ground;
        bool adjust;
        FactorSource source;
        std::array<bool, nomogram::kContraindicationCount> ticked;
        std::vector<compound::Finding> signs;
        nomogram::Identification identification;
        bool operator==(const Content&) const = default;
    };
    Content content() const;
    static std::size_t index(Field id) { return static_cast<std::size_t>(id); }
    void write_number(Field id, std::string text);
    void write_factor(std::optional<henssge::Range> f);
    // The factor field takes what the tables give, when it follows them.
    void follow_tables();
    void changed();
    void clear(Moment first_reading);
    static MomentState read_moment_field(MomentField id, std::string text);

    std::string separator_;
    std::array<NumberState, nomogram::kFieldCount> numbers_{};
    std::array<bool, 3> ranges_{};
    bool second_on_ = false;
    std::array<bool, 2> alive_found_on_{};  // last seen alive, found dead
    std::string signs_entry_error_;
    std::array<MomentState, kMomentFieldCount> moments_{};
    std::string condition_, ground_;
    bool adjust_ = false;
    FactorSource source_ = FactorSource::Typed;
    std::array<bool, nomogram::kContraindicationCount> ticked_{};
    std::vector<compound::Finding> signs_;
    nomogram::Identification identification_;

    nomogram::Result result_;
    Content saved_{};
    std::string path_;
    std::vector<std::pair<std::size_t, Listener>> listeners_;
    std::size_t next_listener_ = 0;
};

}  // namespace tepidex::casemodel
