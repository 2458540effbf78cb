#!/usr/bin/env bash
# lurrin.exe's start under Wine against a bare static Qt window's, in the same prefix: from
# starting the process to its first visible window (lurrin.exe's splash, the bare program's
# frameless window), five of each, alternating, after one of each to warm up. Printed for
# reading; only a program that shows nothing fails.
# Usage: 01_start_time_against_a_bare_qt_window.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

# Looks every 10 ms rather than poll's 100, so that the times differ by more than the looking.
first_window_ms() {
    local started=$1
    shift
    until "$@" >/dev/null 2>&1; do
        (($(now_ms) - started < 20000)) || return 1
        sleep 0.01
    done
    echo $(($(now_ms) - started))
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

run() {
    local round started ms bare=() ours=() bare_window main
    bare_window=$(test_program bare_qt_window.exe)
    start_wine_prefix
    for round in 0 1 2 3 4 5; do
        started=$(now_ms)
        start_windows_program "$bare_window"
        ms=$(first_window_ms "$started" window_with_title "Bare Qt window") ||
            fail "the bare Qt window did not appear within 20 s"
        ((round == 0)) || bare+=("$ms")
        # It has no way to be closed by keys; it has shown what it was started for.
        stop_pid "$program_pid"
        wait "$program_pid" 2>/dev/null || true
        forget_pid 1-lurrin

        started=$(now_ms)
        start_lurrin
        ms=$(first_window_ms "$started" splash_window) || fail "lurrin.exe showed no splash"
        ((round == 0)) || ours+=("$ms")
        main=$(poll 10000 window_with_title "$main_title") || fail "no main window"
        close_main_window "$main"
    done
    pass "first window after start, median of ${#ours[@]}: lurrin.exe $(median "${ours[@]}") ms" \
        "(${ours[*]}), bare Qt window $(median "${bare[@]}") ms (${bare[*]})"
}

e2e_main "$@"
