#!/usr/bin/env bash
# What the real lurrin binary's input boxes take from the X clipboard and the X selection on a
# private display: the first line of a multi-line text, by Ctrl+V, Shift+Insert, a middle
# click and Ctrl+Shift+Insert, whatever its line breaks; and the copied tags keep their three
# lines, with a Unicode line separator copied as it is.
# Usage: boxes_take_one_line.sh PATH_TO_LURRIN
set -euo pipefail
extra_tools=(xclip)
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/x_session.sh"

clipboard_holds() { printf '%s' "$1" | timeout 5 xclip -selection clipboard -i; }
selection_holds() { printf '%s' "$1" | timeout 5 xclip -selection primary -i; }
keys() { xdotool key --delay 80 "$@"; }

start_program
main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
timeout 10 xdotool windowactivate --sync "$main" >/dev/null 2>&1 || fail "main window not activated"

# The keywords box has the focus; a lone LF by Ctrl+V, then a CR LF by Shift+Insert.
clipboard_holds $'cat, mouse\nsecond line'
keys ctrl+v
clipboard_holds $'\r\nafter a break'
keys shift+Insert
# Tab through Generate, Exit and Clear to the title: a lone CR, after a line separator (UTF-8
# bytes, whatever the locale).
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
# From the description box: the output box, then Copy To Clipboard.
keys Tab Tab space

expected=$'<meta name="title" content="Tom\xe2\x80\xa8Jerry">\r\n'
expected+=$'<meta name="description" content="Cats and mice">\r\n'
expected+='<meta name="keywords" content="cat, mouse">'
printf '%s' "$expected" >"$work/expected"
copied() {
    timeout 5 xclip -o -selection clipboard >"$work/copied" 2>/dev/null &&
        cmp -s "$work/copied" "$work/expected"
}
if poll 3000 copied; then
    verdict 1 "Ctrl+V, Shift+Insert, Ctrl+Shift+Insert and a middle click each took the first" \
        "line; the copied tags have three lines and the line separator as it was typed"
else
    verdict 0 "the copied tags are not the first lines of what was pasted:" \
        "$(od -c "$work/copied" | head -20)"
fi

close_program "$main"
finish
