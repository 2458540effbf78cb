#!/usr/bin/env bash
# The program as a native Wayland client (QT_QPA_PLATFORM=wayland, with no X display to fall
# back on), driven through AT-SPI as no X keyboard reaches it. Under a headless Weston: the
# splash, the main window after it, Generate and Copy To Clipboard. A headless Weston has no
# seat, and without one there is no Wayland clipboard for any program, so the copy is read back
# with wl-paste under a Weston on the X11 backend, in this run's X display, whose seat is the
# display's keyboard and pointer: there the clipboard must hold the tags with CR LF breaks.
# Usage: 17_native_wayland_under_weston.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

# Starts Weston with backend $1 on socket $2, and waits for its socket.
start_weston() {
    local backend=$1 socket=$2
    weston "--backend=$backend" "--socket=$socket" --idle-time=0 --width=1024 --height=768 \
        >"$work/weston-$socket.log" 2>&1 &
    remember_pid "4-weston-$socket" $!
    poll 10000 test -S "$XDG_RUNTIME_DIR/$socket" >/dev/null ||
        fail "Weston ($backend) made no socket: $(tail -n 5 "$work/weston-$socket.log")"
}

# Starts the program on Wayland socket $1 with config folder $2, without an X display.
start_on_wayland() {
    local socket=$1 config=$2
    program_log="$work/lurrin-$socket.log"
    env -u DISPLAY QT_QPA_PLATFORM=wayland "WAYLAND_DISPLAY=$socket" "XDG_CONFIG_HOME=$config" \
        "XDG_DATA_HOME=$work/data" "XDG_CACHE_HOME=$work/cache" "$bin" >"$program_log" 2>&1 &
    program_pid=$!
    remember_pid 1-lurrin "$program_pid"
}

# True when wl-paste on Wayland socket $1 gives, into file $2, what file $3 holds.
# shellcheck disable=SC2317 # called through poll
pasted_is() {
    env -u DISPLAY "WAYLAND_DISPLAY=$1" timeout 5 wl-paste --no-newline >"$2" \
        2>>"$work/wl-paste.log" && cmp -s "$2" "$3"
}

stop_program() {
    stop_pid "$program_pid"
    forget_pid 1-lurrin
}

run() {
    local config="$work/config" expected="$work/expected" pasted="$work/pasted" tool
    for tool in weston wl-paste; do
        command -v "$tool" >/dev/null || skip "needs weston and wl-clipboard"
    done
    [[ -n $(find /usr/lib -path '*/qt6/plugins/platforms/libqwayland*' -print -quit) ]] ||
        skip "needs qt6-wayland"
    mkdir -p "$config"
    start_accessibility_buses

    start_weston headless-backend.so lurrin-headless
    start_on_wayland lurrin-headless "$config"
    at_spi wayland copy || fail "the program under a headless Weston"
    running "$program_pid" || fail "the program ended: $(tail -n 5 "$program_log")"
    grep -qi 'xcb\|could not connect' "$program_log" &&
        fail "the program did not run on Wayland: $(head -n 5 "$program_log")"
    pass "under a headless Weston the splash, the main window, Generate and Copy worked natively"
    stop_program

    start_weston x11-backend.so lurrin-x11
    start_on_wayland lurrin-x11 "$config"
    at_spi wayland copy || fail "the program under Weston on X11"
    printf '%s\r\n%s\r\n%s' '<meta name="title" content="">' \
        '<meta name="description" content="">' '<meta name="keywords" content="">' >"$expected"
    if ! poll 5000 pasted_is lurrin-x11 "$pasted" "$expected"; then
        echo "    wl-paste gave (od -c):"
        od -c "$pasted" | sed 's/^/      /'
        fail "wl-paste did not read back the copied tags: $(tail -n 3 "$work/wl-paste.log")"
    fi
    pass "wl-paste reads back the three tags, with CR LF breaks, from the Wayland clipboard"
    stop_program
}

e2e_main "$@"
