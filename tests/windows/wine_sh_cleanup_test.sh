#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake/wine.sh leaves nothing behind however it ends: its temporary files are gone and the
# program it ran is not left running, whether the program ended well, failed, or wine.sh
# was stopped by a signal meanwhile (CTest's timeout, Ctrl+C), which ends it with 128 plus
# the signal's number.
# Usage: wine_sh_cleanup_test.sh WINE_SH
# Wine itself is not needed: stand-ins for wine and wineserver note their pids and behave
# as each case asks.
set -uo pipefail

wine_sh=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# A wineserver that starts a new server (exit 0), and a wine that is Wine's cmd for the
# services' start, or else the program the case names.
# shellcheck disable=SC2016  # what the stand-ins themselves expand
printf '#!/bin/sh\nexit 0\n' >"$root/wineserver"
# shellcheck disable=SC2016
cat >"$root/wine" <<'STANDIN'
#!/bin/sh
echo $$ >>"$STANDIN_PIDS"
case $1 in
    cmd) exit 0 ;;
    prints) echo hello ;;
    fails) echo broken; exit 3 ;;
    hangs) echo started; exec sleep 300 ;;
esac
STANDIN
chmod +x "$root/wineserver" "$root/wine"

# case NAME | program | signal sent once it runs ("-": none) | expected exit code
cases=(
    "a program that ends well|prints|-|0"
    "a program that fails|fails|-|3"
    "stopped by TERM while the program runs|hangs|TERM|143"
    "stopped by INT while the program runs|hangs|INT|130"
    "stopped by HUP while the program runs|hangs|HUP|129"
)

# shellcheck source=tests/common/leftovers.sh
. "$(dirname "$0")/../common/leftovers.sh"
started() {  # DIR: the program (the stand-in's second run, after cmd) has started
    [ "$(wc -l <"$1/pids")" -ge 2 ] && grep -q started "$1/log"
}

failures=0
for i in "${!cases[@]}"; do
    IFS='|' read -r name program signal expected <<<"${cases[$i]}"
    dir=$root/$i
    mkdir -p "$dir/tmp"
    : >"$dir/pids"
    # Signals at their default, as from a terminal: a background job of a script would
    # otherwise start with INT ignored, and a shell cannot trap what it starts ignoring.
    TMPDIR=$dir/tmp WINEPREFIX=$dir/prefix STANDIN_PIDS=$dir/pids \
        env --default-signal=INT,TERM,HUP sh "$wine_sh" run "$root/wine" "$root/wineserver" \
        "$program" >"$dir/log" 2>&1 </dev/null &
    pid=$!
    if [ "$signal" != - ]; then
        for _ in $(seq 100); do started "$dir" && break; sleep 0.05; done
        kill "-$signal" "$pid"
    fi
    wait "$pid"
    status=$?
    problems=()
    [ "$status" -eq "$expected" ] || problems+=("exit code $status, not $expected")
    while read -r problem; do problems+=("$problem"); done < <(leftovers "$dir/pids" "$dir/tmp")
    if ((${#problems[@]})); then
        echo "FAIL: $name: $(printf '%s; ' "${problems[@]}")"
        sed 's/^/    /' "$dir/log"
        failures=$((failures + 1))
        while read -r p; do kill -KILL "$p" 2>/dev/null; done <"$dir/pids"
    else
        echo "ok: $name (exit code $status, nothing left)"
    fi
done
((failures == 0))
