#!/usr/bin/env bash
# Runs a test program with a temporary folder of its own, which must be empty again when the
# program ends: what a test makes there, it removes. Prints what was left.
# Usage: leaves_no_temporary_files.sh PROGRAM [ARGUMENT...]
set -uo pipefail
folder=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-tmpdir.XXXXXX") || exit 1
TMPDIR=$folder "$@"
status=$?
left=$(find "$folder" -mindepth 1 -maxdepth 1)
rm -rf "$folder"
if [[ -n $left ]]; then
    echo "left in the temporary folder:"
    while IFS= read -r path; do echo "    ${path#"$folder"/}"; done <<<"$left"
    exit 1
fi
exit "$status"
