#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into an empty prefix puts the program, its desktop entry, its
# metainfo and its icon where desktops look for them, and the installed program finds
# every library it needs without the build tree; the licence and the third-party notices
# travel with it.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail

build=$1
id=org.tepidex.Tepidex
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! env -u DESTDIR cmake --install "$build" --prefix "$prefix"; then
    echo "FAIL: cmake --install failed"
    exit 1
fi

for file in bin/tepidex \
    share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/doc/tepidex/LICENSE \
    share/doc/tepidex/THIRD-PARTY-NOTICES.txt; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done

program=$prefix/bin/tepidex
if [ -f "$program" ]; then
    [ -x "$program" ] || fail "bin/tepidex is not executable"
    libraries=$(ldd "$program")
    grep 'not found' <<<"$libraries" && fail "the installed program misses libraries"
    grep -F "$build" <<<"$libraries" && fail "the installed program loads libraries from the build"
fi

((failures == 0)) || exit 1
echo "PASS: installed under $prefix:"
(cd "$prefix" && find . -type f | sort)
