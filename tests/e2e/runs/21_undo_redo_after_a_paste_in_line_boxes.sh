#!/usr/bin/env bash
# Undo and redo after a paste in each single-line box, as a user types them: type xyab, paste cd
# with Ctrl+V, Ctrl+Z twice, Ctrl+Shift+Z, type Q. Each box then holds xyabQ (a stock QLineEdit
# puts its caret one past the end at the redo, and holds "xyab Q"), and the copied tags say so.
# Then the output box's selection that Copy makes: not drawn while Copy To Clipboard has the
# focus, drawn once Shift+Tab takes the focus back into the box.
# With LURRIN_E2E_SCREENSHOTS=FOLDER the pictures of the output box are kept there.
# Usage: 21_undo_redo_after_a_paste_in_line_boxes.sh PATH_TO_LURRIN
# The picture checks run through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

# Places in the main window, in pixels from its top left corner: its client area starts 20 px
# down, below the menu bar. The middles of the title, description and keywords boxes, of Copy
# To Clipboard, and the output box's left, top, width and height.
readonly title_box="176 120" description_box="268 208" keywords_box="264 347"
readonly copy_button="584 399" output_box="8 420 681 97"

# xclip stays behind to hand the text out, and is asked for it back until it does.
clipboard_holds() {
    printf '%s' "$1" | timeout 5 xclip -selection clipboard -i 2>/dev/null
    printf '%s' "$1" >"$work/pasted"
    poll 5000 clipboard_is "$work/pasted" || fail "xclip did not come to hand out '$1'"
}

click_at() {
    local x y
    read -r x y <<<"$2"
    xdotool mousemove --window "$1" --sync "$x" "$y" click 1
}

# A picture of the output box of main window $1 as file $2.
picture_of_output_box() {
    local info x y left top width height
    info=$(xwininfo -id "$1") || fail "could not find where the main window is"
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    read -r left top width height <<<"$output_box"
    import -window root -crop "${width}x${height}+$((x + left))+$((y + top))" +repage "$2" ||
        fail "could not take a picture of the output box"
    if [[ -n ${LURRIN_E2E_SCREENSHOTS:-} ]]; then
        mkdir -p "$LURRIN_E2E_SCREENSHOTS"
        cp "$2" "$LURRIN_E2E_SCREENSHOTS/"
    fi
}

# The red, green and blue of each pixel of picture $1, one pixel a line.
pixels() {
    convert "$1" -depth 8 txt:- | sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
# How many pixels of picture $1 are coloured, not grey: the box draws its text in black on
# white, grey at the edges of its letters, and only a selection in a colour.
coloured_pixels() {
    pixels "$1" | awk '{lo = $1; hi = $1
        for (i = 2; i <= 3; i++) { if ($i < lo) lo = $i; if ($i > hi) hi = $i }
        if (hi - lo > 48) n++} END {print n + 0}'
}
# How many are dark, as the letters of the text are.
dark_pixels() { pixels "$1" | awk '$1 < 64 && $2 < 64 && $3 < 64 {n++} END {print n + 0}'; }
# How many are of colour R G B.
pixels_of() { pixels "$1" | awk -v want="$2" '$0 == want {n++} END {print n + 0}'; }
differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# The output box after Generate, drawn: its text is there (dark pixels), and a second picture
# shows no change.
output_box_drawn() {
    picture_of_output_box "$1" "$2"
    (($(dark_pixels "$2") > 100)) || return 1
    picture_of_output_box "$1" "${2%.png}-again.png"
    [[ $(differing_pixels "$2" "${2%.png}-again.png") == 0 ]]
}

# The selection drawn in the output box: many pixels of one colour.
selection_drawn() {
    picture_of_output_box "$1" "$2"
    (($(coloured_pixels "$2") > 2000))
}

run() {
    local config="$work/config" main expected="$work/expected" box shots="$work" coloured tool
    for tool in import convert compare; do
        command -v "$tool" >/dev/null || fail "missing $tool (install: imagemagick)"
    done
    mkdir -p "$config"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"

    for box in "$title_box" "$description_box" "$keywords_box"; do
        click_at "$main" "$box"
        type_text xyab
        clipboard_holds cd
        keys ctrl+v ctrl+z ctrl+z ctrl+shift+z
        type_text Q
    done
    keys alt+g
    poll 5000 output_box_drawn "$main" "$shots/generated.png" ||
        fail "the output box was not drawn with its text after Alt+G"
    click_at "$main" "$copy_button"

    printf '%s\r\n%s\r\n%s' '<meta name="title" content="xyabQ">' \
        '<meta name="description" content="xyabQ">' '<meta name="keywords" content="xyabQ">' \
        >"$expected"
    if ! poll 3000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "after xyab, a paste of cd, Ctrl+Z, Ctrl+Z, Ctrl+Shift+Z and Q the boxes do not" \
            "each hold xyabQ"
    fi
    pass "in the title, description and keywords boxes, xyab, a paste of cd, Ctrl+Z, Ctrl+Z," \
        "Ctrl+Shift+Z and Q give xyabQ, and the copied tags say so"

    # The clipboard was just read from the program, so it has handled the click, and drawn
    # what the click changed.
    picture_of_output_box "$main" "$shots/copied.png"
    coloured=$(coloured_pixels "$shots/copied.png")
    ((coloured == 0)) ||
        fail "with the focus on Copy To Clipboard the output box shows $coloured coloured pixels"
    [[ $(differing_pixels "$shots/generated.png" "$shots/copied.png") == 0 ]] ||
        fail "with the focus on Copy To Clipboard the output box is not drawn as before Copy" \
            "($(differing_pixels "$shots/generated.png" "$shots/copied.png") pixels differ)"
    pass "with the focus on Copy To Clipboard the output box shows no selection: no coloured" \
        "pixel, and drawn as it was before Copy"

    keys shift+Tab
    poll 3000 selection_drawn "$main" "$shots/focused.png" ||
        fail "after Shift+Tab into the output box its selection is not drawn" \
            "($(coloured_pixels "$shots/focused.png") coloured pixels)"
    pass "after Shift+Tab into the output box its selection is drawn:" \
        "$(coloured_pixels "$shots/focused.png") coloured pixels," \
        "$(pixels_of "$shots/focused.png" "48 140 198") of them in the highlight colour #308CC6"

    close_main_window "$main"
}

e2e_main "$@"
