#!/usr/bin/env bash
# The guide window's whole text, selected and copied, is the guide, with CR LF on Windows'
# clipboard; the About window opens from Help and closes on Escape, and the program runs on.
# Usage: 04_guide_and_about_windows.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

run() {
    local main info about expected
    start_wine_prefix
    start_lurrin
    main=$(poll 20000 window_with_title "$main_title") || fail "no main window within 20 s"
    info=$(open_information "$main")
    activate "$info"
    keep_picture "$info" wine-information-window.png
    keys ctrl+a ctrl+c
    # The box keeps its lines as paragraphs; Windows' clipboard has them with CR LF.
    expected="$work/information"
    guide_text "$expected" $'\r\n'
    expect_clipboard "$expected" "the guide's whole text"
    pass "Alt+I opened the guide window; its whole text copies exactly"
    keys alt+e
    poll 3000 gone "$info" >/dev/null || fail "Alt+E did not close the guide window"

    about=$(open_about "$main")
    keep_picture "$about" wine-about-window.png
    pass "Alt+H, A opened the About window"
    keys Escape
    poll 3000 gone "$about" >/dev/null || fail "Esc did not close the About window"
    program_ended && fail "the program ended with the About window"
    pass "Esc closed the About window; the program runs on"
    close_main_window "$main"
}

e2e_main "$@"
