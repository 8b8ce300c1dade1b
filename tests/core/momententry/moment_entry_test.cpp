// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/moment_entry.h"
#include "tepidex/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

namespace {

using namespace std::chrono;
using tepidex::Moment;
using tepidex::read_moment;

// Builds a local calendar moment with no time zone, so expected values compare directly with what
// read_moment returns.
Moment at(int y, unsigned mo, unsigned d, int h, int mi) {
    return local_days{year(y) / month(mo) / day(d)} + hours(h) + minutes(mi);
}

struct Read {
    std::string_view typed;
    Moment expected;
};

// The rows show that two-digit years always fall in the 2000s ("00" is 2000, "99" is 2099). A
// trailing h stands in for the minutes as zero, the compact digit forms need no separators, and
// both ends of the year range 1900 to 9999 are accepted.
TEST(ReadMoment, ReadsTheWaysPeopleWriteADayFirstMoment) {
    const Moment may12 = at(2024, 5, 12, 9, 30);
    const Read rows[] = {
        {"12/05/2024 09:30", may12},
        {"12/5/2024 9:30", may12},
        {"12052024 0930", may12},
        {"120520240930", may12},
        {"12/05/24 09:30", may12},
        {"120524 0930", may12},
        {"1205240930", may12},
        {"12-05-2024 09:30", may12},
        {"12.05.2024 09h30", may12},
        {"12.05.2024 09H30", may12},
        {"12/05/2024 0930", may12},
        {"12052024 9:30", may12},
        {"  12/05/2024   09:30 \t", may12},
        {"\xC2\xA0"
         "12/05/2024\xE2\x80\xAF"
         "09:30\xC2\xA0",
         may12},                          // pasted, with no-break spaces
        {"12/05/2024 09:30\r\n", may12},  // a spreadsheet's cell, copied
        {"12/05/2024 9h", at(2024, 5, 12, 9, 0)},
        {"1/2/2024 0:00", at(2024, 2, 1, 0, 0)},
        {"29/02/2024 23:59", at(2024, 2, 29, 23, 59)},
        {"31/12/2000 12:00", at(2000, 12, 31, 12, 0)},
        {"01/01/00 00:00", at(2000, 1, 1, 0, 0)},
        {"01/01/99 00:00", at(2099, 1, 1, 0, 0)},
        {"01/01/1900 00:00", at(1900, 1, 1, 0, 0)},
        {"31/12/9999 23:59", at(9999, 12, 31, 23, 59)},
        // Day first whatever the numbers allow: 05/12 is never read as 12 May.
        {"05/12/2024 09:30", at(2024, 12, 5, 9, 30)},
    };
    // A read moment comes with an empty error and is not blank, so callers can tell success by the
    // moment alone.
    for (const Read& row : rows) {
        SCOPED_TRACE(std::string(row.typed));
        const tepidex::MomentEntry e = read_moment(row.typed);
        ASSERT_TRUE(e.moment.has_value()) << e.error;
        EXPECT_EQ(*e.moment, row.expected);
        EXPECT_EQ(e.error, "");
        EXPECT_FALSE(e.blank());
    }
}

struct Refusal {
    std::string_view typed;
    std::string_view error;
};

// Each refusal names the first fault found, with its exact text. The leap-year rows follow the
// Gregorian rule: 2025 is not divisible by 4, and 1900 is a century not divisible by 400.
TEST(ReadMoment, RefusesWhatIsNotOneMomentNamingTheFault) {
    const Refusal rows[] = {
        {"31/02/2025 10:00", "dia 31 não existe em 02/2025"},
        {"29/02/2025 10:00", "dia 29 não existe em 02/2025 (2025 não é bissexto)"},
        {"29/02/1900 10:00", "dia 29 não existe em 02/1900 (1900 não é bissexto)"},
        {"31/04/2024 10:00", "dia 31 não existe em 04/2024"},
        {"32/01/2024 10:00", "dia 32 fora de 1 a 31"},
        {"00/01/2024 10:00", "dia 0 fora de 1 a 31"},
        {"12/13/2024 10:00", "mês 13 fora de 1 a 12"},
        {"12/00/2024 10:00", "mês 0 fora de 1 a 12"},
        {"12/05/2024 25:00", "hora 25 fora de 0 a 23"},
        {"12/05/2024 24:00", "hora 24 fora de 0 a 23"},
        {"12/05/2024 09:60", "minuto 60 fora de 0 a 59"},
        {"12/05/1899 09:30", "ano 1899 fora de 1900 a 9999"},
        {"12/05/0024 09:30", "ano 0024 fora de 1900 a 9999"},
        {"12/05/20245 09:30", "ano \"20245\" com algarismos demais"},
        {"12/05/202 09:30", "ano \"202\" incompleto: escreva 4 algarismos (ou 2)"},
        {"12/05/2024 09:30 x", "\"x\" não é algarismo nem separador; escreva dd/mm/aaaa hh:mm"},
        {"ontem 09:30", "\"o\" não é algarismo nem separador; escreva dd/mm/aaaa hh:mm"},
        {"12/05/2024 9:30 AM", "\"A\" não é algarismo nem separador; escreva dd/mm/aaaa hh:mm"},
        {"12/maio/2024 09:30", "\"m\" não é algarismo nem separador; escreva dd/mm/aaaa hh:mm"},
        {"12/05/2024 09:30 é", "\"é\" não é algarismo nem separador; escreva dd/mm/aaaa hh:mm"},
        {"12/05/2024 09:30\xFF",
         "\"\xFF\" não é algarismo nem separador; escreva dd/mm/aaaa hh:mm"},
        {"12/05/2024", "falta a hora"},
        {"12/05/2024 ", "falta a hora"},
        {"12/05", "falta o ano"},
        {"12/05/ 09:30", "falta o ano"},
        {"12//2024 09:30", "falta o mês"},
        {"12", "falta o mês: escreva dd/mm/aaaa hh:mm"},
        {"/05/2024 09:30", "falta o dia"},
        {"12/05/2024 09", "faltam os minutos"},
        {"12/05/2024 09:", "faltam os minutos"},
        {"12/05/2024 09:5", "minutos \"5\": escreva 2 algarismos"},
        {"12/05/2024 930", "hora \"930\" não se lê: escreva hh:mm"},
        {"12/05/2024 09:30 10", "sobra \"10\" depois da hora"},
        {"12/05/2024 09:30:00", "sobra \":00\" depois da hora"},
        {"120520240930 1", "sobra \"1\" depois da hora"},
        {"12/05/2024/09:30", "\"/09:30\" depois do ano: a hora vem após um espaço"},
        {"2024-05-12 09:30", "\"2024\" no lugar do dia: a data vem como dia/mês/ano"},
        {"1205202 0930", "\"1205202\" não se lê como data: escreva dd/mm/aaaa hh:mm"},
        {"123/05/2024 09:30", "dia \"123\" com algarismos demais"},
        {"12/123/2024 09:30", "mês \"123\" com algarismos demais"},
    };
    // A refusal never sets a moment and is never blank, which keeps it apart from an empty field.
    for (const Refusal& row : rows) {
        SCOPED_TRACE(std::string(row.typed));
        const tepidex::MomentEntry e = read_moment(row.typed);
        EXPECT_FALSE(e.moment.has_value());
        EXPECT_EQ(e.error, row.error);
        EXPECT_FALSE(e.blank());
    }
}

// Input made only of spaces, no-break ones included, counts as blank rather than as an error.
TEST(ReadMoment, NothingButSpacesIsBlankWithoutAnError) {
    for (std::string_view typed : {"", " ", "\t  ", "\xC2\xA0"}) {
        SCOPED_TRACE(std::string(typed));
        const tepidex::MomentEntry e = read_moment(typed);
        EXPECT_TRUE(e.blank());
        EXPECT_FALSE(e.moment.has_value());
        EXPECT_EQ(e.error, "");
    }
}

// Day first with zero padding, checked at both ends of the accepted year range.
TEST(MomentFieldText, ShowsDayFirstWithLeadingZeros) {
    EXPECT_EQ(tepidex::moment_text(at(2024, 5, 12, 9, 30)), "12/05/2024 09:30");
    EXPECT_EQ(tepidex::moment_text(at(1900, 1, 1, 0, 0)), "01/01/1900 00:00");
    EXPECT_EQ(tepidex::moment_text(at(9999, 12, 31, 23, 59)), "31/12/9999 23:59");
}

// Every minute a field shows must read back as itself: a field that rewrote its own text
// into another moment would change a case by being shown. Each day of a leap year and a
// century, at minutes that touch each digit of the clock.
TEST(MomentFieldText, ReadsBackAsTheSameMoment) {
    // Covers 365 + 366 + 366 + 365 + 365 = 1827 days, since 1900 is not a leap year but 2000 and
    // 2024 are. At three clock times each, that is 5481 round trips.
    for (int y : {1900, 2000, 2024, 2025, 9999}) {
        for (local_days d{year(y) / 1 / 1}; d <= local_days{year(y) / 12 / 31}; d += days(1)) {
            for (minutes clock : {minutes(0), minutes(9 * 60 + 30), minutes(23 * 60 + 59)}) {
                const Moment m = d + clock;
                const tepidex::MomentEntry e = read_moment(tepidex::moment_text(m));
                // ASSERT stops at the first moment that fails to read back rather than reporting
                // thousands of failures.
                ASSERT_TRUE(e.moment.has_value()) << tepidex::moment_text(m) << ": " << e.error;
                ASSERT_EQ(*e.moment, m) << tepidex::moment_text(m);
            }
        }
    }
}

}  // namespace
