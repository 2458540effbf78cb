# shellcheck shell=bash
# Sourced by dev.sh. The parts without Qt, with the Windows platform code and their tests,
# built with mingw-w64 so that the Windows side keeps compiling; 20-windows-tests-under-wine.sh
# then runs the tests under Wine.

# The posix thread model: GoogleTest needs std::mutex, which the win32 one lacks.
test_packages+=(g++-mingw-w64-x86-64-posix googletest)
test_step windows cross_build_windows "build/windows: the parts without Qt, with mingw-w64"

# The preset windows names the toolchain file cmake/mingw-w64-x86_64.cmake.
cross_build_windows() {
    configure_and_build windows
    echo "The Windows build compiled: build/windows/tests/logic_tests.exe," \
         "build/windows/tests/text_edit/text_edit_core_tests.exe and" \
         "build/windows/tests/platform/platform_tests.exe"
}
