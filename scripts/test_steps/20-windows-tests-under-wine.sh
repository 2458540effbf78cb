# shellcheck shell=bash
# Sourced by dev.sh, after 10-windows-cross-build.sh has built build/windows: runs the Windows
# test programs under Wine, headless, in a Wine prefix made for the run and removed after it.
# CTest starts each test through scripts/wine-run.sh, the emulator the toolchain file names;
# the window tests use Qt's offscreen plugin. The end-to-end run, tests/e2e/windows, makes its
# own X display and Wine prefix.
# Alone, once build/windows is built: bash scripts/test_steps/20-windows-tests-under-wine.sh

# Run alone, this file needs the library that dev.sh has already loaded.
# shellcheck source=SCRIPTDIR/../lib.sh
declare -F test_step >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# wine brings /usr/bin/wine and wineserver, wine64 the 64-bit loader the tests need. The
# window tests measure text in DejaVu and Liberation, as on Linux; the end-to-end run gives Wine
# Liberation 2, whose capital I survives Wine's rasteriser at 11 px, and takes pictures with
# ImageMagick when asked to.
test_packages+=(wine wine64 fonts-dejavu-core fonts-liberation fonts-liberation2 imagemagick)
test_step windows test_windows_under_wine "their tests under Wine"

# In a subshell, so that the trap and the Wine variables end with the step.
test_windows_under_wine() (
    set -euo pipefail
    local started=$SECONDS
    if [ ! -f build/windows/CTestTestfile.cmake ]; then
        echo "No Windows build in build/windows: run ./dev.sh test, or see README.md" >&2
        exit 1
    fi

    # The run's temporary files, the prefixes and Wine's server locks among them, in a folder
    # that goes with the step.
    local wine_tmpdir
    private_tmpdir_for_wine
    # A prefix of the run's own, owned by whoever runs the tests (Wine refuses one that is
    # not). No display: nothing here opens a window, and Wine must not look for one. No Mono
    # or Gecko either: the tests need neither, and Wine would try to install them.
    WINEPREFIX=$(mktemp -d "$TMPDIR/lurrin-wine.XXXXXX")
    export WINEPREFIX WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY WAYLAND_DISPLAY
    # Also when a test fails: no server is left running and no prefix or lock left behind.
    trap 'wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true
          rm -rf "$wine_tmpdir"' EXIT

    # The server and the prefix's background programs keep the output they start with; here
    # it is /dev/null, so that they cannot hold the pipe of a test open until the server ends.
    wineserver -p </dev/null >/dev/null 2>&1
    if ! wine wineboot </dev/null >/dev/null 2>&1; then
        echo "Wine could not set up its prefix in $WINEPREFIX" >&2
        exit 1
    fi
    echo "Wine prefix ready in $((SECONDS - started)) s"

    # The preset gives each test one minute, so that a hung Wine program fails the run rather
    # than stalls it, and fails a run that finds no tests.
    counted_ctest --preset windows -j "$(nproc)" </dev/null 2>&1 | tr -d '\r'
    echo "The Windows tests passed under $(wine --version 2>/dev/null) in" \
         "$((SECONDS - started)) s"
)

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cd "$(dirname "${BASH_SOURCE[0]}")/../.."
    test_windows_under_wine
fi
