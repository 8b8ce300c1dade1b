#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end scripts clean up after a failure at any point: an X server or window
# manager that never answers makes the script fail (not skip), and when it has exited
# nothing it started is still running and its work folder is gone.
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

# case NAME | stand-in | script and its arguments (BIN: a program that is there) | expected
cases=(
    "e2e.sh under openbox, Xvfb never answers|Xvfb:hang|tests/app/e2e.sh BIN OUT wm|FAIL: Xvfb did not start"
    "e2e.sh, Xvfb ends at once|Xvfb:fail|tests/app/e2e.sh BIN OUT|FAIL: Xvfb did not start"
    "window_test.sh, openbox never answers|openbox:hang|tests/app/window_test.sh BIN OUT|FAIL: openbox did not start"
    "command_line_test.sh, Xvfb never answers|Xvfb:hang|tests/app/command_line_test.sh BIN OUT|FAIL: Xvfb did not start"
)

# A stand-in that hangs without ever answering, or ends at once with an error.
# shellcheck disable=SC2016  # what the stand-in itself expands
stand_in() {  # DIR TOOL hang|fail
    case $3 in
        hang) printf '#!/bin/sh\necho $$ >>"$E2E_TEST_PIDS"\nexec sleep 300\n' >"$1/$2" ;;
        fail) printf '#!/bin/sh\necho $$ >>"$E2E_TEST_PIDS"\necho "cannot start" >&2\nexit 1\n' >"$1/$2" ;;
    esac
    chmod +x "$1/$2"
}

alive() {  # PID: running, and not only a zombie waiting to be reaped
    [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat"
}

run_case() {  # INDEX
    local name tool script expected dir
    IFS='|' read -r name tool script expected <<<"${cases[$1]}"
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
    # shellcheck disable=SC2086  # the case's words
    (cd "$src" && PATH="$dir/bin:$PATH" TMPDIR="$dir/tmp" E2E_TEST_PIDS="$dir/pids" \
        bash $script) >"$dir/log" 2>&1 </dev/null
    echo $? >"$dir/status"
}

for i in "${!cases[@]}"; do
    run_case "$i" &
done
wait

failures=0
skipped=0
for i in "${!cases[@]}"; do
    IFS='|' read -r name _ _ expected <<<"${cases[$i]}"
    dir=$root/$i
    status=$(cat "$dir/status")
    problems=()
    if [ "$status" -eq 77 ]; then
        echo "skipped: $name ($(tail -n 1 "$dir/log"))"
        skipped=$((skipped + 1))
        continue
    fi
    [ "$status" -eq 1 ] || problems+=("exit code $status, not 1")
    grep -qF "$expected" "$dir/log" || problems+=("no '$expected' in its output")
    [ -s "$dir/pids" ] || problems+=("the tool it should have started never ran")
    # Ended processes may still wait a moment to be reaped by init.
    for _ in $(seq 20); do
        left=()
        while read -r pid; do
            alive "$pid" && left+=("$pid")
        done <"$dir/pids"
        ((${#left[@]} == 0)) && break
        sleep 0.1
    done
    ((${#left[@]} == 0)) || problems+=("still running after it exited: ${left[*]}")
    [ -z "$(ls -A "$dir/tmp")" ] || problems+=("left in the temporary folder: $(ls -A "$dir/tmp")")
    if ((${#problems[@]})); then
        echo "FAIL: $name: $(printf '%s; ' "${problems[@]}")"
        tail -n 30 "$dir/log" | sed 's/^/    /'
        failures=$((failures + 1))
        while read -r pid; do kill -KILL "$pid" 2>/dev/null; done <"$dir/pids"
    else
        echo "ok: $name: failed with '$expected', nothing left running"
    fi
done
((failures == 0)) || exit 1
((skipped < ${#cases[@]})) || exit 77
echo "PASS: every script cleaned up after its early failure"
