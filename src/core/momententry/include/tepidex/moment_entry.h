// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tepidex/moment.h"

namespace tepidex {

// How a moment is written, for a field's placeholder and the messages that recall it.
inline constexpr std::string_view kMomentFormat = "dd/mm/aaaa hh:mm";

// What a typed moment reads as: the moment, or why it is not one.
struct MomentEntry {
    std::optional<Moment> moment;  // set when the text reads as one moment
    std::string error;             // in Portuguese, naming what is wrong; empty when read or blank
    bool blank() const;            // nothing typed (only spaces)
};

// Reads a moment written day first, whatever the locale, as examiners in Brazil write it:
// "12/05/2024 09:30", "12/5/2024 9:30", "12-05-2024 09:30", "12.05.2024 09h30",
// "12/05/24 09:30" (two-digit years are 20xx), "12052024 0930", "120520240930"; spaces
// around it are ignored. `typed` is UTF-8. Anything else is refused with its fault named
// ("dia 31 não existe em 02/2025", "hora 25 fora de 0 a 23"), never read as another moment.
MomentEntry read_moment(std::string_view typed);

}  // namespace tepidex
