#!/usr/bin/env bash
# Sets up, builds and runs LURRIN on Debian 12.
#   ./dev.sh run    build the program and start it
#   ./dev.sh test   build everything and run all tests, then cross-build the Windows parts
# Installs the Debian packages it needs when they are missing (as root, or through sudo).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

build_packages=(build-essential cmake ninja-build qt6-base-dev fonts-liberation)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xauth openbox xdotool xclip parcellite x11-utils)
# The posix thread model: GoogleTest needs std::mutex, which the win32 one lacks.
windows_packages=(g++-mingw-w64-x86-64-posix googletest)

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

# The parts without Qt, with the Windows platform code and their tests, built with mingw-w64 so
# that the Windows side keeps compiling. Only built: its tests run on Windows.
cross_build_windows() {
    configure_and_build build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DLURRIN_LOGIC_ONLY=ON -DLURRIN_BUILD_BENCHMARKS=OFF
    echo "The Windows build compiled: build/windows/tests/logic_tests.exe and" \
         "build/windows/tests/platform/platform_tests.exe"
}

case "${1:-}" in
    run)
        install_missing "${build_packages[@]}"
        configure_and_build build/app -DLURRIN_BUILD_TESTS=OFF -DLURRIN_BUILD_BENCHMARKS=OFF
        exec build/app/lurrin
        ;;
    test)
        install_missing "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
        configure_and_build build/test
        cross_build_windows
        # Last, so that the run ends with the test summary.
        ctest --test-dir build/test --output-on-failure -j "$(nproc)"
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
