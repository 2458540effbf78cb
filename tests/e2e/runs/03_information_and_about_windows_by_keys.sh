#!/usr/bin/env bash
# Alt+I opens the information window, whose whole text copies exactly, and Alt+E closes it;
# Alt+H, A opens the About window, and Esc closes it while the program runs on.
# Usage: 03_information_and_about_windows_by_keys.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local config="$work/config" main info about expected
    mkdir -p "$config"
    start_program "$config"
    poll 10000 splash_window >/dev/null || fail "no splash window appeared within 10 s"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    info=$(open_information "$main")
    activate "$info"
    keys ctrl+a ctrl+c
    # The box keeps its lines as paragraphs, so a copy from it has LF line breaks.
    expected="$work/information"
    guide_text "$expected" $'\n'
    if ! poll 3000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "the information window's text, selected and copied, is not the guide"
    fi
    pass "Alt+I opened the information window; its whole text copies exactly"

    keys alt+e
    poll 3000 gone "$info" || fail "Alt+E did not close the information window"
    pass "Alt+E closed the information window"

    about=$(open_about "$main")
    pass "Alt+H, A opened the About window"
    keys Escape
    poll 3000 gone "$about" || fail "Esc did not close the About window"
    program_ended && fail "the program ended with the About window"
    pass "Esc closed the About window; the program runs on"

    close_main_window "$main"
    pass "Alt+F4 ended the program with status 0"
}

e2e_main "$@"
