// SPDX-License-Identifier: GPL-3.0-or-later
// Start to the first painted window, and peak memory, of Tepidex's main window against a
// bare QMainWindow started maximised the same way.
//
//   bench_startup [--runs=N]          parent: starts both kinds of child N times each,
//                                     alternating, and prints the medians and their ratio
//   bench_startup --child=bare|tepidex  one start: show the window, report the first paint
//
// Both kinds run the same executable, so loading and linking cost the same; the difference
// is what each window does before its first paint. Time runs from just before the child is
// spawned until it reports that the first paint has been flushed. Peak memory is the
// child's maximum resident set as the kernel reports it when the child is reaped.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tepidex/main_window_view.h"

extern char** environ;

namespace {

// Reports on stdout once the first paint of the window has gone through, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!seen_ && e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == window_) {
            seen_ = true;
            // Queued: runs after this whole paint pass, flush to the platform included.
            QTimer::singleShot(0, [] {
                std::printf("painted\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    bool seen_ = false;
};

// The offscreen platform warns on every maximised show that it cannot pass size hints on.
void quiet_offscreen(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (msg.contains(QLatin1String("propagateSizeHints")) || msg.contains("XDG_RUNTIME_DIR"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(msg));
    if (type == QtFatalMsg) std::abort();
}

int child(std::string_view kind, int argc, char** argv) {
    qInstallMessageHandler(quiet_offscreen);
    QApplication app(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (kind == "bare") {
        window = std::make_unique<QMainWindow>();
    } else if (kind == "labelled") {
        // The least a window with any text pays: a menu and one label load the fonts.
        window = std::make_unique<QMainWindow>();
        window->menuBar()->addMenu(QStringLiteral("&Sair"));
        window->setCentralWidget(new QLabel(QStringLiteral("Hora provável da morte")));
    } else if (kind == "tepidex") {
        auto view = std::make_unique<tepidex::MainWindowView>(".");
        view->load();
        window = std::move(view);
    } else {
        std::fprintf(stderr, "unknown child kind\n");
        return 2;
    }
    FirstPaint watch(window.get());
    app.installEventFilter(&watch);
    window->showMaximized();
    return QApplication::exec();
}

struct Run {
    double ms;
    long max_rss_kib;
};

// Spawns one child and waits for its report; nullopt-like {-1, -1} on failure.
Run spawn_child(const char* self, const char* kind) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string arg = std::string("--child=") + kind;
    char* args[] = {const_cast<char*>(self), const_cast<char*>(arg.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {-1, -1};
    }
    std::string out;
    char buf[256];
    double ms = -1;
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        out.append(buf, static_cast<std::size_t>(n));
        if (out.find("painted\n") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, -1};
    return {ms, usage.ru_maxrss};  // KiB on Linux
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int parent(int runs) {
    // No display is needed; a caller that wants a real one sets the platform itself.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* self = "/proc/self/exe";
    char path[4096];
    const ssize_t len = readlink(self, path, sizeof path - 1);
    if (len <= 0) return 1;
    path[len] = '\0';

    const char* kinds[] = {"bare", "tepidex", "labelled"};
    // One untimed start of each first: the page cache and the font cache warm up.
    for (const char* k : kinds) spawn_child(path, k);

    std::vector<double> ms[3], rss[3];
    std::printf("platform: %s, %d runs of each, alternating\n", std::getenv("QT_QPA_PLATFORM"),
                runs);
    std::printf("%-4s %-8s %10s %12s\n", "run", "window", "ms", "peak KiB");
    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < 3; ++i) {
            // Rotate which kind goes first, so none always follows another.
            const int k = (i + r) % 3;
            const Run run = spawn_child(path, kinds[k]);
            if (run.ms < 0) {
                std::fprintf(stderr, "child %s failed\n", kinds[k]);
                return 1;
            }
            ms[k].push_back(run.ms);
            rss[k].push_back(static_cast<double>(run.max_rss_kib));
            std::printf("%-4d %-8s %10.1f %12ld\n", r + 1, kinds[k], run.ms, run.max_rss_kib);
        }
    }
    const double t_bare = median(ms[0]), t_tep = median(ms[1]);
    const double m_bare = median(rss[0]), m_tep = median(rss[1]);
    std::printf("\nmedian start to first paint: bare %.1f ms, tepidex %.1f ms, ratio %.2f\n",
                t_bare, t_tep, t_tep / t_bare);
    std::printf("median peak resident memory: bare %.0f KiB, tepidex %.0f KiB, ratio %.2f\n",
                m_bare, m_tep, m_tep / m_bare);
    const double t_lab = median(ms[2]), m_lab = median(rss[2]);
    std::printf(
        "for scale, a bare window with a menu and one label: %.1f ms (ratio %.2f), "
        "%.0f KiB (ratio %.2f)\n",
        t_lab, t_lab / t_bare, m_lab, m_lab / m_bare);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--child=")) return child(a.substr(8), argc, argv);
        if (a.starts_with("--runs=")) runs = std::max(1, std::atoi(argv[i] + 7));
    }
    return parent(runs);
}
