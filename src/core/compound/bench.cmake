# SPDX-License-Identifier: GPL-3.0-or-later
# Included by bench/CMakeLists.txt, in its scope: the compound method's benchmark with every
# criterion of its table set, and its place among the benchmarks that get a smoke run.
add_executable(bench_compound ${PROJECT_SOURCE_DIR}/bench/bench_compound.cpp)
target_link_libraries(bench_compound PRIVATE tepidex_compound benchmark::benchmark_main)
list(APPEND tepidex_bench_smoke bench_compound)
