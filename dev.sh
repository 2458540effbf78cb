#!/usr/bin/env bash
# Sets up, builds and runs LURRIN on Debian 12.
#   ./dev.sh run              build the program and start it
#   ./dev.sh test             build everything and run all tests, the Windows parts included
#   ./dev.sh test STEP...     only the steps named, in that order (./dev.sh test --list)
# Installs the Debian packages it needs when they are missing (as root, or through sudo).
# Each build is a preset of CMakePresets.json, in build/<preset>.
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
    ctest --preset test -j "$(nproc)"
}

test_step build build_main "build/test: the program, its tests and benchmarks"
for step_file in scripts/test_steps/*.sh; do
    # shellcheck source=/dev/null
    source "$step_file"
done
# Last, so that the run ends with the test summary.
test_step ctest run_ctest "all tests of build/test, the end-to-end runs under Xvfb included"

list_steps() {
    local name entry text
    for name in "${step_names[@]}"; do
        text=""
        for entry in "${step_texts[@]}"; do
            if [ "${entry%%:*}" = "$name" ]; then text+="${text:+; }${entry#*:}"; fi
        done
        printf '  %-11s %s\n' "$name" "$text"
    done
}

usage() {
    echo "usage: $0 run | test [STEP...] | test --list"
    echo "Steps of test, all of them in this order when none is named:"
    list_steps
}

run_steps() {
    local name entry
    for name in "$@"; do
        [[ " ${step_names[*]} " == *" $name "* ]] || {
            echo "No step '$name'." >&2
            usage >&2
            exit 2
        }
    done
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    for name in "$@"; do
        for entry in "${step_functions[@]}"; do
            # In an if, not after ||, where bash would ignore set -e in all the step runs.
            if [ "${entry%%:*}" = "$name" ]; then "${entry#*:}"; fi
        done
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
