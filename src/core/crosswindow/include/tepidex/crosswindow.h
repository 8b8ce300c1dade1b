// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "tepidex/main_readings.h"
#include "tepidex/moment.h"
#include "tepidex/nomogram_case.h"

// The one place that knows both windows: the main window's readings (tenths on its scales,
// minutes of its two-day reading scale) and a nomogram case (°C, moments). No Qt.
namespace tepidex::crosswindow {

// The comparison a nomogram result shows: what the main window's estimate gives for the
// case's readings taken rectally, when the main window could hold them (both readings, one
// ambient, all on its scales in its order, within its two days); otherwise why not. A
// nomogram::NewtonSource for build_result.
nomogram::NewtonOutcome newton_estimate(const nomogram::Inputs& in);

// Puts the main window's readings into `inputs`, the first day being `first_day`: the
// ambient as one value, both readings with their moments. Rectal readings only: otherwise
// changes nothing and returns why, in Portuguese.
std::optional<std::string> bring_main_readings(const MainReadings& main,
                                               std::chrono::local_days first_day,
                                               nomogram::Inputs& inputs);

// What bring_main_readings changed, from `before` to `after`, in one paragraph: each value
// brought, a range that was turned into one value, and a warning for every moment later than
// `now` (the main window's scale starts on a day of its own).
std::string brought_text(const nomogram::Inputs& before, const nomogram::Inputs& after, Moment now,
                         std::string_view decimal_separator);

}  // namespace tepidex::crosswindow
