// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixtures/moments.h"
#include "tepidex/text.h"

using tepidex::fixed_text;

namespace {

struct FixedCase {
    double value;
    int most, least;
    const char* sep;
    const char* text;
};

// Rounding at the last decimal kept, the separator passed in (a made-up one shows that no
// locale fills it in), and the trailing zeros dropped only down to `least`.
TEST(FixedText, RoundsAndTrimsWithTheGivenSeparator) {
    // One case a line.
    // clang-format off
    const FixedCase cases[] = {
        {9.94, 1, 1, ",", "9,9"},
        {9.95, 1, 1, ",", "9,9"},  // 9.949999… in binary: rounded as stored, not as typed
        {0.125, 2, 2, ".", "0.12"},  // exact tie: to even, as to_chars does
        {70.0, 1, 1, ",", "70,0"},
        {70.0, 1, 0, ",", "70"},
        {1.3, 2, 1, ",", "1,3"},
        {1.0, 2, 1, ",", "1,0"},
        {1.983, 3, 0, ",", "1,983"},
        {250.0, 1, 0, "·", "250"},
        {31.41, 2, 0, "·", "31·41"},
        {0.2, 1, 1, "٫", "0٫2"},  // a separator of more than one byte
        {-4.25, 2, 2, ",", "-4,25"},
        {-0.04, 1, 1, ",", "0,0"},  // rounds to zero: no "-0,0"
        {-0.0, 2, 1, ",", "0,0"},
        {-0.06, 1, 0, ",", "-0,1"},
        {37.2, 0, 0, ",", "37"},
        {0.5, 0, 0, ",", "0"},
        {1.5, 0, 0, ",", "2"},
    };
    // clang-format on
    for (const FixedCase& c : cases) {
        EXPECT_EQ(fixed_text(c.value, c.most, c.least, c.sep), c.text)
            << c.value << " " << c.most << "/" << c.least;
    }
}

TEST(FixedText, OneCountOfDecimalsKeepsThemAll) {
    EXPECT_EQ(fixed_text(12.0, 2, ","), "12,00");
    EXPECT_EQ(fixed_text(-30.0, 1, "."), "-30.0");
}

TEST(FixedText, WhatIsNotANumberNeverReadsAsOne) {
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_EQ(fixed_text(v, 1, ","), "—") << v;
        EXPECT_EQ(fixed_text(v, 2, 0, ","), "—") << v;
    }
}

TEST(WithSeparator, EveryDotBecomesTheSeparator) {
    EXPECT_EQ(tepidex::with_separator("36.7", ","), "36,7");
    EXPECT_EQ(tepidex::with_separator("de 4.5 a 10.25 h", "٫"), "de 4٫5 a 10٫25 h");
    EXPECT_EQ(tepidex::with_separator("12:30", ","), "12:30");
}

TEST(WithMinusSign, OnlyALeadingHyphenBecomesTheMinusSign) {
    EXPECT_EQ(tepidex::with_minus_sign("-0,0486"), "−0,0486");
    EXPECT_EQ(tepidex::with_minus_sign("0,0486"), "0,0486");
    EXPECT_EQ(tepidex::with_minus_sign("7-8"), "7-8");
    EXPECT_EQ(tepidex::with_minus_sign(""), "");
}

TEST(Join, GlueOnlyBetweenParts) {
    using tepidex::join;
    EXPECT_EQ(join({}, " e "), "");
    EXPECT_EQ(join({"a"}, " e "), "a");
    EXPECT_EQ(join({"a", "b", "c"}, "; "), "a; b; c");
    EXPECT_EQ(join({"", "b"}, "; "), "; b");
}

}  // namespace

TEST(MomentText, DayFirstToTheMinuteAndNeverAnotherDate) {
    using namespace std::chrono;
    using tepidex::Moment;
    using tepidex::moment_text;
    using tepidex::fixtures::at;
    EXPECT_EQ(moment_text(at(5, 7, 3)), "05/03/2025 07:03");
    EXPECT_EQ(moment_text(at(13, 0)), "13/03/2025 00:00");
    EXPECT_EQ(moment_text(at(13, 0) - 1min), "12/03/2025 23:59");
    // Past the calendar's years a date would come out as another: none is printed.
    const Moment last_day{local_days{year(32767) / 12 / 31}.time_since_epoch()};
    const Moment first_day{local_days{year(-32767) / 1 / 1}.time_since_epoch()};
    EXPECT_EQ(moment_text(last_day + 23h + 59min), "31/12/32767 23:59");
    EXPECT_EQ(moment_text(first_day), "01/01/-32767 00:00");
    for (const Moment m : {last_day + 24h, first_day - 1min, Moment::min(), Moment::max()}) {
        EXPECT_EQ(moment_text(m), "(data fora do calendário)") << m.time_since_epoch().count();
    }
}
