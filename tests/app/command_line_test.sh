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

missing=()
for tool in Xvfb xdotool xwininfo import compare; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "SKIP: not installed: ${missing[*]} (scripts/setup.sh installs them)"
    exit 77
fi
[ -x "$binary" ] || { echo "FAIL: no program at $binary"; exit 1; }

mkdir -p "$outdir"
rm -f "$outdir"/command-line-*.png
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# shellcheck source=tests/app/xserver.sh
. "$here/xserver.sh"
start_xvfb "$work" || exit 1
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# shot NAME LANG ARGS...: starts the program, waits for its window and its captions to
# settle, keeps a screenshot of the window and ends the program.
shot() {
    local name=$1 lang=$2 win="" previous=""
    shift 2
    env -u LC_ALL -u LC_NUMERIC LANG="$lang" "$binary" "$@" >"$work/$name.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 150); do
        win=$(xdotool search --onlyvisible --pid "$app_pid" --name '^ALBRENO' 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "FAIL: no window for '$*' under $lang"; cat "$work/$name.log"; exit 1; }
    # Two equal screenshots in a row: the window has finished drawing.
    for _ in $(seq 50); do
        import -window "$win" "$work/$name.png" 2>/dev/null
        if [ -n "$previous" ] && compare -metric AE "$work/$name.png" "$previous" null: 2>/dev/null; then
            break
        fi
        cp "$work/$name.png" "$work/$name-previous.png"
        previous=$work/$name-previous.png
        sleep 0.2
    done
    cp "$work/$name.png" "$outdir/command-line-$name.png"
    kill -TERM "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
}

# The band of the window with the death bars, their day marks and their clock captions:
# nothing in it depends on the decimal separator. In client coordinates below the menu
# bar, which is one line of text high (the same in every run).
band() {
    convert "$work/$1.png" -crop 768x110+0+455 +repage "$work/$1-band.png"
}

shot plain pt_BR.UTF-8
shot reverse pt_BR.UTF-8 -reverse
shot arabic ar_EG.UTF-8
shot all ar_EG.UTF-8 -reverse -style windows -stylesheet /nonexistent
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
