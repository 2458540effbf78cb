#!/usr/bin/env bash
# Every C++ file of the checkout, committed or new (ignored ones aside), as .clang-format lays it
# out. clang-format 14 is Debian 12's: another version lays some constructs out otherwise, so
# this one is named. Prints clang-format's complaints and the command that fixes them.
# Usage: check_format.sh SOURCE_DIR; exits 77 (skipped) without git, a checkout or clang-format-14.
set -euo pipefail
cd "${1:?usage: check_format.sh SOURCE_DIR}"

formatter=clang-format-14
for tool in "$formatter" git; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP format: $tool is not installed"
        exit 77
    fi
done
# Not a checkout, or one that git refuses, as it does one of another owner's.
if ! problem=$(git rev-parse --is-inside-work-tree 2>&1 >/dev/null); then
    echo "SKIP format: git lists no files in $PWD: $problem"
    exit 77
fi

files=()
while IFS= read -r -d '' file; do
    # Deleted from the working tree but not yet from the index.
    [[ -f $file ]] && files+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc')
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
