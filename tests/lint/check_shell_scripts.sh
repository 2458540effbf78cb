#!/usr/bin/env bash
# Every shell script of the checkout, committed or new (ignored ones aside), clean under
# ShellCheck, following the files each one sources. A script is a file named *.sh or one whose
# first line starts a shell. A warning that is wrong for a line is justified on that line, with
# "# shellcheck disable=SCnnnn # why".
# Usage: check_shell_scripts.sh SOURCE_DIR; exits 77 (skipped) without git, a checkout or shellcheck.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lint_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/lint_lib.sh"
cd "${1:?usage: check_shell_scripts.sh SOURCE_DIR}"

need_checkout shellcheck shellcheck

scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n 1 -- "$file" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then
        scripts+=("$file")
    fi
done < <(checkout_files .)
if ((${#scripts[@]} == 0)); then
    echo "FAIL shellcheck: no shell scripts found in $PWD"
    exit 1
fi

# From the top of the checkout, where the scripts' "# shellcheck source=" paths start. Four at
# a time, as following the sources makes each take a second; a warning a line each, so that the
# runs' lines do not mix.
if ! printf '%s\0' "${scripts[@]}" |
    xargs -0 -n 4 -P 4 shellcheck --external-sources --format=gcc --; then
    echo "FAIL shellcheck: the warnings above, in ${#scripts[@]} shell scripts;" \
        "shellcheck -x FILE shows each with its line"
    exit 1
fi
echo "PASS shellcheck: ${#scripts[@]} shell scripts ($(shellcheck --version | sed -n 's/^version: //p'))"
