#!/usr/bin/env bash
# Where the program puts its windows under a window manager, where windows have frames: the
# splash, the main window and the About window each centre their outer frame, the first two on
# the screen's work area and the About window on the main window's frame; and the main window,
# moved once it is open, stays where it was moved.
# Usage: 14_windows_are_centred.sh PATH_TO_LURRIN
# The frame checks run through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

# Twice the centre of a rectangle "left top width height", so that a centre on a half
# pixel stays exact: "2x 2y".
doubled_centre() {
    local left top width height
    read -r left top width height <<<"$1"
    echo "$((left * 2 + width)) $((top * 2 + height))"
}

# A doubled coordinate as a pixel coordinate, with ".5" where it falls between two pixels.
halved() { (($1 % 2 == 0)) && echo "$(($1 / 2))" || echo "$(($1 / 2)).5"; }

# Once window $1's frame is centred on rectangle $2 (a centre on a half pixel may fall either
# way), succeeds and prints the frame; else writes how far off it is to $work/off_centre, as
# poll keeps no output of a try that failed.
centred_on() {
    local frame fx fy wx wy dx dy
    frame=$(outer_frame "$1") || return 1
    read -r fx fy <<<"$(doubled_centre "$frame")"
    read -r wx wy <<<"$(doubled_centre "$2")"
    dx=$((fx - wx))
    dy=$((fy - wy))
    if ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)); then
        echo "${frame// /,}"
        return 0
    fi
    echo "frame ${frame// /,} has its centre at ($(halved "$fx"),$(halved "$fy")), the centre" \
        "of ${2// /,} is at ($(halved "$wx"),$(halved "$wy"))" >"$work/off_centre"
    return 1
}

# True once window $1's frame is other than $2.
frame_is_not() { [[ $(outer_frame "$1") != "$2" ]]; }

# A window off centre is told, and the run goes on to measure the others; it fails at the end.
off_centre=0

# Waits up to 3 s for window $1 to be centred on $2; $3 says which window it is.
expect_centred() {
    local id=$1 area=$2 what=$3 frame
    rm -f "$work/off_centre"
    if frame=$(poll 3000 centred_on "$id" "$area"); then
        pass "$what: frame $frame centred on ${area// /,}"
    else
        echo "FAIL $run_name: $what is not centred:" \
            "$(cat "$work/off_centre" 2>/dev/null || echo "its frame could not be read")" >&2
        off_centre=$((off_centre + 1))
    fi
}

run() {
    local config="$work/config" area splash main about main_frame centred_frame moved_frame now
    mkdir -p "$config"
    start_program "$config"

    area=$(work_area)
    [[ $area =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "no work area on the root window: '$area'"

    splash=$(poll 10000 splash_window) || fail "no splash window within 10 s"
    expect_centred "$splash" "$area" "the splash window (no frame)"

    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    expect_centred "$main" "$area" "the main window"

    about=$(open_about "$main")
    main_frame=$(outer_frame "$main") || fail "the main window's frame is unreadable"
    expect_centred "$about" "$main_frame" "the About window, on the main window"

    keys Escape
    poll 3000 gone "$about" || fail "Esc did not close the About window"
    # A window moved once it is open stays where it was put: the centring is done by then.
    centred_frame=$(outer_frame "$main") || fail "the main window's frame is unreadable"
    timeout 10 xdotool windowmove --sync "$main" 100 80 >/dev/null 2>&1 ||
        fail "xdotool could not move the main window"
    poll 3000 frame_is_not "$main" "$centred_frame" || fail "the main window did not move when told to"
    moved_frame=$(outer_frame "$main") || fail "the main window's frame is unreadable"
    # The program has handled the move by the time it answers keys typed after it, and a window
    # it shows is mapped after any move it asked for.
    answer_time "$main" >/dev/null || fail "the program stopped answering after the move"
    now=$(outer_frame "$main") || true
    [[ $now == "$moved_frame" ]] ||
        fail "the main window, moved to ${moved_frame// /,}, is at '${now// /,}' once the" \
            "program has answered"
    pass "the main window, moved to ${moved_frame// /,}, is still there once the program has" \
        "answered"

    ((off_centre == 0)) || fail "$off_centre of the three windows are not centred (see above)"
    close_main_window "$main"
}

e2e_main "$@"
