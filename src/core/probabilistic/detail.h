// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tepidex/probabilistic.h"

// What the implementation files share; not part of the public interface.
namespace tepidex::probabilistic::detail {

// The bounds leave no time: at_least > at_most.
bool bounds_conflict(const Bounds& b);
// No NaN, and a finite at_least (an open at_most may be +∞).
bool bounds_finite(const Bounds& b);

}  // namespace tepidex::probabilistic::detail
