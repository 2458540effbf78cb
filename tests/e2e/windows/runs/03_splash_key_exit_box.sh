#!/usr/bin/env bash
# Escape closes the splash at once; the Exit box: Return answers No, Alt+Y ends the program
# with status 0, and nothing is written to the registry.
# Usage: 03_splash_key_exit_box.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

run() {
    local splash t_splash t_key main t_main box
    start_wine_prefix
    start_lurrin
    splash=$(poll 20000 splash_window) || fail "no splash window appeared within 20 s"
    t_splash=$(now_ms)
    # Wine gives the splash no X focus of its own (the program asks for it, and on Linux gets
    # it), so the window manager is asked to.
    activate "$splash"
    t_key=$(now_ms)
    keys Escape
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window after the key"
    t_main=$(now_ms)
    if ((t_key - t_splash < 1200)); then
        # The splash was up by t_splash, so its timer cannot open the main window before
        # t_splash + 1900 ms: one seen earlier is the key's doing.
        ((t_main - t_splash < 1850)) ||
            fail "Escape at $((t_key - t_splash)) ms did not close the splash; the main window" \
                "opened only at $((t_main - t_splash)) ms"
        pass "Escape closed the splash at once ($((t_main - t_key)) ms)"
    else
        echo "NOTE $run_name: the splash took $((t_key - t_splash)) ms to get the focus, too" \
            "late to tell the key from the timer; only checked that the main window opened"
    fi

    activate "$main"
    keys alt+e
    box=$(poll 5000 window_with_title "Brisvel") || fail "Alt+E showed no box titled 'Brisvel'"
    keep_picture "$box" wine-exit-box.png
    # No is the default button.
    keys Return
    poll 3000 gone "$box" >/dev/null || fail "Return did not answer the Exit box"
    sleep 0.5
    running "$program_pid" || fail "Return (the default, No) ended the program"
    pass "Alt+E asks in a box titled 'Brisvel'; Return answers No"

    activate "$main"
    keys alt+e
    poll 5000 window_with_title "Brisvel" >/dev/null || fail "the second Alt+E showed no box"
    keys alt+y
    await_exit 10000
    ((exit_status == 0)) || fail "the program ended with status $exit_status after Yes"
    wine_reg query "$settings_key" >/dev/null && fail "Exit, Yes wrote $settings_key"
    pass "Yes ended the program with status 0 and wrote no settings"
}

e2e_main "$@"
