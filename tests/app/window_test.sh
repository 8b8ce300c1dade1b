#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window under a real window manager: the built program on its own Xvfb with
# openbox, worked through the title bar's buttons as a user works them.
# Usage: window_test.sh TEPIDEX_BINARY OUTPUT_DIR
#
# Checks that the window comes up maximised; that the maximise button restores it to its
# 768 x 619 client area below the menu bar and maximises it again; that the minimise button
# minimises it and activating it brings it back maximised; and that the close box ends the
# program at once with exit code 0. State and sizes are read from the X server (xprop,
# xwininfo) as the window manager sets them. Screenshots land in OUTPUT_DIR as
# window-N-STEP.png. Exits 77 (skipped) only when the tools are not installed.
set -uo pipefail

binary=$1
outdir=$2
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/common/e2e.sh
. "$here/../common/e2e.sh"
require_tools Xvfb openbox xdotool xprop xwininfo import
[ -x "$binary" ] || { echo "FAIL: no program at $binary"; exit 1; }

mkdir -p "$outdir"
rm -f "$outdir"/window-*.png
shot_prefix=$outdir/window
make_work_dir
start_xvfb "$work" || exit 1
start_window_manager "$work" || exit 1

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
app_log=$work/app.log
"$binary" >"$app_log" 2>&1 &
program_started $!

win=""
find_window() {
    win=$(xdotool search --onlyvisible --name '^ALBRENO - ESTIMATIVA DO TEMPO DE MORTE' \
        2>/dev/null | head -n 1)
    [ -n "$win" ]
}
wait_until "the main window did not appear" find_window

state() { xprop -id "$win" _NET_WM_STATE WM_STATE 2>/dev/null; }
maximised() {
    local s
    s=$(state)
    grep -q _NET_WM_STATE_MAXIMIZED_VERT <<<"$s" && grep -q _NET_WM_STATE_MAXIMIZED_HORZ <<<"$s" &&
        grep -q 'window state: Normal' <<<"$s"
}
restored() {
    local s
    s=$(state)
    ! grep -q MAXIMIZED <<<"$s" && grep -q 'window state: Normal' <<<"$s"
}
minimised() { state | grep -q 'window state: Iconic'; }
active() { xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$win")\$"; }

# The window's place and size without the frame: x y width height.
geometry() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
sized() {
    local x y w h
    read -r x y w h < <(geometry)
    [ "$w" = "$1" ] && [ "$h" -ge "$2" ] && [ "$h" -le "$3" ]
}
# The stock theme's title-bar buttons, counted from the right end of the title bar:
# minimise, maximise/restore, close.
title_button() {
    local x y w h offset
    read -r x y w h < <(geometry)
    case $1 in
        minimise) offset=43 ;;
        maximise) offset=27 ;;
        close) offset=11 ;;
    esac
    xdotool mousemove $((x + w - offset)) $((y - 9)) click 1
}

# 1. Maximised at start: the whole width of the screen.
wait_until "the window did not start maximised" maximised
wait_until "the maximised window is not as wide as the screen" sized 1280 900 1024
shot maximised
echo "ok: maximised at start"

# 2. The maximise button restores the window: a 768 x 619 client area under the menu bar
# (the bar itself is one line of text high).
title_button maximise
wait_until "the maximise button did not restore the window" restored
wait_until "the restored window is not 768 wide and 619 high below its menu bar" \
    sized 768 $((619 + 12)) $((619 + 40))
shot restored
echo "ok: restored to $(geometry | awk '{print $3 "x" $4}') with the menu bar"

# 3. And maximises it again.
title_button maximise
wait_until "the maximise button did not maximise the window again" maximised
echo "ok: maximised again"

# 4. Minimise, then bring it back as a task bar would (it activates the window).
title_button minimise
wait_until "the minimise button did not minimise the window" minimised
xdotool windowactivate "$win" 2>/dev/null
wait_until "the minimised window did not come back maximised" maximised
wait_until "the window came back smaller than the screen" sized 1280 900 1024
wait_until "the window that came back is not the active one" active
shot back
echo "ok: minimised and back"

# 5. The close box ends the program at once, asking nothing.
title_button close
program_ends_well "the close box"
echo "ok: the close box ended the program with exit code 0"
