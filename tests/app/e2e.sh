#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end run of the built program on a real X server.
# Usage: e2e.sh TEPIDEX_BINARY OUTPUT_DIR [plain|wm|nomogram|case]
#
# With "wm" the run happens under the openbox window manager and drives what only a window
# manager shows: minimising during a drag, windows put back where they were left, the
# keyboard handed back after a message box. "nomogram" runs under openbox too.
# Starts its own Xvfb on a free display and a private D-Bus session, in which the
# accessibility bus starts on demand; e2e_driver.py then starts the program, types and
# clicks with xdotool and reads the windows through AT-SPI ("nomogram": e2e_nomogram_driver.py
# drives the Henssge window instead; "case": e2e_case_driver.py opens a case file there and
# makes its report as PDF). Screenshots, and the case's files, land in
# OUTPUT_DIR. Exits 77 (skipped) only when the tools themselves are not installed.
set -uo pipefail

binary=$1
outdir=$2
scenario=${3:-plain}
here=$(cd "$(dirname "$0")" && pwd)
driver=$here/e2e_driver.py
[ "$scenario" = nomogram ] && driver=$here/e2e_nomogram_driver.py
[ "$scenario" = case ] && driver=$here/e2e_case_driver.py
# Debian's own Python carries pyatspi; a python3 earlier on PATH may not.
python=/usr/bin/python3

# shellcheck source=tests/common/e2e.sh
. "$here/../common/e2e.sh"

tools=(Xvfb xdotool dbus-run-session import)
[ "$scenario" = wm ] && tools+=(openbox xprop)
[ "$scenario" = nomogram ] && tools+=(openbox)
[ "$scenario" = case ] && tools+=(pdftotext)
[ -x "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null || missing_tools+=("python3-pyatspi")
require_tools "${tools[@]}"
[ -x "$binary" ] || { echo "FAIL: no program at $binary"; exit 1; }

mkdir -p "$outdir"
rm -f "$outdir"/e2e-"$scenario"-*.png "$outdir"/e2e-app.pid
# shellcheck disable=SC2317  # called at exit
report_time() { echo "cleaned up after ${SECONDS} s"; }
at_exit report_time
make_work_dir

# The program (its pid is written by the driver), only if it is still the process we started.
# shellcheck disable=SC2317  # called at exit
stop_program() {
    if [ -s "$outdir/e2e-app.pid" ]; then
        local app_pid
        app_pid=$(cat "$outdir/e2e-app.pid")
        if tr '\0' ' ' 2>/dev/null <"/proc/$app_pid/cmdline" | grep -q tepidex; then
            kill -KILL "$app_pid" 2>/dev/null
        fi
        rm -f "$outdir/e2e-app.pid"
    fi
}

start_xvfb "$work" || exit 1
# The nomogram window's wheel is tried as users meet it, under a window manager.
if [ "$scenario" = wm ] || [ "$scenario" = nomogram ]; then
    start_window_manager "$work" || exit 1
fi

# The accessibility bus is found through the session bus, never through a fixed address.
unset AT_SPI_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Its own process group, so that the trap can end the whole session at once. The program
# runs in the users' locale, Brazilian Portuguese with its decimal comma (set through env
# so that this shell does not try to load a locale that need not be installed).
env -u LC_ALL -u LC_NUMERIC LANG=pt_BR.UTF-8 setsid --wait \
    dbus-run-session -- "$python" -u "$driver" "$binary" "$outdir" "$scenario" </dev/null &
session_pid=$!
# The session's whole process group, then the program, if they outlive this script.
at_exit kill -TERM -- "-$session_pid"
at_exit stop_program
wait "$session_pid"
status=$?
echo "session ended after ${SECONDS} s"
exit "$status"
