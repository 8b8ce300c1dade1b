// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "tepidex/compound.h"

// One scene for the benchmarks of what follows the signs: every criterion of the compound
// method's table recorded, the nomogram's interval split in two by ranges, both moments.
namespace tepidex::bench {

inline compound::Moment at(int day, int hour, int minute = 0) {
    using namespace std::chrono;
    return local_days{year{2025} / March / day} + hours(hour) + minutes(minute);
}

// A body dead at about 12/03 22:00, examined from 13/03 02:00 to 04:00: one finding for each
// criterion, each what such a body shows.
inline compound::Inputs every_criterion() {
    using std::chrono::hours;
    using std::chrono::minutes;
    const compound::Moment exam = at(13, 4);
    compound::Inputs in;
    in.findings = {
        {"lividity_beginning", "positive", exam - hours(2)},
        {"lividity_confluence", "positive", exam - hours(2)},
        {"lividity_thumb_pressure", "positive", exam},
        {"lividity_complete_shifting", "negative", exam},
        {"lividity_maximum", "negative", exam},
        {"lividity_incomplete_shifting", "positive", exam},
        {"rigor_beginning", "positive", exam - hours(1)},
        {"rigor_reestablishment", "positive", exam},
        {"rigor_maximum", "negative", exam},
        {"mechanical_tendon_reaction", "negative", exam},
        {"mechanical_idiomuscular", "positive", exam},
        {"electrical_mouth", "positive", exam - minutes(30)},
        {"electrical_eyebrow", "grade_iv", exam - minutes(30)},
        {"iris_atropine", "positive", exam},
        {"iris_tropicamide", "positive", exam},
        {"iris_acetylcholine", "positive", exam},
    };
    in.nomogram = {{at(12, 16), at(12, 19)}, {at(12, 20, 30), at(13, 3)}};
    in.last_seen_alive = at(12, 18);
    in.found_dead = at(13, 1, 30);
    return in;
}

}  // namespace tepidex::bench
