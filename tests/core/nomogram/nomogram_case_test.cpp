// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <regex>

#include "fixtures/nomogram_case.h"
#include "tepidex/crosswindow.h"
#include "tepidex/nomogram_case.h"
#include "tepidex/nomogram_fields.h"

namespace tepidex::nomogram {
namespace {

using namespace std::chrono;
using henssge::Status;

using fixture::at;
using fixture::base;
using fixture::kDay;

// What printf and to_chars write for a NaN or an infinity, as a word of its own.
bool has_number_fault(const std::string& s) {
    static const std::regex fault("(^|[^a-z])(nan|inf|infinity)([^a-z]|$)", std::regex::icase);
    return std::regex_search(s, fault);
}
double hours_between_for_test(Moment earlier, Moment later) {
    return static_cast<double>((later - earlier).count()) / 60.0;
}
double plot_minutes_for_test(Moment m) {
    return static_cast<double>(m.time_since_epoch().count());
}
std::vector<std::string> texts(const Result& r) {
    std::vector<std::string> t{r.conclusion.headline, r.first.hours_text, r.first.interval_text,
                               r.agreement_text,      r.conditional_text, r.newton_text,
                               r.plot_summary};
    if (r.second) {
        t.push_back(r.second->hours_text);
        t.push_back(r.second->interval_text);
    }
    t.insert(t.end(), r.conclusion.details.begin(), r.conclusion.details.end());
    return t;
}

TEST(NumberAndClockText, FixedDecimalsInTheUsersSeparator) {
    EXPECT_EQ(fixed_text(9.997, 1, ","), "10,0");
    EXPECT_EQ(fixed_text(2.8, 1, "."), "2.8");
    EXPECT_EQ(fixed_text(-0.04, 1, ","), "0,0");  // never "-0,0"
    EXPECT_EQ(fixed_text(-3.25, 2, ","), "-3,25");
    EXPECT_EQ(fixed_text(1.0, 2, "٫"), "1٫00");  // a separator of more than one byte
    EXPECT_EQ(fixed_text(std::nan(""), 1, ","), "—");
    EXPECT_EQ(moment_text(at(0, 6)), "13/03/2025 06:00");
    EXPECT_EQ(moment_text(at(-1, 23, 59)), "12/03/2025 23:59");
    EXPECT_EQ(moment_text(Moment{local_days{2024y / February / 28} + hours(25)}),
              "29/02/2024 01:00");
}

struct WorkedCase {
    double rectal, ambient, hours, permissible;
    const char* earliest;  // the 95 % limits as clock times, read at 06:00 on 13/03
    const char* latest;
};

class WorkedChecks : public testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedChecks, HoursLimitsAndDeathInterval) {
    const WorkedCase& c = GetParam();
    Inputs in = base();
    in.first.rectal = c.rectal;
    in.ambient = {c.ambient, c.ambient};
    const Result r = build_result(in, ",");
    ASSERT_TRUE(r.concludes()) << r.conclusion.headline;
    EXPECT_NEAR(r.first.hours, c.hours, 0.01);
    ASSERT_TRUE(r.first.permissible);
    EXPECT_DOUBLE_EQ(*r.first.permissible, c.permissible);
    ASSERT_EQ(r.first.death_95.size(), 1u);
    EXPECT_EQ(moment_text(r.first.death_95[0].earliest), c.earliest);
    EXPECT_EQ(moment_text(r.first.death_95[0].latest), c.latest);
    EXPECT_EQ(r.first.interval_text,
              std::string("Morte entre ") + c.earliest + " e " + c.latest + ".");
    // With nothing else given, the conclusion is the nomogram's interval, set at both ends by it.
    EXPECT_EQ(r.conclusion.kind, Conclusion::Kind::Interval);
    EXPECT_EQ(r.conclusion.spans, r.first.death_95);
    EXPECT_EQ(r.conclusion.headline.rfind(
                  std::string("Conclusão: morte entre ") + c.earliest + " e " + c.latest + " (", 0),
              0u)
        << r.conclusion.headline;
    EXPECT_EQ(r.conclusion.headline, r.conclusion.headline);
    EXPECT_TRUE(r.reasons.empty());
    EXPECT_TRUE(r.conditional_text.empty());
    EXPECT_TRUE(r.agreement_text.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Henssge, WorkedChecks,
    testing::Values(
        // 9.997 h ± 2.8: death between 06:00 - 12.797 h and 06:00 - 7.197 h (17:12.2 and
        // 22:48.2), each limit taken outward to the whole minute.
        WorkedCase{31.41, 20.0, 9.997, 2.8, "12/03/2025 17:12", "12/03/2025 22:49"},
        // 19.823 h ± 3.2.
        WorkedCase{20.0, 10.0, 19.823, 3.2, "12/03/2025 06:58", "12/03/2025 13:23"}));

// A report needs the case as well as its result: both are in the Result.
TEST(BuildResult, CarriesTheCaseAsText) {
    Inputs in = base();
    in.ambient = {18.0, 22.0};
    in.second = Reading{at(0, 9), 29.5};
    in.found_dead = at(0, 5, 30);
    in.ticked[3] = true;
    const Result r = build_result(in, ",");
    EXPECT_EQ(r.inputs.ambient.hi, 22.0);
    EXPECT_EQ(
        r.input_lines,
        (std::vector<std::string>{
            "1ª leitura retal: 31,41 °C em 13/03/2025 06:00",
            "Temperatura ambiente: de 18,0 a 22,0 °C", "Peso do corpo: 70,0 kg",
            "Fator corretivo: 1,00", "T0, retal na morte: 37,2 °C",
            "2ª leitura retal: 29,50 °C em 13/03/2025 09:00", "Encontrado morto: 13/03/2025 05:30",
            "Condições que excluem o método: Temperatura ambiente média desconhecida"}));
    EXPECT_EQ(build_result(base(), ".").input_lines.back(),
              "Condições que excluem o método: nenhuma marcada");
}

// The laudo's lines state the case as entered: to every decimal its field takes, with as many
// as a round value shows ("70,0 kg", "1,00").
TEST(BuildResult, CaseLinesKeepEveryDecimalEntered) {
    Inputs in = base();
    in.ambient = {20.25, 20.25};
    in.weight = {70.5, 82.3};
    in.factor = {1.125, 1.125};
    in.t0 = 37.25;
    const std::vector<std::string> lines = build_result(in, ",").input_lines;
    for (const std::string& line :
         {"Temperatura ambiente: 20,25 °C", "Peso do corpo: de 70,5 a 82,3 kg",
          "Fator corretivo: 1,125", "T0, retal na morte: 37,25 °C"}) {
        EXPECT_THAT(lines, testing::Contains(line));
    }
    in.ambient = {-2.5, 3.75};
    in.factor = {0.3, 12.0};
    const std::vector<std::string> points = build_result(in, ".").input_lines;
    for (const std::string& line :
         {"Temperatura ambiente: de -2.5 a 3.75 °C", "Fator corretivo: de 0.30 a 12.00"}) {
        EXPECT_THAT(points, testing::Contains(line));
    }
}

TEST(BuildResult, HoursTextInTheGivenSeparator) {
    EXPECT_EQ(build_result(base(), ",").first.hours_text,
              "10,0 h ± 2,8 h (limites de 95 %: 7,2 a 12,8 h)");
    EXPECT_EQ(build_result(base(), ".").first.hours_text,
              "10.0 h ± 2.8 h (limites de 95 %: 7.2 a 12.8 h)");
}

// A range covers every exact value inside it.
TEST(BuildResult, RangesCoverTheirExactCases) {
    Inputs in = base();
    in.ambient = {18.0, 22.0};
    in.weight = {65.0, 75.0};
    const Result range = build_result(in, ",");
    ASSERT_TRUE(range.concludes()) << range.conclusion.headline;
    EXPECT_FALSE(range.first.permissible);
    EXPECT_LT(range.first.hours, range.first.most_hours);
    EXPECT_EQ(range.first.hours_text.rfind("de ", 0), 0u) << range.first.hours_text;
    for (double ta : {18.0, 20.0, 22.0}) {
        for (double w : {65.0, 75.0}) {
            Inputs point = base();
            point.ambient = {ta, ta};
            point.weight = {w, w};
            const Result p = build_result(point, ",");
            ASSERT_TRUE(p.concludes());
            EXPECT_GE(p.first.hours, range.first.hours - 1e-9);
            EXPECT_LE(p.first.hours, range.first.most_hours + 1e-9);
            const DeathSpan s = p.first.death_95.at(0);
            EXPECT_TRUE(std::any_of(range.first.death_95.begin(), range.first.death_95.end(),
                                    [&](const DeathSpan& u) {
                                        return u.earliest <= s.earliest && s.latest <= u.latest;
                                    }))
                << "Ta " << ta << ", W " << w;
        }
    }
    // With ranges the moments condition every point of the box: the conditional interval is
    // the union of the points' own, so it holds each of them, and it is drawn from the
    // estimate, not merely the 95 % limits cut to the moments.
    in.last_seen_alive = at(-1, 19);
    const Result cut = build_result(in, ",");
    ASSERT_EQ(cut.conditional.size(), 1u) << cut.conditional_text;
    EXPECT_EQ(cut.conditional_text.rfind("Intervalo condicional (95 %, dados os momentos", 0), 0u)
        << cut.conditional_text;
    EXPECT_GE(cut.conditional[0].earliest, at(-1, 19));
    EXPECT_LT(cut.conditional[0].latest, in.first.when);
    for (double ta : {18.0, 20.0, 22.0}) {
        for (double w : {65.0, 75.0}) {
            Inputs point = base();
            point.ambient = {ta, ta};
            point.weight = {w, w};
            point.last_seen_alive = in.last_seen_alive;
            const Result p = build_result(point, ",");
            ASSERT_EQ(p.conditional.size(), 1u);
            EXPECT_LE(cut.conditional[0].earliest, p.conditional[0].earliest);
            EXPECT_GE(cut.conditional[0].latest, p.conditional[0].latest);
        }
    }
    in.last_seen_alive = at(0, 5);  // after every limit
    const Result none = build_result(in, ",");
    EXPECT_TRUE(none.conditional.empty());
    EXPECT_EQ(none.conditional_text.rfind("Intervalo condicional indisponível: os momentos", 0),
              0u);
}

TEST(BuildResult, InvertedRangeIsRefusedNotSwapped) {
    Inputs in = base();
    in.weight = {80.0, 60.0};
    const Result r = build_result(in, ",");
    EXPECT_FALSE(r.concludes());
    EXPECT_FALSE(r.first.ok);
    EXPECT_EQ(r.conclusion.headline,
              "Sem resultado: faixa de peso invertida, o valor \"de\" é maior que o valor "
              "\"até\".");
}

struct MomentsCase {
    const char* name;
    std::optional<Moment> alive, found;
    const char* text_starts;  // of conditional_text
};

class Moments : public testing::TestWithParam<MomentsCase> {};

TEST_P(Moments, ConditionalIntervalKeepsInsideTheMoments) {
    const MomentsCase& c = GetParam();
    Inputs in = base();
    in.last_seen_alive = c.alive;
    in.found_dead = c.found;
    const Result r = build_result(in, ",");
    EXPECT_EQ(r.conditional_text.rfind(c.text_starts, 0), 0u) << r.conditional_text;
    if (r.conditional.empty()) return;
    ASSERT_EQ(r.conditional.size(), 1u);
    const DeathSpan cond = r.conditional[0];
    // Inside the moments, and narrower than the unconditional limits (though not inside
    // them: a bound moves the mass of the estimate, and the interval with it).
    const DeathSpan all = r.first.death_95.at(0);
    if (c.alive) {
        EXPECT_GE(cond.earliest, *c.alive);
    }
    if (c.found) {
        EXPECT_LE(cond.latest, *c.found);
    }
    EXPECT_LT(cond.latest - cond.earliest, all.latest - all.earliest);
    EXPECT_TRUE(r.concludes());
    // The conclusion is the conditional interval, the moments naming the ends they set.
    EXPECT_EQ(r.conclusion.spans, r.conditional);
    if (c.alive && cond.earliest == *c.alive) {
        EXPECT_NE(r.conclusion.details.at(0).find("visto com vida"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BuildResult, Moments,
    testing::Values(
        // The unconditional interval is 12/03 17:12 to 22:49.
        MomentsCase{"alive_at_20h", at(-1, 20), std::nullopt, "Intervalo condicional (95 %"},
        MomentsCase{"found_at_19h", std::nullopt, at(-1, 19), "Intervalo condicional (95 %"},
        MomentsCase{"both", at(-1, 18), at(-1, 21), "Intervalo condicional (95 %"},
        MomentsCase{"alive_after_found", at(-1, 21), at(-1, 18),
                    "Intervalo condicional indisponível: visto com vida deve ser anterior"},
        MomentsCase{"alive_after_reading", at(0, 7), std::nullopt,
                    "Intervalo condicional indisponível: o momento em que foi visto com vida"},
        MomentsCase{"found_after_reading", std::nullopt, at(0, 7),
                    "Intervalo condicional indisponível: o momento em que foi encontrado morto"},
        MomentsCase{"alive_after_the_limits", at(0, 5), std::nullopt,
                    "Intervalo condicional indisponível: os momentos informados não deixam"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second reading taken on the model's own curve two hours later agrees with the first;
// one that has hardly cooled over ten hours does not.
TEST(BuildResult, TwoReadingsAgreeOrDisagree) {
    Inputs in = base();
    const double first_hours = build_result(in, ",").first.hours;
    in.second = Reading{at(0, 8), henssge::model_temperature(first_hours + 2.0, 20.0, 70.0, 1.0)};
    const Result agree = build_result(in, ",");
    ASSERT_TRUE(agree.second && agree.second->ok) << agree.second->hours_text;
    EXPECT_NEAR(agree.second->hours, first_hours + 2.0, 0.02);
    EXPECT_FALSE(agree.readings_disagree);
    ASSERT_EQ(agree.overlap.size(), 1u);
    EXPECT_EQ(agree.overlap[0], agree.first.death_95[0]);  // the same estimate, two hours on
    EXPECT_EQ(agree.agreement_text.rfind("As duas leituras concordam: morte entre", 0), 0u);

    in.second = Reading{at(0, 16), 31.0};
    const Result disagree = build_result(in, ",");
    ASSERT_TRUE(disagree.second && disagree.second->ok);
    EXPECT_TRUE(disagree.readings_disagree);
    EXPECT_TRUE(disagree.overlap.empty());
    EXPECT_EQ(disagree.agreement_text.rfind("Os intervalos das duas leituras não se sobrepõem", 0),
              0u);
    EXPECT_EQ(disagree.conclusion.kind, Conclusion::Kind::Warning);
    EXPECT_FALSE(disagree.concludes());

    in.second = Reading{at(0, 6), 30.0};  // not after the first
    const Result same_time = build_result(in, ",");
    EXPECT_FALSE(same_time.second->ok);
    EXPECT_EQ(same_time.second->hours_text, "Sem cálculo, a 2ª leitura não é posterior à 1ª.");
    EXPECT_EQ(same_time.conclusion.kind, Conclusion::Kind::Warning);
    EXPECT_EQ(same_time.agreement_text,
              "Sem comparação das duas leituras: falta a estimativa de uma delas.");
}

class Checklist : public testing::TestWithParam<std::size_t> {};

TEST_P(Checklist, AnyTickedItemMakesItNotApplicableWithItsReason) {
    Inputs in = base();
    in.ticked[GetParam()] = true;
    const Result r = build_result(in, ",");
    EXPECT_FALSE(r.concludes());
    const std::string label(contraindications()[GetParam()].label);
    std::string lowered = label;
    lowered[0] = char(lowered[0] - 'A' + 'a');
    EXPECT_EQ(r.conclusion.headline, "O método não se aplica: " + lowered + ".");
    EXPECT_EQ(r.conclusion.kind, Conclusion::Kind::NotApplicable);
    EXPECT_EQ(r.reasons, std::vector<std::string>{label});
    // The numbers stay for the record, said to be only that; no interval is presented.
    EXPECT_TRUE(r.first.ok);
    EXPECT_EQ(r.first.hours_text.rfind("só para referência, o método não se aplica: ", 0), 0u);
    EXPECT_TRUE(r.first.interval_text.empty());
    EXPECT_TRUE(r.conclusion.spans.empty());
    EXPECT_TRUE(r.plot.shaded[0].empty() && r.plot.shaded[1].empty());
}

INSTANTIATE_TEST_SUITE_P(BuildResult, Checklist, testing::Range<std::size_t>(0, 6));

TEST(BuildResult, TwoTickedItemsGiveBothReasons) {
    Inputs in = base();
    in.ticked[0] = in.ticked[3] = true;
    const Result r = build_result(in, ",");
    EXPECT_EQ(r.conclusion.details,
              (std::vector<std::string>{std::string(contraindications()[0].label),
                                        std::string(contraindications()[3].label)}));
    EXPECT_NE(r.conclusion.headline.find("; temperatura ambiente média desconhecida."),
              std::string::npos)
        << r.conclusion.headline;
}

// Q ≤ 0.2: the bound concludes, the lower 95 % limit at Q = 0.2; the estimate there is shown
// as a point value only, and the rule that gives the limit is the one of this case's factor.
struct NearAmbientCase {
    const char* name;
    henssge::Range factor;
    double less;       // hours the limit lies below the estimate at Q = 0.2
    const char* rule;  // which of Henssge's two rules applies here
    // The bound as a moment, worked out by hand from Henssge's formula at Q = 0.2: the limit's
    // minutes before 06:00 on 13/03, whole minutes rounded towards the reading (a bound never
    // shows narrower than computed).
    Moment latest;
};
class NearAmbient : public testing::TestWithParam<NearAmbientCase> {};

TEST_P(NearAmbient, TheLowerLimitConcludesNotThePointValue) {
    const NearAmbientCase& c = GetParam();
    Inputs in = base();
    in.first = {at(0, 6), 22.0};
    in.weight = {80.0, 80.0};
    in.factor = c.factor;
    const Result r = build_result(in, ",");
    EXPECT_FALSE(r.concludes());
    EXPECT_EQ(r.first.status, Status::NotApplicable);
    ASSERT_TRUE(r.first.minimum_hours && r.first.minimum_hours_95);
    const double point = *r.first.minimum_hours;
    EXPECT_NEAR(*r.first.minimum_hours_95, point - c.less, 1e-9);
    // One moment of death for the bound, and every text of it made from that moment.
    const Moment latest = c.latest;
    const std::string hours = fixed_text(hours_between_for_test(latest, at(0, 6)), 1, ",") + " h";
    EXPECT_EQ(r.conclusion.headline.rfind("O método não se aplica: Q ≤ 0,2, o corpo", 0), 0u)
        << r.conclusion.headline;
    EXPECT_NE(r.conclusion.headline.find("; conclui o limite inferior de 95 %: morte antes de " +
                                         moment_text(latest) + " (pelo menos " + hours +
                                         " antes da 1ª leitura)."),
              std::string::npos)
        << r.conclusion.headline;
    EXPECT_EQ(r.first.interval_text, "Morte antes de " + moment_text(latest) + ".");
    EXPECT_NE(r.first.hours_text.find("pelo menos " + hours + " (limite inferior de 95 %"),
              std::string::npos)
        << r.first.hours_text;
    EXPECT_NE(r.first.hours_text.find("em Q = 0,2, valor pontual, é de " +
                                      fixed_text(point, 1, ",") + " h"),
              std::string::npos)
        << r.first.hours_text;
    ASSERT_EQ(r.conclusion.details.size(), 3u);
    EXPECT_EQ(r.conclusion.details[1].find("Q ≤ 0,2"), std::string::npos);
    EXPECT_NE(r.conclusion.details[1].find("em Q = 0,2 é de " + fixed_text(point, 1, ",") +
                                           " h antes da 1ª leitura (valor pontual"),
              std::string::npos)
        << r.conclusion.details[1];
    EXPECT_NE(r.conclusion.details[2].find(
                  "pelo menos " + hours + " antes da 1ª leitura, morte até " + moment_text(latest)),
              std::string::npos)
        << r.conclusion.details[2];
    EXPECT_NE(r.conclusion.details[2].find(c.rule), std::string::npos) << r.conclusion.details[2];
    // In the user's separator throughout.
    const Result en = build_result(in, ".");
    EXPECT_EQ(en.conclusion.headline.rfind("O método não se aplica: Q ≤ 0.2", 0), 0u)
        << en.conclusion.headline;
    EXPECT_EQ(en.conclusion.headline.find(','), en.conclusion.headline.find(", o corpo"))
        << en.conclusion.headline;
    EXPECT_TRUE(r.plot.shaded[0].empty() && r.plot.shaded[1].empty());
    // The curve is drawn up to the minimum: from T0 at the point value's death to the reading.
    ASSERT_EQ(r.plot.model_curves.size(), 1u);
    const std::vector<PlotPoint>& curve = r.plot.model_curves[0].points;
    EXPECT_NEAR(curve.front().minutes, plot_minutes_for_test(at(0, 6)) - point * 60.0, 1.0);
    EXPECT_NEAR(curve.front().temperature, in.t0, 1e-6);
    EXPECT_NEAR(curve.back().minutes, plot_minutes_for_test(at(0, 6)), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    BuildResult, NearAmbient,
    // 80 kg, Tr 22 °C, Ta 20 °C: at Q = 0.2, 33.654 h with cf 1, 40.250 h with cf 1.2 and
    // 30.496 h with cf 0.9, the least of the range 0.9 to 1.1 less 7 h. So the limits are
    // 1749.27, 1995.02 and 1409.76 minutes before the reading: 1749, 1995 and 1409 whole
    // minutes (rounding to nearest would make the last 1410, 06:30).
    testing::Values(
        NearAmbientCase{
            "factor_1", {1.0, 1.0}, 4.5, "menos 4,5 h, pois o fator é 1", at(-1, 0, 51)},
        NearAmbientCase{
            "other_factor", {1.2, 1.2}, 7.0, "menos 7 h, pois o fator não é 1", at(-2, 20, 45)},
        NearAmbientCase{"range_across_1",
                        {0.9, 1.1},
                        7.0,
                        "4,5 h com fator 1 ou 7 h com os demais fatores da faixa",
                        at(-1, 6, 31)}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    double rectal, ambient, weight, factor, t0;
    const char* reason;
};

class NotComputable : public testing::TestWithParam<Refusal> {};

TEST_P(NotComputable, SaysWhyInPortuguese) {
    const Refusal& c = GetParam();
    Inputs in = base();
    in.first.rectal = c.rectal;
    in.ambient = {c.ambient, c.ambient};
    in.weight = {c.weight, c.weight};
    in.factor = {c.factor, c.factor};
    in.t0 = c.t0;
    const Result r = build_result(in, ",");
    EXPECT_FALSE(r.concludes());
    EXPECT_EQ(r.conclusion.headline, std::string("Sem resultado: ") + c.reason);
    EXPECT_TRUE(r.first.interval_text.empty());
    EXPECT_TRUE(r.plot.model_curves.empty());
    EXPECT_TRUE(r.plot.shaded[0].empty() && r.plot.shaded[1].empty());
}

INSTANTIATE_TEST_SUITE_P(
    BuildResult, NotComputable,
    testing::Values(
        Refusal{"warmer_than_t0", 37.5, 20, 70, 1, 37.2,
                "a temperatura retal não está abaixo de T0, não há resfriamento a medir."},
        Refusal{"not_above_ambient", 19.0, 20, 70, 1, 37.2,
                "a temperatura retal não está acima da ambiente."},
        Refusal{"weight", 31.0, 20, 300, 1, 37.2, "peso fora do intervalo do método (1 a 250 kg)."},
        Refusal{"factor", 31.0, 20, 70, 0.1, 37.2,
                "fator corretivo fora do intervalo do método (0,3 a 12)."},
        Refusal{"t0", 31.0, 20, 70, 1, 46.0, "T0 fora do intervalo do método (30 a 45 °C)."},
        Refusal{"ambient", 31.0, -40, 70, 1, 37.2,
                "temperatura ambiente fora do intervalo do método (-30 a 50 °C)."},
        Refusal{"not_a_number", std::nan(""), 20, 70, 1, 37.2,
                "falta um valor ou um valor não é um número."}),
    [](const auto& info) { return std::string(info.param.name); });

// Across the inputs a window can take, no text ever shows a NaN or an infinity.
TEST(BuildResult, NoTextShowsANonNumber) {
    ASSERT_TRUE(has_number_fault("10,0 h ± -nan h"));
    ASSERT_TRUE(has_number_fault("inf °C"));
    ASSERT_FALSE(has_number_fault("momentos informados"));
    for (double rectal : {-5.0, 0.0, 15.0, 20.0, 20.05, 25.0, 36.9, 37.2, 45.0}) {
        for (double ta : {-30.0, 0.0, 19.9, 23.0, 35.0, 50.0}) {
            for (double f : {0.3, 1.0, 12.0}) {
                for (double w : {1.0, 70.0, 250.0}) {
                    Inputs in = base();
                    in.first.rectal = rectal;
                    in.ambient = {ta, ta + 2.0};
                    in.factor = {f, f};
                    in.weight = {w, w};
                    in.second = Reading{at(0, 9), rectal - 1.0};
                    in.last_seen_alive = at(-1, 12);
                    const Result r = build_result(in, ",", {}, crosswindow::newton_estimate);
                    for (const std::string& t : texts(r)) {
                        ASSERT_FALSE(has_number_fault(t)) << t << " (Tr " << rectal << ", Ta " << ta
                                                          << ", cf " << f << ", W " << w << ")";
                    }
                }
            }
        }
    }
}

// The curve's temperature at a moment of the plot, by straight lines between its points;
// NaN outside it.
double curve_at(const std::vector<PlotPoint>& curve, double minutes) {
    const auto after = std::lower_bound(curve.begin(), curve.end(), minutes,
                                        [](const PlotPoint& p, double m) { return p.minutes < m; });
    if (after == curve.begin() || after == curve.end()) return std::nan("");
    const PlotPoint a = *(after - 1), b = *after;
    return a.temperature +
           (b.temperature - a.temperature) * (minutes - a.minutes) / (b.minutes - a.minutes);
}

// The plot's model curve goes through each reading it was fitted to.
TEST(BuildResult, PlotCurvesPassThroughTheReadings) {
    Inputs in = base();
    in.second = Reading{at(0, 9), 29.5};
    const Result r = build_result(in, ",");
    ASSERT_EQ(r.plot.model_curves.size(), 2u);
    ASSERT_EQ(r.plot.readings.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(r.plot.model_curves[i].reading, int(i) + 1);
        const auto& curve = r.plot.model_curves[i].points;
        const PlotPoint reading = r.plot.readings[i];
        EXPECT_NEAR(curve_at(curve, reading.minutes), reading.temperature, 0.05)
            << "reading " << i + 1;
        EXPECT_NEAR(curve.front().temperature, in.t0, 1e-9);
        EXPECT_DOUBLE_EQ(curve.back().minutes,
                         static_cast<double>(r.plot.to.time_since_epoch().count()));
    }
    // Each reading's span apart, so that each is drawn in its own colour.
    EXPECT_EQ(r.plot.shaded[0], r.first.death_95);
    EXPECT_EQ(r.plot.shaded[1], r.second->death_95);
    for (const auto& spans : r.plot.shaded) {
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_LE(r.plot.from, spans[0].earliest);
        EXPECT_GE(r.plot.to, spans[0].latest);
    }
    // Exact inputs: no spread to draw.
    EXPECT_TRUE(r.plot.fastest_curves.empty() && r.plot.slowest_curves.empty());
    EXPECT_NE(r.plot_summary.find("1ª leitura: 31,41 °C em 13/03/2025 06:00"), std::string::npos);
    EXPECT_NE(r.plot_summary.find("2ª leitura: 29,5 °C em 13/03/2025 09:00"), std::string::npos);
    EXPECT_NE(r.plot_summary.find("temperatura ambiente 20 °C"), std::string::npos);
    EXPECT_NE(r.plot_summary.find("intervalo de 95 % da 1ª leitura sombreado: morte entre "
                                  "12/03/2025 17:12 e 12/03/2025 22:49"),
              std::string::npos)
        << r.plot_summary;
}

// With ranges the plot draws, through each reading, the box's fastest and slowest cooling:
// curves from T0 at the death the least and the most hours give, through the reading, to the
// ambient's ends. The ends 23 °C and a factor of 1 are on the range on purpose: there the
// extremes are reached only as limits.
TEST(BuildResult, RangesDrawTheFastestAndSlowestCurves) {
    Inputs in = base();
    in.first.rectal = 33.04;
    in.ambient = {19.0, 23.0};
    in.weight = {60.0, 80.0};
    in.factor = {1.0, 1.2};
    in.second = Reading{at(0, 9), 31.0};
    const Result r = build_result(in, ",");
    ASSERT_EQ(r.conclusion.kind, Conclusion::Kind::Interval) << r.conclusion.headline;
    ASSERT_EQ(r.plot.fastest_curves.size(), 2u);
    ASSERT_EQ(r.plot.slowest_curves.size(), 2u);
    const ReadingResult* results[] = {&r.first, &*r.second};
    const Reading* readings[] = {&in.first, &*in.second};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        const double reading_minutes = r.plot.readings[i].minutes;
        for (const auto& [curve, hours] :
             {std::pair{&r.plot.fastest_curves[i], results[i]->hours},
              std::pair{&r.plot.slowest_curves[i], results[i]->most_hours}}) {
            EXPECT_EQ(curve->reading, i + 1);
            const PlotPoint start = curve->points.front();
            EXPECT_NEAR(start.temperature, in.t0, 1e-9);
            // Moments are whole minutes.
            EXPECT_NEAR(reading_minutes - start.minutes, hours * 60.0, 0.5);
            EXPECT_NEAR(curve_at(curve->points, reading_minutes), readings[i]->rectal, 0.05);
        }
        EXPECT_LT(results[i]->hours, results[i]->most_hours);
        // Long after, each has nearly reached an end of the ambient range, the slowest the
        // warmer one.
        EXPECT_LT(r.plot.fastest_curves[i].points.back().temperature,
                  r.plot.slowest_curves[i].points.back().temperature);
    }
    EXPECT_NE(r.plot_summary.find("curvas extremas das faixas pela 1ª leitura"), std::string::npos)
        << r.plot_summary;
    EXPECT_NE(r.plot_summary.find("temperatura ambiente de 19 a 23 °C"), std::string::npos)
        << r.plot_summary;

    // What the method cannot stand behind draws no spread either.
    in.ticked[0] = true;
    const Result excluded = build_result(in, ",");
    EXPECT_TRUE(excluded.plot.fastest_curves.empty() && excluded.plot.slowest_curves.empty());
}

// The time axis is labelled on whole hours of one round step, all inside it, at most seven.
TEST(BuildResult, TimeAxisTicks) {
    for (double rectal : {36.5, 31.41, 24.0}) {
        Inputs in = base();
        in.first.rectal = rectal;
        if (rectal == 24.0) in.second = Reading{at(1, 20), 21.0};
        const Plot p = build_result(in, ",").plot;
        ASSERT_GE(p.ticks.size(), 2u) << rectal;
        EXPECT_LE(p.ticks.size(), 7u) << rectal;
        const auto step = p.ticks[1].at - p.ticks[0].at;
        EXPECT_EQ(step % hours(1), minutes(0));
        for (std::size_t i = 0; i < p.ticks.size(); ++i) {
            const Plot::Tick& t = p.ticks[i];
            EXPECT_LE(p.from, t.at);
            EXPECT_LE(t.at, p.to);
            if (i > 0) {
                EXPECT_EQ(t.at - p.ticks[i - 1].at, step);
            }
            // On a multiple of the step counted from midnight, so 00:00 is always a tick.
            EXPECT_EQ((t.at - floor<days>(t.at)) % step, minutes(0));
            const std::string full = moment_text(t.at);
            EXPECT_EQ(t.label, full.substr(0, 5) + full.substr(10));
        }
        EXPECT_GT(p.ticks.front().at - p.from, -step);
        EXPECT_LT(p.to - p.ticks.back().at, step);
    }
}

// Where the factor comes from, as the window and the report write it.
TEST(FactorText, SaysWhetherTheTablesGaveTheFactorOrItWasTyped) {
    Inputs in;
    in.weight = {100.0, 100.0};
    in.factor = {1.25, 1.25};
    EXPECT_EQ(factor_text(in, "#"), "fator informado: 1#25");
    in.condition = "dry_thick_blanket";
    in.adjust_to_weight = true;
    ASSERT_TRUE(tables_factor(in));
    EXPECT_EQ(*tables_factor(in), (henssge::Range{1.5, 1.5}));  // table 3: 1.8 at 100 kg
    EXPECT_FALSE(factor_follows_tables(in));
    const std::string tables = factor::derivation_text(factor_derivation(in), "#");
    EXPECT_EQ(factor_text(in, "#"), "fator digitado: 1#25 (pelas tabelas: " + tables + ")");
    in.factor = *tables_factor(in);
    EXPECT_TRUE(factor_follows_tables(in));
    EXPECT_EQ(factor_text(in, "#"), tables);
    EXPECT_EQ(build_result(in, "#").factor_text, tables);
}

// Table 3 interpolates to more digits than the field keeps: a range is rounded outward, so
// that the factor used still covers every weight of the range.
TEST(FactorText, TablesFactorRoundsARangeOutward) {
    Inputs in;
    in.condition = "dry_thick_blanket";
    in.adjust_to_weight = true;
    in.weight = {83.0, 85.0};
    const std::optional<henssge::Range> exact = factor_derivation(in).factor;
    const std::optional<henssge::Range> used = tables_factor(in);
    ASSERT_TRUE(exact && used);
    EXPECT_LE(used->lo, exact->lo);
    EXPECT_GE(used->hi, exact->hi);
    EXPECT_LT(exact->lo - used->lo, 0.01);
    EXPECT_LT(used->hi - exact->hi, 0.01);
}

// The nomogram's interval enters the compound method only when the method applies; the
// signs and the moments then make the interval alone.
TEST(Signs, TheNomogramEntersOnlyWhenTheMethodApplies) {
    Inputs in;
    in.first = {
        Moment{std::chrono::local_days{std::chrono::year(2025) / 3 / 13} + std::chrono::hours(6)},
        31.41};
    in.ambient = {20.0, 20.0};
    in.signs = {{"rigor_maximum", "negative", in.first.when}};  // not later than 20 h
    const Result applies = build_result(in, ",");
    ASSERT_TRUE(applies.concludes() && applies.signs);
    ASSERT_EQ(applies.signs_inputs->nomogram.size(), applies.first.death_95.size());
    EXPECT_EQ(applies.signs->earliest->source.kind, compound::SourceKind::Nomogram);
    in.ticked[0] = true;  // place of death uncertain
    const Result excluded = build_result(in, ",");
    ASSERT_TRUE(excluded.signs);
    EXPECT_TRUE(excluded.signs_inputs->nomogram.empty());
    EXPECT_EQ(excluded.signs->earliest->at, in.first.when - std::chrono::hours(20));
    EXPECT_FALSE(excluded.signs->latest);  // nothing bounds it from above
    in.signs.clear();
    EXPECT_FALSE(build_result(in, ",").signs);
}

}  // namespace
}  // namespace tepidex::nomogram

namespace tepidex::nomogram {
namespace {

struct Typed {
    Field field;
    const char* text;
    const char* sep;
    std::optional<double> value;  // nullopt: refused
    const char* error;            // the start of the message when refused
};

class TypedField : public testing::TestWithParam<Typed> {};

// Both separators read alike, whatever the user's; nothing is rounded or clamped into the
// range: a value the field cannot keep is refused with the field, its range and decimals.
TEST_P(TypedField, IsReadAsTypedOrRefused) {
    const Typed& t = GetParam();
    const ParsedField p = parse_field(t.field, t.text, t.sep);
    if (t.value) {
        ASSERT_TRUE(p.value) << p.error;
        EXPECT_EQ(*p.value, *t.value);
        EXPECT_TRUE(p.error.empty());
    } else {
        EXPECT_FALSE(p.value) << *p.value;
        EXPECT_EQ(p.error.rfind(t.error, 0), 0u) << p.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    NomogramFields, TypedField,
    testing::Values(
        Typed{Field::FirstRectal, "31.41", ",", 31.41, ""},
        Typed{Field::FirstRectal, " 31,41 ", ".", 31.41, ""},
        Typed{Field::FirstRectal, "31,410", ",", 31.41, ""},  // zeros add no precision
        Typed{Field::AmbientLo, "15.5", ",", 15.5, ""},
        Typed{Field::AmbientLo, "-2,5", ",", -2.5, ""},
        Typed{Field::AmbientLo,
              "\xE2\x88\x92"
              "2,5",
              ",", -2.5, ""},
        Typed{Field::WeightLo, "300", ",", std::nullopt,
              "Peso do corpo: 300 está fora do intervalo; digite um número de 1 a 250 kg"},
        Typed{Field::WeightLo, "0", ",", std::nullopt, "Peso do corpo: 0 está fora"},
        Typed{Field::FirstRectal, "60", ",", std::nullopt,
              "Temperatura retal: 60 está fora do intervalo; digite um número de 0 a 50 °C, com "
              "até 2 casas decimais."},
        Typed{Field::FactorLo, "1,983", ",", 1.983, ""},
        Typed{Field::FactorLo, "1,9835", ",", std::nullopt,
              "Fator corretivo: casas decimais demais"},
        Typed{Field::FactorLo, "0.2", ".", std::nullopt,
              "Fator corretivo: 0.2 está fora do intervalo; digite um número de 0.3 a 12, com"},
        Typed{Field::WeightLo, "70,25", ",", std::nullopt, "Peso do corpo: casas decimais demais"},
        Typed{Field::WeightLo, "1.070,5", ",", std::nullopt, "Peso do corpo: \"1.070,5\" não é"},
        Typed{Field::WeightLo, "1e2", ",", std::nullopt, "Peso do corpo: \"1e2\" não é"},
        Typed{Field::WeightLo, ",", ",", std::nullopt, "Peso do corpo: \",\" não é"},
        Typed{Field::WeightLo, "nan", ",", std::nullopt, "Peso do corpo: \"nan\" não é"},
        Typed{Field::T0, "", ",", std::nullopt, "T0, retal na morte: falta o valor"},
        Typed{Field::T0, "37,2", ",", 37.2, ""}));

// Each field shows its starting value as it would be typed, and reads it back unchanged.
TEST(NomogramFields, StartingValuesReadBack) {
    for (const FieldSpec& f : field_specs()) {
        for (const char* sep : {",", "."}) {
            const ParsedField p = parse_field(f.id, field_text(f.id, f.start, sep), sep);
            ASSERT_TRUE(p.value) << f.name << ": " << p.error;
            EXPECT_EQ(*p.value, f.start) << f.name;
        }
        EXPECT_EQ(field_spec(f.id).name, f.name);
    }
    EXPECT_EQ(field_text(Field::FactorLo, 1.983, ","), "1,983");
    EXPECT_EQ(field_text(Field::WeightLo, 70.0, ","), "70");
}

// A field the window could not read leaves no result, whatever number stands for it.
TEST(BuildResult, UnreadFieldsGiveNoResult) {
    Inputs in = base();
    in.weight = {std::nan(""), std::nan("")};
    const std::vector<std::string> errors{"Peso do corpo: 300 está fora do intervalo; digite…"};
    const Result r = build_result(in, ",", errors);
    EXPECT_EQ(r.conclusion.kind, Conclusion::Kind::NoResult);
    EXPECT_EQ(r.conclusion.headline,
              "Sem resultado: peso do corpo: 300 está fora do intervalo; digite….");
    EXPECT_FALSE(r.first.ok);
    EXPECT_TRUE(r.plot.shaded[0].empty() && r.plot.shaded[1].empty());
    EXPECT_TRUE(r.plot.model_curves.empty());
    EXPECT_EQ(r.field_errors, errors);
    // Even with every number sound the error stands: the window said the field is wrong.
    EXPECT_EQ(build_result(base(), ",", errors).conclusion.kind, Conclusion::Kind::NoResult);
}

// The two readings and the moments narrow the conclusion; each end says what set it.
TEST(BuildResult, ConclusionMeetsEveryBound) {
    Inputs in = base();  // nomogram: 12/03 17:12 to 22:49
    const double first_hours = build_result(in, ",").first.hours;
    in.second = Reading{at(0, 8), henssge::model_temperature(first_hours + 2.0, 20.0, 70.0, 1.0)};
    in.found_dead = at(-1, 21);
    const Result r = build_result(in, ",");
    ASSERT_EQ(r.conclusion.kind, Conclusion::Kind::Interval) << r.conclusion.headline;
    ASSERT_EQ(r.conclusion.spans.size(), 1u);
    EXPECT_EQ(r.conclusion.spans[0].latest, at(-1, 21));
    EXPECT_EQ(r.conclusion.details.at(1), "Morte mais tarde, 12/03/2025 21:00: encontrado morto.");
    EXPECT_TRUE(r.concludes());
}

// A later reading as warm as the first is no agreement: a body does not warm up.
TEST(BuildResult, LaterReadingNotColderIsAConflict) {
    Inputs in = base();
    in.second = Reading{at(0, 7), 31.41};
    const Result r = build_result(in, ",");
    EXPECT_EQ(r.conclusion.kind, Conclusion::Kind::Warning);
    EXPECT_TRUE(r.readings_disagree);
    EXPECT_EQ(r.agreement_text.find("concordam"), std::string::npos);
    EXPECT_NE(r.conclusion.headline.find("não é mais fria que a 1ª"), std::string::npos)
        << r.conclusion.headline;
}

// A second reading that is no number gives one message whatever its sign: an infinity is
// neither "warmer than the first" nor anything else a reading can be.
TEST(BuildResult, ASecondReadingThatIsNoNumberSaysSoWhateverItsSign) {
    for (const double value : {std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::nan("")}) {
        Inputs in = base();
        in.second = Reading{at(0, 7), value};
        const Result r = build_result(in, ",");
        EXPECT_EQ(r.conclusion.kind, Conclusion::Kind::Warning) << value;
        EXPECT_NE(
            r.conclusion.headline.find(
                "a 2ª leitura não dá estimativa: falta um valor ou um valor não é um número."),
            std::string::npos)
            << value << ": " << r.conclusion.headline;
        EXPECT_EQ(r.conclusion.headline.find("mais fria"), std::string::npos) << value;
    }
}

// Across random cases, extremes, NaN and reversed ranges included: nothing crashes, no text
// shows a non-number, and the conclusion is either a warning (or no result) without spans, or
// spans inside every bound it was made from.
TEST(BuildResult, RandomCasesKeepTheConclusionInsideItsBounds) {
    std::mt19937 random(20261213);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto chance = [&](double p) { return uniform(0.0, 1.0) < p; };
    const double odd[] = {std::nan(""), INFINITY, -INFINITY, 0.0, -0.0, 1e300, -1e300, 1e-300};
    const auto value = [&](double lo, double hi) {
        if (chance(0.02)) return odd[random() % std::size(odd)];
        // Whole and half degrees now and then, so that ties and edges come up.
        const double v = uniform(lo, hi);
        return chance(0.2) ? std::round(v * 2.0) / 2.0 : v;
    };
    const auto range = [&](double lo, double hi) {
        const double a = value(lo, hi);
        return chance(0.5) ? henssge::Range{a, a} : henssge::Range{a, value(lo, hi)};
    };
    const auto moment = [&](int hours_before, int hours_after) {
        return at(0, 6) + minutes(std::uniform_int_distribution<int>(-hours_before * 60,
                                                                     hours_after * 60)(random));
    };
    const auto inside = [](const DeathSpan& s, const std::vector<DeathSpan>& bounds) {
        return std::any_of(bounds.begin(), bounds.end(), [&](const DeathSpan& b) {
            return b.earliest <= s.earliest && s.latest <= b.latest;
        });
    };
    int intervals = 0, warnings = 0;
    for (int i = 0; i < 100000; ++i) {
        Inputs in;
        in.first = {at(0, 6), value(-10.0, 60.0)};
        in.ambient = range(-35.0, 40.0);
        in.weight = range(0.0, 300.0);
        in.factor = range(0.0, 14.0);
        in.t0 = chance(0.8) ? henssge::kDefaultT0 : value(25.0, 50.0);
        if (chance(0.4)) in.second = Reading{moment(6, 24), value(-10.0, 60.0)};
        if (chance(0.3)) in.last_seen_alive = moment(72, 6);
        if (chance(0.3)) in.found_dead = moment(48, 6);
        for (bool& t : in.ticked) t = chance(0.03);
        std::vector<std::string> errors;
        if (chance(0.02)) errors.push_back("Peso do corpo: falta o valor");
        const Result r =
            build_result(in, chance(0.5) ? "," : ".", errors, crosswindow::newton_estimate);
        const Conclusion& c = r.conclusion;
        ASSERT_FALSE(c.headline.empty());
        ASSERT_EQ(r.conclusion.headline, c.headline);
        // (std::regex is slow: the texts of one case in twenty are enough to find a fault.)
        if (i % 20 == 0) {
            for (const std::string& t : texts(r)) ASSERT_FALSE(has_number_fault(t)) << t;
        }
        if (c.kind != Conclusion::Kind::Interval) {
            ASSERT_TRUE(c.spans.empty()) << c.headline;
            ASSERT_FALSE(r.concludes());
            warnings += c.kind == Conclusion::Kind::Warning;
            continue;
        }
        ++intervals;
        ASSERT_TRUE(r.concludes());
        ASSERT_TRUE(errors.empty());
        ASSERT_FALSE(std::any_of(in.ticked.begin(), in.ticked.end(), [](bool t) { return t; }));
        ASSERT_FALSE(c.spans.empty());
        // The probabilistic conclusion keeps enough of the estimate to stand on; otherwise the
        // hard intersection concludes, and the conclusion is it.
        if (c.probabilistic) {
            ASSERT_GE(c.kept_least, 0.05) << c.headline;
        } else {
            ASSERT_EQ(c.spans, c.compound_spans) << c.headline;
        }
        for (const DeathSpan& s : c.spans) {
            ASSERT_LE(s.earliest, s.latest);
            ASSERT_LE(s.latest, in.first.when);
            if (in.last_seen_alive) {
                ASSERT_GE(s.earliest, *in.last_seen_alive) << c.headline;
            }
            if (in.found_dead) {
                ASSERT_LE(s.latest, *in.found_dead) << c.headline;
            }
            // At Q ≤ 0.2 each reading gives only its least time, and the hard intersection
            // (checked above) concludes.
            if (in.second && r.first.status != Status::NotApplicable) {
                ASSERT_TRUE(r.second && r.second->ok);
                ASSERT_LT(in.second->rectal, in.first.rectal);
                if (!c.probabilistic) {
                    ASSERT_TRUE(inside(s, r.second->death_95)) << c.headline;
                }
            }
        }
    }
    // The cases reach both sides, or the test proves little.
    EXPECT_GT(intervals, 500);
    EXPECT_GT(warnings, 500);
}

}  // namespace
}  // namespace tepidex::nomogram
