#!/usr/bin/env bash
# Sets up, builds and runs LURRIN on Debian 12.
#   ./dev.sh run              build the program and start it
#   ./dev.sh test             build everything and run all tests, the Windows parts included
#   ./dev.sh test STEP...     only the steps named, in that order (./dev.sh test --list)
# Installs the Debian packages it needs when they are missing (as root, or through sudo), with
# apt-get's output in build/apt.log, shown when it fails. Each build is a preset of
# CMakePresets.json, in build/<preset>. Each step of test starts with a line "==== STEP", and
# the run ends with a table of the steps, their times and their tests passed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh

build_packages=(build-essential cmake ninja-build qt6-base-dev fonts-liberation)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev qt6-base-private-dev
               xvfb xauth openbox xdotool xclip parcellite x11-utils imagemagick
               at-spi2-core dbus-daemon python3-pyatspi weston qt6-wayland wl-clipboard
               libxdamage-dev linux-perf)

# The steps of the test command, added with test_step (scripts/lib.sh) in the order a full run
# takes them. Each further step is a file of its own in scripts/test_steps/, which adds its
# packages to test_packages and its functions to the steps.
run_ctest() {
    build_main
    counted_ctest --preset test -j "$(nproc)"
}

# The quick checks (files 0*) before the main build, so that they fail within a minute.
for step_file in scripts/test_steps/0*.sh; do
    # shellcheck source=/dev/null
    source "$step_file"
done
test_step build build_main "build/test: the program, its tests and benchmarks"
for step_file in scripts/test_steps/[1-9]*.sh; do
    # shellcheck source=/dev/null
    source "$step_file"
done
# Last, so that the run ends with the test summary.
test_step ctest run_ctest "all tests of build/test, the end-to-end runs under Xvfb included"

# What step $1 does, from the texts its functions were added with.
step_text() {
    local entry text=""
    for entry in "${step_texts[@]}"; do
        if [ "${entry%%:*}" = "$1" ]; then text+="${text:+; }${entry#*:}"; fi
    done
    echo "$text"
}

list_steps() {
    local name
    for name in "${step_names[@]}"; do
        printf '  %-11s %s\n' "$name" "$(step_text "$name")"
    done
}

usage() {
    echo "usage: $0 run | test [STEP...] | test --list"
    echo "Steps of test, all of them in this order when none is named:"
    list_steps
}

# The closing table: a row for each step that ran, "name|seconds|tests|result", and the step
# running now, which the table, printed on the way out, marks as failed.
step_rows=()
current_step=""
current_started=0
counts_folder=$PWD/build/dev-test
# Each step runs with a temporary folder of its own, in the caller's, as TMPDIR.
system_tmpdir=${TMPDIR:-/tmp}
step_tmpdir=""

minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# The tests of step $1, summed over its CTest runs (counted_ctest): passed/total, and how many
# of those passed were skipped.
step_tests() {
    local passed=0 total=0 skipped=0 p t k
    [ -s "$counts_folder/$1.counts" ] || {
        echo "-"
        # Not a bare return: in the trap that prints the table, that would return the failure.
        return 0
    }
    while read -r p t k; do
        passed=$((passed + p)) total=$((total + t)) skipped=$((skipped + k))
    done <"$counts_folder/$1.counts"
    echo "$passed/$total$([ "$skipped" -eq 0 ] || echo " ($skipped skipped)")"
}

finish_step() {
    step_rows+=("$current_step|$((SECONDS - current_started))|$(step_tests "$current_step")|$1")
    current_step=""
}

# After a step that passed: names what it left in its temporary folder, and removes the folder,
# so that a run leaves nothing outside the build tree; how many things it left in step_left.
step_left=0
clear_step_tmpdir() {
    local left
    export TMPDIR=$system_tmpdir
    left=$(find "$step_tmpdir" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
    step_left=0
    if [ -n "$left" ]; then
        step_left=$(wc -l <<<"$left")
        echo "NOTE $current_step: left $step_left files or folders in its TMPDIR, removed" \
            "now: $(head -n 5 <<<"$left" | tr '\n' ' ')" >&2
    fi
    rm -rf "$step_tmpdir"
    step_tmpdir=""
}

closing_table() {
    local status=$? row name seconds tests result total=0
    if [ -n "$current_step" ]; then
        finish_step "FAILED"
        # A step cut short, by a signal say, is never a pass, whatever status came with it.
        [ "$status" -ne 0 ] || status=1
        # Kept, as what a failed step leaves may tell why.
        [ -z "$step_tmpdir" ] || echo "The failed step's TMPDIR is kept: $step_tmpdir"
    fi
    [ ${#step_rows[@]} -gt 0 ] || return "$status"
    echo
    echo "==== ./dev.sh test: the steps"
    printf '%-12s %7s  %-22s %s\n' step time "tests passed" result
    for row in "${step_rows[@]}"; do
        IFS='|' read -r name seconds tests result <<<"$row"
        printf '%-12s %7s  %-22s %s\n' "$name" "$(minutes "$seconds")" "$tests" "$result"
        total=$((total + seconds))
    done
    printf '%-12s %7s\n' total "$(minutes "$total")"
    if [ "$status" -eq 0 ]; then
        echo "All ${#step_rows[@]} steps passed."
    else
        echo "FAILED, with status $status."
    fi
    return "$status"
}

run_steps() {
    local name entry number=0
    for name in "$@"; do
        [[ " ${step_names[*]} " == *" $name "* ]] || {
            echo "No step '$name'." >&2
            usage >&2
            exit 2
        }
    done
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    mkdir -p "$counts_folder"
    trap closing_table EXIT
    # Stopped from outside (a time limit, Ctrl+C): the table still comes, with the signal's status.
    trap 'exit 130' INT
    trap 'exit 143' TERM
    for name in "$@"; do
        number=$((number + 1))
        echo
        echo "==== $name ($number of $#, $(date -u +%H:%M:%S) UTC): $(step_text "$name")"
        current_step=$name current_started=$SECONDS
        rm -f "$counts_folder/$name.counts"
        export LURRIN_STEP_COUNTS=$counts_folder/$name.counts
        step_tmpdir=$(mktemp -d "$system_tmpdir/lurrin-step-$name.XXXXXX")
        export TMPDIR=$step_tmpdir
        for entry in "${step_functions[@]}"; do
            # In an if, not after ||, where bash would ignore set -e in all the step runs.
            if [ "${entry%%:*}" = "$name" ]; then "${entry#*:}"; fi
        done
        clear_step_tmpdir
        if [ "$step_left" -eq 0 ]; then
            finish_step passed
        else
            finish_step "passed; left $step_left in TMPDIR"
        fi
    done
}

case "${1:-}" in
    run)
        install_missing "${build_packages[@]}"
        configure_and_build app
        exec build/app/lurrin
        ;;
    test)
        shift
        if [ "${1:-}" = --list ]; then
            list_steps
        elif [ $# -eq 0 ]; then
            run_steps "${step_names[@]}"
        else
            run_steps "$@"
        fi
        ;;
    -h | --help | help)
        usage
        ;;
    *)
        usage >&2
        exit 2
        ;;
esac
