// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tepidex/number_text.h"

using tepidex::number_text;
using tepidex::parse_number_text;

TEST(NumberText, SinglePrecisionRoundsToSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.0f / 60.0f, "0.01666667"},  // not 0.016666668
        {7.0f / 60.0f, "0.1166667"},
        {300.0f / 60.0f, "5"},
        {2880.0f / 60.0f, "48"},
        {36.7f, "36.7"},  // 36.70000076 in binary
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {12345678.0f, "12345680"},  // seven digits, then zeros: no exponent
        {-0.5f, "-0.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(number_text(c.value, "."), c.text) << c.value;
}

TEST(NumberText, DoublePrecisionRoundsToFifteenDigits) {
    EXPECT_EQ(number_text(-2.0 / 3.0, "."), "-0.666666666666667");
    EXPECT_EQ(number_text(4.440562879626566, "."), "4.44056287962657");
    EXPECT_EQ(number_text(1.0 / 3.0, "."), "0.333333333333333");
    EXPECT_EQ(number_text(7.72889256118298e-06, "."), "0.00000772889256118298");
    EXPECT_EQ(number_text(0x1.fffffffffffffp+52, "."), "9007199254740990");
    EXPECT_EQ(number_text(100.0, "."), "100");
}

TEST(NumberText, UsesTheGivenSeparator) {
    EXPECT_EQ(number_text(36.7f, ","), "36,7");
    EXPECT_EQ(number_text(-0.0486252101803096, ","), "-0,0486252101803096");
    EXPECT_EQ(number_text(2.5, "\u066B"), "2\u066B5");  // a multi-byte separator
    EXPECT_EQ(number_text(std::int16_t{-367}), "-367");
}

TEST(NumberText, ParseReadsBackWhatFormatWrites) {
    for (const char* sep : {".", ",", "\u066B"}) {
        for (double v :
             {0.01666667, -14.58756014, 4.44056287962657, 367.0, -0.0000571559572031424}) {
            const auto text = number_text(v, sep);
            EXPECT_EQ(parse_number_text(text, sep), v) << text;
        }
    }
}

TEST(NumberText, ParseRejectsForeignText) {
    for (const char* bad :
         {"", "-", "1.5", "1,5,0", " 1", "1e5", "k", "intervalo em horas", "--1"}) {
        EXPECT_THROW(parse_number_text(bad, ","), std::invalid_argument) << bad;
    }
}

TEST(NumberText, RefusesNonFiniteValues) {
    EXPECT_THROW(number_text(std::nan(""), "."), std::invalid_argument);
    EXPECT_THROW(number_text(INFINITY, "."), std::invalid_argument);
}

TEST(NumberText, ToInt16RoundsHalfToEven) {
    const std::pair<double, int> cases[] = {{366.0, 366},      {2.5, 2},          {3.5, 4},
                                            {-2.5, -2},        {-3.5, -4},        {0.49, 0},
                                            {32767.49, 32767}, {-32768.0, -32768}};
    for (const auto& [in, out] : cases) EXPECT_EQ(tepidex::to_int16(in), out) << in;
    for (double bad : {32767.5, -32768.6, std::nan(""), double{INFINITY}}) {
        EXPECT_THROW(tepidex::to_int16(bad), std::range_error) << bad;
    }
}
