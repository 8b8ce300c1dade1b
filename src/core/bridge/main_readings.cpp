// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/main_readings.h"

#include "tepidex/main_window_model.h"

namespace tepidex::nomogram {

MainReadings main_readings(const MainWindowModel& form) {
    return {
        .site = form.t_corporal_scroll.value(),
        .ambient = form.t_ambiente.value(),
        .first = form.t_primaria.value(),
        .second = form.t_secundaria.value(),
        .minute1 = form.horaminuto1.value(),
        .minute2 = form.horaminuto2.value(),
    };
}

}  // namespace tepidex::nomogram
