#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the two Windows deliveries of Tepidex from the cross build of scripts/windows-build.sh:
#   build-windows/dist/Tepidex-VERSION-windows-x64.zip   the portable folder, zipped
#   build-windows/dist/Tepidex-VERSION-instalador.exe    the installer (NSIS)
#
#   bash scripts/windows-package.sh             builds (Qt cached), then packages
#   bash scripts/windows-package.sh --no-build  packages the build as it is
#
# The folder holds tepidex.exe, the Qt DLLs and MinGW runtime DLLs it loads (found by
# following the DLL imports of the program and of its plugins), the windows platform plugin,
# the windowsvista style, LICENSE and THIRD-PARTY-NOTICES.txt. Prints the two paths last.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${TEPIDEX_WINDOWS_BUILD:-build-windows}
[ "${1:-}" = "--no-build" ] || bash scripts/windows-build.sh --build-only
build_dir=$(realpath -m "$build_dir")
qt_prefix=$(bash scripts/windows-qt.sh --print)
triple=x86_64-w64-mingw32
# qt_standard_project_setup() puts a Windows build's programs at the top of the build folder.
exe=$build_dir/tepidex.exe
[ -f "$exe" ] || { echo "windows-package: no $exe (run scripts/windows-build.sh)" >&2; exit 1; }
command -v makensis >/dev/null || { echo "windows-package: makensis missing (nsis)" >&2; exit 1; }
version=$(sed -n 's/.*kVersion\[\] = "\(.*\)";/\1/p' "$build_dir/generated/tepidex/version.h")
[ -n "$version" ] || { echo "windows-package: no version in the build" >&2; exit 1; }

dist=$build_dir/dist
stage=$dist/Tepidex
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles"
cp "$exe" "$stage/"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp LICENSE THIRD-PARTY-NOTICES.txt "$stage/"

# The DLLs that the program and the plugins import, and theirs in turn, from Qt's folder and
# the compiler's runtime; Windows' own DLLs are found in neither and stay out.
search=("$qt_prefix/bin"
    "$(dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)")"
    "$(dirname "$($triple-g++-posix -print-file-name=libwinpthread-1.dll)")")
pending=("$stage/tepidex.exe" "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll")
while ((${#pending[@]})); do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$stage/$dll" ] && continue
        for dir in "${search[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$stage/"
                pending+=("$stage/$dll")
                break
            fi
        done
    done < <($triple-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
$triple-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

# The uninstaller removes exactly these files, then the folders if they are empty.
files_nsh=$dist/files.nsh
(
    cd "$stage"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|'
) >"$files_nsh"

zip=$dist/Tepidex-$version-windows-x64.zip
setup=$dist/Tepidex-$version-instalador.exe
rm -f "$zip" "$setup"
(cd "$dist" && zip -q -r -X "$(basename "$zip")" Tepidex)
makensis -V2 -NOCD "-DVERSION=$version" "-DSTAGE=$stage" "-DFILES=$files_nsh" \
    "-DLICENSE=$PWD/LICENSE" "-DOUTFILE=$setup" packaging/windows/tepidex.nsi
echo "windows-package: $(du -sh "$stage" | cut -f1) in the program folder"
echo "$zip"
echo "$setup"
