#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed desktop entry, AppStream metainfo and icon pass the freedesktop validators
# and agree with each other and with the installed program: the id it announces to the
# desktop and its version are the ones it was built with.
# Usage: metadata_test.sh BUILD_DIR
# Exits 77 (skipped) only when the validators are not installed.
set -uo pipefail

build=$1
id=org.tepidex.Tepidex
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/common/e2e.sh
. "$here/../common/e2e.sh"
missing_tools=()
require_tools desktop-file-validate appstreamcli nm readelf

make_work_dir
env -u DESTDIR cmake --install "$build" --prefix "$work" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail_and_exit "cmake --install failed"; }
desktop=$work/share/applications/$id.desktop
metainfo=$work/share/metainfo/$id.metainfo.xml
icon=$work/share/icons/hicolor/scalable/apps/$id.svg
program=$work/bin/tepidex
for file in "$desktop" "$metainfo" "$icon" "$program"; do
    [ -f "$file" ] || fail_and_exit "${file#"$work"/} is not installed"
done

# desktop-file-validate exits 0 on warnings; a warning is still a defect here.
out=$(desktop-file-validate "$desktop" 2>&1) || count_failure "desktop-file-validate rejects the desktop entry"
echo "$out"
grep -qE '(error|warning):' <<<"$out" && count_failure "desktop-file-validate warns about the desktop entry"

appstreamcli validate --no-net "$metainfo" || count_failure "appstreamcli rejects the metainfo"

# program_text SYMBOL: the text the installed program carries in a constant, read from the
# file itself (its address and size from the symbol table, the bytes from the section that
# holds them), without its final NUL.
program_text() {
    local address size section_address section_offset section_size
    read -r address size < <(nm -S "$program" | awk -v s="$1" '$4 == s { print $1, $2 }')
    [ -n "${address:-}" ] || return 1
    address=$((16#$address))
    while read -r _ _ section_address section_offset section_size _; do
        section_address=$((16#$section_address))
        if ((section_address <= address && address < section_address + 16#$section_size)); then
            tail -c +$((16#$section_offset + address - section_address + 1)) "$program" |
                head -c $((16#$size - 1))
            return 0
        fi
    done < <(readelf -S -W "$program" | sed -n 's/^ *\[ *[0-9]*\] *//p' | grep -v '^NULL\|^Name')
    return 1
}

# Desktop shells find the entry of a running window by the id the program gives Qt
# (QGuiApplication::desktopFileName, from tepidex::kAppId).
announced=$(program_text _ZN7tepidex6kAppIdE) || count_failure "the installed program carries no application id"
[ "$announced" = "$id" ] ||
    count_failure "the installed program announces '$announced', not the entry's id $id"
# The newest release the metainfo names is the version the program was built as.
version=$(program_text _ZN7tepidex8kVersionE) || count_failure "the installed program carries no version"
newest=$(sed -nE 's/.*<release version="([^"]+)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] ||
    count_failure "the metainfo's newest release is '$newest', the program's version '$version'"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$id" ] || count_failure "Icon= is '$(entry Icon)', not the installed icon's name $id"
[ "$(entry Exec | cut -d' ' -f1)" = "$(basename "$program")" ] ||
    count_failure "Exec= does not start the installed program $(basename "$program")"
grep -q '^GenericName\[pt_BR\]=' "$desktop" || count_failure "no Brazilian Portuguese name in the desktop entry"
grep -q '^Comment\[pt_BR\]=' "$desktop" || count_failure "no Brazilian Portuguese comment in the desktop entry"

# The metainfo names this id, launches this desktop entry and provides this program.
/usr/bin/env python3 - "$metainfo" "$id" <<'PY' || count_failure "metainfo does not match the desktop entry"
import sys
import xml.etree.ElementTree as ET

path, app_id = sys.argv[1], sys.argv[2]
root = ET.parse(path).getroot()
lang = "{http://www.w3.org/XML/1998/namespace}lang"
problems = []
if root.findtext("id") != app_id:
    problems.append(f"<id> is {root.findtext('id')!r}")
if root.findtext("launchable[@type='desktop-id']") != app_id + ".desktop":
    problems.append("<launchable> does not name the desktop entry")
if root.findtext("provides/binary") != "tepidex":
    problems.append("<provides><binary> is not tepidex")
if not any(s.get(lang) in ("pt-BR", "pt_BR") for s in root.findall("summary")):
    problems.append("no Brazilian Portuguese <summary>")
for p in problems:
    print("metainfo:", p)
sys.exit(1 if problems else 0)
PY

# The icon is a well-formed, square SVG: themes scale it to every size.
/usr/bin/env python3 - "$icon" <<'PY' || count_failure "$icon is not a square SVG"
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
box = root.get("viewBox", "").split()
ok = root.tag == "{http://www.w3.org/2000/svg}svg" and len(box) == 4 and box[2] == box[3]
sys.exit(0 if ok else 1)
PY

((failures == 0)) && echo "PASS"
exit_counted
