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
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/common/e2e.sh
. "$here/../common/e2e.sh"
make_work_dir
prefix=$work

env -u DESTDIR cmake --install "$build" --prefix "$prefix" || fail_and_exit "cmake --install failed"

for file in bin/tepidex \
    share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/doc/tepidex/LICENSE \
    share/doc/tepidex/THIRD-PARTY-NOTICES.txt; do
    [ -f "$prefix/$file" ] || count_failure "$file is not installed"
done

program=$prefix/bin/tepidex
if [ -f "$program" ]; then
    [ -x "$program" ] || count_failure "bin/tepidex is not executable"
    libraries=$(ldd "$program")
    grep 'not found' <<<"$libraries" && count_failure "the installed program misses libraries"
    grep -F "$build" <<<"$libraries" && count_failure "the installed program loads libraries from the build"
fi

if ((failures == 0)); then
    echo "PASS: installed under $prefix:"
    (cd "$prefix" && find . -type f | sort)
fi
exit_counted
