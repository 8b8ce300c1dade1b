// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "moments.h"

using namespace compound_test;
using namespace std::chrono_literals;

namespace {

// No locale has it: a text that shows it took the caller's separator, not one of its own.
constexpr std::string_view kSep = "⁒";

}  // namespace

// The rows show how hours_text writes minutes as hours. The value is rounded to two decimals and
// trailing zeros are dropped: 100 min = 1.666… h becomes "1⁒67", and 30 min = 0.50 h becomes
// "0⁒5". Whole hours have no separator (26h is "26"). A negative value takes the "−" sign, not an
// ASCII hyphen.
TEST(CompoundText, Hours) {
    const std::pair<Minutes, std::string> rows[] = {
        {0min, "0"},     {30min, "0⁒5"},  {150min, "2⁒5"}, {26h, "26"},      {12min, "0⁒2"},
        {20min, "0⁒33"}, {45min, "0⁒75"}, {61min, "1⁒02"}, {100min, "1⁒67"}, {-30min, "−0⁒5"},
    };
    // Streaming m.count() names the failing row by its minutes.
    for (const auto& [m, text] : rows) EXPECT_EQ(hours_text(m, kSep), text) << m.count();
}

// One of each kind of bound a finding gives, with the table's half hours.
TEST(CompoundText, FindingBounds) {
    // Each finding is a criterion, a result and an examination moment. Findings 0 to 2 at 04:00
    // are traced in the expectations: at least 0.5 h gives death by 03:30; at most 2.5 h gives
    // from 01:30; 3.5 to 13 h gives 15:00 on the 12th to 00:30. The three empty fields are the
    // nomogram periods, last seen alive and found dead, as the IntervalLines rows use them.
    const Inputs in{{{"rigor_beginning", "positive", at(13, 4)},
                     {"mechanical_tendon_reaction", "positive", at(13, 4)},
                     {"electrical_eyebrow", "grade_iii", at(13, 4)},
                     {"electrical_eyebrow", "grade_ii", at(13, 4)},
                     {"electrical_eyebrow", "none", at(13, 9)},
                     {"rigor_total", "positive", at(13, 4)},
                     {"lividity_beginning", "positive", at(13, 4)}},
                    {},
                    {},
                    {}};
    // combine gives one bound per finding, in input order. This holds for grade_ii, which is
    // superseded by grade_iii of the same examination, and for rigor_total. IntervalLines reports
    // rigor_total as an unknown criterion, and here its bound text is empty.
    const Result r = combine(in);
    ASSERT_EQ(r.bounds.size(), 7u);
    EXPECT_EQ(bound_text(r.bounds[0], kSep),
              "pelo menos 0⁒5 h antes do exame → morte até 13/03/2025 03:30");
    EXPECT_EQ(bound_text(r.bounds[1], kSep),
              "no máximo 2⁒5 h antes do exame → morte a partir de 13/03/2025 01:30");
    EXPECT_EQ(bound_text(r.bounds[2], kSep),
              "de 3⁒5 a 13 h antes do exame → morte entre 12/03/2025 15:00 e 13/03/2025 00:30");
    EXPECT_EQ(bound_text(r.bounds[3], kSep), "substituído pelo grau mais forte do mesmo exame");
    // Eyebrow "none" at 09:00 yields a bound that says it sets no limit at all.
    EXPECT_EQ(bound_text(r.bounds[4], kSep), "não limita o momento da morte");
    EXPECT_EQ(bound_text(r.bounds[5], kSep), "");
    // "At least 0 h" bounds only by the examination itself: said as what it means.
    EXPECT_EQ(bound_text(r.bounds[6], kSep),
              "a morte ocorreu antes do exame → morte até 13/03/2025 04:00");
}

