# shellcheck shell=bash
# Sourced by dev.sh. The quick checks, before any long build: every C++ file as .clang-format
# lays it out, every shell script clean under shellcheck (the two lint tests of tests/lint/,
# which CTest runs as well), and the parts without Qt built alone with gcc in build/logic,
# warnings as errors, with their tests: a Qt header that slips into them stops the build there.
# Alone: ./dev.sh test lint, or bash scripts/test_steps/05-lint.sh

# Run alone, this file needs the library that dev.sh has already loaded.
# shellcheck source=SCRIPTDIR/../lib.sh
declare -F test_step >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# clang-format 14 is the one the layout is checked with: another version lays some of it out
# otherwise.
test_packages+=(clang-format-14 shellcheck git)
test_step lint run_lint \
    "the C++ layout, shellcheck, and build/logic: the parts without Qt, with gcc, and their tests"

run_lint() {
    local check status
    for check in tests/lint/check_format.sh tests/lint/check_shell_scripts.sh; do
        status=0
        "$check" . || status=$?
        # Skipped, as a test may be where a tool is missing; here the tools were installed.
        if [ "$status" -eq 77 ]; then
            echo "FAIL lint: $check could not run" >&2
            return 1
        fi
        [ "$status" -eq 0 ] || return "$status"
    done
    configure_and_build logic
    counted_ctest --preset logic -j "$(nproc)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit
    set -euo pipefail
    run_lint
fi
