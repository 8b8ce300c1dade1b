// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace tepidex {

// A moment on the examiner's wall clock, to the minute, with no time zone: what the
// examiner reads off a watch at the scene and writes in the laudo. Every Qt-free library
// that speaks of moments (the nomogram, the signs at the scene) uses this one type.
using Moment = std::chrono::local_time<std::chrono::minutes>;

// The moments the program takes: any minute of these years. The date fields and the case
// file hold no others, and the libraries refuse others, so that the hours between any two
// of them, and a few days either side, stay far from the type's ends (where adding an hour
// overflows) and every date prints as four digits.
inline constexpr int kFirstYear = 1900, kLastYear = 9999;
inline constexpr Moment kEarliestMoment{
    std::chrono::local_days{std::chrono::year{kFirstYear} / 1 / 1}.time_since_epoch()};
inline constexpr Moment kLatestMoment{
    std::chrono::local_days{std::chrono::year{kLastYear} / 12 / 31}.time_since_epoch() +
    std::chrono::hours(23) + std::chrono::minutes(59)};

constexpr bool in_moment_domain(Moment m) {
    return m >= kEarliestMoment && m <= kLatestMoment;
}

}  // namespace tepidex
