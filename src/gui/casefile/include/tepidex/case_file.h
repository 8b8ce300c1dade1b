// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "tepidex/main_readings.h"
#include "tepidex/nomogram_case.h"

// A case as a file: every input of the nomogram window and the main window's six inputs,
// in a small JSON document with a format version (docs/case-file.md). Results are not
// stored: they are recomputed from the inputs. Writing is deterministic (the same case
// gives the same bytes) and atomic; reading checks everything before anything is used, and
// says in Portuguese which field is wrong and why.
namespace tepidex::casefile {

// Version 2 added the case's identification ("case"); a version 1 file opens with none.
inline constexpr int kFormatVersion = 2;
inline constexpr char kFormatName[] = "tepidex-caso";
inline constexpr char kSuffix[] = ".tepidex.json";
// Far above any case (about 1.5 KiB); a larger file is not read at all.
inline constexpr qint64 kMaxBytes = 64 * 1024;

struct Case {
    nomogram::Inputs henssge;
    MainReadings main;
    bool operator==(const Case&) const = default;
};

// What is wrong with a file: the field (as a path in the document, "henssge.weight_kg.from";
// empty for the file as a whole) and why.
struct Problem {
    QString field;
    QString reason;
    QString message() const;  // one Portuguese sentence for the user
};

// "1e+308", not three hundred digits: numbers from a file, as a message quotes them.
QString number_as_quoted(double value);

struct Loaded {
    std::optional<Case> value;  // set exactly when there is no problem
    Problem problem;
};

// The canonical bytes of a case: what "Salvar caso" writes, and what the report's
// verification line is the SHA-256 of.
QByteArray to_json(const Case& c);
// Refuses what is not strict JSON (strict_json.h) and any text the windows would not hold as
// written: opening never changes a case silently.
Loaded from_json(const QByteArray& bytes);

// Writes through a temporary file that replaces `path` only once complete: a failure leaves
// an existing file as it was and no partial file behind, and gives the Portuguese message.
std::optional<QString> save(const QString& path, const Case& c);
// Only a regular file is opened: a FIFO or a device named like a case would block or never
// end.
Loaded load(const QString& path);

}  // namespace tepidex::casefile
