#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry, the AppStream metainfo and the icon pass the freedesktop validators
# and agree with each other and with the id the program announces to the desktop.
# Usage: metadata_test.sh SOURCE_DIR
# Exits 77 (skipped) only when the validators are not installed.
set -uo pipefail

src=$1
id=org.tepidex.Tepidex
desktop=$src/src/app/$id.desktop
metainfo=$src/src/app/$id.metainfo.xml
icon=$src/src/app/$id.svg

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# desktop-file-validate exits 0 on warnings; a warning is still a defect here.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects $desktop"
echo "$out"
grep -qE '(error|warning):' <<<"$out" && fail "desktop-file-validate warns about $desktop"

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

# Desktop shells find the entry of a running window by the id the program gives Qt.
grep -q "set(TEPIDEX_APP_ID $id)" "$src/CMakeLists.txt" ||
    fail "CMakeLists.txt does not give the application id $id"
grep -q "setDesktopFileName(tepidex::kAppId)" "$src/src/app/main.cpp" ||
    fail "main.cpp does not announce the application id to the desktop"
version=$(sed -nE 's/^project\(Tepidex VERSION ([0-9.]+).*/\1/p' "$src/CMakeLists.txt")
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo's release is not the project's version $version"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$id" ] || fail "Icon= is '$(entry Icon)', not the installed icon's name $id"
[ "$(entry Exec | cut -d' ' -f1)" = tepidex ] || fail "Exec= does not start the program tepidex"
grep -q '^GenericName\[pt_BR\]=' "$desktop" || fail "no Brazilian Portuguese name in $desktop"
grep -q '^Comment\[pt_BR\]=' "$desktop" || fail "no Brazilian Portuguese comment in $desktop"

# The metainfo names this id, launches this desktop entry and provides this program.
/usr/bin/env python3 - "$metainfo" "$id" <<'PY' || fail "metainfo does not match the desktop entry"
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
/usr/bin/env python3 - "$icon" <<'PY' || fail "$icon is not a square SVG"
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
box = root.get("viewBox", "").split()
ok = root.tag == "{http://www.w3.org/2000/svg}svg" and len(box) == 4 and box[2] == box[3]
sys.exit(0 if ok else 1)
PY

((failures == 0)) || exit 1
echo "PASS"
