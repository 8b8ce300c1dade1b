#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows deliveries: makes them from this build (scripts/windows-package.sh --no-build),
# then checks the portable zip's contents, and installs the installer silently under Wine,
# starts the installed program from its installed place (no WINEPATH: only what the installer
# put there), and uninstalls it silently, which must leave no file, shortcut or registry entry.
# Usage: package_test.sh WINE SOURCE_DIR BUILD_DIR WINDOW_PROBE_EXE OUTPUT_DIR
# The caller sets WINEPREFIX. Exits 77 (skipped) only when the tools are not installed.
set -uo pipefail

wine=$1
source_dir=$2
build_dir=$3
probe=$4
outdir=$5
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/common/e2e.sh
. "$here/../common/e2e.sh"
require_tools makensis zip unzip wineserver
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
# Wine's environment, the same as every test's (no menu entries of the host desktop for the
# installer's shortcuts among it), also when the script is run by hand.
set -a
# shellcheck source=cmake/wine.env
. "$here/../../cmake/wine.env"
set +a
mkdir -p "$outdir"

check() {  # description, command...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        count_failure "$what"
    fi
}

packaged=$(TEPIDEX_WINDOWS_BUILD=$build_dir bash "$source_dir/scripts/windows-package.sh" --no-build) || {
    echo "$packaged"
    fail_and_exit "packaging failed"
}
echo "$packaged" | grep -v '^/'
zip=$(echo "$packaged" | grep '\.zip$')
setup=$(echo "$packaged" | grep 'instalador\.exe$')
[ -f "$zip" ] && [ -f "$setup" ] || fail_and_exit "no zip or no installer"

listing=$(unzip -Z1 "$zip")
for entry in LICENSE THIRD-PARTY-NOTICES.txt tepidex.exe platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    libgcc_s_seh-1.dll libwinpthread-1.dll; do
    check "the zip holds Tepidex/$entry" grep -qxF "Tepidex/$entry" <<<"$listing"
done
check "the zip's LICENSE is the project's" \
    cmp -s <(unzip -p "$zip" Tepidex/LICENSE) "$source_dir/LICENSE"

# A clean start: no Wine server of earlier tests, no earlier installation.
program_files="$WINEPREFIX/drive_c/Program Files/Tepidex"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tepidex.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tepidex'
# shellcheck disable=SC2317  # also called at exit
stop_wine() {
    sh "$source_dir/cmake/wine.sh" stop-server wineserver
}
stop_wine
at_exit stop_wine
rm -rf "$program_files" "$shortcut"

unset WINEPATH DISPLAY
# Without address-space randomisation, as every Wine program of the tests (cmake/wine.sh).
setarch -R "$wine" "$setup" /S
wineserver -w
check "the installer put tepidex.exe in Program Files" test -f "$program_files/tepidex.exe"
for f in LICENSE THIRD-PARTY-NOTICES.txt uninstall.exe platforms/qwindows.dll; do
    check "the installation holds $f" test -f "$program_files/$f"
done
check "a Start-menu shortcut" test -f "$shortcut"
values=$(setarch -R "$wine" reg query "$key" 2>/dev/null | tr -d '\r')
for value in "DisplayName    REG_SZ    Tepidex" "DisplayVersion    REG_SZ    " \
    "Publisher    REG_SZ    Tepidex" "UninstallString    REG_SZ    \"C:\\Program Files\\Tepidex\\uninstall.exe\""; do
    check "the installed-programs entry has ${value%%    *}" grep -qF "$value" <<<"$values"
done
stop_wine

# The installed program on its own DLLs: started from Program Files, its window comes up.
check "the installed program starts and shows its main window" \
    bash "$here/gui_e2e.sh" "$wine" "$program_files/tepidex.exe" "$probe" "$outdir" installed

unset DISPLAY
setarch -R "$wine" "C:\\Program Files\\Tepidex\\uninstall.exe" /S
# The uninstaller runs on from a copy of itself in the temporary folder.
wineserver -w
poll 50 0.2 test ! -e "$program_files"
check "the uninstaller removed the program folder" test ! -e "$program_files"
check "the uninstaller removed the shortcut" test ! -e "$shortcut"
check "the uninstaller removed the installed-programs entry" \
    bash -c '! setarch -R "$1" reg query "$2" >/dev/null 2>&1' sh "$wine" "$key"

if [ "$failures" -gt 0 ]; then
    echo "FAIL: $failures checks failed"
    exit 1
fi
echo "PASS: zip and installer"
