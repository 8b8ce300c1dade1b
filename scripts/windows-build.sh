#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the whole Windows program (tepidex.exe, its windows and every test) with the
# Qt for Windows of scripts/windows-qt.sh, and runs the tests under Wine.
#
#   bash scripts/windows-build.sh                  Qt (cached), Wine prefix, configure, build, ctest
#   bash scripts/windows-build.sh --build-only     the same without ctest
#   bash scripts/windows-build.sh --configure-only Qt, Wine prefix and configure: then
#                                                  cmake --build and ctest work on the folder
#
# The build lives in build-windows (TEPIDEX_WINDOWS_BUILD names another folder), its Wine
# prefix in build-windows/wineprefix unless WINEPREFIX names another one. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${TEPIDEX_WINDOWS_BUILD:-build-windows}
qt_prefix=$(bash scripts/windows-qt.sh | tail -n 1)
[ -f "$qt_prefix/.tepidex-complete" ] || { echo "windows-build: no Qt for Windows" >&2; exit 1; }
export WINEPREFIX=${WINEPREFIX:-$PWD/$build_dir/wineprefix}
bash scripts/wine-tests.sh --prefix-only

# Qt's own texts in Brazilian Portuguese are the same file for every platform: Debian's.
qt_texts=/usr/share/qt6/translations/qtbase_pt_BR.qm
[ -f "$qt_texts" ] || { echo "windows-build: $qt_texts missing (qt6-translations-l10n)" >&2; exit 1; }

# qt-cmake brings Qt's toolchain file, which finds the prefix's packages through the
# cross toolchain and chain-loads this project's own toolchain. The programs share the C++
# runtime DLLs with Qt; Wine finds both in the prefix's bin folder (windows-qt.sh puts the
# runtime there).
"$qt_prefix/bin/qt-cmake" -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DQT_CHAINLOAD_TOOLCHAIN_FILE=$PWD/cmake/mingw-w64.cmake" \
    -DTEPIDEX_MINGW_SHARED_RUNTIME=ON -DTEPIDEX_GUI=ON \
    "-DTEPIDEX_QTBASE_PT_BR=$qt_texts" \
    "-DTEPIDEX_WINEPREFIX=$WINEPREFIX" "-DTEPIDEX_WINEPATH=Z:$qt_prefix/bin" \
    >"$build_dir.configure.log" 2>&1 || {
    cat "$build_dir.configure.log"
    exit 1
}
[ "${1:-}" = "--configure-only" ] && exit 0
nice -n 10 cmake --build "$build_dir" -j2
[ "${1:-}" = "--build-only" ] && exit 0
ctest --test-dir "$build_dir" --output-on-failure -j2 </dev/null
