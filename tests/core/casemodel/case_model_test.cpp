// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of editing a case, as sequences of edits and the state they leave.
#include "tepidex/case_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/moments.h"
#include "tepidex/factor.h"

namespace tepidex::casemodel {
namespace {

using namespace std::chrono;
using nomogram::Conclusion;

using tepidex::fixtures::at;

using Edit = std::function<void(CaseModel&)>;

Edit text(Field id, std::string t) {
    return [id, t](CaseModel& m) { m.set_text(id, t); };
}
Edit condition(std::string c) {
    return [c](CaseModel& m) { m.choose_condition(c); };
}
Edit ground(std::string g) {
    return [g](CaseModel& m) { m.choose_ground(g); };
}
Edit adjust(bool on) {
    return [on](CaseModel& m) { m.set_adjust_to_weight(on); };
}

// Rectal 27,8 °C, ambient 18 °C, 80 kg at 13/03/2025 20:00: the case the factor rules were
// found wrong on.
const std::vector<Edit> kReading{text(Field::FirstRectal, "27,8"), text(Field::AmbientLo, "18"),
                                 text(Field::WeightLo, "80")};

CaseModel edited(const std::vector<Edit>& edits) {
    CaseModel m(",", at(13, 20));
    for (const Edit& e : kReading) e(m);
    for (const Edit& e : edits) e(m);
    return m;
}

bool says_death_between(const nomogram::Result& r) {
    std::vector<std::string> texts{r.conclusion.headline, r.first.interval_text, r.signs_text,
                                   r.conditional_text, r.agreement_text};
    texts.insert(texts.end(), r.conclusion.details.begin(), r.conclusion.details.end());
    for (const std::string& t : texts) {
        if (t.find("orte entre") != std::string::npos) return true;
    }
    return false;
}

struct FactorCase {
    const char* name;
    std::vector<Edit> edits;
    std::string factor;  // the factor field's text
    FactorSource source;
    std::string ground;
};

TEST(CaseModelFactor, FollowsTheLastChoiceUnlessTypedAfterIt) {
    const std::vector<FactorCase> cases{
        {"condition and ground add up",
         {condition("dry_thin_2_3"), ground("mattress_clothed")},
         "1,3",
         FactorSource::Tables,
         "mattress_clothed"},
        // The ground for a clothed body does not count in water: it goes, and the condition's
        // own factor is used, not the 1,3 left from before.
        {"a new condition replaces the factor and drops a ground that no longer fits",
         {condition("dry_thin_2_3"), ground("mattress_clothed"),
          condition("wet_naked_still_water")},
         "0,5",
         FactorSource::Tables,
         ""},
        {"a factor typed after the last choice is kept",
         {condition("dry_thin_2_3"), text(Field::FactorLo, "1,45"), text(Field::WeightLo, "90")},
         "1,45",
         FactorSource::Typed,
         ""},
        {"choosing anew after a typed factor follows the tables again",
         {condition("dry_thin_2_3"), text(Field::FactorLo, "2"), condition(""),
          condition("dry_thin_2_3")},
         "1,2",
         FactorSource::Tables,
         ""},
        {"the same condition chosen again after a typed factor follows the tables",
         {condition("dry_thin_2_3"), text(Field::FactorLo, "2"), condition("dry_thin_2_3")},
         "1,2",
         FactorSource::Tables,
         ""},
        {"a ground chosen after a typed factor follows the tables",
         {condition("dry_thin_2_3"), text(Field::FactorLo, "2"), ground("mattress_clothed")},
         "1,3",
         FactorSource::Tables,
         "mattress_clothed"},
        {"no condition: the number the tables gave does not stay",
         {condition("dry_thin_2_3"), condition("")},
         "",
         FactorSource::Typed,
         ""},
        {"no condition: a typed number stays",
         {condition("dry_thin_2_3"), text(Field::FactorLo, "1,7"), condition("")},
         "1,7",
         FactorSource::Typed,
         ""},
    };
    for (const FactorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CaseModel m = edited(c.edits);
        EXPECT_EQ(m.number(Field::FactorLo).text, c.factor);
        EXPECT_EQ(m.factor_source(), c.source);
        EXPECT_EQ(m.ground(), c.ground);
    }
}

// Changing the condition used to leave the earlier factor in the field, called "typed", with
// a green conclusion computed on it.
TEST(CaseModelFactor, TheConclusionUsesTheFactorOfTheChoicesNow) {
    const CaseModel m = edited({condition("dry_thin_2_3"), ground("mattress_clothed"),
                                condition("wet_naked_still_water")});
    const nomogram::Result& r = m.result();
    ASSERT_EQ(r.conclusion.kind, Conclusion::Kind::Interval) << r.conclusion.headline;
    EXPECT_EQ(r.inputs.factor.lo, 0.5);
    EXPECT_EQ(r.factor_text.find("digitado"), std::string::npos) << r.factor_text;
    const CaseModel typed = edited({condition("dry_thin_2_3"), text(Field::FactorLo, "1,3")});
    EXPECT_NE(typed.result().factor_text.find("fator digitado: 1,30"), std::string::npos)
        << typed.result().factor_text;
}

TEST(CaseModelFactor, GroundRowsThatDoNotFitTheConditionAreRefused) {
    CaseModel m = edited({condition("wet_naked_still_water")});
    EXPECT_FALSE(m.ground_fits("mattress_clothed"));
    EXPECT_FALSE(m.choose_ground("mattress_clothed"));
    EXPECT_EQ(m.ground(), "");
    EXPECT_EQ(m.number(Field::FactorLo).text, "0,5");
    m.choose_condition("dry_naked_still_air");
    EXPECT_FALSE(m.ground_fits("mattress_clothed"));
    EXPECT_TRUE(m.choose_ground("mattress_naked"));  // a factor of its own, a range
    EXPECT_TRUE(m.range(RangeRow::Factor));
    EXPECT_EQ(m.number(Field::FactorLo).text, "1,1");
    EXPECT_EQ(m.number(Field::FactorHi).text, "1,2");
}

TEST(CaseModelFactor, WeightAdjustmentFollowsTheWeightWhileTheFieldFollowsTheTables) {
    CaseModel m = edited({condition("dry_thick_blanket"), adjust(true)});
    EXPECT_EQ(m.weight_adjustment_unavailable(), "");
    const auto adjusted = [](double weight) {
        return std::round(*factor::weight_table(1.8, weight) * 100.0) / 100.0;
    };
    EXPECT_EQ(m.number(Field::FactorLo).value, adjusted(80.0));
    m.set_text(Field::WeightLo, "120");
    EXPECT_EQ(m.number(Field::FactorLo).value, adjusted(120.0));
    EXPECT_NE(adjusted(80.0), adjusted(120.0));

    m.set_text(Field::FactorLo, "2,5");
    EXPECT_NE(m.weight_adjustment_unavailable(), "");
    m.set_text(Field::WeightLo, "60");
    EXPECT_EQ(m.number(Field::FactorLo).text, "2,5");
    // Ticking it again is a choice of the tables: the field follows them and the weight.
    m.set_adjust_to_weight(true);
    EXPECT_EQ(m.factor_source(), FactorSource::Tables);
    EXPECT_EQ(m.number(Field::FactorLo).value, adjusted(60.0));

    CaseModel none(",", at(13, 20));
    EXPECT_NE(none.weight_adjustment_unavailable(), "");
}

// When the choices give no factor the case has none: no number is computed on, and the
// field's message says why.
TEST(CaseModelFactor, ChoicesThatGiveNoFactorLeaveNoneInUse) {
    const CaseModel m =
        edited({condition("dry_thick_blanket"), adjust(true), text(Field::WeightLo, "")});
    EXPECT_EQ(m.number(Field::FactorLo).text, "");
    EXPECT_NE(m.field_error(Field::FactorLo).find("peso"), std::string::npos);
    EXPECT_EQ(m.result().conclusion.kind, Conclusion::Kind::NoResult);
    EXPECT_NE(m.result().conclusion.headline.find("ajuste ao peso"), std::string::npos)
        << m.result().conclusion.headline;
}

// A new window used to conclude from 30 °C, 20 °C, 70 kg and factor 1 before anything was
// entered.
TEST(CaseModelNewCase, StartsEmptyWithOnlyT0AndNoConclusion) {
    const CaseModel m(",", at(13, 20));
    for (Field id : {Field::FirstRectal, Field::AmbientLo, Field::WeightLo, Field::FactorLo,
                     Field::SecondRectal}) {
        EXPECT_EQ(m.number(id).text, "") << nomogram::field_spec(id).name;
    }
    EXPECT_EQ(m.number(Field::T0).text, "37,2");
    EXPECT_EQ(m.result().conclusion.kind, Conclusion::Kind::NoResult);
    EXPECT_FALSE(says_death_between(m.result()));
    EXPECT_FALSE(m.modified());
    for (MomentField f :
         {MomentField::SecondReading, MomentField::LastSeenAlive, MomentField::FoundDead}) {
        EXPECT_FALSE(m.moment(f).moment.has_value());
    }
}

TEST(CaseModelNewCase, ASecondReadingStartsAtTheFirstReadingsMoment) {
    CaseModel m(",", at(13, 20));
    m.set_moment(MomentField::FirstReading, at(13, 22, 15));
    m.set_second_reading(true);
    EXPECT_EQ(m.moment(MomentField::SecondReading).moment, at(13, 22, 15));
}

compound::Finding rigor_at(Moment when) {
    return {"rigor_maximum", "positive", when};
}

Edit moment(MomentField id, std::string t) {
    return [id, t](CaseModel& m) { m.set_moment_text(id, t); };
}
Edit given(MomentField id) {
    return [id](CaseModel& m) { m.set_moment_given(id, true); };
}

// Ticking an optional moment puts nothing in the case that was not typed: the second reading
// starts at the first's minute, the others blank; none of them is a conflict, an error or a
// time axis stretched to the clock's "now".
TEST(CaseModelNewCase, TickingAnOptionalMomentConflictsWithNothing) {
    for (MomentField id :
         {MomentField::SecondReading, MomentField::LastSeenAlive, MomentField::FoundDead}) {
        SCOPED_TRACE(int(id));
        const CaseModel m = edited({text(Field::FactorLo, "1"), given(id)});
        EXPECT_TRUE(m.moment_given(id));
        EXPECT_EQ(m.moment(id).error, "");
        EXPECT_EQ(m.moment(id).text, id == MomentField::SecondReading ? "13/03/2025 20:00" : "");
        EXPECT_TRUE(m.warnings().empty()) << m.warnings().front();
        EXPECT_NE(m.result().conclusion.kind, Conclusion::Kind::Warning)
            << m.result().conclusion.headline;
        const nomogram::Plot& p = m.result().plot;
        EXPECT_LT(p.to - p.from, std::chrono::days(3));
    }
    // Taken back, a moment is no longer the case's.
    CaseModel m =
        edited({text(Field::FactorLo, "1"), moment(MomentField::FoundDead, "13/03/2025 21:00")});
    EXPECT_TRUE(m.moment_given(MomentField::FoundDead));
    EXPECT_TRUE(m.inputs().found_dead.has_value());
    m.set_moment_given(MomentField::FoundDead, false);
    EXPECT_FALSE(m.inputs().found_dead.has_value());
    EXPECT_TRUE(m.warnings().empty());
}

// Moments in an order that cannot be are said beside the result, naming both moments; the
// result stays as the method's own rules leave it.
TEST(CaseModelWarnings, ImpossibleOrdersAndWeightsAreNamed) {
    using enum MomentField;
    const Edit signs = [](CaseModel& m) { m.set_signs({rigor_at(at(13, 19))}); };
    const struct {
        const char* name;
        std::vector<Edit> edits;
        std::vector<std::string> said;  // each in one warning; none expected when empty
    } cases[] = {
        {"last seen alive after the reading",
         {moment(LastSeenAlive, "13/03/2025 21:00")},
         {"Visto com vida pela última vez (13/03/2025 21:00) vem depois de Momento da 1ª "
          "leitura (13/03/2025 20:00)"}},
        {"found dead after the reading",
         {moment(FoundDead, "13/3/25 20:01")},
         {"Encontrado morto (13/03/2025 20:01) vem depois de Momento da 1ª leitura"}},
        {"last seen alive after found dead",
         {moment(LastSeenAlive, "13/03/2025 12:00"), moment(FoundDead, "13/03/2025 11:00")},
         {"Visto com vida pela última vez (13/03/2025 12:00) vem depois de Encontrado morto "
          "(13/03/2025 11:00)"}},
        {"second reading before the first",
         {given(SecondReading), moment(SecondReading, "13/03/2025 19:00")},
         {"Momento da 1ª leitura (13/03/2025 20:00) vem depois de Momento da 2ª leitura "
          "(13/03/2025 19:00)"}},
        {"a sign examined before the body was found and before last seen alive",
         {signs, moment(FoundDead, "13/03/2025 19:30"), moment(LastSeenAlive, "13/03/2025 19:10")},
         {"Exame de \"Rigidez máxima\" ",
          "(13/03/2025 19:00) vem antes de Encontrado morto "
          "(13/03/2025 19:30)",
          "vem antes de Visto com vida pela última vez (13/03/2025 19:10)"}},
        // "1.000" in pt_BR is one kilogram.
        {"a weight below table 3",
         {text(Field::WeightLo, "1.000")},
         {"Peso do corpo de 1 kg", "4 a 150 kg"}},
        {"the end of a weight range above table 3",
         {[](CaseModel& m) { m.set_range(RangeRow::Weight, true); },
          text(Field::WeightHi, "150,5")},
         {"150,5 kg", "4 a 150 kg"}},
        {"moments in order, a sign at the reading, the heaviest weight of the table",
         {signs, moment(LastSeenAlive, "13/03/2025 08:00"), moment(FoundDead, "13/03/2025 19:00"),
          given(SecondReading), moment(SecondReading, "13/03/2025 22:00"),
          text(Field::WeightLo, "150")},
         {}},
        // An unreadable moment is an error of its own field, not an order.
        {"an unreadable moment", {moment(FoundDead, "31/02/2025 10:00")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Edit> edits{text(Field::FactorLo, "1")};
        edits.insert(edits.end(), c.edits.begin(), c.edits.end());
        const CaseModel m = edited(edits);
        const std::vector<std::string> w = m.warnings();
        std::string all;
        for (const std::string& line : w) all += line + "\n";
        if (c.said.empty()) {
            EXPECT_TRUE(w.empty()) << all;
        }
        for (const std::string& part : c.said) {
            EXPECT_NE(all.find(part), std::string::npos) << part << "\n in:\n" << all;
        }
    }
}

// A weight outside table 3 is said, not hidden: 1 kg still concludes as the method does.
TEST(CaseModelWarnings, AWarningDoesNotWithholdTheResult) {
    const CaseModel m = edited({text(Field::FactorLo, "1"), text(Field::WeightLo, "1.000")});
    ASSERT_EQ(m.number(Field::WeightLo).value, 1.0);
    EXPECT_FALSE(m.warnings().empty());
    EXPECT_TRUE(m.errors().empty());
    EXPECT_EQ(m.result().conclusion.kind, Conclusion::Kind::Interval)
        << m.result().conclusion.headline;
}

// A field in error used to withhold the nomogram's conclusion but not the signs' interval.
TEST(CaseModelErrors, AFieldInErrorWithholdsEveryInterval) {
    const std::vector<std::vector<Edit>> sequences{
        {text(Field::FirstRectal, "27,855")},
        {text(Field::AmbientLo, "abc")},
        {[](CaseModel& m) { m.set_range(RangeRow::Weight, true); }, text(Field::WeightHi, "")},
        {[](CaseModel& m) {
            m.set_moment(MomentField::FoundDead, Moment{local_days{1825y / March / 13}});
        }},
        // A sign examined but its moment left blank: taken without it, the interval would move.
        {[](CaseModel& m) {
            m.set_signs_entry_error("Rigidez cadavérica, máximo: falta a data e hora do exame");
        }},
    };
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<Edit> edits{text(Field::FactorLo, "1"),
                                [](CaseModel& m) { m.set_signs({rigor_at(at(13, 20))}); }};
        edits.insert(edits.end(), sequences[i].begin(), sequences[i].end());
        const CaseModel m = edited(edits);
        EXPECT_FALSE(m.errors().empty());
        EXPECT_EQ(m.result().conclusion.kind, Conclusion::Kind::NoResult);
        EXPECT_FALSE(says_death_between(m.result())) << m.result().signs_text;
        ASSERT_TRUE(m.result().signs.has_value());
        EXPECT_TRUE(m.result().signs->periods.empty());
        // Each finding still shows its own bound.
        EXPECT_TRUE(m.result().signs->bounds.at(0).latest.has_value());
    }
    // Mended, the same case concludes.
    const CaseModel ok = edited(
        {text(Field::FactorLo, "1"), [](CaseModel& m) { m.set_signs({rigor_at(at(13, 20))}); }});
    EXPECT_TRUE(ok.errors().empty());
    EXPECT_TRUE(says_death_between(ok.result()));
}

TEST(CaseModelErrors, MomentsOutsideTheYearsACaseHoldsAreRefused) {
    CaseModel m = edited({text(Field::FactorLo, "1")});
    for (Moment bad : {Moment{local_days{1899y / December / 31} + hours(23)},
                       Moment{local_days{10000y / January / 1}}}) {
        m.set_moment(MomentField::FirstReading, bad);
        EXPECT_NE(m.moment(MomentField::FirstReading).error, "");
        EXPECT_EQ(m.result().conclusion.kind, Conclusion::Kind::NoResult);
    }
    m.set_moment(MomentField::FirstReading, Moment{local_days{1900y / January / 1}});
    EXPECT_EQ(m.moment(MomentField::FirstReading).error, "");
    // The result refuses such a moment whoever builds it.
    nomogram::Inputs in = m.inputs();
    in.last_seen_alive = Moment{local_days{1850y / May / 1}};
    const nomogram::Result r = nomogram::build_result(in, ",");
    EXPECT_EQ(r.conclusion.kind, Conclusion::Kind::NoResult);
    EXPECT_FALSE(r.computable);
}

// Moments are typed like numbers: the text kept, what it reads as, or why not; a moment
// outside the years a case holds is an error like a field's.
TEST(CaseModelErrors, MomentsAreReadFromWhatWasTyped) {
    const struct {
        const char* typed;
        std::optional<Moment> moment;
        bool error;
    } cases[] = {
        {"13/03/2025 06:00", at(13, 6), false},
        {"13/3/25 6:00", at(13, 6), false},
        {"31/02/2025 06:00", std::nullopt, true},
        {"01/01/1899 06:00", std::nullopt, true},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CaseModel m = edited({text(Field::FactorLo, "1")});
        m.set_moment_text(MomentField::FoundDead, c.typed);
        EXPECT_EQ(m.moment(MomentField::FoundDead).text, c.typed);
        EXPECT_EQ(m.moment(MomentField::FoundDead).moment, c.moment);
        EXPECT_EQ(!m.moment(MomentField::FoundDead).error.empty(), c.error);
        EXPECT_EQ(m.result().conclusion.kind == Conclusion::Kind::NoResult, c.error);
    }
}

TEST(CaseModelSaved, ModifiedFollowsTheContentAndTheFile) {
    CaseModel m(",", at(13, 20));
    int told = 0;
    const std::size_t id = m.subscribe([&] { ++told; });
    m.set_text(Field::FirstRectal, "27,8");
    EXPECT_TRUE(m.modified());
    EXPECT_EQ(told, 1);
    m.set_text(Field::FirstRectal, "27,8");  // no change, no notice
    EXPECT_EQ(told, 1);
    m.set_text(Field::FirstRectal, "");
    EXPECT_FALSE(m.modified());

    m.set_text(Field::FirstRectal, "27,8");
    m.mark_saved("/casos/a.tepidex.json");
    EXPECT_FALSE(m.modified());
    EXPECT_EQ(m.path(), "/casos/a.tepidex.json");
    m.choose_condition("dry_thin_2_3");
    EXPECT_TRUE(m.modified());

    const nomogram::Inputs saved = m.inputs();
    m.open(saved, "/casos/b.tepidex.json");
    EXPECT_FALSE(m.modified());
    EXPECT_EQ(m.path(), "/casos/b.tepidex.json");
    EXPECT_EQ(m.factor_source(), FactorSource::Tables);
    EXPECT_EQ(m.number(Field::FactorLo).text, "1,2");
    EXPECT_EQ(m.number(Field::FirstRectal).text, "27,8");

    m.unsubscribe(id);
    m.set_text(Field::FirstRectal, "28");
    EXPECT_EQ(told, 6);
}

// A case file keeps the factor, not whether it was typed: the choices' own factor reads as
// following them, another number as typed.
TEST(CaseModelSaved, AnOpenedFactorIsTypedUnlessTheChoicesGiveIt) {
    CaseModel m = edited({condition("dry_thin_2_3")});
    nomogram::Inputs in = m.inputs();
    in.factor_typed.reset();
    in.factor = {1.25, 1.25};
    m.open(in, "x");
    EXPECT_EQ(m.factor_source(), FactorSource::Typed);
    EXPECT_EQ(m.number(Field::FactorLo).text, "1,25");
    in.factor = {1.2, 1.2};
    m.open(in, "x");
    EXPECT_EQ(m.factor_source(), FactorSource::Tables);
}

}  // namespace
}  // namespace tepidex::casemodel
