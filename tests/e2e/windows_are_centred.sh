#!/usr/bin/env bash
# Where the real lurrin binary puts its windows on a private X display with a window manager,
# where windows have frames: the splash, the main window and the About window each centre
# their outer frame, the first two on the screen's work area and the About window on the
# main window's frame; and the main window, moved once it is open, stays where it was moved.
# Usage: windows_are_centred.sh PATH_TO_LURRIN
set -euo pipefail
extra_tools=()
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/x_session.sh"

# Left, top, width and height of the window manager's frame around a window, in pixels.
outer_frame() {
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    [[ $info == *'Map State: IsViewable'* ]] || return 1
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"$extents"
    [[ -n $x && -n $y && -n $w && -n $h && -n $l && -n $r && -n $t && -n $b ]] || return 1
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# The work area of the screen, as the window manager publishes it.
work_area() {
    xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ' ' | cut -d, -f1-4 | tr , ' '
}

# Twice the centre of a rectangle "left top width height", so that a centre on a half
# pixel stays exact: "2x 2y".
doubled_centre() { echo "$(($1 * 2 + $3)) $(($2 * 2 + $4))"; }

# A doubled coordinate as a pixel coordinate, with ".5" where it falls between two pixels.
halved() { (($1 % 2 == 0)) && echo "$(($1 / 2))" || echo "$(($1 / 2)).5"; }

# Succeeds, printing nothing, once window $1's frame is centred on rectangle $2 (a centre on
# a half pixel may fall either way); else prints how far off it is, in half pixels.
centred_on() {
    local frame fx fy wx wy dx dy
    frame=$(outer_frame "$1") || return 1
    read -r fx fy <<<"$(doubled_centre $frame)"
    read -r wx wy <<<"$(doubled_centre $2)"
    dx=$((fx - wx))
    dy=$((fy - wy))
    if ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)); then return 0; fi
    echo "frame ${frame// /,} has its centre at ($(halved "$fx"),$(halved "$fy")), the centre" \
        "of ${2// /,} is at ($(halved "$wx"),$(halved "$wy"))"
    return 1
}

# Waits up to 3 s for window $1 to be centred on $2; counts a pass, or a failure told with $3
# and the offset, and goes on with the next window either way.
expect_centred() {
    local id=$1 area=$2 what=$3
    if poll 3000 centred_on "$id" "$area" >/dev/null; then
        verdict 1 "$what: frame $(outer_frame "$id" | tr ' ' ,) centred on ${area// /,}"
    else
        verdict 0 "$what is not centred: $(centred_on "$id" "$area" || true)"
    fi
}

# --- the windows ------------------------------------------------------------------------------

start_program

area=$(work_area)
[[ $area =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "no work area on the root window: '$area'"

splash=$(poll 10000 splash_window) || fail "no splash window within 10 s"
expect_centred "$splash" "$area" "the splash window (no frame)"

main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
expect_centred "$main" "$area" "the main window"

timeout 10 xdotool windowactivate --sync "$main" >/dev/null 2>&1 || fail "main window not activated"
xdotool key --delay 80 alt+h
sleep 0.3
xdotool key a
about=$(poll 5000 window_with_title "$about_title") || fail "Alt+H, A opened no About window"
main_frame=$(outer_frame "$main") || fail "the main window's frame is unreadable"
expect_centred "$about" "$main_frame" "the About window, on the main window"

xdotool key Escape
poll 3000 bash -c "! xwininfo -id $about 2>/dev/null | grep -q IsViewable" ||
    fail "Esc did not close the About window"
# A window moved once it is open stays where it was put: the centring is done by then.
centred_frame=$(outer_frame "$main")
timeout 10 xdotool windowmove --sync "$main" 100 80 >/dev/null 2>&1 ||
    fail "xdotool could not move the main window"
moved_away() { [[ $(outer_frame "$main") != "$centred_frame" ]]; }
poll 3000 moved_away || fail "the main window did not move when told to"
moved_frame=$(outer_frame "$main")
sleep 1
now=$(outer_frame "$main")
verdict $([[ $now == "$moved_frame" ]] && echo 1 || echo 0) \
    "the main window, moved to ${moved_frame// /,}, is at ${now// /,} a second later"

close_program "$main"
finish
