#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# How the Windows builds run their test programs under Wine, in the prefix named by WINEPREFIX.
#
#   wine.sh run WINE WINESERVER PROGRAM [ARG...]  one test program (the builds' emulator)
#   wine.sh start-server WINE WINESERVER          the suite's Wine server, kept until stopped
#   wine.sh stop-server WINESERVER                ends it and every program still in it
#
# Debian's wineserver, and so every server a Wine program starts by itself, ends as soon as
# no program of its prefix runs (its wrapper passes -p0): between two tests, and whenever
# both of CTest's slots are empty for a moment, the server shuts down and the next test has
# to start another while the old one still holds the prefix. So a suite starts one server
# of its own before its tests (start-server, a CTest fixture) that stays until the suite
# stops it, and no test ends it. A program run by hand, or to list a suite's tests before
# the fixture runs, starts a server that stays for a minute after its last program.
#
# Debian's Wine has no preloader, which would reserve the addresses Windows programs expect
# before anything else is mapped: with address-space randomisation, now and then something
# already lies where Wine maps the shared user data (0x7ffe0000), and Wine ends at once with
# "failed to map the shared user data: c0000018" and exit code 1. So every Wine program here
# runs without randomisation (setarch -R), as the preloader would have it; what it starts
# inherits that.
#
# A POSIX shell, not bash: tests set LC_ALL to locales the host need not have generated,
# and bash would print a warning about each into the test's output.
set -u

: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"

# What this script keeps in a temporary folder goes with it however it ends: done, failed,
# or stopped by a signal (CTest's timeout, Ctrl+C). A signal ends it with 128 + its number,
# after the program it runs, which would otherwise go on alone, is ended too.
scratch=""
program_pid=""
clean_up() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill -TERM "$program_pid" 2>/dev/null
    fi
    [ -n "$scratch" ] && rm -rf "$scratch"
}
trap clean_up EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
scratch=$(mktemp -d) || exit 1

# ensure_server WINE WINESERVER -pSECONDS|-p: a server for this prefix that stays that long
# after its last program (-p alone: until it is stopped), unless one is already running.
# Both the server and Wine's services, which the first program of a new server starts,
# keep the output they are started with open for their whole life: started by a test
# program, they would keep CTest's pipe, and so the test, open until the server ends. So
# a new server is started here, away from any output, and one run of Wine's cmd brings up
# its services the same way. A lock keeps a second caller waiting until that is done.
ensure_server() {
    # Beside the prefix, which need not exist yet; its descriptor is not handed on: a server
    # holding it would hold the lock.
    exec 9>>"$WINEPREFIX.server-lock"
    flock 9
    # wineserver's own lock decides whether this one starts: a second one exits with 2.
    "$2" "$3" </dev/null >/dev/null 2>&1 9>&-
    ensure_status=$?
    if [ "$ensure_status" -eq 0 ]; then
        ensure_log=$scratch/ensure.log
        setarch -R "$1" cmd /c exit </dev/null >"$ensure_log" 2>&1 9>&-
        ensure_status=$?
        if [ "$ensure_status" -ne 0 ]; then
            echo "wine.sh: Wine's cmd ended with exit code $ensure_status in $WINEPREFIX;" \
                "Wine printed:" >&2
            cat "$ensure_log" >&2
        fi
    elif [ "$ensure_status" -eq 2 ]; then
        ensure_status=0
    else
        echo "wine.sh: wineserver could not start (exit code $ensure_status) in $WINEPREFIX" >&2
    fi
    exec 9>&-
    return "$ensure_status"
}

# run: streams the program's output as it comes and keeps a copy, so that a program that
# Wine could not start never leaves an empty log: the exit code is said, and whatever Wine
# printed stands above it.
run() {
    wine=$1
    ensure_server "$wine" "$2" -p60 || return 1
    shift 2
    copy=$scratch/run
    mkdir "$copy" && mkfifo "$copy/out" "$copy/err" || return 1
    tee "$copy/out.txt" <"$copy/out" &
    out_pid=$!
    tee "$copy/err.txt" <"$copy/err" >&2 &
    err_pid=$!
    # In the background, so that a signal is taken at once rather than after the program
    # ends; the script's standard input handed on, which a background job would not get.
    exec 3<&0
    setarch -R "$wine" "$@" <&3 >"$copy/out" 2>"$copy/err" 3<&- &
    program_pid=$!
    exec 3<&-
    wait "$program_pid"
    status=$?
    program_pid=""
    wait "$out_pid" "$err_pid"
    if [ "$status" -ne 0 ] || { ! [ -s "$copy/out.txt" ] && ! [ -s "$copy/err.txt" ]; }; then
        what="ended with exit code $status"
        if ! [ -s "$copy/out.txt" ] && ! [ -s "$copy/err.txt" ]; then
            # Every test program says something; silence means it never ran.
            what="$what and printed nothing: Wine did not start it, or it died at once"
            [ "$status" -eq 0 ] && status=1
        fi
        # On stdout too: a test list read through Wine keeps only stdout for its message.
        echo "wine.sh: $* $what (WINEPREFIX=$WINEPREFIX)" | tee /dev/stderr
    fi
    return "$status"
}

# start-server: ends whatever server the prefix has (one started to list the tests would
# end a minute after its last program), and starts one that stays until stop-server.
start_server() {
    "$2" -k </dev/null >/dev/null 2>&1
    "$2" -w </dev/null >/dev/null 2>&1
    ensure_server "$1" "$2" -p
}

stop_server() {
    "$1" -k </dev/null >/dev/null 2>&1
    "$1" -w </dev/null >/dev/null 2>&1
    return 0
}

command=${1:-}
[ $# -gt 0 ] && shift
case $command in
    run) run "$@" ;;
    start-server) start_server "$@" ;;
    stop-server) stop_server "$@" ;;
    *)
        echo "usage: wine.sh run|start-server|stop-server ..." >&2
        exit 2
        ;;
esac
