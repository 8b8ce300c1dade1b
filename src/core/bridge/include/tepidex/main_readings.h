// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tepidex/nomogram_case.h"

namespace tepidex {

class MainWindowModel;

namespace nomogram {

// The readings the main window shows now.
MainReadings main_readings(const MainWindowModel& form);

}  // namespace nomogram
}  // namespace tepidex
