#!/usr/bin/env bash
# The platform's window calls against real windows, which Wine makes only on a display: the
# splash's owner and styles as it shows, and a box's greyed close button.
# Usage: 08_window_calls_on_a_display.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

run() {
    local tests
    start_wine_prefix
    tests="$(dirname -- "$bin")/tests/platform/platform_tests.exe"
    [[ -f $tests ]] || fail "no $tests: build the preset windows"
    wine_run "$tests" --gtest_filter='SplashAsItShows.*:CloseButton.*' >"$work/tests.log" 2>&1 ||
        fail "the window calls failed on a display: $(tr -d '\r' <"$work/tests.log")"
    # Each ran, none skipped for want of a window.
    if ! grep -q '\[  PASSED  \] 2 tests' "$work/tests.log" || grep -q SKIPPED "$work/tests.log"; then
        fail "the window calls did not all run: $(tr -d '\r' <"$work/tests.log")"
    fi
    pass "a shown splash is a pop-up owned by a hidden window; the system menu's Close of a box greyed"
}

e2e_main "$@"
