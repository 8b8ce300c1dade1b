#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake/wine.sh, which runs every test program under Wine, passes a program's output and
# exit code through unchanged, and never lets a program that failed or printed nothing
# leave an empty log: it says the exit code, and a silent program fails even with code 0.
# Usage: wine_run_test.sh WINE_SH WINE WINESERVER SILENT_PROGRAM
# The caller sets WINEPREFIX and the rest of Wine's environment.
set -uo pipefail

wine_sh=$1
wine=$2
wineserver=$3
silent=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The silent program leaves its mark beside itself: run a copy of it here.
cp "$silent" "$work/silent.exe"

# case NAME | expected exit code | wine.sh's line must hold ("-": no line) | program [cmd line]
cases=(
    "a program that prints and ends well|0|-|cmd|echo hello"
    "a program that prints and fails|3|ended with exit code 3|cmd|echo hello& exit 3"
    "a program that Wine cannot find|nonzero|ended with exit code|$work/no-such-program.exe|"
    "a program that ends well but prints nothing|1|and printed nothing|$work/silent.exe|"
)

failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name expected text program line <<<"$entry"
    command=("$program")
    [ -n "$line" ] && command+=(/c "$line")
    log=$(sh "$wine_sh" run "$wine" "$wineserver" "${command[@]}" 2>&1 </dev/null | tr -d '\r')
    status=${PIPESTATUS[0]}
    problems=()
    case $expected in
        nonzero) [ "$status" -ne 0 ] || problems+=("exit code 0") ;;
        *) [ "$status" -eq "$expected" ] || problems+=("exit code $status, not $expected") ;;
    esac
    # The program's own output comes through whole, and wine.sh speaks only when it must.
    if [ "$program" = cmd ]; then
        [ "$(head -n 1 <<<"$log")" = hello ] || problems+=("the program's output did not come through")
    fi
    if [ "$text" = - ]; then
        [ "$log" = hello ] || problems+=("more than the program's output")
    else
        grep -q "^wine.sh: .*$text" <<<"$log" || problems+=("no line of wine.sh with '$text'")
    fi
    if ((${#problems[@]})); then
        echo "FAIL: $name: $(printf '%s; ' "${problems[@]}")"
        sed 's/^/    /' <<<"$log"
        failures=$((failures + 1))
    else
        echo "ok: $name (exit code $status)"
    fi
done
((failures == 0))
