#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, in build-bench) and runs them all. Results go to
# build-bench/bench-results/: one JSON and one text file per program, and startup.txt.
# Extra arguments go to every Google Benchmark program, e.g. --benchmark_repetitions=9.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-bench
out=$dir/bench-results
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEPIDEX_BENCHMARKS=ON >/dev/null
cmake --build "$dir" -j2 --target bench_estimate bench_cascade bench_henssge bench_compound \
    bench_probabilistic bench_view bench_nomogram bench_startup
mkdir -p "$out"

# Several repetitions and their median: the machine may be shared, and one run can land
# on a busy moment.
args=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@")
for b in bench_estimate bench_cascade bench_henssge bench_compound bench_probabilistic bench_view \
    bench_nomogram; do
    echo "== $b"
    "$dir/bench/$b" "${args[@]}" --benchmark_out="$out/$b.json" --benchmark_out_format=json \
        | tee "$out/$b.txt"
done

echo "== bench_nomogram at pixel ratio 2"
QT_SCALE_FACTOR=2 "$dir/bench/bench_nomogram" "${args[@]}" --benchmark_filter=ChangeWithRepaint \
    --benchmark_out="$out/bench_nomogram-2x.json" --benchmark_out_format=json |
    tee "$out/bench_nomogram-2x.txt"

echo "== bench_startup, offscreen"
QT_QPA_PLATFORM=offscreen "$dir/bench/bench_startup" --runs=9 | tee "$out/startup.txt"

# The same on a real X server, where a window manager maximises both windows to the screen
# as on a desktop (without one, a maximised window keeps its own size).
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    echo "== bench_startup, X11 (Xvfb 1280x1024 with openbox)"
    # shellcheck source=tests/common/e2e.sh
    . tests/common/e2e.sh
    make_work_dir
    start_xvfb "$work"
    start_window_manager "$work"
    XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb "$dir/bench/bench_startup" --runs=15 |
        tee "$out/startup-x11.txt"
else
    echo "== bench_startup on X11 skipped: Xvfb and openbox are not installed (scripts/setup.sh)"
fi
echo "results in $out"
