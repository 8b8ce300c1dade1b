// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/exact_case.h"
#include "tepidex/case_text.h"
#include "tepidex/henssge.h"

using namespace tepidex;
using namespace std::chrono;

namespace {

using tepidex::fixtures::at;
using tepidex::fixtures::exact_case;

// Returns true once any line contains part, and false for an empty list, so the checks below test
// fragments without fixing the order of the lines or the words around them.
bool has(const std::vector<std::string>& lines, std::string_view part) {
    for (const std::string& l : lines) {
        if (l.find(part) != std::string::npos) return true;
    }
    return false;
}

std::string all(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// Minutes round to the nearest, a half up, and carry into the hour; the decimal form keeps
// its own rounding to a tenth.
TEST(CaseText, HoursAndMinutesOnTheRoundingBoundaries) {
    // hours_minutes takes hours, so each row is divided by 60 below. Worked: 539.5 min is 8 h 59.5
    // min, the half rounds up to 60 and carries to 9 h 00 min, while 539.49 stays 8 h 59 min;
    // 1439.5 min gives 24 h and 6029.5 min gives 100 h 30 min, so hours neither wrap at a day nor
    // stop at two digits.
    const struct {
        double minutes;
        const char* text;
    } cases[] = {
        {0.0, "0 h 00 min"},     {0.49, "0 h 00 min"},  {0.5, "0 h 01 min"},
        {59.49, "0 h 59 min"},   {59.5, "1 h 00 min"},  {60.0, "1 h 00 min"},
        {522.0, "8 h 42 min"},   {539.5, "9 h 00 min"}, {539.49, "8 h 59 min"},
        {1439.5, "24 h 00 min"}, {5.0, "0 h 05 min"},   {100 * 60 + 29.5, "100 h 30 min"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(casetext::hours_minutes(c.minutes / 60.0), c.text) << c.minutes << " min";
    }
    EXPECT_EQ(casetext::hours_minutes(-0.1), "—");
    EXPECT_EQ(casetext::hours_minutes(std::nan("")), "—");
    // 8,7 h is 522 min, 8 h 42 min. For 539.5 min, 8.991... h rounds to 9.0 at a tenth and the
    // minutes also carry to 9 h 00 min, so the two forms agree.
    EXPECT_EQ(casetext::hours_text(8.7, ","), "8,7 h (8 h 42 min)");
    EXPECT_EQ(casetext::hours_text(539.5 / 60.0, "."), "9.0 h (9 h 00 min)");
}

// The rule named is the one whose limits the method applies, over Q and both kinds of
// factor, on and beside each step of the table.
TEST(CaseText, LimitsRuleNamesTheRuleTheMethodApplies) {
    // The rows sit on the edges of the bands. Q of exactly 0.5 falls in the 0.3 to 0.5 band, while
    // 0.5001 is above it and gets ±2,8 h even with factor 2.4. Q of 0.3 falls in the lower band,
    // and 0.2 gets no limit. Below 0.5, a factor of 1 gives the narrower limit.
    const struct {
        double q, factor;
        const char* text;
    } cases[] = {
        {0.68, 1.0, "±2,8 h, pois Q > 0,5"},
        {0.5001, 2.4, "±2,8 h, pois Q > 0,5"},
        {0.5, 1.0, "±3,2 h, pois 0,3 < Q ≤ 0,5 e fator = 1"},
        {0.4, 1.2, "±4,5 h, pois 0,3 < Q ≤ 0,5 e fator ≠ 1"},
        {0.3, 1.0, "±4,5 h, pois 0,2 < Q ≤ 0,3 e fator = 1"},
        {0.25, 0.7, "±7,0 h, pois 0,2 < Q ≤ 0,3 e fator ≠ 1"},
        {0.2, 1.0, "nenhum, pois Q ≤ 0,2: só um tempo mínimo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(casetext::limits_rule_text(c.q, c.factor, ","), c.text) << c.q;
    }
    // Both functions get the same accumulated q, so any drift of the sum near 0.2, 0.3 or 0.5
    // moves them alike. The sweep then catches text naming a band that permissible_variation does
    // not apply.
    for (double q = 0.0; q <= 1.0; q += 0.001) {
        for (double f : {0.5, 1.0, 1.4}) {
            const auto limits = henssge::permissible_variation(q, f);
            const std::string text = casetext::limits_rule_text(q, f, ".");
            // Only the prefix is compared: "±" with the limit at one decimal and " h", or "nenhum"
            // when there is no limit. The reason after it is checked by the table above.
            const std::string expected =
                limits ? "±" + nomogram::fixed_text(*limits, 1, ".") + " h" : "nenhum";
            EXPECT_EQ(text.substr(0, expected.size()), expected) << q << " " << f;
        }
    }
}

TEST(CaseText, NumbersInTextTakeTheMinusSign) {
    // A negative number takes the sign "−", not the ASCII hyphen, and zero takes no sign. Decimals
    // are padded to the count asked for, so -12 reads "−12,0000".
    const std::pair<double, std::string> rows[] = {
        {-0.05444, "−0,0544"}, {0.05444, "0,0544"}, {-12.0, "−12,0000"}, {0.0, "0,0000"}};
    for (const auto& [value, text] : rows) EXPECT_EQ(casetext::number_text(value, 4, ","), text);
}

TEST(CaseText, MethodLinesGiveQTheCoolingConstantTheCurveAndTheRule) {
    // The expected Q and B come from henssge_rectal called with explicit figures. These checks
    // hold only while exact_case describes that same reading, ambient, weight and factor.
    nomogram::Inputs in = exact_case();
    const henssge::Result h = henssge::henssge_rectal(31.41, 20.0, 70.0, 1.0, in.t0);
    const auto lines = casetext::method_lines(in.first, in, ",");
    ASSERT_EQ(lines.size(), 4u) << all(lines);
    EXPECT_NE(lines[0].find("= " + nomogram::fixed_text(h.q, 3, ",")), std::string::npos);
    // B is negative: printed with the minus sign, never the hyphen.
    ASSERT_LT(h.b, 0.0);
    EXPECT_NE(lines[1].find("B = −" + nomogram::fixed_text(-h.b, 4, ",") + " por hora"),
              std::string::npos)
        << lines[1];
    EXPECT_EQ(lines[1].find('-'), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "Curva: ambiente até 23 °C");
    EXPECT_EQ(lines[3], "Limites de 95 %: ±2,8 h, pois Q > 0,5");

    in.ambient = {24.0, 24.0};
    in.first.rectal = 33.0;
    EXPECT_TRUE(has(casetext::method_lines(in.first, in, ","), "Curva: ambiente acima de 23 °C"));
    // An ambient range of 18 to 25 °C straddles 23 °C. Both curves apply, Q becomes a range and
    // the limits are their union.
    in.ambient = {18.0, 25.0};
    const auto range = casetext::method_lines(in.first, in, ",");
    EXPECT_TRUE(has(range, "Curvas: as duas")) << all(range);
    EXPECT_TRUE(has(range, "Q = (Tretal − Tambiente) / (T0 − Tambiente) = de ")) << all(range);
    EXPECT_TRUE(has(range, "a união dos limites")) << all(range);

    in.first.rectal = 40.0;  // above T0: outside the method
    EXPECT_TRUE(casetext::method_lines(in.first, in, ",").empty());
}

// The conclusion gives an interval only when the method applies and the readings agree,
// and says what set it; otherwise why there is none.
TEST(CaseText, ConclusionGivesOneIntervalOrWhyThereIsNone) {
    const auto conclusion = [](const nomogram::Inputs& in) {
        return casetext::conclusion_lines(nomogram::build_result(in, ","), ",");
    };
    // The expected moments are read from the result's first 95 % span and formatted by
    // moment_text, so the line is checked against what build_result computed.
    const nomogram::Result plain = nomogram::build_result(exact_case(), ",");
    const auto lines = conclusion(exact_case());
    const nomogram::DeathSpan s = plain.first.death_95.at(0);
    EXPECT_TRUE(
        has(lines, "Morte entre " + moment_text(s.earliest) + " e " + moment_text(s.latest)))
        << all(lines);
    EXPECT_TRUE(has(lines, "antes da 1ª leitura")) << all(lines);
    EXPECT_TRUE(has(lines, " h (")) << all(lines);
    EXPECT_TRUE(has(lines, "o limite de 95 % da 1ª leitura")) << all(lines);

    nomogram::Inputs conditional = exact_case();
    conditional.last_seen_alive = at(12, 19);
    conditional.found_dead = at(13, 5, 30);
    EXPECT_TRUE(has(conclusion(conditional), "intervalo condicional de Henssge"))
        << all(conclusion(conditional));

    nomogram::Inputs agree = exact_case();
    agree.second = nomogram::Reading{at(13, 8), 30.2};
    EXPECT_TRUE(has(conclusion(agree), "2ª leitura")) << all(conclusion(agree));

    struct NoInterval {
        const char* name;
        nomogram::Inputs in;
        const char* says;
    };
    // Four ways to get no interval. One of the ticked exclusions is set, which the last check ties
    // to the heat-or-cold-source wording. A rectal of 21 °C brings Q to 0.2 or less. A second
    // reading at 12:00 disagrees with the first. A rectal of 38 °C leaves no cooling.
    nomogram::Inputs ruled_out = exact_case();
    ruled_out.ticked[1] = true;
    nomogram::Inputs near_ambient = exact_case();
    near_ambient.first.rectal = 21.0;
    nomogram::Inputs conflict = exact_case();
    conflict.second = nomogram::Reading{at(13, 12), 31.3};
    nomogram::Inputs no_cooling = exact_case();
    no_cooling.first.rectal = 38.0;
    for (const NoInterval& c : {NoInterval{"ruled out", ruled_out, "O método não se aplica"},
                                NoInterval{"Q <= 0.2", near_ambient, "O método não se aplica"},
                                NoInterval{"conflict", conflict, "Atenção"},
                                NoInterval{"no cooling", no_cooling, "Sem resultado"}}) {
        const auto got = conclusion(c.in);
        EXPECT_TRUE(has(got, c.says)) << c.name << "\n" << all(got);
        EXPECT_FALSE(has(got, "Morte entre")) << c.name << "\n" << all(got);
    }
    EXPECT_TRUE(has(conclusion(near_ambient), "Limite inferior de 95 %: pelo menos"));
    EXPECT_TRUE(has(conclusion(ruled_out), "Fonte de calor ou de frio"));
}

TEST(CaseText, ProposedFileNameFromTheCaseNumberAndTheReadingsDate) {
    // Separators become single hyphens trimmed from both ends, so "../../etc" keeps only "etc";
    // "Nº" stays, and an empty number gives "caso-". Unicode spaces and line breaks act as
    // separators, zero-width and bidi marks vanish, and invalid bytes act as separators. The last
    // literal is split so that "\xff" does not swallow the "b" into its hex escape.
    const struct {
        const char* number;
        const char* stem;
    } cases[] = {
        {"1234", "laudo-1234-2025-03-13"},
        {"IML 1234/2025", "laudo-IML-1234-2025-2025-03-13"},
        {"  ../../etc  ", "laudo-etc-2025-03-13"},
        {"Nº 77", "laudo-Nº-77-2025-03-13"},
        {"", "caso-2025-03-13"},
        {"///", "caso-2025-03-13"},
        // Invisible characters are left out: a bidi override would show the name reversed.
        {"\u202e2025/4321", "laudo-2025-4321-2025-03-13"},
        {"12\u200b34\u2066\u2069\ufeff", "laudo-1234-2025-03-13"},
        {"a\u00a0b\u2028c\u3000d\u0085e", "laudo-a-b-c-d-e-2025-03-13"},
        {"a\xff"
         "b\xc3",
         "laudo-a-b-2025-03-13"},
    };
    for (const auto& c : cases) {
        nomogram::Identification id;
        id.case_number = c.number;
        EXPECT_EQ(casetext::case_file_stem(id, at(13, 23, 59)), c.stem) << c.number;
    }
}

TEST(CaseText, IdentificationRowsHoldTheGivenPartsOnly) {
    nomogram::Identification id;
    EXPECT_TRUE(casetext::identification_rows(id).empty());
    id.case_number = "1234";
    id.notes = "linha 1\nlinha 2";
    const auto rows = casetext::identification_rows(id);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Laudo / IML", "1234"}));
    EXPECT_EQ(rows[1].first, "Observações");
}

// A long number is cut so that the whole name fits the file system's 255 bytes, at a whole
// character of UTF-8, the date kept.
TEST(CaseText, ProposedFileNameFitsTheFileSystem) {
    // Two hundred copies of the two-byte "á" give 400 bytes. Under both the default and an
    // explicit budget, the cut must keep over 200 bytes, the prefix and the date, and end on a
    // whole character.
    nomogram::Identification id;
    for (int i = 0; i < 200; ++i) id.case_number += "á";  // 400 bytes
    const std::string suffix = ".tepidex.json";
    for (const std::string& stem :
         {casetext::case_file_stem(id, at(13, 6)),
          casetext::case_file_stem(id, at(13, 6),
                                   casetext::kLongestFileNameBytes - suffix.size())}) {
        EXPECT_LE((stem + suffix).size(), casetext::kLongestFileNameBytes);
        EXPECT_GT(stem.size(), 200u);
        EXPECT_TRUE(stem.starts_with("laudo-\xc3\xa1")) << stem;
        EXPECT_TRUE(stem.ends_with("\xc3\xa1-2025-03-13")) << stem;  // a whole "á" before the date
    }
    // The stem is one byte short of the explicit budget. The room left for the number between
    // "laudo-" and the date is odd, and a two-byte "á" cannot fill the last byte.
    EXPECT_EQ(
        casetext::case_file_stem(id, at(13, 6), casetext::kLongestFileNameBytes - suffix.size())
            .size(),
        casetext::kLongestFileNameBytes - suffix.size() - 1);  // 229 bytes of "á" + 13
}

// The report prints every identification field without the controls that reorder text.
TEST(CaseText, PrintedIdentificationHasNoBidiControls) {
    const nomogram::Identification typed{"\u202e2025/4321", "\u202dBO\u202c 7", "\u2067Ana\u2069",
                                         "\u200fsala\u200e", "\u061cnota\u2066\nlinha"};
    const nomogram::Identification printed = casetext::as_printed(typed);
    EXPECT_EQ(printed,
              (nomogram::Identification{"2025/4321", "BO 7", "Ana", "sala", "nota\nlinha"}));
    // Other text, right-to-left letters and invalid bytes included, is kept as it was.
    EXPECT_EQ(casetext::without_bidi_controls("\u05d0\u05d1 12 \xff"), "\u05d0\u05d1 12 \xff");
}

// The examiners' one line as the signature block takes it: a name for each signature.
TEST(CaseText, ExaminerNamesSplitAtCommasAndSemicolons) {
    // Pieces are split at commas, semicolons and newlines, trimmed, and dropped when empty, so a
    // line of separators gives no names.
    const std::pair<std::string, std::vector<std::string>> rows[] = {
        {"Dra. Ana Ávila", {"Dra. Ana Ávila"}},
        {"Dra. Ana Ávila, Dr. Davi Reis; Dra. Lia Moraes",
         {"Dra. Ana Ávila", "Dr. Davi Reis", "Dra. Lia Moraes"}},
        {"  Ana ;; ,Davi  ", {"Ana", "Davi"}},
        {"Ana\nDavi", {"Ana", "Davi"}},
        {" , ; ", {}},
        {"", {}},
    };
    for (const auto& [line, names] : rows) EXPECT_EQ(casetext::examiner_names(line), names) << line;
}
