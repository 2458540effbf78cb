# shellcheck shell=bash
# Sourced by dev.sh. The whole program for 64-bit Windows, with its tests and its installer:
# first the static Qt for Windows that scripts/build-qt-windows.sh builds from Debian's source
# (once: it stays in ~/.cache/lurrin), then build/windows with mingw-w64, then the installer
# lurrin-<version>-win64.exe and the ZIP with CPack. 20-windows-tests-under-wine.sh then runs
# the tests under Wine, 25-windows-installer.sh the installer.

# The posix thread model: GoogleTest and Qt need std::mutex, which the win32 one lacks. Qt's
# host tools (moc, rcc, uic) are Debian's own, from qt6-base-dev-tools; dpkg-dev unpacks the
# Qt source; icoutils makes the program's icon; nsis builds the installer.
test_packages+=(g++-mingw-w64-x86-64-posix googletest qt6-base-dev-tools dpkg-dev icoutils nsis)
test_step windows cross_build_windows \
    "build/windows: lurrin.exe, its tests and installer, with mingw-w64 and a static Qt"

cross_build_windows() {
    local started=$SECONDS
    LURRIN_QT_WINDOWS_PREFIX=$(scripts/build-qt-windows.sh)
    export LURRIN_QT_WINDOWS_PREFIX
    echo "Static Qt for Windows in $LURRIN_QT_WINDOWS_PREFIX ($((SECONDS - started)) s)"
    # The preset windows names the toolchain file cmake/mingw-w64-x86_64.cmake, which finds
    # Qt through LURRIN_QT_WINDOWS_PREFIX.
    configure_and_build windows
    (cd build/windows && cpack -G "NSIS;ZIP" >cpack.log 2>&1) || {
        cat build/windows/cpack.log >&2
        return 1
    }
    echo "The Windows build compiled: build/windows/lurrin.exe" \
         "($(stat -c %s build/windows/lurrin.exe) bytes), its tests, and" \
         "$(cd build/windows && printf '%s ' lurrin-*-win64.exe lurrin-*-win64.zip)"
}
