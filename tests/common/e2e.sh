# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that drive a real program on a private X server (tests/app,
# tests/windows, scripts/bench.sh): the tools they need, a work folder, Xvfb and openbox,
# polling, screenshots, failing, and one clean-up list.
#
# Sourcing it sets the exit trap. Whatever a script starts is added to the clean-up list
# (at_exit) as soon as its pid is known, with the words fixed at that moment, so the trap
# never reads a variable that an early failure left unset and undoes exactly what was
# done, last first.

_e2e_cleanup=()

# at_exit COMMAND [ARG...]: runs COMMAND when the script exits, after everything added later.
at_exit() {
    _e2e_cleanup+=("$(printf '%q ' "$@")")
}

# shellcheck disable=SC2317  # called by the trap
_e2e_run_cleanup() {
    # A clean-up step that fails or meets an unset variable must not stop the ones after it.
    set +eu
    local i
    for ((i = ${#_e2e_cleanup[@]} - 1; i >= 0; i--)); do
        eval "${_e2e_cleanup[i]}"
    done
    _e2e_cleanup=()
}
trap _e2e_run_cleanup EXIT
# Stopped by a signal, the script cleans up too and ends with 128 plus the signal's number,
# as a shell reports a command that the signal ended.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# stop_process PID [SIGNAL]: ends a process this script started and reaps it.
stop_process() {
    kill "-${2:-TERM}" "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

# make_work_dir: a private temporary folder in $work, removed at exit.
make_work_dir() {
    work=$(mktemp -d)
    at_exit rm -rf "$work"
}

# require_tools TOOL...: exits 77 (skipped) when any of them, or anything already in
# missing_tools, is not installed; a script adds what `command -v` cannot see to that list.
missing_tools=()
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing_tools+=("$tool")
    done
    if ((${#missing_tools[@]})); then
        echo "SKIP: not installed: ${missing_tools[*]} (scripts/setup.sh installs them)"
        exit 77
    fi
}

# poll TRIES DELAY COMMAND...: runs COMMAND until it succeeds, at most TRIES times, DELAY
# seconds apart. Returns 0 once it succeeded, 1 when it never did.
poll() {
    local tries=$1 delay=$2 i
    shift 2
    for ((i = 1; ; i++)); do
        "$@" && return 0
        ((i < tries)) || return 1
        sleep "$delay"
    done
}

# process_ended PID: true once the process has ended.
process_ended() {
    ! kill -0 "$1" 2>/dev/null
}

# program_started PID: the program under test, run in the background by the script, is
# PID (app_pid); it is killed at exit if it still runs then, before anything started earlier.
app_pid=""
program_started() {
    app_pid=$1
    if [ -z "${_e2e_program_watched:-}" ]; then
        at_exit _e2e_stop_program
        _e2e_program_watched=1
    fi
}
# shellcheck disable=SC2317  # called at exit
_e2e_stop_program() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
}

# program_ends_well WHAT: the program ends within 20 s of WHAT, with exit code 0.
program_ends_well() {
    local status
    poll 100 0.2 process_ended "$app_pid" || fail_and_exit "the program was still running 20 s after $1"
    wait "$app_pid"
    status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail_and_exit "the program ended with exit code $status after $1"
}

# shot NAME: a screenshot of the whole screen, numbered in order, as ${shot_prefix}-N-NAME.png.
shot_step=0
shot() {
    shot_step=$((shot_step + 1))
    import -window root "${shot_prefix:?shot_prefix names where screenshots go}-$shot_step-$1.png" \
        2>/dev/null
}

# Two ways to fail. fail_and_exit ends the test at once, for a step that the later ones
# need; count_failure notes a failed check and goes on to the next, independent one, and
# the script ends with exit_counted at the end.

# fail_and_exit MESSAGE: ends the test as failed, with a screenshot when a screen and
# shot_prefix exist, and the end of the program's output when app_log names a file that has
# some.
fail_and_exit() {
    echo "FAIL: $*"
    [ -n "${DISPLAY:-}" ] && [ -n "${shot_prefix:-}" ] && shot failure
    if [ -n "${app_log:-}" ] && [ -s "$app_log" ]; then
        echo "program output:"
        tail -n 40 "$app_log"
    fi
    exit 1
}

# count_failure MESSAGE: says the check failed, counts it and returns, for the next check.
failures=0
count_failure() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# exit_counted: ends the script, as failed when any check failed.
exit_counted() {
    ((failures == 0)) || exit 1
    exit 0
}

# wait_until WHAT COMMAND...: polls COMMAND for up to 15 s; fails the test with WHAT otherwise.
wait_until() {
    local what=$1
    shift
    poll 150 0.1 "$@" || fail_and_exit "$what"
}

# start_xvfb WORKDIR: starts Xvfb on a free display and exports DISPLAY; sets xvfb_pid.
# Xvfb picks the display itself and writes its number to the given descriptor once it
# accepts connections, so there is no race with other servers on the machine.
start_xvfb() {
    local work=$1 display_fd
    exec {display_fd}>"$work/display"
    Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    at_exit stop_process "$xvfb_pid"
    exec {display_fd}>&-
    poll 100 0.1 _e2e_xvfb_answered "$work"
    if ! [ -s "$work/display" ]; then
        echo "FAIL: Xvfb did not start"
        cat "$work/xvfb.log"
        return 1
    fi
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    echo "Xvfb on display $DISPLAY"
}
# True once Xvfb wrote its display, and also once it has ended (no use waiting on).
_e2e_xvfb_answered() {
    [ -s "$1/display" ] || process_ended "$xvfb_pid"
}

# start_window_manager WORKDIR: openbox on $DISPLAY with its stock settings, never a user's,
# but without the minimise animation: it plays after the window's state has changed, and
# clicks on the title bar meanwhile are lost. Sets wm_pid; returns once openbox manages
# the screen.
start_window_manager() {
    local work=$1
    mkdir -p "$work/config/openbox"
    sed 's|<animateIconify>yes</animateIconify>|<animateIconify>no</animateIconify>|' \
        /etc/xdg/openbox/rc.xml >"$work/config/openbox/rc.xml"
    XDG_CONFIG_HOME=$work/config openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    at_exit stop_process "$wm_pid"
    if poll 100 0.1 _e2e_wm_answered && ! process_ended "$wm_pid"; then
        return 0
    fi
    echo "FAIL: openbox did not start"
    cat "$work/openbox.log"
    return 1
}
_e2e_wm_answered() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || process_ended "$wm_pid"
}
