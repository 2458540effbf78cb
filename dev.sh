#!/usr/bin/env bash
# Sets up, builds and runs LURRIN on Debian 12.
#   ./dev.sh run    build the program and start it
#   ./dev.sh test   build everything and run all tests, the Windows parts included
# Installs the Debian packages it needs when they are missing (as root, or through sudo).
# Each build is a preset of CMakePresets.json, in build/<preset>.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh

build_packages=(build-essential cmake ninja-build qt6-base-dev fonts-liberation)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xauth openbox xdotool xclip parcellite x11-utils)
# Each further step of the test command is a file of its own in scripts/test_steps/: it adds
# its packages to test_packages and its function to test_steps.
test_steps=()

for step_file in scripts/test_steps/*.sh; do
    # shellcheck source=/dev/null
    source "$step_file"
done

case "${1:-}" in
    run)
        install_missing "${build_packages[@]}"
        configure_and_build app
        exec build/app/lurrin
        ;;
    test)
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build test
        for step in "${test_steps[@]}"; do "$step"; done
        # Last, so that the run ends with the test summary.
        ctest --preset test -j "$(nproc)"
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
