#!/usr/bin/env bash
# A display that refuses the program the clipboard: every request to own it is dropped
# (refuse_selection.c, preloaded), as an X server does with a request it cannot honour. Copy
# neither crashes nor hangs, and what another program put on the clipboard stays there.
# Usage: 12_copy_display_refuses_clipboard.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local config="$work/config" main refuse="$work/refuse_selection.so"
    local before="$work/before" i
    mkdir -p "$config"
    cc -shared -fPIC -O2 -o "$refuse" "$e2e_dir/refuse_selection.c" ||
        fail "could not build the selection-refusing library"
    printf 'held by another program' >"$before"
    # It keeps the clipboard to the end, and would say so when the display goes.
    timeout 10 xclip -selection clipboard -i <"$before" 2>/dev/null
    program_runner=(env "LD_PRELOAD=$refuse")
    start_program "$config"
    program_runner=()
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    type_text 'k'
    keys alt+g shift+Tab shift+Tab
    for ((i = 0; i < 5; i++)); do keys space; done
    answer_time "$main" >/dev/null || fail "the program stopped answering after Copy"
    grep -q 'Cannot set X11 selection owner' "$program_log" ||
        fail "the display was not refusing the clipboard: Qt reported no refusal"
    clipboard_is "$before" || fail "the clipboard no longer holds what the other program put there"
    pass "Copy with a display that refuses the clipboard: no crash, no hang, clipboard untouched"
    close_main_window "$main"
}

e2e_main "$@"
