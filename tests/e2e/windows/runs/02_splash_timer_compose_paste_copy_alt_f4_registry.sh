#!/usr/bin/env bash
# The splash closes by its timer; typing into the boxes and pasting from an X11 program,
# Generate and Copy: the clipboard holds the tags byte for byte, with CR LF for Windows
# programs and LF for X11's; Alt+F4 writes the four values to HKCU\Software\LURRIN\Settings,
# read back with wine reg query.
# Usage: 02_splash_timer_compose_paste_copy_alt_f4_registry.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

run() {
    local splash t_splash main t_main expected frame client
    start_wine_prefix
    # The title arrives by pasting, from an X11 program.
    printf '%s' 'Tom "&" Jerry' | timeout 10 xclip -selection clipboard -i

    start_lurrin
    splash=$(poll 20000 splash_window) || fail "no splash window appeared within 20 s"
    t_splash=$(now_ms)
    window_with_title "$main_title" >/dev/null &&
        fail "the main window is open while the splash still shows"
    pass "frameless splash window shown"

    main=$(poll 10000 window_with_title "$main_title") ||
        fail "no window titled '$main_title' within 10 s of the splash"
    t_main=$(now_ms)
    # Both are seen up to a poll late: 300 ms of slack below the 2000 ms timer.
    ((t_main - t_splash >= 1700)) ||
        fail "the main window opened $((t_main - t_splash)) ms after the splash, before its timer"
    poll 2000 gone "$splash" >/dev/null || fail "the splash is still shown next to the main window"
    pass "the splash closed by its timer; the main window opened $((t_main - t_splash)) ms after it"

    activate "$main"
    type_text 'cat, mouse, &lt;'
    keys Tab Tab Tab Tab ctrl+v Tab
    type_text 'Cats <and> mice'
    keys alt+g
    expected="$work/expected"
    printf '%s\r\n%s\r\n%s' \
        '<meta name="title" content="Tom &quot;&amp;&quot; Jerry">' \
        '<meta name="description" content="Cats &lt;and&gt; mice">' \
        '<meta name="keywords" content="cat, mouse, &amp;lt;">' >"$expected"
    # Alt+G has moved the focus to Generate; backwards come the keywords box and Copy To Clipboard.
    keys shift+Tab shift+Tab space
    expect_clipboard "$expected" "the escaped tags"
    pass "typed, pasted, Alt+G, Copy: the clipboard holds the tags byte for byte, CR LF" \
        "for Windows, LF for X11"
    keep_picture "$main" wine-main-window.png

    frame=$(outer_frame "$main") || fail "could not read the main window's frame"
    client=$(xwininfo -id "$main") || fail "could not read the main window's geometry"
    close_main_window "$main"
    pass "Alt+F4 ended the program with status 0"

    local listing key value
    listing=$(wine_reg query "$settings_key") || fail "Alt+F4 wrote no $settings_key"
    local -A saved=()
    for key in MainLeft MainTop MainWidth MainHeight; do
        value=$(awk -v key="$key" '$1 == key && $2 == "REG_SZ" { print $3 }' <<<"$listing")
        [[ $value =~ ^-?[0-9]+$ ]] || fail "$key is not a REG_SZ integer in: $listing"
        ((value % 15 == 0)) || fail "$key=$value is not a whole number of pixels in twips"
        saved[$key]=$value
    done
    # The outer frame is the one Windows would draw, as Wine works it out; openbox draws its own
    # around the window instead. So: the client area on X, with at most a frame's width more
    # on each side.
    local x y width height frame_width frame_height
    read -r _ _ frame_width frame_height <<<"$frame"
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$client")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$client")
    width=$(awk '/^ *Width:/ {print $2}' <<<"$client")
    height=$(awk '/^ *Height:/ {print $2}' <<<"$client")
    local left=$((saved[MainLeft] / 15)) top=$((saved[MainTop] / 15))
    local right=$(((saved[MainLeft] + saved[MainWidth]) / 15))
    local bottom=$(((saved[MainTop] + saved[MainHeight]) / 15))
    # Qt takes from a window's frame the part of its border that Windows 10 draws invisible,
    # which Wine does not have: the fixed main window's frame comes out 1 px inside the
    # client on the left, right and bottom.
    local slack=1
    ((left <= x + slack && x - left <= 40 && top <= y && y - top <= 60)) ||
        fail "saved left and top $left,$top px are not just outside the client at $x,$y"
    ((right >= x + width - slack && right - x - width <= 40)) ||
        fail "saved right edge $right px is not just outside the client's $((x + width))"
    ((bottom >= y + height - slack && bottom - y - height <= 40)) ||
        fail "saved bottom edge $bottom px is not just outside the client's $((y + height))"
    pass "wine reg query: $(grep REG_SZ <<<"$listing" | awk '{print $1 "=" $3}' | tr '\n' ' ')" \
        "around the client ${width}x${height}+$x+$y px (openbox's frame:" \
        "${frame_width}x${frame_height} px)"
}

e2e_main "$@"
