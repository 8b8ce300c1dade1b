// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Which case a nomogram case belongs to, as the examiner types it: it travels with the
// inputs into the case file and, through the result, into the report. Every part is
// optional and free text; nothing here is computed from it.
namespace tepidex::nomogram {

// Longest texts kept, in UTF-16 code units as Qt counts them: a line of the form, and the
// notes. The window stops typing there and a case file with more is refused.
inline constexpr int kMaxIdentificationLine = 200;
inline constexpr int kMaxIdentificationNotes = 4000;

struct Identification {
    std::string case_number;  // laudo / IML number
    std::string record;       // police record (BO) or process number
    std::string examiners;    // one or more names
    std::string place;        // where the examination was made
    std::string notes;        // several lines
    bool operator==(const Identification&) const = default;
    bool empty() const { return *this == Identification{}; }
};

}  // namespace tepidex::nomogram
