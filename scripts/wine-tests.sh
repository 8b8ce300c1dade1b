#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Qt-free code for Windows with mingw-w64 and runs its tests under Wine.
#
#   bash scripts/wine-tests.sh               prefix, configure, build, ctest (ends with its summary)
#   bash scripts/wine-tests.sh --prefix-only only make sure the Wine prefix exists
#
# Needs no display and no input; safe to run again. The Wine prefix lives in the build
# directory (build-mingw/wineprefix) unless WINEPREFIX names another one.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${TEPIDEX_MINGW_BUILD:-build-mingw}
export WINEPREFIX=${WINEPREFIX:-$PWD/$build_dir/wineprefix}
# Wine's environment, the same as the tests' (cmake/wine.env says what each setting does).
set -a
. cmake/wine.env
set +a
# Never try to reach an X server, even if the caller has one: the tests need no window.
unset DISPLAY WAYLAND_DISPLAY

ensure_prefix() {
    local done_mark="$WINEPREFIX/.tepidex-ready"
    [ -f "$done_mark" ] && return 0
    # A prefix without the mark was left half made by an interrupted run: start it afresh.
    if [ -e "$WINEPREFIX" ]; then
        echo "wine: removing the unfinished prefix $WINEPREFIX"
        rm -rf -- "$WINEPREFIX"
    fi
    mkdir -p "$(dirname "$WINEPREFIX")"
    echo "wine: creating the prefix $WINEPREFIX"
    # Without address-space randomisation, as every Wine program of the tests (cmake/wine.sh).
    # wineboot returns before the server has written the registry out; wait for that too.
    setarch -R wineboot --init </dev/null >"$WINEPREFIX.boot.log" 2>&1 || {
        cat "$WINEPREFIX.boot.log"
        return 1
    }
    wineserver --wait
    [ -f "$WINEPREFIX/system.reg" ] || {
        echo "wine: no registry in $WINEPREFIX after wineboot" >&2
        cat "$WINEPREFIX.boot.log"
        return 1
    }
    touch "$done_mark"
}

ensure_prefix
[ "${1:-}" = "--prefix-only" ] && exit 0

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DTEPIDEX_GUI=OFF "-DTEPIDEX_WINEPREFIX=$WINEPREFIX"
cmake --build "$build_dir" -j2
ctest --test-dir "$build_dir" --output-on-failure -j2 </dev/null