// The result line for each kind of result: the sources sit beside the first start and the
// last end; an open side is said; a contradiction and an invalid input are named.
TEST(CompoundText, IntervalLines) {
    // name is only used by SCOPED_TRACE, to tell the failing row.
    struct Row {
        const char* name;
        Inputs in;
        std::string text;
    };
    // The cited ends come from the traced bounds. In the first row, confluence at most 4 h before
    // 04:00 gives from 00:00, which is later than the nomogram's 20:15, so it becomes the start.
    // In "contradiction", at most 8 h before 04:00 gives from 20:00, while at least 3 h before
    // 22:00 gives until 19:00, which is earlier. In the gap row, alive at 18:30 and found at 19:00
    // fall between 18:00 and 20:00. Error rows number findings from 1, and an invalid input
    // replaces the interval line entirely.
    const Row rows[] = {
        {"closed, nomogram and a finding",
         {{{"rigor_maximum", "positive", at(13, 4)},
           {"lividity_confluence", "negative", at(13, 4)}},
          {{at(12, 20, 15), at(13, 1, 51)}},
          {},
          {}},
         "Morte entre 13/03/2025 00:00 (Confluência dos livores: não confluentes, no máximo 4 h "
         "antes do exame de 13/03/2025 04:00) e 13/03/2025 01:51 (intervalo de 95 % do "
         "nomograma)."},
        {"two periods, half an hour",
         {{{"mechanical_tendon_reaction", "positive", at(12, 20, 30)}},
          {{at(12, 14), at(12, 18, 30)}, {at(12, 20), at(13, 2)}},
          {},
          {}},
         "Morte entre 12/03/2025 18:00 (Reação tendínea (fenômeno de Zsakó): presente, no "
         "máximo 2⁒5 h antes do exame de 12/03/2025 20:30) e 12/03/2025 18:30 ou entre "
         "12/03/2025 20:00 e 13/03/2025 02:00 (intervalo de 95 % do nomograma)."},
        {"last seen alive",
         {{}, {{at(12, 14), at(12, 18, 30)}}, at(12, 15), {}},
         "Morte entre 12/03/2025 15:00 (visto com vida pela última vez) e 12/03/2025 18:30 "
         "(intervalo de 95 % do nomograma)."},
        {"open start",
         {{{"rigor_beginning", "positive", at(13, 4)}}, {}, {}, {}},
         "Morte até 13/03/2025 03:30 (Início da rigidez: presente, pelo menos 0⁒5 h antes do "
         "exame de 13/03/2025 04:00); nada limita o início."},
        {"open end",
         {{}, {}, at(12, 15), {}},
         "Morte a partir de 12/03/2025 15:00 (visto com vida pela última vez); nada limita o "
         "fim."},
        {"a 0 h bound sets the end: named without its hours",
         {{{"lividity_beginning", "positive", at(13, 4)}}, {}, at(12, 15), {}},
         "Morte entre 12/03/2025 15:00 (visto com vida pela última vez) e 13/03/2025 04:00 "
         "(Início dos livores: presentes, exame de 13/03/2025 04:00)."},
        {"nothing", {{}, {}, {}, {}}, "Nada limita o momento da morte."},
        {"periods open outside: the gap is still excluded",
         {{}, {{std::nullopt, at(12, 18)}, {at(12, 20), std::nullopt}}, {}, {}},
         "Morte até 12/03/2025 18:00 ou a partir de 12/03/2025 20:00; o intervalo de 95 % do "
         "nomograma exclui o tempo entre os trechos; nada limita o início; nada limita o fim."},
        {"contradiction",
         {{{"rigor_reestablishment", "positive", at(13, 4)},
           {"lividity_maximum", "positive", at(12, 22)}},
          {},
          {},
          {}},
         "Contradição: Restabelecimento da rigidez após rompida: restabelece-se, no máximo 8 h "
         "antes do exame de 13/03/2025 04:00, põe a morte a partir de 12/03/2025 20:00, mas "
         "Intensidade máxima dos livores: máximos, pelo menos 3 h antes do exame de 12/03/2025 "
         "22:00, a põe até 12/03/2025 19:00; não há intervalo."},
        {"several cross: all are named",
         {{{"rigor_reestablishment", "positive", at(13, 4)},
           {"lividity_maximum", "positive", at(12, 22)},
           {"rigor_maximum", "positive", at(12, 21, 30)}},
          {},
          at(12, 19, 45),
          {}},
         "Contradição: Restabelecimento da rigidez após rompida: restabelece-se, no máximo 8 h "
         "antes do exame de 13/03/2025 04:00, põe a morte a partir de 12/03/2025 20:00, mas "
         "Intensidade máxima dos livores: máximos, pelo menos 3 h antes do exame de 12/03/2025 "
         "22:00, a põe até 12/03/2025 19:00; também se cruzam 2 outros dados: visto com vida "
         "pela última vez, morte a partir de 12/03/2025 19:45; Rigidez máxima: máxima, pelo "
         "menos 2 h antes do exame de 12/03/2025 21:30, morte até 12/03/2025 19:30; não há "
         "intervalo."},
        {"contradiction with the nomogram's end",
         {{}, {{at(12, 20, 15), at(13, 1, 51)}}, {}, at(12, 19)},
         "Contradição: o intervalo de 95 % do nomograma põe a morte a partir de 12/03/2025 "
         "20:15, mas o horário em que foi encontrado morto a põe até 12/03/2025 19:00; não há "
         "intervalo."},
        {"contradiction in a gap",
         {{}, {{at(12, 14), at(12, 18)}, {at(12, 20), at(13, 2)}}, at(12, 18, 30), at(12, 19)},
         "Contradição com o nomograma: o horário em que foi visto com vida pela última vez põe "
         "a morte a partir de 12/03/2025 18:30 e o horário em que foi encontrado morto a põe "
         "até 12/03/2025 19:00, e esse tempo cai entre dois trechos do intervalo de 95 % do "
         "nomograma; não há intervalo."},
        {"unknown criterion",
         {{{"rigor_maximum", "positive", at(13, 4)}, {"rigor_total", "positive", at(13, 4)}},
          {},
          {},
          {}},
         "Achado 2: critério desconhecido \"rigor_total\"."},
        {"unknown result",
         {{{"rigor_beginning", "grade_iv", at(13, 4)}}, {}, {}, {}},
         "Achado 1: \"grade_iv\" não é resultado de Início da rigidez."},
        {"two results of one examination",
         {{{"rigor_beginning", "positive", at(13, 4)}, {"rigor_beginning", "negative", at(13, 4)}},
          {},
          {},
          {}},
         "Achados 1 e 2: Início da rigidez com dois resultados no mesmo exame (presente e "
         "ausente)."},
        {"no reaction beside a grade",
         {{{"electrical_eyebrow", "grade_iv", at(13, 4)},
           {"electrical_eyebrow", "none", at(13, 4)}},
          {},
          {},
          {}},
         "Achados 1 e 2: Excitabilidade elétrica na sobrancelha (músculo orbicular do olho) com "
         "dois resultados no mesmo exame (grau IV e sem reação)."},
        {"a nomogram period backwards",
         {{}, {{at(13, 2), at(12, 20)}}, {}, {}},
         "Trecho 1 do intervalo do nomograma termina antes de começar."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row builds its own Result, so no row depends on another row's state.
        const Result r = combine(row.in);
        // The findings are passed again because the line names each finding by its criterion,
        // result and examination moment, and Result alone does not supply these here.
        EXPECT_EQ(interval_text(r, row.in.findings, kSep), row.text);
        // The contradiction sentence is the line itself, and nothing otherwise.
        EXPECT_EQ(contradiction_text(r, row.in.findings, kSep),
                  r.status == Status::Contradiction ? row.text : "");
    }
}
