#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end scripts clean up after a failure at any point: an X server or window
# manager that never answers makes the script fail (not skip), and when it has exited
# nothing it started is still running and its work folder is gone. The same holds when the
# script is stopped by a signal while it waits (CTest's timeout, Ctrl+C): it ends with 128
# plus the signal's number (TERM 143, INT 130).
# Usage: e2e_cleanup_test.sh SOURCE_DIR
#
# Each case runs one real script with a stand-in for one tool earlier on PATH; the stand-ins,
# and the real Xvfb where a case needs one, write their pid to a list first.
# Exits 77 (skipped) when the scripts themselves would skip for want of their tools.
set -uo pipefail

src=$1
real_xvfb=$(command -v Xvfb) || { echo "SKIP: Xvfb not installed"; exit 77; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# case NAME | stand-in | script and its arguments (BIN: a program that is there) | signal
# sent once the stand-in runs ("-": none) | expected exit code | expected line ("-": none)
cases=(
    "e2e.sh under openbox, Xvfb never answers|Xvfb:hang|tests/app/e2e.sh BIN OUT wm|-|1|FAIL: Xvfb did not start"
    "e2e.sh, Xvfb ends at once|Xvfb:fail|tests/app/e2e.sh BIN OUT|-|1|FAIL: Xvfb did not start"
    "window_test.sh, openbox never answers|openbox:hang|tests/app/window_test.sh BIN OUT|-|1|FAIL: openbox did not start"
    "command_line_test.sh, Xvfb never answers|Xvfb:hang|tests/app/command_line_test.sh BIN OUT|-|1|FAIL: Xvfb did not start"
    "e2e.sh stopped by TERM while openbox never answers|openbox:hang|tests/app/e2e.sh BIN OUT wm|TERM|143|-"
    "window_test.sh stopped by INT while openbox never answers|openbox:hang|tests/app/window_test.sh BIN OUT|INT|130|-"
)

# A stand-in that hangs without ever answering, or ends at once with an error.
# shellcheck disable=SC2016  # what the stand-in itself expands
stand_in() {  # DIR TOOL hang|fail
    case $3 in
        hang) printf '#!/bin/sh\necho $$ >>"$E2E_TEST_PIDS"\n: >"$E2E_TEST_PIDS.hanging"\nexec sleep 300\n' >"$1/$2" ;;
        fail) printf '#!/bin/sh\necho $$ >>"$E2E_TEST_PIDS"\necho "cannot start" >&2\nexit 1\n' >"$1/$2" ;;
    esac
    chmod +x "$1/$2"
}

# shellcheck source=tests/common/leftovers.sh
. "$(dirname "$0")/leftovers.sh"

run_case() {  # INDEX
    local name tool script signal dir pid
    IFS='|' read -r name tool script signal _ <<<"${cases[$1]}"
    dir=$root/$1
    mkdir -p "$dir/bin" "$dir/tmp" "$dir/out"
    : >"$dir/pids"
    # The real Xvfb, noted too, unless this case stands in for it.
    # shellcheck disable=SC2016  # what the stand-in itself expands
    printf '#!/bin/sh\necho $$ >>"$E2E_TEST_PIDS"\nexec %q "$@"\n' "$real_xvfb" >"$dir/bin/Xvfb"
    chmod +x "$dir/bin/Xvfb"
    stand_in "$dir/bin" "${tool%%:*}" "${tool#*:}"
    script=${script//BIN//bin/true}
    script=${script//OUT/$dir/out}
    # Signals at their default, as from a terminal: a background job of a script would
    # otherwise start with INT ignored, and a shell cannot trap what it starts ignoring.
    # shellcheck disable=SC2086  # the case's words
    (cd "$src" && PATH="$dir/bin:$PATH" TMPDIR="$dir/tmp" E2E_TEST_PIDS="$dir/pids" \
        exec env --default-signal=INT,TERM,HUP bash $script) >"$dir/log" 2>&1 </dev/null &
    pid=$!
    if [ "$signal" != - ]; then
        # Once the stand-in runs, the script is waiting on it.
        for _ in $(seq 100); do
            [ -e "$dir/pids.hanging" ] && break
            sleep 0.05
        done
        kill "-$signal" "$pid"
    fi
    wait "$pid"
    echo $? >"$dir/status"
}

for i in "${!cases[@]}"; do
    run_case "$i" &
done
wait

failures=0
skipped=0
for i in "${!cases[@]}"; do
    IFS='|' read -r name _ _ _ expected_status expected <<<"${cases[$i]}"
    dir=$root/$i
    status=$(cat "$dir/status")
    problems=()
    if [ "$status" -eq 77 ]; then
        echo "skipped: $name ($(tail -n 1 "$dir/log"))"
        skipped=$((skipped + 1))
        continue
    fi
    [ "$status" -eq "$expected_status" ] || problems+=("exit code $status, not $expected_status")
    if [ "$expected" != - ]; then
        grep -qF "$expected" "$dir/log" || problems+=("no '$expected' in its output")
    fi
    [ -s "$dir/pids" ] || problems+=("the tool it should have started never ran")
    while read -r problem; do problems+=("$problem"); done < <(leftovers "$dir/pids" "$dir/tmp")
    if ((${#problems[@]})); then
        echo "FAIL: $name: $(printf '%s; ' "${problems[@]}")"
        tail -n 30 "$dir/log" | sed 's/^/    /'
        failures=$((failures + 1))
        while read -r pid; do kill -KILL "$pid" 2>/dev/null; done <"$dir/pids"
    else
        echo "ok: $name: exit code $status, nothing left running"
    fi
done
((failures == 0)) || exit 1
((skipped < ${#cases[@]})) || exit 77
echo "PASS: every script cleaned up after its early failure"
