// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file all or nothing, for the case files and the reports. Not installed.
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

namespace tepidex::atomicfile {

// Writes `path` through a temporary file (QSaveFile) that `write` fills and that replaces
// `path` only once all of it is written. Gives the reason when not: "o disco está cheio"
// when the folder has no room left, else the system's. A file-size limit (ulimit -f) gives
// an error here rather than SIGXFSZ ending the program. Temporary files that an earlier
// save to `path` left behind when it was killed are removed first.
std::optional<QString> write_atomically(const QString& path,
                                        const std::function<bool(QIODevice&)>& write);

// What a save to `path` adds to its name for the temporary file, where the system has no
// unnamed temporary files (Windows, some file systems): QSaveFile's ".XXXXXX". A name must
// leave room for it, or it saves nowhere.
inline constexpr int kTemporaryNameBytes = 7;

// What the temporary files of a save to `path` are called (QSaveFile's "<name>.XXXXXX"):
// true for those only, so that cleaning up never touches another file.
bool is_leftover_of(const QString& file_name, const QString& path);

}  // namespace tepidex::atomicfile
