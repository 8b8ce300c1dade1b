#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Tepidex needs on Debian 12, and nothing
# that is already there. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    clang-format                           # the tree's format, checked by the tests
    qt6-base-dev qt6-qpa-plugins libgl-dev # Qt 6 Widgets, Qt Test, the xcb/offscreen platforms
    qt6-translations-l10n                  # Qt's own pt_BR texts
    poppler-utils                          # pdftotext/pdftoppm read reports back in tests
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-liberation2                      # metric-compatible Arial
    xvfb xdotool x11-utils imagemagick dbus at-spi2-core python3-pyatspi   # end-to-end runs
    openbox                                # a window manager for them and the X11 benchmark
    desktop-file-utils appstream           # validators for the installed metadata
    g++-mingw-w64-x86-64 wine64 wine       # Windows build of the Qt-free code, run under Wine
    dpkg-dev nsis zip unzip                # Qt for Windows from Debian's sources; its packages
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "setup: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
