// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <csignal>

#include "tepidex/quoted_text.h"

namespace tepidex::atomicfile {

bool is_leftover_of(const QString& file_name, const QString& path) {
    const QString target = QFileInfo(path).fileName() + QLatin1Char('.');
    constexpr int kRandom = kTemporaryNameBytes - 1;  // after the dot
    if (file_name.size() != target.size() + kRandom || !file_name.startsWith(target)) return false;
    const QStringView tail = QStringView(file_name).right(kRandom);
    const auto ascii = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    const auto lower = [](QChar c) { return c >= u'a' && c <= u'z'; };
    const auto upper = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    // QSaveFile draws the six from A-Z and a-z at random (digits only after a clash): a
    // word a person gives a copy ("backup", "BACKUP", "Backup") is not taken for one; the
    // one leftover in thirty or so that draws such a word stays.
    const bool word =
        std::all_of(tail.begin() + 1, tail.end(), lower) && (lower(tail[0]) || upper(tail[0]));
    return std::all_of(tail.begin(), tail.end(), ascii) &&
           std::any_of(tail.begin(), tail.end(), upper) && !word &&
           !std::all_of(tail.begin(), tail.end(), upper);
}

namespace {

// A save killed half-way (kill -9, a power cut) leaves its temporary file beside the case;
// the next save to the same file removes such files. Only those older than a save takes:
// another instance of the program may be saving to the same file right now.
void remove_leftovers(const QString& path) {
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QFileInfo& f : folder.entryInfoList({target.fileName() + QStringLiteral(".??????")},
                                                   QDir::Files | QDir::Hidden | QDir::System)) {
        if (is_leftover_of(f.fileName(), path) && f.isFile() && !f.isSymLink() &&
            f.lastModified().toUTC() < settled) {
            QFile::remove(f.absoluteFilePath());
        }
    }
}

// While a case or a report is written, a file-size limit (ulimit -f) makes write() fail
// with EFBIG instead of ending the program with SIGXFSZ; the handler before is put back.
class FileSizeSignalIgnored {
public:
#ifdef SIGXFSZ
    FileSizeSignalIgnored() : previous_(std::signal(SIGXFSZ, SIG_IGN)) {}
    ~FileSizeSignalIgnored() {
        if (previous_ != SIG_ERR) std::signal(SIGXFSZ, previous_);
    }

private:
    void (*previous_)(int);
#endif
};

// Under this much room, a write that failed failed for want of room: the system's words for
// it ("No space left on device", or none at all for a short write) are replaced by ours.
constexpr qint64 kFullDiskBytes = 64 * 1024;

QString write_failure(const QFileDevice& file, const QString& folder) {
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        storage.bytesAvailable() < kFullDiskBytes) {
        return QStringLiteral("o disco está cheio: restam %1 bytes livres em \"%2\"")
            .arg(storage.bytesAvailable())
            .arg(shown_literally(storage.rootPath(), 200));
    }
    if (file.error() == QFileDevice::NoError || file.errorString().isEmpty() ||
        file.errorString() == QLatin1String("Unknown error")) {
        return QStringLiteral("a gravação ficou incompleta");
    }
    return file.errorString();
}

}  // namespace

std::optional<QString> write_atomically(const QString& path,
                                        const std::function<bool(QIODevice&)>& write) {
    const FileSizeSignalIgnored guard{};
    remove_leftovers(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const QString folder = QFileInfo(path).absolutePath();
    // commit() does not report a buffered write that fails when flushed (a full disk, a
    // size limit) and would put the short file in place: flush first, and give up then.
    // The room left is looked at before the temporary file is removed, which frees it.
    if (!write(file) || !file.flush()) {
        const QString why = write_failure(file, folder);
        file.cancelWriting();
        file.commit();  // only removes the temporary file
        return why;
    }
    if (!file.commit()) return write_failure(file, folder);
    return std::nullopt;
}

}  // namespace tepidex::atomicfile
