#!/usr/bin/env bash
# Sets up, builds and runs LURRIN on Debian 12.
#   ./dev.sh run    build the program and start it
#   ./dev.sh test   build everything and run all tests, the Windows parts included
# Installs the Debian packages it needs when they are missing (as root, or through sudo).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

build_packages=(build-essential cmake ninja-build qt6-base-dev fonts-liberation)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xauth openbox xdotool xclip parcellite x11-utils)
# Each further step of the test command is a file of its own in scripts/test_steps/: it adds
# its packages to test_packages and its function to test_steps.
test_steps=()

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

configure_and_build() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$folder"
}

for step_file in scripts/test_steps/*.sh; do
    # shellcheck source=/dev/null
    source "$step_file"
done

case "${1:-}" in
    run)
        install_missing "${build_packages[@]}"
        configure_and_build build/app -DLURRIN_BUILD_TESTS=OFF -DLURRIN_BUILD_BENCHMARKS=OFF
        exec build/app/lurrin
        ;;
    test)
        install_missing "${build_packages[@]}" "${test_packages[@]}"
        configure_and_build build/test -DLURRIN_BUILD_BENCHMARKS=ON
        for step in "${test_steps[@]}"; do "$step"; done
        # Last, so that the run ends with the test summary.
        ctest --test-dir build/test --output-on-failure -j "$(nproc)"
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
