#!/usr/bin/env bash
# A 14 pt desktop font on a 1366x768 screen with a panel at its top: the main window, taller
# than the work area, opens with its title bar at the top of the work area, not above the
# screen, and its window menu moves it by the keyboard until its status bar shows.
# Usage: 22_large_font_on_a_small_screen.sh PATH_TO_LURRIN
# The frame checks run through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317,SC2034
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

e2e_screen=1366x768x24
e2e_panel_height=32
readonly screen_height=768

frame_top_is() {
    local frame
    frame=$(outer_frame "$1") || return 1
    [[ ${frame#* } == "$2 "* ]]
}

# Succeeds once window $1's frame ends within the screen.
bottom_on_screen() {
    local left top width height
    read -r left top width height <<<"$(outer_frame "$1")" || return 1
    ((top + height <= screen_height))
}

run() {
    local config="$work/config" area left top width height main frame
    mkdir -p "$config"
    use_desktop_font "$config" 14
    start_program "$config"

    area=$(work_area)
    read -r left top width height <<<"$area"
    ((top == e2e_panel_height)) || fail "the panel is not taken out of the work area: '$area'"

    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    frame=$(poll 3000 outer_frame "$main") || fail "the main window's frame is unreadable"
    read -r _ _ _ frame_height <<<"$frame"
    ((frame_height > height)) ||
        fail "the main window at 14 pt (${frame// /,}) fits the work area ${area// /,}"
    poll 3000 frame_top_is "$main" "$top" ||
        fail "the main window's frame ($(outer_frame "$main" | tr ' ' ,)) does not start at" \
            "the work area's top, $top"
    pass "the main window's frame $(outer_frame "$main" | tr ' ' ,) starts at the top of" \
        "the work area ${area// /,}"

    # Openbox's window menu (Alt+Space), Move, then the arrow keys.
    activate "$main"
    keys alt+space m
    for _ in {1..24}; do keys Up; done
    keys Return
    poll 3000 bottom_on_screen "$main" ||
        fail "the window menu did not move the main window's bottom onto the screen:" \
            "$(outer_frame "$main" | tr ' ' ,)"
    pass "moved by the keyboard to $(outer_frame "$main" | tr ' ' ,), its bottom on the screen"

    close_main_window "$main"
}

e2e_main "$@"
