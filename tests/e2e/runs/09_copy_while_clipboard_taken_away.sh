#!/usr/bin/env bash
# Another program takes the clipboard 40 times while Copy is pressed 20 times: the program
# neither ends nor hangs, and a last Copy lands once the other has stopped.
# Usage: 09_copy_while_clipboard_taken_away.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local config="$work/config" main i expected="$work/expected"
    mkdir -p "$config"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    type_text 'k'
    keys alt+g shift+Tab shift+Tab
    (
        for ((i = 0; i < 40; i++)); do
            echo "taken $i" | timeout 5 xclip -selection clipboard -i 2>/dev/null || true
            sleep 0.05
        done
    ) &
    local thief=$!
    for ((i = 0; i < 20; i++)); do keys space; done
    wait "$thief" || true
    program_ended && fail "the program ended while the clipboard was being taken"
    keys space
    printf '%s\r\n%s\r\n%s' '<meta name="title" content="">' \
        '<meta name="description" content="">' '<meta name="keywords" content="k">' >"$expected"
    poll 3000 clipboard_is "$expected" || fail "the last Copy did not land on the clipboard"
    pass "Copy survived another program taking the clipboard 40 times"
    close_main_window "$main"
}

e2e_main "$@"
