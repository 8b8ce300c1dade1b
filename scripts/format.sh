#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats every C++ file of the tree with .clang-format (Debian's clang-format), or with
# --check changes nothing and fails, naming each place, when a file differs from it. The
# test suite runs the check, so a change that is not formatted fails its tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

clang_format="${CLANG_FORMAT:-$(command -v clang-format || true)}"
if [ -z "$clang_format" ]; then
    echo "format: clang-format not found (scripts/setup.sh installs it)" >&2
    exit 1
fi

# The tree's own C++ files: tracked by git where there is a checkout, else found on disk
# outside build folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git -C "$root" ls-files -- '*.cpp' '*.h')
else
    dirs=()
    for d in src tests bench; do [ -d "$d" ] && dirs+=("$d"); done
    mapfile -t files < <(find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "format: no C++ files found" >&2; exit 1; }

if [ "${1:-}" = "--check" ]; then
    "$clang_format" --style=file --dry-run --Werror "${files[@]}"
    echo "format: ${#files[@]} files as .clang-format has them"
else
    "$clang_format" --style=file -i "${files[@]}"
fi
