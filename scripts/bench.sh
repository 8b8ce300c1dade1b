#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench) and runs them all. Results go to
# build-bench/bench-results/: one JSON and one text file per program, and startup.txt.
# Extra arguments go to every Google Benchmark program, e.g. --benchmark_repetitions=9.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-bench
out=$dir/bench-results
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEPIDEX_BENCHMARKS=ON >/dev/null
cmake --build "$dir" -j2 --target bench_estimate bench_cascade bench_view bench_startup
mkdir -p "$out"

# Several repetitions and their median: the machine may be shared, and one run can land
# on a busy moment.
args=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@")
for b in bench_estimate bench_cascade bench_view; do
    echo "== $b"
    "$dir/bench/$b" "${args[@]}" --benchmark_out="$out/$b.json" --benchmark_out_format=json \
        | tee "$out/$b.txt"
done

echo "== bench_startup"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$dir/bench/bench_startup" --runs=9 | tee "$out/startup.txt"
echo "results in $out"
