// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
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

// `text` as a message may quote it: at most `longest` characters (and "…" when cut), with
// control characters shown as their pictures (U+2400…: a line break is "␊") and the
// invisible ones that reorder or hide text (bidi overrides, separators, lone surrogates,
// non-characters) as "\u202E", so that a file can neither break a message's lines nor
// make it read other than it is.
QString shown_literally(const QString& text, qsizetype longest = 40);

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

// Writes `path` through a temporary file (QSaveFile) that `write` fills and that replaces
// `path` only once all of it is written. Gives the reason when not: "o disco está cheio"
// when the folder has no room left, else the system's. A file-size limit (ulimit -f) gives
// an error here rather than SIGXFSZ ending the program. Temporary files that an earlier
// save to `path` left behind when it was killed are removed first.
std::optional<QString> write_atomically(const QString& path,
                                        const std::function<bool(QIODevice&)>& write);

// Writes through a temporary file that replaces `path` only once complete: a failure leaves
// an existing file as it was and no partial file behind, and gives the Portuguese message.
std::optional<QString> save(const QString& path, const Case& c);
// Only a regular file is opened: a FIFO or a device named like a case would block or never
// end.
Loaded load(const QString& path);

// What the temporary files of a save to `path` are called (QSaveFile's "<name>.XXXXXX"):
// true for those only, so that cleaning up never touches another file.
bool is_leftover_of(const QString& file_name, const QString& path);

}  // namespace tepidex::casefile
