// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>

#include "fixtures/moments.h"
#include "tepidex/compound.h"

// Moments and sources as the tests write them: at(13, 4, 30) is 13/03/2025 04:30.
namespace compound_test {

using namespace tepidex::compound;

using tepidex::fixtures::at;

inline constexpr Source kNomogram{SourceKind::Nomogram, 0};
inline constexpr Source kAlive{SourceKind::LastSeenAlive, 0};
inline constexpr Source kFound{SourceKind::FoundDead, 0};
inline constexpr Source finding(std::size_t i) {
    return {SourceKind::Finding, i};
}

}  // namespace compound_test
