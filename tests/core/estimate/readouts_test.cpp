// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tepidex/readouts.h"

using namespace tepidex;

// Minutes count from the start of a two-day scale, 1440 to a day: 1439 is 23:59 of day 1 and 1440
// is 0:0 of day 2. Nothing is zero-padded, and the end, 2880, reads 24:0 of day 2 instead of
// starting a third day.
TEST(Readouts, ReadingClockCaption) {
    const std::pair<std::int16_t, const char*> cases[] = {
        {0, "0:0 - do 1º dia"},      {59, "0:59 - do 1º dia"},    {60, "1:0 - do 1º dia"},
        {1259, "20:59 - do 1º dia"}, {1260, "21:0 - do 1º dia"},  {1439, "23:59 - do 1º dia"},
        {1440, "0:0 - do 2º dia"},   {2879, "23:59 - do 2º dia"}, {2880, "24:0 - do 2º dia"},
    };
    for (const auto& [minute, text] : cases) EXPECT_EQ(reading_clock_caption(minute), text);
}

// Four days with no day zero: -2, -1, +1, +2. 3874 is 2880 + 994, so 16:34 of day +1; the end,
// 5760, reads 24:0 of day +2.
TEST(Readouts, DeathClockCaption) {
    const std::pair<std::int16_t, const char*> cases[] = {
        {0, "0:0 - do -2º dia"},      {1439, "23:59 - do -2º dia"}, {1440, "0:0 - do -1º dia"},
        {2879, "23:59 - do -1º dia"}, {2880, "0:0 - do +1º dia"},   {4319, "23:59 - do +1º dia"},
        {4320, "0:0 - do +2º dia"},   {5759, "23:59 - do +2º dia"}, {5760, "24:0 - do +2º dia"},
        {3874, "16:34 - do +1º dia"},
    };
    for (const auto& [minute, text] : cases) EXPECT_EQ(death_clock_caption(minute), text);
}

TEST(Readouts, DeathScaleIsTheReadingScaleShiftedByTwoDays) {
    for (int m = 0; m <= 2880; ++m) {
        std::string reading = reading_clock_caption(static_cast<std::int16_t>(m));
        // The ordinal sign takes two bytes in UTF-8, so the day digit starts three bytes before "
        // dia".
        reading.insert(reading.find(" dia") - 3, "+");  // "1º" -> "+1º", "2º" -> "+2º"
        ASSERT_EQ(death_clock_caption(static_cast<std::int16_t>(m + 2880)), reading) << m;
    }
}

TEST(Readouts, OrdinalSignIsNotTheDegreeSign) {
    // U+00BA is the ordinal indicator and U+00B0 the degree sign: temperatures use the former, as
    // the day ordinals do.
    EXPECT_NE(reading_clock_caption(0).find("\u00BA"), std::string::npos);
    EXPECT_EQ(temperature_caption(367, ".").find("\u00B0"), std::string::npos);
    EXPECT_EQ(temperature_caption(367, "."),
              "36.7 \u00BA"
              "C");
    // The reference caption puts a space between the sign and C; the temperature caption does not.
    EXPECT_EQ(reference_caption(367, "."), "36.7 \u00BA C");
}

TEST(Readouts, TemperatureAndReferenceCaptions) {
    struct Case {
        std::int16_t tenths;
        const char* point;
        const char* comma;
    };
    // A zero tenth is dropped, so 240 reads 24, not 24.0, with either separator.
    const Case cases[] = {
        {1, "0.1", "0,1"}, {22, "2.2", "2,2"},    {240, "24", "24"},
        {300, "30", "30"}, {367, "36.7", "36,7"}, {377, "37.7", "37,7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(temperature_caption(c.tenths, "."), std::string(c.point) + " ºC");
        EXPECT_EQ(temperature_caption(c.tenths, ","), std::string(c.comma) + " ºC");
        EXPECT_EQ(reference_caption(c.tenths, "."), std::string(c.point) + " º C");
        EXPECT_EQ(reference_caption(c.tenths, ","), std::string(c.comma) + " º C");
    }
}

TEST(Readouts, EveryTenthShowsItsOneDecimalReading) {
    for (int v = 1; v <= 377; ++v) {
        std::string expected = std::to_string(v / 10);
        if (v % 10) expected += "," + std::to_string(v % 10);
        ASSERT_EQ(temperature_caption(static_cast<std::int16_t>(v), ","), expected + " ºC");
    }
}

// Only 377 and 367 carry a site caption; 370 and any other value give none.
TEST(Readouts, SiteAndOutOfScaleCaptions) {
    EXPECT_EQ(site_caption(377), "Temperatura retal");
    EXPECT_EQ(site_caption(367), "Temperatura axilar");
    EXPECT_EQ(site_caption(370), std::nullopt);
    EXPECT_EQ(site_caption(1), std::nullopt);
    EXPECT_EQ(out_of_scale_caption(), "fora de dom\u00EDnio");
}
