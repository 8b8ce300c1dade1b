// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "fixtures/exact_case.h"
#include "tepidex/nomogram_case.h"

// The case the result builder's tests start from, and moments around its reading.
namespace tepidex::nomogram::fixture {

using namespace std::chrono;

inline constexpr local_days kDay = local_days{2025y / March / 13};
constexpr Moment at(int day_offset, int hour, int minute = 0) {
    return Moment{kDay + days(day_offset) + hours(hour) + minutes(minute)};
}

// The 31,41 °C case of fixtures/exact_case.h.
inline Inputs base() {
    return fixtures::exact_case();
}

}  // namespace tepidex::nomogram::fixture
