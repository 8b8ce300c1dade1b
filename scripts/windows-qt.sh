#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Qt for Windows that the Windows program links (Qt Base's Core, Gui, Widgets,
# PrintSupport and Test, the windows and offscreen platforms, the windowsvista style) from
# Debian's own Qt source with mingw-w64, into a cache outside the clone.
#
#   bash scripts/windows-qt.sh          builds it unless the cache already holds it;
#                                       prints the prefix on its last line
#   bash scripts/windows-qt.sh --print  prints the prefix only (built or not)
#
# The prefix's name carries a hash of everything that decides its contents (Debian's source
# versions, configure options, toolchain), so a change of any of them builds a new one and an
# unchanged one is reused. A prefix counts only once it holds its completion mark, written
# last, so a prefix left by an interrupted build is built afresh.
# TEPIDEX_QT_CACHE names another cache folder (default /var/cache/tepidex when writable).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
# The cross compilers, the host Qt with its tools and dpkg-source come from Debian's packages.
bash "$repo/scripts/setup.sh" >&2

die() {
    echo "windows-qt: $*" >&2
    exit 1
}

# Built from the same Debian source version as the host Qt, whose tools (moc, rcc, uic) the
# cross build uses.
qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) ||
    die "qt6-base-dev is not installed"
qt_upstream=${qt_source_version%%+*}
qt_upstream=${qt_upstream%%-*}

# Only what the program and its tests use. Debian's source has no src/3rdparty/wintab (not
# free), so tablet input is off. Direct2D stays on: in 6.4 the windows platform plugin does
# not link without it.
qtbase_options=(
    -release -shared -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-feature-tabletevent
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
    -no-feature-vulkan
    # Debian keeps the host Qt's CMake packages under the multiarch folder, which Qt does
    # not search by itself when cross-compiling.
    -- "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
)
toolchain_text=$(cat "$repo/cmake/mingw-w64-toolchain.cmake")
key=$(printf '%s\n' "$qt_source_version" "${qtbase_options[*]}" \
    "$toolchain_text" | sha256sum | cut -c1-12)

if [ -n "${TEPIDEX_QT_CACHE:-}" ]; then
    cache=$TEPIDEX_QT_CACHE
elif mkdir -p /var/cache/tepidex 2>/dev/null && [ -w /var/cache/tepidex ]; then
    cache=/var/cache/tepidex
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/tepidex
fi
prefix=$cache/qt-$qt_upstream-mingw-$key
if [ "${1:-}" = "--print" ]; then
    echo "$prefix"
    exit 0
fi
# The DLLs of the compiler's runtime that Qt's DLLs load, beside them, so that one folder on
# WINEPATH is all that programs built with this Qt need under Wine (quadmath: a test's
# reference logarithm).
copy_runtime() {
    local dll path
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libquadmath-0.dll; do
        path=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
        [ -f "$path" ] || die "$dll of the mingw-w64 compiler not found"
        cmp -s "$path" "$prefix/bin/$dll" || cp "$path" "$prefix/bin/$dll"
    done
}
if [ -f "$prefix/.tepidex-complete" ]; then
    copy_runtime
    echo "windows-qt: reusing $prefix"
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# One build at a time per cache; a second run waits for the first and then reuses its result.
exec 9>"$cache/.lock"
flock 9
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# apt-get source needs deb-src entries for the suites the machine installs from.
src_list=/etc/apt/sources.list.d/tepidex-deb-src.sources
if ! apt-get source --print-uris -qq "qt6-base=$qt_source_version" >/dev/null 2>&1; then
    # The same archives and suites as the binary entries, for sources.
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ "$f" = "$src_list" ] && continue
            awk -v RS= '/(^|\n)Types:[^\n]*deb/ && /deb\.debian\.org/ {
                    sub(/Types:[^\n]*/, "Types: deb-src"); print; print "" }' "$f"
        done
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            sed -n -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?(https?:\/\/deb\.debian\.org.*)$/Types: deb-src\nURIs: \2/p' "$f" |
                awk '/^URIs:/ { n = split($0, w, " "); printf "URIs: %s\nSuites: %s\nComponents:", w[2], w[3];
                               for (i = 4; i <= n; i++) printf " %s", w[i]; print "\n" ; next } { print }'
        done
    } | $sudo tee "$src_list" >/dev/null
    [ -s "$src_list" ] || die "no Debian archive in the apt sources to take deb-src entries from"
    echo "windows-qt: added $src_list"
    $sudo apt-get update -qq
fi

fetch_source() { # package, version -> prints the unpacked, patched source folder
    local pkg=$1 version=$2 dir=$cache/src/$1-$2
    if [ ! -f "$dir/.tepidex-unpacked" ]; then
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && apt-get source -qq "$pkg=$version" >&2) || die "apt-get source $pkg=$version failed"
        # dpkg-source has unpacked and applied the package's patch series.
        touch "$dir/.tepidex-unpacked"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | head -n 1
}
jobs=${TEPIDEX_QT_JOBS:-2}
work=$cache/build-$key
build_module() { # name, folder, configure command...
    local name=$1 dir=$work/$2
    shift 2
    rm -rf "$dir" && mkdir -p "$dir"
    (
        cd "$dir"
        nice -n 10 "$@" >configure.log 2>&1 ||
            { tail -n 60 configure.log; die "$name: configure failed ($dir/configure.log)"; }
        nice -n 10 cmake --build . --parallel "$jobs" >build.log 2>&1 ||
            { grep -E -B2 -A12 'FAILED|error:' build.log | head -n 80; die "$name: build failed ($dir/build.log)"; }
        cmake --install . >install.log 2>&1 || { tail -n 30 install.log; die "$name: install failed"; }
    )
}

if [ ! -f "$prefix/.tepidex-complete" ]; then
    qtbase_src=$(fetch_source qt6-base "$qt_source_version")
    [ -f "$qtbase_src/configure" ] || die "no qtbase source in $qtbase_src"
    rm -rf "$prefix"
    mkdir -p "$prefix"
    # The toolchain lives in the prefix, so that the prefix never refers to a clone.
    cp "$repo/cmake/mingw-w64-toolchain.cmake" "$prefix/mingw-w64-toolchain.cmake"
    echo "windows-qt: building Qt Base $qt_source_version for Windows in $work (about half an hour at -j$jobs)"
    build_module "Qt Base" qtbase "$qtbase_src/configure" -prefix "$prefix" "${qtbase_options[@]}" \
        -G Ninja "-DCMAKE_TOOLCHAIN_FILE=$prefix/mingw-w64-toolchain.cmake"
    for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport Qt6Test; do
        [ -f "$prefix/bin/$dll.dll" ] || die "$dll.dll missing from the build"
    done
    for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll; do
        [ -f "$prefix/plugins/$plugin" ] || die "plugin $plugin missing from the build"
    done
    touch "$prefix/.tepidex-complete"
fi

copy_runtime
rm -rf "$work"
echo "windows-qt: Qt for Windows ready in $prefix"
echo "$prefix"
