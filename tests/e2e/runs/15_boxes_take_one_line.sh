#!/usr/bin/env bash
# What the input boxes take from the X clipboard and the X selection: the first line of a
# multi-line text, by Ctrl+V, Shift+Insert, a middle click and Ctrl+Shift+Insert, whatever its
# line breaks; and the copied tags keep their three lines, with a Unicode line separator copied
# as it is.
# Usage: 15_boxes_take_one_line.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

# xclip stays behind to hand the text out, and says so when the display goes at the end.
clipboard_holds() { printf '%s' "$1" | timeout 5 xclip -selection clipboard -i 2>/dev/null; }
selection_holds() { printf '%s' "$1" | timeout 5 xclip -selection primary -i 2>/dev/null; }

run() {
    local config="$work/config" main expected="$work/expected"
    mkdir -p "$config"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"

    # The keywords box has the focus; a lone LF by Ctrl+V, then a CR LF by Shift+Insert.
    clipboard_holds $'cat, mouse\nsecond line'
    keys ctrl+v
    clipboard_holds $'\r\nafter a break'
    keys shift+Insert
    # Tab through Generate, Exit and Clear to the title: a lone CR, after a line separator
    # (UTF-8 bytes, whatever the locale).
    keys Tab Tab Tab Tab
    clipboard_holds $'Tom\xe2\x80\xa8Jerry\rsecond line'
    keys ctrl+v
    # The description: the selection by Ctrl+Shift+Insert, then by a middle click at its end.
    keys Tab
    selection_holds $'Cats\r\nsecond line'
    keys ctrl+shift+Insert
    selection_holds $' and mice\nsecond line'
    # The description box lies 8 px in and 168 px down the client area, below the menu bar, and
    # is 521 px wide: a click near its right end puts the caret after its text.
    xdotool mousemove --window "$main" --sync 500 205 click 2
    keys alt+g
    # Alt+G has moved the focus to Generate; backwards come the keywords box and Copy To Clipboard.
    keys shift+Tab shift+Tab space

    printf '%s\r\n%s\r\n%s' $'<meta name="title" content="Tom\xe2\x80\xa8Jerry">' \
        '<meta name="description" content="Cats and mice">' \
        '<meta name="keywords" content="cat, mouse">' >"$expected"
    if ! poll 3000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "the copied tags are not the first lines of what was pasted"
    fi
    pass "Ctrl+V, Shift+Insert, Ctrl+Shift+Insert and a middle click each took the first" \
        "line; the copied tags have three lines and the line separator as it was typed"

    close_main_window "$main"
}

e2e_main "$@"
