// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace tepidex {

// A moment on the examiner's wall clock, to the minute, with no time zone: what the
// examiner reads off a watch at the scene and writes in the laudo. Every Qt-free library
// that speaks of moments (the nomogram, the signs at the scene) uses this one type.
using Moment = std::chrono::local_time<std::chrono::minutes>;

}  // namespace tepidex
