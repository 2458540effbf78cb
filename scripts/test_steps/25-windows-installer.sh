# shellcheck shell=bash
# Sourced by dev.sh, after 10-windows-cross-build.sh has made the installer: installs
# build/windows/lurrin-<version>-win64.exe silently under Wine, starts the installed program and
# uninstalls it again, in a Wine prefix and on an X display made for the run.
# Alone, once build/windows is built: bash scripts/test_steps/25-windows-installer.sh

# Run alone, this file needs the library that dev.sh has already loaded.
# shellcheck source=SCRIPTDIR/../lib.sh
declare -F test_step >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

test_packages+=(wine wine64 xvfb openbox xdotool xclip x11-utils fonts-liberation2)
test_step windows test_windows_installer "the installer, installed and uninstalled under Wine"

# In a subshell, so that the trap and TMPDIR end with the step.
test_windows_installer() (
    set -euo pipefail
    local version wine_tmpdir
    # Wine's server locks in a folder that goes with the step.
    private_tmpdir_for_wine
    trap 'rm -rf "$wine_tmpdir"' EXIT
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
    if [ -z "$version" ] || [ ! -f "build/windows/lurrin-$version-win64.exe" ]; then
        echo "No installer in build/windows: run ./dev.sh test windows, or see README.md" >&2
        return 1
    fi
    tests/e2e/windows/test_installer.sh "build/windows/lurrin-$version-win64.exe" "$version"
)

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit
    test_windows_installer
fi
