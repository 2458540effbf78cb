#!/usr/bin/env bash
# The splash's border, pixel for pixel, is the one Wine draws around a fixed dialog without a
# caption (tests/dialog_frame_window.exe, a popup with the dialog frame and the splash's client
# size): the same outer size, and the same three pixels all round.
# Usage: 06_splash_border_as_wine_draws_a_dialog_frame.sh PATH_TO_LURRIN_EXE
# The checks run through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

# Window $1's own pixels into $2, the border alone: what lies inside it is painted over.
picture_of_border() {
    local size
    import -window "$1" "$2" 2>/dev/null || return 1
    size=$(identify -format '%w %h' "$2") || return 1
    read -r width height <<<"$size"
    convert "$2" -fill black -draw "rectangle 3,3 $((width - 4)),$((height - 4))" "$2"
}

# True once the splash, window $1, is drawn with the reference's border.
splash_border_as_the_reference() {
    picture_of_border "$1" "$work/splash.png" || return 1
    [[ $(identify -format '%w %h' "$work/splash.png") == "$reference_size" ]] || return 1
    [[ $(compare -metric AE "$work/splash.png" "$work/reference.png" null: 2>&1 || true) == 0 ]]
}

# The reference's picture is complete once two in a row are the same.
reference_drawn() {
    picture_of_border "$1" "$work/reference.png" || return 1
    if [[ -f $work/reference.before.png ]]; then
        [[ $(compare -metric AE "$work/reference.png" "$work/reference.before.png" null: \
            2>&1 || true) == 0 ]] && return 0
    fi
    cp "$work/reference.png" "$work/reference.before.png"
    return 1
}

run() {
    local reference splash width height reference_size difference
    start_wine_prefix
    start_windows_program "$(test_program dialog_frame_window.exe)"
    reference=$(poll 20000 window_with_title "Dialog frame") ||
        fail "the reference window with Wine's dialog frame did not appear within 20 s"
    poll 5000 reference_drawn "$reference" || fail "the reference window was not drawn"
    reference_size=$(identify -format '%w %h' "$work/reference.png")
    [[ $reference_size == "498 289" ]] ||
        fail "Wine's dialog frame around 492 x 283 pixels is $reference_size, not 498 x 289"
    keep_picture "$reference" wine-dialog-frame-reference.png
    stop_pid "$program_pid"
    poll 5000 gone "$reference" || fail "the reference window did not close"

    start_lurrin
    splash=$(poll 20000 splash_window) || fail "no splash window appeared within 20 s"
    if ! poll 1500 splash_border_as_the_reference "$splash"; then
        difference=$(compare -metric AE "$work/splash.png" "$work/reference.png" null: 2>&1 || true)
        [[ -z ${LURRIN_WINE_SCREENSHOTS:-} ]] ||
            cp "$work/splash.png" "$work/reference.png" "$LURRIN_WINE_SCREENSHOTS/"
        fail "the splash ($(identify -format '%w x %h' "$work/splash.png")) differs from Wine's" \
            "dialog frame ($reference_size) in $difference border pixels"
    fi
    # Kept once drawn: at the first sight of the window Wine has not painted it yet.
    keep_picture "$splash" wine-splash-window.png
    pass "the splash's border is Wine's dialog frame, pixel for pixel ($reference_size)"
}

e2e_main "$@"
