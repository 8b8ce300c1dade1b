// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the benchmarks that show windows: the offscreen platform, no display needed
// (it still lays out, paints and flushes), and its routine warnings kept out of the results.
#pragma once

#include <benchmark/benchmark.h>
#include <QApplication>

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
