#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end run of the Windows program under Wine on a private Xvfb.
# Usage: gui_e2e.sh WINE TEPIDEX_EXE WINDOW_PROBE_EXE OUTPUT_DIR [INSTALLED]
#
# The caller sets WINEPREFIX (and WINEPATH when Qt's DLLs do not lie beside the program).
# The program starts and shows its main window (found by its caption); the window comes back
# restored, and its frame answers WM_NCHITTEST with no resize border on any edge or corner;
# a click on the ambient scale's upper arrow changes the ambient caption (screenshots of the
# caption before and after differ); F1, Ctrl+A and Ctrl+P open the help, author and about
# windows, Ctrl+H the Henssge nomogram window; minimise, restore and maximise still work;
# Ctrl+S ends it with exit code 0.
# window_probe.exe does the Windows side (FindWindow, SendInput, SendMessage, ShowWindow).
# Screenshots land in OUTPUT_DIR as wine-N-STEP.png. With INSTALLED the program is one
# installed by the Windows installer, and the run stops after its main window came up.
# Exits 77 (skipped) only when the tools are not installed.
set -uo pipefail

wine=$1
exe=$2
probe=$3
outdir=$4
mode=${5:-full}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/common/e2e.sh
. "$here/../common/e2e.sh"
require_tools Xvfb import compare convert wineserver
[ -f "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
# Wine's environment, the same as every test's, also when the script is run by hand.
set -a
# shellcheck source=cmake/wine.env
. "$here/../../cmake/wine.env"
set +a

mkdir -p "$outdir"
rm -f "$outdir"/wine-*.png
shot_prefix=$outdir/wine
make_work_dir

# A Wine server left by earlier runs in this prefix has no display: Wine's desktop would
# stay without one. Start afresh on the private X server, with a server that stays until
# this run ends (one that ended with the program would leave the probe that follows it to
# start the next while the old one still shuts down), its services up before the program.
wine_sh=$here/../../cmake/wine.sh
stop_wine() {
    sh "$wine_sh" stop-server wineserver
}
stop_wine
start_xvfb "$work" || exit 1
at_exit stop_wine
sh "$wine_sh" start-server "$wine" wineserver || fail_and_exit "no Wine server could be started in $WINEPREFIX"

probe() {  # its console lines end in CR LF
    setarch -R "$wine" "$probe" "$@" | tr -d '\r'
}

MAIN="ALBRENO - ESTIMATIVA"
# The program runs in the users' locale, Brazilian Portuguese (Wine reads it from LC_ALL).
app_log=$work/app.log
# Without address-space randomisation, as every Wine program of the tests (cmake/wine.sh).
LC_ALL=pt_BR.UTF-8 setarch -R "$wine" "$exe" >"$app_log" 2>&1 &
program_started $!

place=$(probe wait "$MAIN" 90) || fail_and_exit "the main window did not appear"
echo "main window: $place"
shot start
if [ "$mode" = installed ]; then
    echo "PASS: the installed program shows its main window"
    exit 0
fi

# Restored, the client area is the menu bar above the 768 x 619 canvas.
place=$(probe show "$MAIN" restore) || fail_and_exit "the window did not come back restored"
echo "restored: $place"
read -r _ _ _ _ _ _ cx cy cw ch <<<"$place"
menu=$((ch - 619))
[ "$cw" -eq 768 ] && [ "$menu" -gt 0 ] && [ "$menu" -lt 60 ] ||
    fail_and_exit "restored client area $cw x $ch is not the menu bar above 768 x 619"
shot restored

hits=$(probe hittest "$MAIN") || { echo "$hits"; fail_and_exit "the frame offers a resize border"; }
echo "$hits" | grep '^window' | tr '\n' ';'
echo

# The ambient scale lies at 584,64 of the canvas, 21 wide and 200 high; its upper arrow is
# the square at its top. The caption below it lies at 565,279, 63 x 18.
caption_shot() {
    import -window root -crop "63x18+$((cx + 565))+$((cy + menu + 279))" +repage "$work/$1.png"
}
caption_shot before
probe click "$MAIN" 594 $((menu + 74)) || fail_and_exit "the click on the ambient scale failed"
caption_changed() {
    caption_shot after
    diff_pixels=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
    diff_pixels=${diff_pixels%% *}
    [[ $diff_pixels =~ ^[0-9]+$ ]] || fail_and_exit "the caption screenshots cannot be compared: $diff_pixels"
    [ "$diff_pixels" -gt 0 ]
}
changed=""
poll 50 0.2 caption_changed && changed=1
shot ambient-up
cp "$work/before.png" "$outdir/wine-caption-before.png"
cp "$work/after.png" "$outdir/wine-caption-after.png"
[ -n "$changed" ] || fail_and_exit "the ambient caption did not change after the arrow click"
echo "ambient caption changed ($diff_pixels pixels differ)"

probe key "$MAIN" f1 || fail_and_exit "F1 not typed"
probe wait "Form3" 30 >/dev/null || fail_and_exit "F1 opened no help window"
shot help
probe key "$MAIN" ctrl+a || fail_and_exit "Ctrl+A not typed"
probe wait "ALBRENO Estimativa" 30 >/dev/null || fail_and_exit "Ctrl+A opened no author window"
shot author
probe key "$MAIN" ctrl+p || fail_and_exit "Ctrl+P not typed"
probe wait "Sobre o Aplicativo" 30 >/dev/null || fail_and_exit "Ctrl+P opened no about window"
shot about
probe key "$MAIN" ctrl+h || fail_and_exit "Ctrl+H not typed"
place=$(probe wait "Nomograma de Henssge" 30) || fail_and_exit "Ctrl+H opened no nomogram window"
echo "nomogram window: $place"
sleep 1
shot henssge

for state in minimize restore maximize; do
    probe show "$MAIN" "$state" >/dev/null || fail_and_exit "$state did not work"
    shot "$state"
done

probe key "$MAIN" ctrl+s || fail_and_exit "Ctrl+S not typed"
program_ends_well Ctrl+S
probe gone "$MAIN" 10 || fail_and_exit "the main window stayed after the program ended"
echo "PASS: the Windows program under Wine: window, fixed frame, scale, companions, nomogram, states, Ctrl+S"
