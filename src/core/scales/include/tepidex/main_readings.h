// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "tepidex/main_scales.h"

namespace tepidex {

// The six readings the main window's user sets, in its scales' own numbers: temperatures in
// tenths of a degree, times in reading-scale minutes (minute 0 = 00:00 of the first day).
// The death scales follow from them. The main window holds them, a case file keeps them and
// the nomogram window brings them over; all three take this one struct and its one rule.
struct MainReadings {
    std::int16_t site = scales::kRectal;              // or scales::kAxillary
    std::int16_t ambient = 0, first = 0, second = 0;  // Ta, T1, T2
    std::int16_t minute1 = 0, minute2 = 0;            // t1, t2
    bool operator==(const MainReadings&) const = default;

    // Whether the main window can hold these readings exactly as they are: each value on its
    // scale, the site at a rest position, Ta < T2 < T1 < site, t1 < t2. The window's rules
    // move a value that breaks one of these, so anything else would not stay as given.
    constexpr bool settable() const {
        return (site == scales::kAxillary || site == scales::kRectal) &&
               scales::kAmbient.holds(ambient) && scales::kFirstReading.holds(first) &&
               scales::kSecondReading.holds(second) && scales::kFirstMinute.holds(minute1) &&
               scales::kSecondMinute.holds(minute2) && ambient < second && second < first &&
               first < site && minute1 < minute2;
    }
};

}  // namespace tepidex
