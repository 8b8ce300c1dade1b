#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file the repository tracks, prose apart, names its licence in an SPDX line near
# its top, and the licence text itself is there. Installed copies are checked by
# install_test.sh.
# Usage: licence_test.sh SOURCE_DIR
# Exits 77 (skipped) outside a git checkout, where the tracked files cannot be listed.
set -uo pipefail
cd "$1" || exit 1
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }

tag='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
while IFS= read -r -d '' file; do
    case $file in *.md | LICENSE) continue ;; esac
    [ -f "$file" ] || continue  # deleted in the work tree, not yet committed
    if ! head -n 3 -- "$file" | grep -qF "$tag"; then
        echo "FAIL: $file has no '$tag' line at its top"
        missing=$((missing + 1))
    fi
done < <(git ls-files -z --cached --others --exclude-standard)

grep -q 'GNU GENERAL PUBLIC LICENSE' LICENSE && grep -q 'Version 3, 29 June 2007' LICENSE ||
    { echo "FAIL: LICENSE is not the GPL version 3 text"; missing=$((missing + 1)); }
((missing == 0)) && echo "PASS: every tracked file carries its SPDX line"
((missing == 0))
