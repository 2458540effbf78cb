#!/usr/bin/env bash
# Every C++ file of the checkout, committed or new (ignored ones aside), as .clang-format lays it
# out. clang-format 14 is Debian 12's: another version lays some constructs out otherwise, so
# this one is named. Prints clang-format's complaints and the command that fixes them.
# Usage: check_format.sh SOURCE_DIR; exits 77 (skipped) without git, a checkout or clang-format-14.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lint_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/lint_lib.sh"
cd "${1:?usage: check_format.sh SOURCE_DIR}"

formatter=clang-format-14
need_checkout format "$formatter"

mapfile -d '' -t files < <(checkout_files '*.cpp' '*.h' '*.hpp' '*.cc')
if ((${#files[@]} == 0)); then
    echo "FAIL format: no C++ files found in $PWD"
    exit 1
fi

# All in one run, which names each file in its complaints.
status=0
complaints=$("$formatter" --dry-run -Werror -- "${files[@]}" 2>&1) || status=$?
if ((status != 0)) || [[ -n $complaints ]]; then
    echo "$complaints"
    mapfile -t misformatted < <(sed -nE 's/^(.+):[0-9]+:[0-9]+: error: .*/\1/p' <<<"$complaints" |
        sort -u)
    echo "FAIL format: ${#misformatted[@]} of ${#files[@]} C++ files differ from .clang-format." \
        "To fix them: $formatter -i ${misformatted[*]}"
    exit 1
fi
echo "PASS format: ${#files[@]} C++ files as .clang-format has them ($("$formatter" --version))"
