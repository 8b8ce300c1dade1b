// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks that show windows share: their main on the offscreen platform (no
// display needed; it still lays out, paints and flushes) with its routine warnings kept out
// of the results, a wait for the first exposure, and a count of paint events.
#pragma once

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace tepidex::bench {

// The offscreen platform warns on every maximised show that it cannot pass size hints on;
// that line would bury the results.
inline void quiet_offscreen(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (msg.contains(QLatin1String("propagateSizeHints")) || msg.contains("XDG_RUNTIME_DIR"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(msg));
    if (type == QtFatalMsg) std::abort();
}

// Counts the paint events of every widget while it is installed.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Runs the event loop until `window`, just shown, is exposed (a bounded number of rounds),
// and once more for its first paint.
inline void wait_until_exposed(QWidget& window) {
    for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed());
         ++i) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

inline int run_offscreen(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_offscreen);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tepidex::bench
