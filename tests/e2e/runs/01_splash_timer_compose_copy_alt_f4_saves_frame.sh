#!/usr/bin/env bash
# The splash shows without a frame and closes on its own 2 s timer, never early. Text typed
# through the tab order is composed with quotes, ampersands and angle brackets escaped and CR LF
# between the tags; Copy puts exactly that on the clipboard and selects the whole output box.
# Alt+F4 ends the program with status 0 and saves the window's outer frame, in twips.
# Usage: 01_splash_timer_compose_copy_alt_f4_saves_frame.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

# Value of key $2 in group [Settings] of file $1.
setting() {
    awk -v key="$2" '
        /^\[/ { in_group = ($0 == "[Settings]") }
        in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

run() {
    local config="$work/config" t0 splash t_main main expected frame
    mkdir -p "$config"

    t0=$(now_ms)
    start_program "$config"

    splash=$(poll 10000 splash_window) || fail "no splash window appeared within 10 s"
    window_with_title "$main_title" >/dev/null &&
        fail "the main window is open while the splash still shows"
    poll 2000 frameless "$splash" ||
        fail "the splash has a window frame: $(xprop -id "$splash" _NET_FRAME_EXTENTS)"
    pass "frameless splash window shown $(($(now_ms) - t0)) ms after start"

    # No key here: the splash must close on its own timer.
    main=$(poll 10000 window_with_title "$main_title") ||
        fail "no window titled '$main_title' within 10 s of start"
    t_main=$(now_ms)
    # The timer starts after t0, and Qt lets a coarse timer fire up to 5% early: a main
    # window seen before 1900 ms means the splash closed early.
    ((t_main - t0 >= 1900)) ||
        fail "the main window opened $((t_main - t0)) ms after start, before the 2000 ms timer"
    poll 2000 gone "$splash" ||
        fail "the splash is still shown next to the main window"
    pass "splash closed by its timer; main window '$main_title' open $((t_main - t0)) ms after start"

    activate "$main"
    # The keywords box has the focus; Generate, Exit and Clear lie between it and the title.
    type_text 'cat, mouse, &lt;'
    keys Tab Tab Tab Tab
    type_text 'Tom "&" Jerry'
    keys Tab
    type_text 'Cats <and> mice'
    keys alt+g

    expected="$work/expected"
    printf '%s\r\n%s\r\n%s' \
        '<meta name="title" content="Tom &quot;&amp;&quot; Jerry">' \
        '<meta name="description" content="Cats &lt;and&gt; mice">' \
        '<meta name="keywords" content="cat, mouse, &amp;lt;">' >"$expected"
    clipboard_is "$expected" && fail "the clipboard holds the tags before anything was copied"

    # Alt+G has moved the focus to Generate; backwards come the keywords box and Copy To Clipboard.
    keys shift+Tab shift+Tab space
    if ! poll 3000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "the clipboard does not hold the escaped tags with CR LF line breaks"
    fi
    pass "typed through the tab order, Alt+G, Space on Copy: clipboard holds the exact tags"

    # Copy selected the whole output box, so a typed character replaces all of it.
    keys shift+Tab
    type_text 'Z'
    keys Tab space
    printf 'Z' >"$work/selected"
    if ! poll 3000 clipboard_is "$work/selected"; then
        show_difference "$work/selected"
        fail "after Copy, the output box text was not all selected"
    fi
    pass "Copy selected the whole output box"

    frame=$(outer_frame "$main") || fail "could not read the main window's frame geometry"
    read -r frame_left frame_top frame_width frame_height <<<"$frame"
    close_main_window "$main"
    pass "Alt+F4 ended the program with status 0"

    local file="$config/LURRIN.conf" key value want
    [[ -f $file ]] || fail "closing did not write $file (config folder: $(ls -A "$config"))"
    grep -qx '\[Settings\]' "$file" || fail "$file has no [Settings] group: $(cat "$file")"
    local -A wanted=(
        [MainLeft]=$((frame_left * 15)) [MainTop]=$((frame_top * 15))
        [MainWidth]=$((frame_width * 15)) [MainHeight]=$((frame_height * 15))
    )
    for key in MainLeft MainTop MainWidth MainHeight; do
        value=$(setting "$file" "$key")
        [[ $value =~ ^-?[0-9]+$ ]] || fail "$key is '$value', not an integer, in: $(cat "$file")"
        want=${wanted[$key]}
        ((value == want)) ||
            fail "$key=$value, but the frame was ${frame// /,} px, i.e. $want twips"
    done
    (($(setting "$file" MainWidth) >= 10725)) || fail "MainWidth is below the 715 px client width"
    pass "LURRIN.conf [Settings] holds the outer frame in twips:" \
        "$(tr '\n' ' ' <"$file")"
}

e2e_main "$@"
