#!/usr/bin/env bash
# Where the real lurrin binary puts its windows on a private X display with a window manager,
# where windows have frames: the splash, the main window and the About window each centre
# their outer frame, the first two on the screen's work area and the About window on the
# main window's frame; and the main window, moved once it is open, stays where it was moved.
# Usage: windows_are_centred.sh PATH_TO_LURRIN
set -euo pipefail

bin=${1:-}
if [[ -z $bin || ! -x $bin ]]; then
    echo "FAIL: expected the lurrin binary as the first argument, got '${bin}'"
    exit 1
fi
bin=$(realpath -- "$bin")

missing=()
for tool in Xvfb openbox xdotool xprop xwininfo timeout; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "FAIL: missing tools: ${missing[*]} (install: xvfb openbox xdotool x11-utils)"
    exit 1
fi

readonly main_title="Brisvel - Completely Free Software - Check Out www.ostwick.example"
readonly about_title="About Lurrin"

work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-centred.XXXXXX")
mkdir -p "$work/runtime" "$work/config" "$work/data" "$work/cache" "$work/wm"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

pids=()
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}
stop_pid() {
    local pid=$1 i
    running "$pid" || return 0
    kill "$pid" 2>/dev/null || true
    for ((i = 0; i < 20; i++)); do
        running "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}
# The program first, the X server last.
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_pid "${pids[i]}"; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now_ms() { date +%s%3N; }

# Polls "$@" every 100 ms until it succeeds or timeout_ms passes; prints its output.
poll() {
    local timeout_ms=$1 deadline out
    shift
    deadline=$(($(now_ms) + timeout_ms))
    while :; do
        if out=$("$@"); then
            [[ -n $out ]] && echo "$out"
            return 0
        fi
        (($(now_ms) < deadline)) || return 1
        sleep 0.1
    done
}

program_log="$work/lurrin.log"
fail() {
    echo "FAIL: $*"
    if [[ -s $program_log ]]; then
        echo "--- lurrin output ---"
        sed 's/^/    /' "$program_log"
    fi
    exit 1
}
pass() { echo "PASS: $*"; }

# --- the display ------------------------------------------------------------------------------

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
poll 10000 test -s "$work/display" || fail "Xvfb did not start within 10 s: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

env "XDG_CONFIG_HOME=$work/wm" "XDG_DATA_HOME=$work/wm" "XDG_CACHE_HOME=$work/wm" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; }
poll 10000 wm_running || fail "openbox did not take over $DISPLAY: $(cat "$work/openbox.log")"

# --- looking at windows -----------------------------------------------------------------------

visible_windows() {
    timeout 5 xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true
}
window_with_title() {
    local id
    for id in $(visible_windows); do
        if [[ $(timeout 5 xdotool getwindowname "$id" 2>/dev/null) == "$1" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
splash_window() {
    local id
    for id in $(visible_windows); do
        if [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_NET_WM_WINDOW_TYPE_SPLASH* ]]
        then
            echo "$id"
            return 0
        fi
    done
    return 1
}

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
passed=0
failed=0
expect_centred() {
    local id=$1 area=$2 what=$3 verdict
    if poll 3000 centred_on "$id" "$area" >/dev/null; then
        pass "$what: frame $(outer_frame "$id" | tr ' ' ,) centred on ${area// /,}"
        passed=$((passed + 1))
        return 0
    fi
    verdict=$(centred_on "$id" "$area" || true)
    echo "FAIL: $what is not centred: $verdict"
    failed=$((failed + 1))
}

# --- the windows ------------------------------------------------------------------------------

env "XDG_CONFIG_HOME=$work/config" "XDG_DATA_HOME=$work/data" "XDG_CACHE_HOME=$work/cache" \
    "$bin" >"$program_log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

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
if [[ $(outer_frame "$main") == "$moved_frame" ]]; then
    pass "the main window, moved to ${moved_frame// /,}, stays there"
    passed=$((passed + 1))
else
    echo "FAIL: the main window, moved to ${moved_frame// /,}, went on to" \
        "$(outer_frame "$main" | tr ' ' ,)"
    failed=$((failed + 1))
fi

timeout 10 xdotool windowactivate --sync "$main" key alt+F4 >/dev/null 2>&1 ||
    fail "could not send Alt+F4 to the main window"
poll 10000 bash -c "! ps -o stat= -p $program_pid | grep -qv Z" ||
    fail "the program did not end after Alt+F4"
echo "$passed passed, $failed failed"
((failed == 0))
