// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/nomogram_case.h"
#include "tepidex/crosswindow.h"
#include "tepidex/estimate.h"

namespace tepidex::crosswindow {
namespace {

using namespace std::chrono;
using nomogram::build_result;
using nomogram::Inputs;
using nomogram::Reading;
using nomogram::Result;
using nomogram::fixture::at;
using nomogram::fixture::base;
using nomogram::fixture::kDay;

Result with_newton(const Inputs& in) {
    return build_result(in, ",", {}, newton_estimate);
}

// Two rectal readings the main window can hold, and Newton's estimate for them worked out by
// hand: k = ln((T1 - Ta) / (T2 - Ta)) / (t2 - t1), hours = ln((37.7 - Ta) / (T1 - Ta)) / k.
// The central moment is the hours to the nearest minute before the first reading; the band
// (1.3 and 0.7 times the hours) goes outward to whole minutes, so that it never shows
// narrower than computed.
struct NewtonCase {
    const char* name;
    double ambient;
    Reading first, second;
    double hours;
    Moment central, earliest, latest;
};

class NewtonComparison : public testing::TestWithParam<NewtonCase> {};

TEST_P(NewtonComparison, AsTheMainWindowComputesIt) {
    const NewtonCase& c = GetParam();
    Inputs in = base();
    in.ambient = {c.ambient, c.ambient};
    in.first = c.first;
    in.second = c.second;
    const Result r = with_newton(in);
    ASSERT_TRUE(r.newton) << r.newton_text;
    EXPECT_NEAR(r.newton->hours, c.hours, 5e-7);
    EXPECT_EQ(r.newton->central, c.central);
    EXPECT_EQ(r.newton->band.earliest, c.earliest);
    EXPECT_EQ(r.newton->band.latest, c.latest);
    EXPECT_EQ(r.newton->t0, 37.7);
    EXPECT_EQ(r.newton->ambient, c.ambient);
    // The main window shows the same moment on its death scale (minute 0 = 00:00, day -2).
    const auto day = floor<days>(c.first.when);
    const auto tenths = [](double v) { return static_cast<std::int16_t>(std::lround(v * 10)); };
    const Estimate e =
        cooling_estimate(377, tenths(c.ambient), tenths(c.first.rectal), tenths(c.second.rectal),
                         static_cast<std::int16_t>((c.first.when - day).count()),
                         static_cast<std::int16_t>((c.second.when - day).count()));
    EXPECT_EQ(r.newton->hours, e.hours);
    EXPECT_EQ(r.newton->central, Moment{day - days(2) + minutes(e.central)});
    EXPECT_NE(r.newton_text.find("faixa de ±30 %"), std::string::npos);
    EXPECT_NE(r.newton_text.find("Não é um intervalo de confiança"), std::string::npos);
    // Its curve starts at the rectal T0 of 37.7 °C.
    ASSERT_FALSE(r.plot.newton_curve.empty());
    EXPECT_NEAR(r.plot.newton_curve.front().temperature, 37.7, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Crosswindow, NewtonComparison,
    testing::Values(
        // The main window's start-up readings: k = ln(27.8 / 21.8) / 5 = 0.048625 per hour,
        // 5.028188 h = 301.69 min; band 392.20 min (393 outward) and 211.18 min.
        NewtonCase{"main_window_start",
                   2.2,
                   {at(0, 21), 30.0},
                   {at(1, 2), 24.0},
                   5.028188,
                   at(0, 15, 58),
                   at(0, 14, 27),
                   at(0, 17, 29)},
        // k = ln(17 / 13) / 2 = 0.134132, 2.155724 h = 129.34 min; band 168.15 min (169
        // outward, 168 to nearest) and 90.54 min (90 outward, 91 to nearest).
        NewtonCase{"both_ends_outward",
                   15.0,
                   {at(0, 10), 32.0},
                   {at(0, 12), 28.0},
                   2.155724,
                   at(0, 7, 51),
                   at(0, 7, 11),
                   at(0, 8, 30)},
        // k = ln(13 / 11) / 1.5 = 0.111369, 3.732348 h = 223.94 min; band 291.12 min (292)
        // and 156.76 min (156, where the nearest would be 157).
        NewtonCase{"later_end_inward_of_nearest",
                   18.0,
                   {at(0, 7), 31.0},
                   {at(0, 8, 30), 29.0},
                   3.732348,
                   at(0, 3, 16),
                   at(0, 2, 8),
                   at(0, 4, 24)}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoNewton {
    const char* name;
    void (*change)(Inputs&);
    const char* why;
};

class NewtonAbsent : public testing::TestWithParam<NoNewton> {};

TEST_P(NewtonAbsent, SaysWhy) {
    Inputs in = base();
    in.ambient = {2.2, 2.2};
    in.first = {at(0, 21), 30.0};
    in.second = Reading{at(1, 2), 24.0};
    GetParam().change(in);
    const Result r = with_newton(in);
    EXPECT_FALSE(r.newton);
    EXPECT_EQ(r.newton_text, std::string("Comparação com Newton indisponível: ") + GetParam().why);
    EXPECT_TRUE(r.plot.newton_curve.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Crosswindow, NewtonAbsent,
    testing::Values(
        NoNewton{"one_reading", [](Inputs& in) { in.second.reset(); },
                 "precisa de uma 2ª leitura."},
        NoNewton{"ambient_range",
                 [](Inputs& in) {
                     in.ambient = {2.0, 4.0};
                 },
                 "precisa de uma só temperatura ambiente, não de uma faixa."},
        NoNewton{"below_the_ambient_scale",
                 [](Inputs& in) {
                     in.ambient = {0.0, 0.0};
                 },
                 "as temperaturas ficam fora das escalas da janela principal."},
        NoNewton{"second_warmer", [](Inputs& in) { in.second->rectal = 30.5; },
                 "precisa de ambiente < 2ª leitura < 1ª leitura (em décimos de grau)."},
        NoNewton{"same_tenth", [](Inputs& in) { in.second->rectal = 30.04; },
                 "precisa de ambiente < 2ª leitura < 1ª leitura (em décimos de grau)."},
        NoNewton{"third_day", [](Inputs& in) { in.second->when = at(2, 0, 1); },
                 "a 2ª leitura deve vir depois da 1ª, e ambas dentro dos dois dias da escala "
                 "da janela principal."}),
    [](const auto& info) { return std::string(info.param.name); });

// Readings the main window could take, but a field of the nomogram window unread: no
// comparison, as no result; and a result built without a source of the comparison says nothing
// of one.
TEST(NewtonComparisonSource, NoneForAnUnreadFieldNorWithoutASource) {
    Inputs in = base();
    in.second = Reading{at(0, 9), 29.5};
    ASSERT_TRUE(with_newton(in).newton);

    const std::vector<std::string> errors{"Peso do corpo: falta o valor"};
    const Result unread = build_result(in, ",", errors, newton_estimate);
    EXPECT_FALSE(unread.newton);
    EXPECT_EQ(unread.newton_text,
              "Comparação com Newton indisponível: corrija os valores indicados.");

    const Result without = build_result(in, ",");
    EXPECT_FALSE(without.newton);
    EXPECT_EQ(without.newton_text, "");
    EXPECT_TRUE(without.plot.newton_curve.empty());
}

TEST(BringMainReadings, RectalReadingsComeOverAxillaryOnesDoNot) {
    const MainReadings rectal{
        .site = 377, .ambient = 22, .first = 300, .second = 240, .minute1 = 1260, .minute2 = 1560};
    Inputs in = base();
    EXPECT_EQ(bring_main_readings(rectal, kDay, in), std::nullopt);
    EXPECT_EQ(in.ambient.lo, 2.2);
    EXPECT_EQ(in.ambient.hi, 2.2);
    EXPECT_EQ(in.first.when, at(0, 21));
    EXPECT_EQ(in.first.rectal, 30.0);
    ASSERT_TRUE(in.second);
    EXPECT_EQ(in.second->when, at(1, 2));
    EXPECT_EQ(in.second->rectal, 24.0);
    EXPECT_EQ(in.weight.lo, 70.0);  // what the main window does not have stays

    MainReadings axillary = rectal;
    axillary.site = 367;
    Inputs untouched = base();
    const std::optional<std::string> why = bring_main_readings(axillary, kDay, untouched);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->rfind("A janela principal está com temperatura axilar", 0), 0u);
    EXPECT_EQ(untouched.first.rectal, 31.41);
    EXPECT_FALSE(untouched.second);

    MainReadings between = rectal;
    between.site = 372;
    EXPECT_EQ(bring_main_readings(between, kDay, untouched),
              "O local da aferição na janela principal não é retal.");
    EXPECT_EQ(untouched, base());
}

// What bringing says: every value brought, a range made one value, and each reading whose
// moment is still to come (the main window's scale starts on a day of its own).
struct Brought {
    const char* name;
    henssge::Range ambient_before;
    Moment now;
    const char* text;
};

class BroughtText : public testing::TestWithParam<Brought> {};

TEST_P(BroughtText, SaysWhatChanged) {
    const Brought& c = GetParam();
    Inputs before = base();
    before.ambient = c.ambient_before;
    Inputs after = before;
    const MainReadings main{
        .site = 377, .ambient = 22, .first = 300, .second = 240, .minute1 = 1260, .minute2 = 1560};
    ASSERT_EQ(bring_main_readings(main, kDay, after), std::nullopt);
    EXPECT_EQ(brought_text(before, after, c.now, ","), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Crosswindow, BroughtText,
    testing::Values(
        Brought{"both_past",
                {20.0, 20.0},
                at(1, 2),
                "Trazido da janela principal: temperatura ambiente 2,2 °C; 1ª leitura 30,00 °C "
                "em 13/03/2025 21:00; 2ª leitura 24,00 °C em 14/03/2025 02:00."},
        Brought{"range_and_second_to_come",
                {18.0, 21.5},
                at(1, 1, 59),
                "Trazido da janela principal: temperatura ambiente 2,2 °C (a faixa de 18,0 a "
                "21,5 °C virou um só valor); 1ª leitura 30,00 °C em 13/03/2025 21:00; 2ª leitura "
                "24,00 °C em 14/03/2025 02:00. Atenção: 14/03/2025 02:00 ainda não chegou; "
                "confira a data e a hora das leituras."},
        Brought{"range_entered_to_hundredths",
                {18.25, 21.75},
                at(1, 2),
                "Trazido da janela principal: temperatura ambiente 2,2 °C (a faixa de 18,25 a "
                "21,75 °C virou um só valor); 1ª leitura 30,00 °C em 13/03/2025 21:00; 2ª leitura "
                "24,00 °C em 14/03/2025 02:00."},
        Brought{"both_to_come",
                {20.0, 20.0},
                at(0, 20, 59),
                "Trazido da janela principal: temperatura ambiente 2,2 °C; 1ª leitura 30,00 °C "
                "em 13/03/2025 21:00; 2ª leitura 24,00 °C em 14/03/2025 02:00. Atenção: "
                "13/03/2025 21:00 e 14/03/2025 02:00 ainda não chegaram; confira a data e a "
                "hora das leituras."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tepidex::crosswindow
