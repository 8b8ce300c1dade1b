// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "tepidex/nomogram_case.h"

// The case the result builder's tests start from, and moments around its reading.
namespace tepidex::nomogram::fixture {

using namespace std::chrono;

inline constexpr local_days kDay = local_days{2025y / March / 13};
constexpr Moment at(int day_offset, int hour, int minute = 0) {
    return Moment{kDay + days(day_offset) + hours(hour) + minutes(minute)};
}

// Tr 31.41, Ta 20, 70 kg, cf 1, read on 13/03 at 06:00: 10.0 h ± 2.8 h since death, death
// between 12/03 17:12 and 22:49.
inline Inputs base() {
    Inputs in;
    in.first = {at(0, 6), 31.41};
    in.ambient = {20.0, 20.0};
    in.weight = {70.0, 70.0};
    in.factor = {1.0, 1.0};
    return in;
}

}  // namespace tepidex::nomogram::fixture
