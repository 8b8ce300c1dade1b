#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's own command-line options and a right-to-left locale leave the window as it is: the
# death bars and the captions around them stand where they stand in a plain start.
# Usage: command_line_test.sh TEPIDEX_BINARY OUTPUT_DIR
# Screenshots land in OUTPUT_DIR as command-line-*.png. Exits 77 (skipped) only when the
# tools are not installed.
set -uo pipefail

binary=$1
outdir=$2
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/common/e2e.sh
. "$here/../common/e2e.sh"
require_tools Xvfb xdotool xwininfo import compare
[ -x "$binary" ] || { echo "FAIL: no program at $binary"; exit 1; }

mkdir -p "$outdir"
rm -f "$outdir"/command-line-*.png
make_work_dir
start_xvfb "$work" || exit 1
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# capture NAME LANG ARGS...: starts the program, waits for its window and its captions to
# settle, keeps a screenshot of the window and ends the program.
win=""
capture() {
    local name=$1 lang=$2
    shift 2
    env -u LC_ALL -u LC_NUMERIC LANG="$lang" "$binary" "$@" >"$work/$name.log" 2>&1 &
    program_started $!
    win=""
    if ! poll 150 0.1 find_window; then
        echo "FAIL: no window for '$*' under $lang"
        cat "$work/$name.log"
        exit 1
    fi
    # Two equal screenshots in a row: the window has finished drawing.
    rm -f "$work/$name.png"
    poll 50 0.2 drawn "$work/$name.png"
    cp "$work/$name.png" "$outdir/command-line-$name.png"
    kill -TERM "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
}
find_window() {
    win=$(xdotool search --onlyvisible --pid "$app_pid" --name '^ALBRENO' 2>/dev/null | head -n 1)
    [ -n "$win" ]
}
# drawn FILE: takes a screenshot of the window into FILE; true when it equals the one before.
drawn() {
    [ -f "$1" ] && mv "$1" "$1.previous.png"
    import -window "$win" "$1" 2>/dev/null
    [ -f "$1.previous.png" ] && compare -metric AE "$1" "$1.previous.png" null: 2>/dev/null
}

# The band of the window with the death bars, their day marks and their clock captions:
# nothing in it depends on the decimal separator. In client coordinates below the menu
# bar, which is one line of text high (the same in every run).
band() {
    convert "$work/$1.png" -crop 768x110+0+455 +repage "$work/$1-band.png"
}

capture plain pt_BR.UTF-8
capture reverse pt_BR.UTF-8 -reverse
capture arabic ar_EG.UTF-8
capture all ar_EG.UTF-8 -reverse -style windows -stylesheet /nonexistent
failures=0
for run in reverse arabic all; do
    band plain
    band "$run"
    if ! diff=$(compare -metric AE "$work/plain-band.png" "$work/$run-band.png" null: 2>&1); then
        echo "FAIL: the death bars stand elsewhere in the '$run' start ($diff pixels differ)"
        failures=$((failures + 1))
    else
        echo "ok: the '$run' start shows the death bars where the plain one does"
    fi
done
((failures == 0))
