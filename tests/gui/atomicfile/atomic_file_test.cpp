// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <optional>

#include "fixtures/file_size_limit.h"
#include "tepidex/atomic_file.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

using tepidex::atomicfile::write_atomically;

namespace {

// A writer that puts `bytes` in the file and says whether all of them went in.
std::function<bool(QIODevice&)> writing(const QByteArray& bytes) {
    return [bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); };
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

TEST(AtomicFile, ReplacesAFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("caso.tepidex.json"));
    ASSERT_TRUE(put(path, "antigo, e mais longo que o novo"));
    EXPECT_FALSE(write_atomically(path, writing("novo")));
    EXPECT_EQ(contents(path), QByteArray("novo"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A write that fails half-way leaves the file that was there as it was, and nothing beside
// it: when the writer gives up, and when the system refuses the bytes (here the file-size
// limit; a full disk alike).
TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoPart) {
    const QByteArray many(4096, 'x');
    const struct {
        const char* what;
        std::function<bool(QIODevice&)> write;
        long limit;      // the bytes a file may hold; 0: no limit
        QString reason;  // empty: whatever the system says
    } cases[] = {
        {"the writer gives up",
         [&](QIODevice& out) {
             out.write(many);
             return false;
         },
         0, QStringLiteral("a gravação ficou incompleta")},
#ifdef __linux__
        {"a file-size limit", writing(many), 100, {}},
#endif
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("caso.tepidex.json"));
        ASSERT_TRUE(put(path, "antigo"));
        std::optional<QString> why;
        const auto write = [&] { why = write_atomically(path, c.write); };
#ifdef __linux__
        if (c.limit > 0) {
            tepidex::fixtures::with_file_size_limit(rlim_t(c.limit), write);
        } else {
            write();
        }
#else
        write();
#endif
        ASSERT_TRUE(why) << c.what;
        EXPECT_FALSE(why->isEmpty()) << c.what;
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(*why, c.reason) << c.what;
        }
        EXPECT_EQ(contents(path), QByteArray("antigo")) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.what;
    }
}

// A write killed half-way leaves "<name>.XXXXXX" beside the file (QSaveFile's temporary): the
// next write to that file removes it, and nothing that only looks alike.
TEST(AtomicFile, AWriteRemovesWhatAKilledWriteLeftBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("caso.tepidex.json"));
    const QDateTime long_ago = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const auto leave = [&](const QString& name, const QDateTime& when) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"format\": \"tepidex-caso\"");
        ASSERT_TRUE(f.flush());  // before the time is set: a later write would set it anew
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    leave(QStringLiteral("caso.tepidex.json.aB3xYz"), long_ago);
    leave(QStringLiteral("caso.tepidex.json.QwErTy"), long_ago);
    // Not leftovers of this file: another case's, another pattern, or one being written now.
    const QStringList kept{
        QStringLiteral("outro.tepidex.json.aB3xYz"), QStringLiteral("caso.tepidex.json.backup"),
        QStringLiteral("caso.tepidex.json.Backup"),  QStringLiteral("caso.tepidex.json.BACKUP"),
        QStringLiteral("caso.tepidex.json.aB3xY"),   QStringLiteral("caso.tepidex.json.aB-xYz"),
        QStringLiteral("caso.tepidex.json.NowNow")};
    for (const QString& name : kept) leave(name, long_ago);
    leave(kept.last(), QDateTime::currentDateTimeUtc());
    // What is there before the write, less the two leftovers: on a file system that ignores
    // case (Windows), "backup", "Backup" and "BACKUP" are one file, which must stay too.
    const QDir folder(dir.path());
    QStringList expected = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_TRUE(expected.removeAll(QStringLiteral("caso.tepidex.json.aB3xYz")) == 1);
    ASSERT_TRUE(expected.removeAll(QStringLiteral("caso.tepidex.json.QwErTy")) == 1);
    ASSERT_GE(expected.size(), 5);
    ASSERT_FALSE(write_atomically(path, writing("{}")));
    expected << QStringLiteral("caso.tepidex.json");
    expected.sort();
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(" ").toStdString(),
        expected.join(" ").toStdString());
}

#ifdef __linux__
// With a file-size limit (ulimit -f) a write is an error with its reason, not the end of the
// program by SIGXFSZ; the handler that was there is put back.
TEST(AtomicFile, AFileSizeLimitIsAnErrorNotTheEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("caso.tepidex.json"));
    const auto before = std::signal(SIGXFSZ, SIG_DFL);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::optional<QString> problem = write_atomically(path, writing(QByteArray(4096, 'x')));
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(std::signal(SIGXFSZ, before), SIG_DFL);
    ASSERT_TRUE(problem);
    EXPECT_FALSE(problem->isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// A write to a full disk says the disk is full, not "(Unknown error)". The disk is a tmpfs of
// 64 KiB filled to the last byte, mounted in a namespace of this test's own (unshare); where
// the system allows no such namespace the test is skipped.
TEST(AtomicFile, AFullDiskSaysSo) {
    const QString tiny = qEnvironmentVariable("TEPIDEX_TINY_DISK");
    if (!tiny.isEmpty()) {
        QFile filler(tiny + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
        const std::optional<QString> problem = write_atomically(
            tiny + QStringLiteral("/caso.tepidex.json"), writing(QByteArray(4096, 'x')));
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains(QStringLiteral("o disco está cheio")))
            << problem->toStdString();
        EXPECT_EQ(QDir(tiny).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
        return;
    }
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    QTemporaryDir dir;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("unshare"),
              {"-rm", "sh", "-c",
               "mount -t tmpfs -o size=64k tmpfs \"$0\" || exit 77; "
               "TEPIDEX_TINY_DISK=\"$0\" exec \"$1\" --gtest_filter=AtomicFile.AFullDiskSaysSo",
               dir.path(), QString::fromLocal8Bit(self)});
    if (!run.waitForStarted()) GTEST_SKIP() << "no unshare here";
    ASSERT_TRUE(run.waitForFinished(60000));
    if (run.exitCode() == 77 || (run.exitCode() != 0 && !run.readAll().contains("[ RUN"))) {
        GTEST_SKIP() << "no tmpfs of our own here";
    }
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}
#endif
