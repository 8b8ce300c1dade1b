// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The main window's input scales as facts: the one place that says their ends, so that the
// model, its readouts, the case file and the nomogram window cannot disagree about them.
// Temperatures are tenths of a degree, times reading-scale minutes (minute 0 = 00:00 of the
// first day). No Qt.
namespace tepidex::scales {

// A scroll bar's ends as it has them: `min` at the top or left, `max` at the bottom or
// right. The temperature scales run downwards (hot at the top), so their min is the larger.
struct Ends {
    std::int16_t min;
    std::int16_t max;
    constexpr std::int16_t lowest() const { return min < max ? min : max; }
    constexpr std::int16_t highest() const { return min < max ? max : min; }
    constexpr bool holds(int v) const { return lowest() <= v && v <= highest(); }
};

inline constexpr Ends kAmbient{374, 1};
inline constexpr Ends kFirstReading{376, 3};
inline constexpr Ends kSecondReading{375, 2};
inline constexpr Ends kSiteSelector{377, 1};
inline constexpr Ends kFirstMinute{0, 2879};
inline constexpr Ends kSecondMinute{1, 2880};

// The site selector rests at one of two positions; each is also the reference temperature
// at death (T0) the estimate uses for that site, in tenths.
inline constexpr std::int16_t kAxillary = 367;
inline constexpr std::int16_t kRectal = 377;
// Released between the two, the selector snaps to axillary up to here, to rectal above.
inline constexpr std::int16_t kLastAxillarySnap = 372;

}  // namespace tepidex::scales
