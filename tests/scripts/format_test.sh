#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/format.sh --check fails on a file that differs from .clang-format, naming it, and
# passes once the same script has formatted it: the tree's format check can fail.
# Usage: format_test.sh SOURCE_DIR
set -uo pipefail

src=$1
command -v clang-format >/dev/null || { echo "FAIL: clang-format not installed (scripts/setup.sh installs it)"; exit 1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/src"
cp "$src/scripts/format.sh" "$tree/scripts/"
cp "$src/.clang-format" "$tree/"
# No git checkout here: the script finds the files on disk.
printf 'int  f( int x ){return x+1;}\n' >"$tree/src/unformatted.cpp"
printf '#pragma once\nint g();\n' >"$tree/src/formatted.h"

failures=0
out=$(bash "$tree/scripts/format.sh" --check 2>&1)
if [ $? -eq 0 ]; then
    echo "FAIL: the check passed a file that differs"; failures=$((failures + 1))
fi
if ! grep -q "unformatted.cpp" <<<"$out"; then
    echo "FAIL: the check did not name the file that differs: $out"; failures=$((failures + 1))
fi
if grep -q "formatted.h" <<<"$(grep -v unformatted <<<"$out")"; then
    echo "FAIL: the check named a file that is formatted: $out"; failures=$((failures + 1))
fi

bash "$tree/scripts/format.sh" || { echo "FAIL: formatting failed"; failures=$((failures + 1)); }
if ! out=$(bash "$tree/scripts/format.sh" --check 2>&1); then
    echo "FAIL: the check failed on the formatted tree: $out"; failures=$((failures + 1))
fi
[ "$(cat "$tree/src/unformatted.cpp")" = "$(printf 'int f(int x) {\n    return x + 1;\n}')" ] ||
    { echo "FAIL: formatted as $(cat "$tree/src/unformatted.cpp")"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "PASS: the format check fails on a file that differs, and passes once formatted"
exit $((failures > 0))
