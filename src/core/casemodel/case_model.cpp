// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/case_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tepidex/compound.h"
#include "tepidex/crosswindow.h"
#include "tepidex/factor.h"
#include "tepidex/moment_entry.h"
#include "tepidex/text.h"

namespace tepidex::casemodel {
namespace {

using nomogram::field_spec;
using nomogram::field_text;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr std::array<std::string_view, kMomentFieldCount> kMomentNames{
    nomogram::kFirstReadingMoment, nomogram::kSecondReadingMoment, nomogram::kLastSeenAlive,
    nomogram::kFoundDead};

std::pair<Field, Field> fields_of(RangeRow row) {
    switch (row) {
        case RangeRow::Ambient:
            return {Field::AmbientLo, Field::AmbientHi};
        case RangeRow::Weight:
            return {Field::WeightLo, Field::WeightHi};
        case RangeRow::Factor:
            break;
    }
    return {Field::FactorLo, Field::FactorHi};
}

bool is_factor(Field id) {
    return id == Field::FactorLo || id == Field::FactorHi;
}
bool is_weight(Field id) {
    return id == Field::WeightLo || id == Field::WeightHi;
}

}  // namespace

CaseModel::CaseModel(std::string decimal_separator, Moment first_reading)
    : separator_(std::move(decimal_separator)) {
    clear(first_reading);
    saved_ = content();
    result_ = nomogram::build_result(inputs(), separator_, errors(), crosswindow::newton_estimate);
}

void CaseModel::clear(Moment first_reading) {
    // Nothing the examiner has not entered is computed on: the temperatures, the weight and
    // the factor start empty. T0 is a value of the method, shown so that it can be changed.
    for (const nomogram::FieldSpec& f : nomogram::field_specs()) write_number(f.id, "");
    write_number(Field::T0, field_text(Field::T0, henssge::kDefaultT0, separator_));
    ranges_ = {};
    second_on_ = false;
    moments_ = {};
    alive_found_on_ = {};
    signs_entry_error_.clear();
    moments_[0] = read_moment_field(MomentField::FirstReading, moment_text(first_reading));
    condition_.clear();
    ground_.clear();
    adjust_ = false;
    source_ = FactorSource::Typed;
    ticked_ = {};
    signs_.clear();
    identification_ = {};
    path_.clear();
}

void CaseModel::write_number(Field id, std::string text) {
    NumberState& n = numbers_[index(id)];
    nomogram::ParsedField p = nomogram::parse_field(id, text, separator_);
    n.text = std::move(text);
    n.value = p.value;
    n.error = std::move(p.error);
}

void CaseModel::write_factor(std::optional<henssge::Range> f) {
    if (!f) {
        write_number(Field::FactorLo, "");
        write_number(Field::FactorHi, "");
        return;
    }
    ranges_[static_cast<std::size_t>(RangeRow::Factor)] = f->lo != f->hi;
    write_number(Field::FactorLo, field_text(Field::FactorLo, f->lo, separator_));
    write_number(Field::FactorHi, field_text(Field::FactorHi, f->hi, separator_));
}

void CaseModel::follow_tables() {
    if (source_ == FactorSource::Tables && !condition_.empty()) write_factor(tables_factor());
}

void CaseModel::set_text(Field id, std::string text) {
    if (numbers_[index(id)].text == text) return;
    write_number(id, std::move(text));
    if (is_factor(id) && !condition_.empty()) source_ = FactorSource::Typed;
    if (is_weight(id)) follow_tables();
    changed();
}

void CaseModel::set_range(RangeRow row, bool on) {
    bool& r = ranges_[static_cast<std::size_t>(row)];
    if (r == on) return;
    r = on;
    // A range starts as the one value entered so far.
    const auto [lo, hi] = fields_of(row);
    if (on) write_number(hi, numbers_[index(lo)].text);
    if (row == RangeRow::Factor && !condition_.empty()) source_ = FactorSource::Typed;
    if (row == RangeRow::Weight) follow_tables();
    changed();
}

void CaseModel::set_second_reading(bool on) {
    if (second_on_ == on) return;
    second_on_ = on;
    // The second reading is taken after the first: its moment starts there, never at the
    // clock's "now", which would put a moment nobody entered into the case.
    MomentState& m = moments_[static_cast<std::size_t>(MomentField::SecondReading)];
    if (on && m.text.empty()) m = read_moment_field(MomentField::SecondReading, moments_[0].text);
    changed();
}

void CaseModel::set_moment_given(MomentField id, bool on) {
    if (id == MomentField::FirstReading) return;
    if (id == MomentField::SecondReading) {
        set_second_reading(on);
        return;
    }
    bool& given = alive_found_on_[static_cast<std::size_t>(id) - 2];
    if (given == on) return;
    given = on;
    // Taken back, the moment is no longer the case's; given again, it starts blank.
    moments_[static_cast<std::size_t>(id)] = {};
    changed();
}

bool CaseModel::moment_given(MomentField id) const {
    switch (id) {
        case MomentField::FirstReading:
            return true;
        case MomentField::SecondReading:
            return second_on_;
        default:
            return alive_found_on_[static_cast<std::size_t>(id) - 2];
    }
}

MomentState CaseModel::read_moment_field(MomentField id, std::string text) {
    MomentState m;
    const MomentEntry e = read_moment(text);
    m.text = std::move(text);
    m.moment = e.moment;
    if (!e.error.empty()) {
        m.error = std::string(kMomentNames[static_cast<std::size_t>(id)]) + ": " + e.error;
    } else if (m.moment && !nomogram::moment_in_domain(*m.moment)) {
        m.error = nomogram::moment_domain_error(kMomentNames[static_cast<std::size_t>(id)]);
    }
    return m;
}

void CaseModel::set_moment_text(MomentField id, std::string text) {
    MomentState& m = moments_[static_cast<std::size_t>(id)];
    const bool give = !text.empty() && id >= MomentField::LastSeenAlive && !moment_given(id);
    if (m.text == text && !give) return;
    // A moment typed or opened is a moment given.
    if (give) alive_found_on_[static_cast<std::size_t>(id) - 2] = true;
    m = read_moment_field(id, std::move(text));
    changed();
}

void CaseModel::set_moment(MomentField id, std::optional<Moment> moment) {
    set_moment_text(id, moment ? moment_text(*moment) : std::string());
}

void CaseModel::choose_condition(std::string condition) {
    if (condition == condition_ && source_ == FactorSource::Tables) return;
    condition_ = std::move(condition);
    // A ground row printed for another clothing state or medium would give no factor; it is
    // not offered with this condition, so a chosen one goes back to indifferent ground.
    if (!ground_fits(ground_)) ground_.clear();
    if (condition_.empty()) {
        // No table is chosen: the factor the tables gave is no longer anyone's, and a number
        // nobody typed is not left in the field.
        if (source_ == FactorSource::Tables) write_factor(std::nullopt);
        source_ = FactorSource::Typed;
    } else {
        source_ = FactorSource::Tables;
        follow_tables();
    }
    changed();
}

bool CaseModel::choose_ground(std::string ground) {
    if (ground == factor::kIndifferentGround) ground.clear();
    if (!ground_fits(ground)) return false;
    if (ground == ground_ && source_ == FactorSource::Tables) return true;
    ground_ = std::move(ground);
    if (!condition_.empty()) source_ = FactorSource::Tables;
    follow_tables();
    changed();
    return true;
}

void CaseModel::set_adjust_to_weight(bool on) {
    if (on == adjust_ && source_ == FactorSource::Tables) return;
    adjust_ = on;
    if (!condition_.empty()) source_ = FactorSource::Tables;
    follow_tables();
    changed();
}

void CaseModel::set_ticked(std::size_t i, bool on) {
    if (i >= ticked_.size() || ticked_[i] == on) return;
    ticked_[i] = on;
    changed();
}

void CaseModel::set_signs(std::vector<compound::Finding> signs) {
    if (signs == signs_) return;
    signs_ = std::move(signs);
    changed();
}

void CaseModel::set_signs_entry_error(std::string error) {
    if (error == signs_entry_error_) return;
    signs_entry_error_ = std::move(error);
    changed();
}

void CaseModel::set_identification(nomogram::Identification id) {
    if (id == identification_) return;
    identification_ = std::move(id);
    changed();
}

std::string CaseModel::bring(const MainReadings& main, Moment now) {
    const Inputs before = inputs();
    Inputs in = before;
    const Moment first = moments_[0].moment ? *moments_[0].moment : now;
    if (std::optional<std::string> refusal = crosswindow::bring_main_readings(
            main, std::chrono::floor<std::chrono::days>(first), in)) {
        return *refusal;
    }
    // Only what is brought is written: a field being mended elsewhere keeps its text.
    ranges_[static_cast<std::size_t>(RangeRow::Ambient)] = false;
    write_number(Field::AmbientLo, field_text(Field::AmbientLo, in.ambient.lo, separator_));
    write_number(Field::AmbientHi, field_text(Field::AmbientHi, in.ambient.lo, separator_));
    write_number(Field::FirstRectal, field_text(Field::FirstRectal, in.first.rectal, separator_));
    moments_[0] = read_moment_field(MomentField::FirstReading, moment_text(in.first.when));
    second_on_ = true;
    write_number(Field::SecondRectal,
                 field_text(Field::SecondRectal, in.second->rectal, separator_));
    moments_[1] = read_moment_field(MomentField::SecondReading, moment_text(in.second->when));
    changed();
    return crosswindow::brought_text(before, in, now, separator_);
}

void CaseModel::reset(Moment first_reading) {
    clear(first_reading);
    saved_ = content();
    changed();
}

void CaseModel::open(const Inputs& in, std::string path) {
    clear(in.first.when);
    const auto number = [&](Field id, double v) {
        write_number(id, std::isfinite(v) ? field_text(id, v, separator_) : std::string());
    };
    number(Field::FirstRectal, in.first.rectal);
    for (auto [row, r] :
         {std::pair{RangeRow::Ambient, in.ambient}, std::pair{RangeRow::Weight, in.weight},
          std::pair{RangeRow::Factor, in.factor}}) {
        const auto [lo, hi] = fields_of(row);
        ranges_[static_cast<std::size_t>(row)] = r.lo != r.hi;
        number(lo, r.lo);
        number(hi, r.hi);
    }
    number(Field::T0, in.t0);
    second_on_ = in.second.has_value();
    const auto moment = [&](MomentField id, std::optional<Moment> m) {
        moments_[static_cast<std::size_t>(id)] =
            read_moment_field(id, m ? moment_text(*m) : std::string());
    };
    if (in.second) {
        number(Field::SecondRectal, in.second->rectal);
        moment(MomentField::SecondReading, in.second->when);
    }
    moment(MomentField::LastSeenAlive, in.last_seen_alive);
    moment(MomentField::FoundDead, in.found_dead);
    alive_found_on_ = {in.last_seen_alive.has_value(), in.found_dead.has_value()};
    condition_ = in.condition;
    ground_ = in.ground;
    adjust_ = in.adjust_to_weight;
    // A case file keeps the factor, not where it came from: the choices' own factor is read
    // as following them, any other number as typed.
    source_ = in.factor_typed ? (*in.factor_typed ? FactorSource::Typed : FactorSource::Tables)
              : nomogram::factor_follows_tables(in) ? FactorSource::Tables
                                                    : FactorSource::Typed;
    if (condition_.empty()) source_ = FactorSource::Typed;
    ticked_ = in.ticked;
    signs_ = in.signs;
    identification_ = in.identification;
    path_ = std::move(path);
    saved_ = content();
    changed();
}

void CaseModel::mark_saved(std::string path) {
    path_ = std::move(path);
    saved_ = content();
    changed();
}

bool CaseModel::in_use(Field id) const {
    switch (id) {
        case Field::AmbientHi:
            return range(RangeRow::Ambient);
        case Field::WeightHi:
            return range(RangeRow::Weight);
        case Field::FactorHi:
            return range(RangeRow::Factor);
        case Field::SecondRectal:
            return second_on_;
        default:
            return true;
    }
}

std::string CaseModel::field_error(Field id) const {
    if (!in_use(id)) return {};
    // Following tables that give no factor: the field is empty because of the choices, and
    // the message says which choice, not that a number is missing.
    if (is_factor(id) && source_ == FactorSource::Tables && !tables_factor()) {
        const bool weight_missing = !number(Field::WeightLo).value ||
                                    (range(RangeRow::Weight) && !number(Field::WeightHi).value);
        if (adjust_ && weight_missing) {
            return std::string(field_spec(id).label) +
                   ": o ajuste ao peso (tabela 3) espera o peso do corpo";
        }
        const factor::Derivation d = nomogram::factor_derivation(inputs());
        return std::string(field_spec(id).label) +
               ": as tabelas não dão um fator com as escolhas feitas (" +
               factor::derivation_text(d, separator_) + ")";
    }
    return numbers_[index(id)].error;
}

std::vector<std::string> CaseModel::errors() const {
    std::vector<std::string> out;
    for (const nomogram::FieldSpec& f : nomogram::field_specs()) {
        std::string e = field_error(f.id);
        // The two factor fields say the same about the tables: once is enough.
        if (!e.empty() && std::find(out.begin(), out.end(), e) == out.end()) {
            out.push_back(std::move(e));
        }
    }
    for (std::size_t i = 0; i < kMomentFieldCount; ++i) {
        const MomentState& m = moments_[i];
        if (!moment_given(MomentField(i))) continue;
        if (!m.error.empty()) {
            out.push_back(m.error);
        } else if (i < 2 && !m.moment) {
            out.push_back(std::string(kMomentNames[i]) + ": falta a data e a hora");
        }
    }
    if (!signs_entry_error_.empty()) out.push_back("Sinais no local: " + signs_entry_error_);
    return out;
}

std::vector<std::string> CaseModel::warnings() const {
    std::vector<std::string> out;
    // Each moment as the case takes it: given and read.
    const auto at = [&](MomentField id) -> std::optional<Moment> {
        return moment_given(id) ? moments_[static_cast<std::size_t>(id)].moment : std::nullopt;
    };
    const auto named = [](std::string_view name, Moment m) {
        return std::string(name) + " (" + moment_text(m) + ")";
    };
    const auto name = [](MomentField id) { return kMomentNames[static_cast<std::size_t>(id)]; };
    // `earlier` must not come after `later`; said of the one typed out of place.
    const auto order = [&](MomentField earlier, MomentField later) {
        const std::optional<Moment> a = at(earlier), b = at(later);
        if (a && b && *b < *a) {
            out.push_back("Ordem impossível: " + named(name(earlier), *a) + " vem depois de " +
                          named(name(later), *b) + ".");
        }
    };
    using enum MomentField;
    order(LastSeenAlive, FirstReading);
    order(FoundDead, FirstReading);
    order(LastSeenAlive, FoundDead);
    order(FirstReading, SecondReading);
    for (const compound::Finding& f : signs_) {
        const compound::Criterion* c = compound::find_criterion(f.criterion);
        const std::string sign =
            "Exame de \"" + std::string(c != nullptr ? c->label : f.criterion) + "\"";
        for (MomentField before : {FoundDead, LastSeenAlive}) {
            const std::optional<Moment> m = at(before);
            if (m && f.examined < *m) {
                out.push_back("Ordem impossível: " + named(sign, f.examined) + " vem antes de " +
                              named(name(before), *m) + ".");
            }
        }
    }
    // Table 3 is where the method's weights end: outside it, factor and weight were never
    // related, and the examiner should know a typing slip ("1.000" read as 1 kg) when it shows.
    const auto outside = [](const NumberState& n) {
        return n.value &&
               (*n.value < factor::kWeightTableLightest || *n.value > factor::kWeightTableHeaviest);
    };
    const NumberState& lo = number(Field::WeightLo);
    const NumberState* hi = range(RangeRow::Weight) ? &number(Field::WeightHi) : nullptr;
    if (outside(lo) || (hi != nullptr && outside(*hi))) {
        const NumberState& w = outside(lo) ? lo : *hi;
        out.push_back("Peso do corpo de " + field_text(Field::WeightLo, *w.value, separator_) +
                      " kg: fora dos pesos em que o método foi construído (" +
                      field_text(Field::WeightLo, factor::kWeightTableLightest, separator_) +
                      " a " +
                      field_text(Field::WeightLo, factor::kWeightTableHeaviest, separator_) +
                      " kg, tabela 3 de Henssge); confira o valor.");
    }
    return out;
}

bool CaseModel::ground_fits(std::string_view ground) const {
    if (ground.empty() || ground == factor::kIndifferentGround) return true;
    const factor::GroundRule* g = factor::find_ground_rule(ground);
    if (g == nullptr) return false;
    const factor::Condition* c = factor::find_condition(condition_);
    // Without a condition the clothing is not known: any row may be chosen before it.
    if (c == nullptr) return true;
    return c->medium == factor::Medium::Air && g->fits(c->clothing);
}

std::string CaseModel::weight_adjustment_unavailable() const {
    if (condition_.empty()) return "Escolha primeiro a condição do corpo (tabela 1).";
    if (source_ == FactorSource::Typed) {
        return "O fator foi digitado; escolha de novo nas tabelas para que ele siga o peso.";
    }
    return {};
}

std::optional<henssge::Range> CaseModel::tables_factor() const {
    if (condition_.empty()) return std::nullopt;
    Inputs in;
    in.condition = condition_;
    in.ground = ground_;
    in.adjust_to_weight = adjust_;
    const NumberState& lo = number(Field::WeightLo);
    const NumberState& hi = range(RangeRow::Weight) ? number(Field::WeightHi) : lo;
    // Without a weight to read, table 3 cannot be: the factor waits for it.
    if (adjust_ && (!lo.value || !hi.value)) return std::nullopt;
    if (lo.value && hi.value) in.weight = {*lo.value, *hi.value};
    return nomogram::tables_factor(in);
}

Inputs CaseModel::inputs() const {
    Inputs in;
    const auto value = [&](Field id) {
        const NumberState& n = number(id);
        return n.value ? *n.value : kNaN;
    };
    const auto range_of = [&](RangeRow row) {
        const auto [lo, hi] = fields_of(row);
        return henssge::Range{value(lo), range(row) ? value(hi) : value(lo)};
    };
    in.first = {moments_[0].moment.value_or(Moment{}), value(Field::FirstRectal)};
    in.ambient = range_of(RangeRow::Ambient);
    in.weight = range_of(RangeRow::Weight);
    in.factor = range_of(RangeRow::Factor);
    in.condition = condition_;
    in.ground = ground_;
    in.adjust_to_weight = adjust_;
    if (!condition_.empty()) in.factor_typed = source_ == FactorSource::Typed;
    in.t0 = value(Field::T0);
    if (second_on_) {
        in.second =
            nomogram::Reading{moments_[1].moment.value_or(Moment{}), value(Field::SecondRectal)};
    }
    if (moment_given(MomentField::LastSeenAlive)) in.last_seen_alive = moments_[2].moment;
    if (moment_given(MomentField::FoundDead)) in.found_dead = moments_[3].moment;
    in.ticked = ticked_;
    in.signs = signs_;
    in.identification = identification_;
    return in;
}

bool CaseModel::blank() const {
    CaseModel fresh(separator_, moments_[0].moment.value_or(Moment{}));
    return fresh.content() == content();
}

CaseModel::Content CaseModel::content() const {
    Content c;
    for (std::size_t i = 0; i < numbers_.size(); ++i) c.texts[i] = numbers_[i].text;
    c.ranges = ranges_;
    c.second_on = second_on_;
    c.alive_found_on = alive_found_on_;
    for (std::size_t i = 0; i < kMomentFieldCount; ++i) c.moments[i] = moments_[i].text;
    c.condition = condition_;
    c.ground = ground_;
    c.adjust = adjust_;
    c.source = source_;
    c.ticked = ticked_;
    c.signs = signs_;
    c.identification = identification_;
    return c;
}

std::size_t CaseModel::subscribe(Listener listener) {
    listeners_.emplace_back(next_listener_, std::move(listener));
    return next_listener_++;
}

void CaseModel::unsubscribe(std::size_t id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void CaseModel::changed() {
    result_ = nomogram::build_result(inputs(), separator_, errors(), crosswindow::newton_estimate);
    // A copy: a listener may subscribe or unsubscribe while being told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener();
}

}  // namespace tepidex::casemodel
