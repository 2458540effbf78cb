#!/usr/bin/env bash
# Runs end-to-end runs from runs/ one after another against a lurrin binary and sums up. CTest
# runs each as a test of its own, e2e.NAME; this is for any other binary, such as the installed
# package's, and for running them by hand. Each run starts a private X display of its own.
# Usage: run_e2e.sh PATH_TO_LURRIN [RUN...]
#   RUN is a run's number (13) or name (registry_file_unreadable); all runs when none is named.
set -euo pipefail

bin=${1:-}
if [[ -z $bin || ! -x $bin ]]; then
    echo "FAIL: expected the lurrin binary as the first argument, got '${bin}'"
    exit 1
fi
runs_dir="$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/runs"

scripts=()
if (($# < 2)); then
    scripts=("$runs_dir"/[0-9][0-9]_*.sh)
else
    for wanted in "${@:2}"; do
        if [[ $wanted =~ ^[0-9]+$ ]]; then
            matches=("$runs_dir/$(printf '%02d' "$((10#$wanted))")"_*.sh)
        else
            matches=("$runs_dir"/[0-9][0-9]_"$wanted".sh)
        fi
        if [[ ! -f ${matches[0]} ]]; then
            echo "FAIL: no run '$wanted'; the runs are:"
            for script in "$runs_dir"/[0-9][0-9]_*.sh; do
                name=$(basename -- "$script" .sh)
                echo "    ${name%%_*} ${name#[0-9][0-9]_}"
            done
            exit 2
        fi
        scripts+=("${matches[0]}")
    done
fi

started=$SECONDS
passed=0 skipped=0 failed=()
for script in "${scripts[@]}"; do
    name=$(basename -- "$script" .sh)
    echo "=== ${name#[0-9][0-9]_}"
    status=0
    "$script" "$bin" || status=$?
    case $status in
        0) passed=$((passed + 1)) ;;
        77) skipped=$((skipped + 1)) ;;
        *) failed+=("${name#[0-9][0-9]_}") ;;
    esac
done

echo "time: $((SECONDS - started)) s"
echo "$passed passed, $skipped skipped, ${#failed[@]} failed"
if ((${#failed[@]})); then
    echo "failed: ${failed[*]}"
    exit 1
fi
