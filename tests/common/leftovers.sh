# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests that check a script leaves nothing behind: which of the processes
# whose pids a file lists still run, and what is left in a folder.

# alive PID: running, and not only a zombie waiting to be reaped.
alive() {
    [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat"
}

# leftovers PIDS_FILE TMP_DIR: prints what is left, one problem a line: pids still running
# (after up to two seconds, as ended processes may wait a moment to be reaped) and files in
# TMP_DIR. Prints nothing when nothing is left.
leftovers() {
    local pid left=() _
    for _ in $(seq 20); do
        left=()
        while read -r pid; do
            alive "$pid" && left+=("$pid")
        done <"$1"
        ((${#left[@]} == 0)) && break
        sleep 0.1
    done
    ((${#left[@]} == 0)) || echo "still running: ${left[*]}"
    [ -z "$(ls -A "$2")" ] || echo "left in the temporary folder: $(ls -A "$2")"
}
