#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1

status=0
summary=()
run_suite() {  # name, build dir, cmake args...
    local name=$1 dir=$2 started=$SECONDS
    shift 2
    echo "== $name: configure and build ($dir)"
    if ! cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1; then
        cat "$dir.configure.log"; status=1; summary+=("$name: configure failed"); return
    fi
    if ! cmake --build "$dir" -j2; then status=1; summary+=("$name: build failed"); return; fi
    echo "== $name: tests"
    local log="$dir.ctest.log"
    ctest --test-dir "$dir" --output-on-failure -j2 2>&1 | tee "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    local line total failed
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
    summary+=("$name: ${line:-no ctest summary} ($((SECONDS - started)) s with its build)")
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line"); failed=$(sed -E 's/.*, ([0-9]+) tests failed.*/\1/' <<<"$line")
    if [ -n "$line" ]; then
        all_passed=$((all_passed + total - failed)); all_failed=$((all_failed + failed))
    fi
}
all_passed=0
all_failed=0

mkdir -p build
run_suite "main" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEPIDEX_BENCHMARKS=ON
# Everything again, windows and end-to-end runs included, under AddressSanitizer and
# UndefinedBehaviorSanitizer; leaks that system libraries keep are listed in lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
run_suite "sanitizers" build-asan -DCMAKE_BUILD_TYPE=Debug -DTEPIDEX_GUI=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
unset LSAN_OPTIONS
# The Qt-free code cross-built for Windows with mingw-w64 and run under Wine, in a Wine
# prefix inside its build directory that wine-tests.sh makes once (no display needed).
export WINEPREFIX="$PWD/build-mingw/wineprefix"
if bash scripts/wine-tests.sh --prefix-only; then
    run_suite "windows (wine)" build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
        -DTEPIDEX_GUI=OFF "-DTEPIDEX_WINEPREFIX=$WINEPREFIX"
else
    status=1; summary+=("windows (wine): no Wine prefix")
fi

# The whole Windows program: Qt for Windows built once from Debian's Qt sources (cached in
# /var/cache/tepidex; 18-28 minutes the first time), the program cross-built with it, its
# suites, an end-to-end run of tepidex.exe and its installer, under Wine in a prefix of its own.
export WINEPREFIX="$PWD/build-windows/wineprefix"
if bash scripts/windows-build.sh --configure-only; then
    run_suite "windows program (wine)" build-windows
else
    status=1; summary+=("windows program (wine): Qt for Windows or configure failed")
fi
unset WINEPREFIX

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
[ "$status" -eq 0 ] || [ "$all_failed" -gt 0 ] || all_failed=1  # a build that failed counts too
echo "tests: $all_passed passed, $all_failed failed"
exit $status
